/*
 * Checks the screen measures that controls are laid out with, and the calls that show, hide and
 * recognise windows of the shell. Two suite names share one window fixture: the first resizes the
 * screen buffer and compares scaled numbers and fonts, the second makes bare windows or starts the
 * shell and looks at what is visible. Shell windows exist only after ShellStartup, so tests of
 * their absence or of the older task bar do their work before it. The last test forks a second
 * process to get a window that is truly foreign.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "controls/ScreenMetrics.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/gdi/WinGdi.h"
#include "platform/shell/Shell.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowTestSupport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using ScreenMetrics = qmtest::WindowTest;
using ShellChrome = qmtest::WindowTest;

namespace {

void Screen(int w, int h) { ScreenBuffer::Instance().Resize(w, h); }

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Test windows never take activation, as the shell's own do not, unless asked.
HWND Make(const WCHAR* cls, DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION, const WCHAR* caption = u"",
          DWORD exStyle = WS_EX_NOACTIVATE) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(exStyle, cls, caption, style, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

// The design is 240 x 320 upright and 320 x 240 lying. At 300 x 300, taken as upright, 100 units
// give 100 * 300 / 240 = 125 across and 100 * 300 / 320 = 93.75, cut to 93, down.
TEST_F(ScreenMetrics, DesignUnitsTurnWithTheScreenAndTruncateTowardZero) {
    struct Case {
        int w, h, v, x, y;
    } cases[] = {
        {480, 640, 10, 20, 20}, {480, 640, 22, 44, 44}, {320, 240, 22, 22, 22}, {240, 320, 0, 0, 0},
        {320, 480, -1, -1, -1},  // 320/240 = 1.33: -1.33 truncates to -1
        {300, 300, 100, 125, 93},  // a square screen is portrait
        {640, 480, 7, 14, 14},
    };
    for (const Case& c : cases) {
        Screen(c.w, c.h);
        EXPECT_EQ(ScaleX(c.v), c.x) << c.w << "x" << c.h << " " << c.v;
        EXPECT_EQ(ScaleY(c.v), c.y) << c.w << "x" << c.h << " " << c.v;
    }
    RECT r;
    EXPECT_EQ(GetScreenRect(&r), &r);
    // The size set by the last case in the table, so a case added after it changes these two
    // numbers.
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
}

TEST_F(ScreenMetrics, StandardHeights) {
    Screen(480, 640);
    // Indexed by kind; 0 and those past the last known one give 0. Heights are not simply doubled
    // between screens: kind 7 is 27 here but 14 on 240 x 320.
    int expected[] = {0, 44, 76, 50, 76, 80, 64, 27, 58, 0};
    for (unsigned kind = 0; kind < 10; ++kind) EXPECT_EQ(GetStdHeight(kind), expected[kind]) << kind;
    Screen(240, 320);
    EXPECT_EQ(GetStdHeight(7), 14);
    EXPECT_EQ(GetStdHeight(1000), 0);
}

TEST_F(ScreenMetrics, SizedFontsKeepTheFaceOfTheDCFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW bold{};
    // Bold and italic on purpose, so that the checks below can tell that the sized font takes over
    // the face but neither weight nor slant.
    bold.lfHeight = -12;
    bold.lfWeight = 700;
    bold.lfItalic = TRUE;
    bold.lfCharSet = 134;  // GB2312
    const char16_t face[] = u"WenQuanYi Micro Hei";
    std::copy(std::begin(face), std::end(face), bold.lfFaceName);
    HFONT original = CreateFontIndirectW(&bold);
    HGDIOBJ old = SelectObject(dc, original);
    TEXTMETRICW originalMetrics{};
    GetTextMetricsW(dc, &originalMetrics);
    // 27 asks for a character height, stored as -27; 0 means the height of the font now in the DC,
    // taken from its metrics.
    for (int height : {27, 0}) {
        HFONT sized = CreateSizedFont(dc, height);
        ASSERT_NE(sized, nullptr);
        LOGFONTW got{};
        ASSERT_EQ(GetObject(sized, sizeof(got), &got), static_cast<int>(sizeof(got)));
        EXPECT_EQ(got.lfHeight, height ? -height : -originalMetrics.tmHeight);
        EXPECT_EQ(got.lfWeight, FW_NORMAL);
        EXPECT_FALSE(got.lfItalic);
        EXPECT_EQ(got.lfCharSet, originalMetrics.tmCharSet);
        EXPECT_EQ(std::u16string(got.lfFaceName), std::u16string(face));
        DeleteObject(sized);
    }
    // A font must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(original);
    DeleteDC(dc);
}

TEST_F(ShellChrome, OnlyTheHandheldTaskBarIsTouchedWhenBothKindsExist) {
    HWND older = Make(u"CTaskBar", WS_POPUP);
    ShowTaskBar(true);  // neither the shell's bar: the older one is used
    EXPECT_TRUE(IsWindowVisible(older));
    // Hidden by hand so that the last check can notice if the older bar is shown again once the
    // shell's own exists.
    ShowWindow(older, SW_HIDE);
    ShellStartup();
    HWND bar = FindWindowW(u"HHTaskBar", nullptr);
    ShowTaskBar(false);
    EXPECT_FALSE(IsWindowVisible(bar));
    ShowTaskBar(true);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowVisible(older));
}

// No ShellStartup here: each call has to cope with finding no window, and must not create one.
TEST_F(ShellChrome, MissingShellWindowsAreLeftAlone) {
    ShowTaskBar(true);
    ShowSipWindow(true);
    ShowSipButton(true);
    SetFullScreenChrome(false);
    EXPECT_EQ(FindWindowW(u"HHTaskBar", nullptr), nullptr);
}

TEST_F(ShellChrome, FullScreenChromeHidesOrShowsEveryPiece) {
    ShellStartup();
    HWND pieces[] = {FindWindowW(u"HHTaskBar", nullptr), FindWindowW(u"SipWndClass", nullptr),
                     FindWindowW(u"MS_SIPBUTTON", nullptr)};
    SetFullScreenChrome(true);
    for (HWND p : pieces) EXPECT_FALSE(IsWindowVisible(p));
    SetFullScreenChrome(false);
    for (HWND p : pieces) EXPECT_TRUE(IsWindowVisible(p));
    ShowInputPanel(false);
    EXPECT_FALSE(IsWindowVisible(pieces[1]));
}

TEST_F(ShellChrome, FullScreenDialogsHideTheTaskBarOthersLeaveIt) {
    Screen(240, 320);
    ShellStartup();
    HWND bar = FindWindowW(u"HHTaskBar", nullptr);
    HWND panel = Make(u"Panel");
    // The sized dialog comes first, while the task bar is still up; the full-screen one after it
    // hides the bar.
    InitFullScreenDialog(panel, SHIDIF_SIZEDLG);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetWindowLongW(panel, GWL_STYLE) & WS_CAPTION, 0);
    RECT r;
    GetWindowRect(panel, &r);
    EXPECT_EQ(r.top, 26);
    HWND page = Make(u"Page");
    InitFullScreenDialog(page, SHIDIF_FULLSCREENNOMENUBAR);
    EXPECT_FALSE(IsWindowVisible(bar));
    // These two bits together are WS_CAPTION, the same check as for the panel.
    EXPECT_EQ(GetWindowLongW(page, GWL_STYLE) & (WS_BORDER | WS_DLGFRAME), 0);
}

TEST_F(ShellChrome, OwnProcessWindows) {
    HWND mine = Make(u"Mine");
    EXPECT_TRUE(IsOwnProcessWindow(mine));
    EXPECT_FALSE(IsOwnProcessWindow(nullptr));
    DestroyWindow(mine);
    EXPECT_FALSE(IsOwnProcessWindow(mine));
}

TEST_F(ShellChrome, AWindowOfAnotherProcessIsNotOwn) {
    qmtest::TempDir runtime;  // both processes meet in a folder of this test's own
    qmtest::ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", runtime.Path());
    std::u16string caption = u"OtherProcessWindow";
    // Adding the process id keeps runs side by side from finding each other's window. It is done
    // before the fork, so both processes hold the same caption.
    for (char c : std::to_string(getpid())) caption.push_back(static_cast<char16_t>(c));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RemoteWindows::Enable();
        Make(u"Remote", WS_POPUP | WS_VISIBLE, caption.c_str(), 0);
        // Serves requests for a while in real time, then leaves.
        for (int i = 0; i < 400; ++i) {
            RemoteWindows::Serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Leaves without running destructors; a normal return would remove the folder the parent
        // still uses and go on with the remaining tests in the child.
        _exit(0);
    }
    HWND remote = nullptr;
    for (int i = 0; i < 300 && !remote; ++i) {
        remote = FindWindowW(nullptr, caption.c_str());
        if (!remote) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(IsWindow(remote));
    EXPECT_FALSE(IsOwnProcessWindow(remote));
    DWORD pid = 0;
    GetWindowThreadProcessId(remote, &pid);
    EXPECT_EQ(pid, static_cast<DWORD>(child));
    EXPECT_EQ(FindWindowW(nullptr, caption.c_str()), remote);  // one proxy per window
    // Waiting after the kill reaps the child, so no dead process is left behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
