/*
 * Runs the shell's bars, dialog sizing, input panel and input method contexts against a screen
 * held in memory. Most tests set the screen size first and then call ShellStartup, which makes the
 * shell windows; these are found by class name and measured. Pump lets waiting messages, such as
 * those for painting or a new screen size, take effect before the result is checked.
 */
#include <gtest/gtest.h>

#include "platform/gdi/ScreenBuffer.h"
#include "platform/shell/Shell.h"
#include "platform/win/Display.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using Shell = qmtest::WindowTest;

namespace {
// Null when no such window exists, for example before ShellStartup.
HWND ShellWindow(const WCHAR* cls) { return FindWindowW(cls, nullptr); }

RECT RectOf(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
}
}  // namespace

TEST_F(Shell, StartUpMakesTheBarsWhichNeverTakeActivationAndFollowTheScreen) {
    ScreenBuffer::Instance().Resize(480, 640);
    ShellStartup();
    ShellStartup();  // once only
    HWND bar = ShellWindow(TASKBAR_CLASS);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowVisible(ShellWindow(SIP_WINDOW_CLASS)));
    EXPECT_TRUE(IsWindowVisible(ShellWindow(SIP_BUTTON_CLASS)));
    // The bar is 26 pixels high on the 240 by 320 screen of a later test and twice that here,
    // where both sides are doubled. Turning the screen to 640 by 480 keeps the 52.
    EXPECT_EQ(RectOf(bar).bottom, 52);  // 26 design pixels
    EXPECT_EQ(RectOf(bar).right, 480);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    HWND app = MakeTop("app", RECT{0, 0, 480, 640});
    EXPECT_EQ(GetWindow(app, GW_HWNDFIRST), ShellWindow(SIP_BUTTON_CLASS));  // the shell stays on top
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    // Names the one field that counts; width and height stay zero and are not asked for.
    mode.dmFields = DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = DMDO_90;
    ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr);
    Pump();
    EXPECT_EQ(RectOf(bar).right, 640);
    EXPECT_EQ(RectOf(bar).bottom, 52);
    // The input panel is still hidden, yet it has moved to the new lower edge, so it appears in
    // the right place when shown.
    EXPECT_EQ(RectOf(ShellWindow(SIP_WINDOW_CLASS)).bottom, 480);
    // Tapping the bar does not take activation from the program.
    InputRouter::PenDown(5, 5);
    InputRouter::PenUp(5, 5);
    Pump();
    EXPECT_EQ(GetActiveWindow(), app);
}

TEST_F(Shell, TheTaskBarPaintsItselfWhenShown) {
    ScreenBuffer::Instance().Resize(240, 320);
    ShellStartup();
    Pump();
    // The point x 200, y 2 lies inside the bar. The mask drops the top byte, which is not part of
    // the colour.
    EXPECT_EQ(ScreenBuffer::Instance().Row(2)[200] & 0xFFFFFF, 0x002868u);
}

TEST_F(Shell, DialogsAreSizedToTheWorkAreaAndAgainAfterARotation) {
    ScreenBuffer::Instance().Resize(240, 320);
    ShellStartup();
    HWND full = MakeTop("full", RECT{0, 0, 10, 10});
    HWND sized = MakeTop("sized", RECT{0, 0, 10, 10});
    SHINITDLGINFO info{SHIDIM_FLAGS, full, SHIDIF_FULLSCREENNOMENUBAR};
    EXPECT_TRUE(SHInitDialog(&info));
    EXPECT_EQ(RectOf(full).top, 26);  // below the task bar while it shows
    // With the bar hidden and the panel up, the work area runs from 0 to the top of the panel.
    ShowWindow(ShellWindow(TASKBAR_CLASS), SW_HIDE);
    SipShowIM(SIPF_ON);
    info = SHINITDLGINFO{SHIDIM_FLAGS, sized, SHIDIF_SIZEDLG};
    SHInitDialog(&info);
    EXPECT_EQ(RectOf(sized).top, 0);
    EXPECT_EQ(RectOf(sized).bottom, 320 - ShellInputPanelHeight());
    SipShowIM(SIPF_OFF);
    SHHandleWMSettingChange(sized, SPI_SETSIPINFO, 0, nullptr);
    EXPECT_EQ(RectOf(sized).bottom, 320);
    ScreenBuffer::Instance().Resize(320, 240);
    SHHandleWMSettingChange(full, SETTINGCHANGE_RESET, 0, nullptr);
    EXPECT_EQ(RectOf(full).right, 320);
    // It was 26 before; the bar has been hidden since, so the new size starts at the top edge.
    EXPECT_EQ(RectOf(full).top, 0);
    // This window was not given to SHInitDialog, so the handler must leave it alone and say so.
    HWND plain = MakeTop("plain", RECT{0, 0, 10, 10});
    EXPECT_FALSE(SHHandleWMSettingChange(plain, SETTINGCHANGE_RESET, 0, nullptr));
    EXPECT_EQ(RectOf(plain).right, 10);
    EXPECT_FALSE(SHInitDialog(nullptr));
}

TEST_F(Shell, InputPanelStateCanBeReadMovedAndRequested) {
    ScreenBuffer::Instance().Resize(240, 320);
    ShellStartup();
    HWND app = MakeTop("app", RECT{0, 0, 240, 320});
    Pump();
    // Drops the messages of the start, so that the count below covers only the three panel
    // changes: shown, forced down and up again.
    Log().clear();
    SIPINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
    // Move it up above a bar of 25 pixels and show it, as the search bar does.
    int height = info.rcSipRect.bottom - info.rcSipRect.top;
    info.rcSipRect.bottom = 320 - 25;
    info.rcSipRect.top = info.rcSipRect.bottom - height;
    info.fdwFlags |= SIPF_ON;
    ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
    EXPECT_TRUE(IsWindowVisible(ShellWindow(SIP_WINDOW_CLASS)));
    EXPECT_EQ(RectOf(ShellWindow(SIP_WINDOW_CLASS)).bottom, 295);
    EXPECT_TRUE(SHSipPreference(app, SIP_FORCEDOWN));
    EXPECT_FALSE(IsWindowVisible(ShellWindow(SIP_WINDOW_CLASS)));
    EXPECT_TRUE(SHSipPreference(app, SIP_UP));
    EXPECT_TRUE(IsWindowVisible(ShellWindow(SIP_WINDOW_CLASS)));
    Pump();
    EXPECT_EQ(LogWith("app:settingchange").size(), 3u);
    // A size that does not fit the structure is refused.
    info.cbSize = 3;
    EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
}

TEST_F(Shell, InputMethodContextPerWindow) {
    HWND a = MakeTop("a", RECT{0, 0, 10, 10});
    HIMC c = ImmGetContext(a);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ImmGetContext(a), c);
    EXPECT_FALSE(ImmGetOpenStatus(c));
    EXPECT_TRUE(ImmSetOpenStatus(c, TRUE));
    EXPECT_TRUE(ImmGetOpenStatus(c));
    EXPECT_TRUE(ImmReleaseContext(a, c));
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    EXPECT_FALSE(ImmSetOpenStatus(nullptr, TRUE));
    EXPECT_FALSE(ImmReleaseContext(nullptr, c));
    // A window that is gone takes its context with it.
    DestroyWindow(a);
    // The new window has a context of its own, and the old one stays invalid even then.
    HWND b = MakeTop("b", RECT{0, 0, 10, 10});
    EXPECT_NE(ImmGetContext(b), nullptr);
    EXPECT_FALSE(ImmSetOpenStatus(c, TRUE));
}
