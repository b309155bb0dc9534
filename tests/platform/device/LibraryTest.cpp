/*
 * Checks how libraries are loaded by name and how their entry points are found. One test takes the
 * hook functions out of the core library, installs a keyboard hook through them and shows that a
 * key press no longer reaches a window. The other points QUILLMERE_HOME at an empty temporary
 * folder, shows which names fail there, then copies in a real library and loads it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/device/Library.h"
#include "platform/win/WindowTestSupport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace qmtest;

using Library = qmtest::WindowTest;

namespace {
template <class F>
F As(FARPROC p) {
    // The step through a plain void function pointer keeps compilers from warning about a cast
    // between unlike function types. F must match the entry point's real signature, as nothing
    // checks it.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}
// A non-zero result from a low-level keyboard hook withholds the key from the window.
LRESULT CALLBACK Swallow(int, WPARAM, LPARAM) { return 1; }
}  // namespace

TEST_F(Library, CoreLibraryHandsOutTheHookEntryPoints) {
    HMODULE core = LoadLibraryW(u"CoreDll.DLL");
    ASSERT_NE(core, nullptr);
    auto set = As<HHOOK (*)(int, HOOKPROC, HINSTANCE, DWORD)>(GetProcAddress(core, "SetWindowsHookExW"));
    auto unhook = As<BOOL (*)(HHOOK)>(GetProcAddressW(core, u"UnhookWindowsHookEx"));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(unhook, nullptr);
    EXPECT_NE(GetProcAddress(core, "CallNextHookEx"), nullptr);
    EXPECT_EQ(GetProcAddress(core, "ExitWindowsEx"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    HHOOK hook = set(WH_KEYBOARD_LL, Swallow, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    HWND w = MakeTop("w", RECT{0, 0, 10, 10});
    Log().clear();
    InputRouter::KeyDown(VK_F6);
    Pump();
    EXPECT_TRUE(LogWith("key").empty());
    EXPECT_TRUE(unhook(hook));
    EXPECT_TRUE(FreeLibrary(core));
    // The single load is used up by the first free, so the handle is dead here and looks up
    // nothing more.
    EXPECT_FALSE(FreeLibrary(core));
    EXPECT_EQ(GetProcAddress(core, "CallNextHookEx"), nullptr);
    (void)w;
}

TEST_F(Library, OtherLibrariesComeFromTheProgramFolderOnly) {
    TempDir home;
    ScopedEnv programFolder("QUILLMERE_HOME", home.Path());
    EXPECT_EQ(LoadLibraryW(u"\\UnRAR.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryW(u"\\dir\\.."), nullptr);
    // A real library placed in the program folder loads, whatever folder the name gives.
    const char* candidates[] = {"/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1",
                                "/lib/aarch64-linux-gnu/libz.so.1", "/usr/lib/aarch64-linux-gnu/libz.so.1"};
    std::string zlib;
    for (const char* c : candidates) {
        if (std::filesystem::exists(c)) zlib = c;
    }
    if (zlib.empty()) GTEST_SKIP() << "no zlib to copy";
    std::filesystem::copy_file(zlib, home.File("z.dll"));
    HMODULE z = LoadLibraryW(u"\\Somewhere\\Else\\z.dll");
    ASSERT_NE(z, nullptr);
    EXPECT_NE(GetProcAddress(z, "zlibVersion"), nullptr);
    EXPECT_EQ(GetProcAddress(z, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(FreeLibrary(z));
}
