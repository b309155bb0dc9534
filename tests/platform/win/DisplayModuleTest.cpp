/*
 * Tests two parts of the platform layer: turning the screen through ChangeDisplaySettingsEx, and
 * loading libraries and looking up their functions. The display tests set a 480 by 640 screen
 * first, because the screen buffer is a single shared object, then read the size back through
 * GetSystemMetrics and count the messages logged by test windows. The module tests use the
 * looked-up functions for real, installing a hook through one and removing it through another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend/ScreenBuffer.h"
#include "platform/win/Display.h"
#include "platform/win/Module.h"
#include "platform/win/WindowTestSupport.h"
#include "support/TempDir.h"

using namespace qmtest;

namespace {
// The defaults build a well-formed request; fields and size exist so that the malformed cases can
// spoil one of them at a time.
LONG Rotate(DWORD orientation, DWORD fields = DM_DISPLAYORIENTATION, WORD size = sizeof(DEVMODEW)) {
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = size;
    mode.dmFields = fields;
    mode.dmDisplayOrientation = orientation;
    return ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr);
}
}  // namespace

TEST(Display, TurningSwapsTheScreenAndTellsEveryTopLevelWindow) {
    ScreenBuffer::Instance().Resize(480, 640);
    MakeTop("a", RECT{0, 0, 10, 10});
    MakeTop("b", RECT{0, 0, 10, 10}, WS_POPUP);
    Pump();
    // Messages from creating the windows are dropped here, so the counts below belong to the
    // turns.
    Log().clear();
    std::vector<WPARAM> seen;
    EXPECT_EQ(Rotate(DMDO_90), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    Pump();
    // One message for each of the two top-level windows.
    EXPECT_EQ(LogWith("settingchange").size(), 2u);
    Log().clear();
    EXPECT_EQ(Rotate(DMDO_90), DISP_CHANGE_SUCCESSFUL);  // already there: nothing happens
    EXPECT_EQ(Rotate(DMDO_270), DISP_CHANGE_SUCCESSFUL);  // still turned: no new size
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(Rotate(DMDO_180), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    Pump();
    // Two real changes, to 270 and to 180 degrees, times two windows give 4. The repeated 90
    // degrees adds none, while 270 counts although the size stayed the same.
    EXPECT_EQ(LogWith("settingchange").size(), 4u);
    DEVMODEW query;
    std::memset(&query, 0, sizeof(query));
    query.dmSize = sizeof(query);
    query.dmFields = DM_DISPLAYORIENTATION;
    // With CDS_TEST the call writes the current orientation into the structure. It was zeroed
    // before, so the value must come from the call.
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &query, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(query.dmDisplayOrientation, static_cast<DWORD>(DMDO_180));
    DisplayOrientation::TurnQuarter();
    // A quarter turn from 180 degrees gives 270, which lies on its side again, so the width is
    // back to 640.
    EXPECT_EQ(DisplayOrientation::Current(), static_cast<DWORD>(DMDO_270));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

TEST(Display, MalformedRequestsChangeNothing) {
    ScreenBuffer::Instance().Resize(480, 640);
    // DMDO_270 is accepted in the test above, so 3 is not its value here and names no orientation.
    EXPECT_EQ(Rotate(3), DISP_CHANGE_BADPARAM);
    // The orientation is filled in, but dmFields does not announce it.
    EXPECT_EQ(Rotate(DMDO_90, DM_PELSWIDTH), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(Rotate(DMDO_90, DM_DISPLAYORIENTATION, 100), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, nullptr, nullptr, 0, nullptr), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
}

namespace {
template <class F>
F As(FARPROC p) {
    // Going through void (*)() avoids the compiler's warning about casts between unlike function
    // types. Nothing checks F, so it must match the real signature.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}
// A nonzero result without a call to CallNextHookEx swallows the key.
LRESULT CALLBACK Swallow(int, WPARAM, LPARAM) { return 1; }
}  // namespace

TEST(Modules, CoreLibraryHandsOutTheHookEntryPoints) {
    HMODULE core = LoadLibraryW(u"CoreDll.DLL");
    ASSERT_NE(core, nullptr);
    auto set = As<HHOOK (*)(int, HOOKPROC, HINSTANCE, DWORD)>(GetProcAddress(core, "SetWindowsHookExW"));
    auto unhook = As<BOOL (*)(HHOOK)>(GetProcAddressW(core, u"UnhookWindowsHookEx"));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(unhook, nullptr);
    EXPECT_NE(GetProcAddress(core, "CallNextHookEx"), nullptr);
    // A name the library does not offer gives null and its own error code, not a stub.
    EXPECT_EQ(GetProcAddress(core, "ExitWindowsEx"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    HHOOK hook = set(WH_KEYBOARD_LL, Swallow, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    HWND w = MakeTop("w", RECT{0, 0, 10, 10});
    Log().clear();
    InputRouter::KeyDown(VK_F6);
    Pump();
    // The hook ran before the window could get the key, so the log holds no key message.
    EXPECT_TRUE(LogWith("key").empty());
    EXPECT_TRUE(unhook(hook));
    EXPECT_TRUE(FreeLibrary(core));
    // One load allows one release. After that the handle is dead, for a second release as for
    // lookups.
    EXPECT_FALSE(FreeLibrary(core));
    EXPECT_EQ(GetProcAddress(core, "CallNextHookEx"), nullptr);
    (void)w;
}

TEST(Modules, OtherLibrariesComeFromTheProgramFolderOnly) {
    TempDir home;
    // The loader takes the program folder from this variable, and the new folder is still empty,
    // so the first load must fail.
    setenv("QUILLMERE_HOME", home.Path().c_str(), 1);
    EXPECT_EQ(LoadLibraryW(u"\\UnRAR.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    // The last part of this path is no file name, so nothing can be loaded from it.
    EXPECT_EQ(LoadLibraryW(u"\\dir\\.."), nullptr);
    // A real library placed in the program folder loads, whatever folder the name gives.
    const char* candidates[] = {"/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1",
                                "/lib/aarch64-linux-gnu/libz.so.1", "/usr/lib/aarch64-linux-gnu/libz.so.1"};
    std::string zlib;
    for (const char* c : candidates) {
        if (std::filesystem::exists(c)) zlib = c;
    }
    if (zlib.empty()) GTEST_SKIP() << "no zlib to copy";
    // The copy gets the plain name that the load below asks for, while the path given there names
    // a folder that plays no part.
    std::filesystem::copy_file(zlib, home.File("z.dll"));
    HMODULE z = LoadLibraryW(u"\\Somewhere\\Else\\z.dll");
    ASSERT_NE(z, nullptr);
    EXPECT_NE(GetProcAddress(z, "zlibVersion"), nullptr);
    EXPECT_EQ(GetProcAddress(z, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(FreeLibrary(z));
    unsetenv("QUILLMERE_HOME");
}
