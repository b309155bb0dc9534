/*
 * Checks scripts from their text to their effect on windows. The parser tests need no window: they
 * compare the flat list of steps that ParseScript makes. The Harness tests create windows, watch
 * or answer their messages through Reactions(), queue work with Script().Play and Script().Then,
 * and call RunLoop, during which the steps are carried out in the order queued. Results are judged
 * after RunLoop returns, so a script has to lead to WM_QUIT, by a PostQuitMessage or by running
 * out while there is no main window. Pictures are read back with CentreOfShot.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <chrono>
#include <fstream>

#include "platform/afx/AfxWin.h"
#include "platform/backend/PaintSolid.h"
#include "platform/backend/Script.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/WindowTestSupport.h"
#include "support/TempDir.h"

using namespace qmtest;

namespace {

// gtest builds a new fixture for each test, so each has its own HeadlessRun, made after the
// WindowTest part and destroyed before it.
class Harness : public WindowTest {
protected:
    HeadlessBackend& Script() { return headless_.Script(); }

private:
    HeadlessRun headless_;
};

// Runs the message loop until WM_QUIT (the script's end quits when there is no main window).
void RunLoop() {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// The centre pixel (0xRRGGBB) of a 240x320 screenshot; all ones when there is no such file.
uint32_t CentreOfShot(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // A missing file fails here. The marker has bits set above the low 24, so it can't be mistaken
    // for a white pixel, which is 0x00FFFFFF.
    if (!png_image_begin_read_from_file(&image, file.c_str())) return 0xFFFFFFFF;
    // Beginning the read set the format to the file's own, so the wanted one is set after it, and
    // before PNG_IMAGE_SIZE, which depends on it: 240 * 320 * 3 = 230400 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    // Row 160, column 120, three bytes a pixel: (38400 + 120) * 3 = 115560. The row length is
    // fixed at 240 here, so a shot of another width would give the wrong pixel.
    size_t at = (160 * 240 + 120) * 3;
    return uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2];
}

}  // namespace

TEST(ScriptParser, EveryCommandParses) {
    const char* text =
        "# a comment\n"
        "   \n"
        "key LEFT\nkey 7\nkey 175\nkeydown SOFT1\nkeyup VOLDOWN\n"
        "tap 10 20\ndown -1 2\nmove 3 4 # trailing comment\nup 5 6\n"
        "drag 0 0 100 0 100\nwait 50\nidle 0\n"
        "shot out.png\nwindows tree.txt\nfocus out\nfocus in\nrotate\n"
        "text 书 and # all of it\ncommand 116\nclose\nframes out/frames # numbered\nframes off\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(text, &steps, &error)) << error;
    using K = ScriptStep::Kind;
    std::vector<K> kinds;
    for (const ScriptStep& s : steps) kinds.push_back(s.kind);
    // One line can give several steps: key and tap give a press and a release, so the first two
    // lines of keys fill places 0 to 7 and the tap 8 and 9. The drag starts with the PenDown at
    // 13.
    std::vector<K> expected = {K::KeyDown, K::KeyUp, K::KeyDown, K::KeyUp, K::KeyDown, K::KeyUp, K::KeyDown,
                               K::KeyUp,   K::PenDown, K::PenUp, K::PenDown, K::PenMove, K::PenUp, K::PenDown};
    // The 100 ms stroke is cut into five waits, each followed by a move, at places 14 to 23. Its
    // PenUp is then 24, which the indexes checked below rely on.
    for (int i = 0; i < 5; ++i) {
        expected.push_back(K::Wait);
        expected.push_back(K::PenMove);
    }
    for (K k : {K::PenUp, K::Wait, K::Idle, K::Shot, K::Windows, K::FocusOut, K::FocusIn, K::Rotate, K::Text,
                K::Command, K::Close, K::Frames, K::Frames}) {
        expected.push_back(k);
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(steps[0].a, VK_LEFT);
    EXPECT_EQ(steps[2].a, '7');
    EXPECT_EQ(steps[6].a, VK_F1);
    EXPECT_EQ(steps[7].a, VK_VOLUME_DOWN);
    EXPECT_EQ(steps[10].a, -1);
    EXPECT_EQ(steps[11].b, 4);
    EXPECT_EQ(steps[14].a, 20);  // the stroke's steps take 20 ms each
    EXPECT_EQ(steps[15].a, 20);  // the first point of the stroke after the start
    EXPECT_EQ(steps[15].b, 0);
    EXPECT_EQ(steps[24].a, 100);
    EXPECT_EQ(steps[25].a, 50);
    // Only the words after a command such as move lose a trailing # comment; text keeps the rest
    // of its line, # included, as step 32 shows.
    EXPECT_EQ(steps[27].text, "out.png");
    EXPECT_EQ(steps[32].text, "书 and # all of it");
    EXPECT_EQ(steps[33].a, 116);
    EXPECT_EQ(steps[35].text, "out/frames");
    EXPECT_EQ(steps[36].text, "");  // off
}

// A day-long drag at 20 ms a step would need 4320000 moves. The parser stops at 500 and makes each
// wait longer instead: 86400000 / 500 = 172800 ms. With a wait and a move for each, plus the pen
// going down and up, that is 1002 steps.
TEST(ScriptParser, AVeryLongStrokeHasBoundedSteps) {
    std::vector<ScriptStep> steps;
    ASSERT_TRUE(ParseScript("drag 0 0 10 10 86400000\n", &steps, nullptr));
    EXPECT_EQ(steps.size(), 2u + 2 * 500);
    EXPECT_EQ(steps[1].a, 86400000 / 500);
}

TEST(ScriptParser, AMalformedLineNamesItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"key LEFT\nkey UPWARDS\n", "line 2: unknown key 'UPWARDS'"},
        {"\n\ntap 10\n", "line 3: tap takes 2 arguments"},
        {"tap 10 x\n", "line 1: 'x' is not a number in range"},
        {"drag 0 0 1 1 -5\n", "line 1: '-5' is not a number in range"},
        {"wait\n", "line 1: wait takes 1 argument"},
        {"wait 99999999999\n", "line 1: '99999999999' is not a number in range"},
        {"focus sideways\n", "line 1: focus takes 'out' or 'in'"},
        {"shot\n", "line 1: shot needs a file name"},
        {"frames\n", "line 1: frames needs a folder name or 'off'"},
        {"rotate twice\n", "line 1: rotate takes 0 arguments"},
        {"command 70000\n", "line 1: '70000' is not a number in range"},
        {"key 0x10\n", "line 1: unknown key '0x10'"},
        {"jump 1 2\n", "line 1: unknown command 'jump'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, &steps, &error));
        EXPECT_EQ(error, c.error);
        // Nothing is left of a script that fails part way: in the first case the valid line before
        // the bad one gives no steps either.
        EXPECT_TRUE(steps.empty());
    }
}

TEST_F(Harness, InputFollowsTheClockEvenIntoLoopsThatOnlyPeek) {
    HWND w = MakeTop("w", RECT{0, 0, 240, 320});
    ASSERT_TRUE(Script().Play("down 10 300\nwait 3000\nup 10 300\n"));
    int turns = 0;
    // The handler stays inside WM_LBUTTONDOWN, so RunLoop gets no turn until the pen is up. The
    // release has to be delivered through PeekMessageW alone, with Sleep moving the clock on.
    Reactions()[w] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m != WM_LBUTTONDOWN) return false;
        // A loop of its own that turns pages every 50 ms until the pen goes up.
        for (;;) {
            MSG msg;
            if (PeekMessageW(&msg, h, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) break;
            ++turns;
            Sleep(50);
        }
        PostQuitMessage(0);
        return true;
    };
    RunLoop();
    // The peeks at 0, 50, ... 2950 ms find nothing and the one at 3000 ms finds the release: 3000
    // / 50 = 60 turns. One more or fewer would mean that input came late or early against the
    // clock.
    EXPECT_EQ(turns, 60);
}

TEST_F(Harness, AShotRightAfterInputShowsTheInputHandled) {
    TempDir dir;
    ScreenBuffer::Instance().Resize(240, 320);
    HWND w = MakeTop("w", RECT{0, 0, 240, 320});
    // Each key paints the next colour, through invalidation and WM_PAINT; a tap turns
    // the screen white the same way.
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    size_t shown = 0;
    Reactions()[w] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Only the release counts, so one key command moves on by one colour: red after the first,
        // blue after the second. The limit of 2 leaves white, at 3, to the tap.
        if (m == WM_KEYUP && shown < 2) ++shown;
        if (m == WM_LBUTTONUP) shown = 3;
        if (m == WM_KEYUP || m == WM_LBUTTONUP) InvalidateRect(h, nullptr, FALSE);
        if (m != WM_PAINT) return false;
        PaintSolid(h, colours[shown]);
        return true;
    };
    std::string one = dir.File("1.png"), two = dir.File("2.png"), three = dir.File("3.png");
    // Each shot directly follows its input with no wait between. If it were taken before the
    // input's messages and the WM_PAINT they cause were handled, it would show the colour before.
    ASSERT_TRUE(Script().Play("key DOWN\nshot " + one + "\nkey DOWN\nshot " + two + "\ntap 5 5\nshot " + three + "\n"));
    // Queued behind the last shot, so the loop can't end before all three files are written.
    Script().Then([] { PostQuitMessage(0); });
    RunLoop();
    EXPECT_EQ(CentreOfShot(one), 0xFF0000u);
    EXPECT_EQ(CentreOfShot(two), 0x0000FFu);
    EXPECT_EQ(CentreOfShot(three), 0xFFFFFFu);
}

TEST_F(Harness, DragIsAStrokeOverTimeAndTextBecomesCharacters) {
    HWND w = MakeTop("w", RECT{0, 0, 240, 320});
    std::vector<DWORD> moveTimes;
    std::u16string typed;
    // Returning false leaves the messages to their usual handling; this only notes when they came.
    Reactions()[w] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_MOUSEMOVE) moveTimes.push_back(GetTickCount());
        if (m == WM_CHAR) typed.push_back(static_cast<char16_t>(wp));
        return false;
    };
    ASSERT_TRUE(Script().Play("drag 0 0 100 100 100\ntext 书 1\n"));
    RunLoop();
    ASSERT_EQ(moveTimes.size(), 5u);
    // The moves come at 20, 40, 60, 80 and 100 ms after the pen goes down, so the first and last
    // are 80 ms apart, not 100.
    EXPECT_EQ(moveTimes[4] - moveTimes[0], 80u);
    EXPECT_EQ(typed, u"书 1");
}

TEST_F(Harness, CommandsGoToTheActiveWindowAndCloseToTheMainWindow) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"Main", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    // Made after the main window, so it is the active one when the script runs. That tells the two
    // targets apart: the command must reach page, while close must go past it to m_pMainWnd.
    HWND page = MakeTop("page", RECT{0, 0, 10, 10});
    ASSERT_TRUE(Script().Play("command 116\nclose\n"));
    Script().Then([] { PostQuitMessage(0); });
    RunLoop();
    EXPECT_EQ(LogWith("page:command"), (std::vector<std::string>{"page:command"}));
    EXPECT_FALSE(IsWindow(main.m_hWnd));  // the default handling of WM_CLOSE destroys it
    (void)page;
}

TEST_F(Harness, FocusRotateAndTheEndOfTheScript) {
    ScreenBuffer::Instance().Resize(480, 640);
    HWND w = MakeTop("w", RECT{0, 0, 10, 10});
    ASSERT_TRUE(Script().Play("focus out\nrotate\n"));
    bool wasOut = false;
    // Runs in its place among the steps, after focus out and before focus in. The foreground
    // window has to be noted here, as by the end of the loop it has changed again.
    Script().Then([&] { wasOut = GetForegroundWindow() == nullptr; });
    ASSERT_TRUE(Script().Play("focus in\n"));
    HWND back = nullptr;
    Script().Then([&] { back = GetForegroundWindow(); });
    RunLoop();  // then the script's end closes the window on top, and quits
    EXPECT_TRUE(wasOut);
    EXPECT_EQ(back, w);
    EXPECT_FALSE(IsWindow(w));
    // Turning the 480x640 screen swaps its sides, so the width is now 640, and the windows hear of
    // it in a single settings message.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(LogWith("settingchange").size(), 1u);
}

TEST_F(Harness, ScreenshotsArePngOfTheScreenAndTheTreeNamesEveryWindow) {
    TempDir dir;
    ScreenBuffer::Instance().Resize(240, 320);
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"书架", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr));
    // WS_CHILD without WS_VISIBLE, so the tree must list a window that can't be seen, marked as
    // hidden and indented under its parent.
    MakeChild("child", main.m_hWnd, RECT{1, 2, 3, 4}, 1101, WS_CHILD);
    std::string shot = dir.File("s.png"), tree = dir.File("w.txt");
    ASSERT_TRUE(Script().Play("shot " + shot + "\nwindows " + tree + "\n"));
    Script().Then([] { PostQuitMessage(0); });
    RunLoop();
    FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_stdio(&image, f));
    EXPECT_EQ(image.width, 240u);
    EXPECT_EQ(image.height, 320u);
    // Only the header was read. png_image_finish_read would have freed the reader's state, so
    // without it this call must; the FILE stays the test's own to close.
    png_image_free(&image);
    std::fclose(f);
    EXPECT_EQ(TempDir::Read(tree),
              "CWnd \"AfxWnd\" \"书架\" id=0 (0,0)-(240,320) visible foreground active focus\n"
              "  - \"Recording\" \"\" id=1101 (1,2)-(3,4) hidden\n");
    app.m_pMainWnd = nullptr;
}

TEST_F(Harness, FramesSavesEachNewPictureTheScreenShowsUntilItIsTurnedOff) {
    TempDir dir;
    ScreenBuffer::Instance().Resize(240, 320);
    // Draws straight to the screen, with no window or WM_PAINT between, so the test alone decides
    // when the picture changes.
    auto fill = [](COLORREF c) {
        HDC screen = GetDC(nullptr);
        HBRUSH b = CreateSolidBrush(c);
        RECT all{0, 0, 240, 320};
        FillRect(screen, &all, b);
        DeleteObject(b);
        ReleaseDC(nullptr, screen);
    };
    std::string folder = dir.File("frames");
    ASSERT_TRUE(Script().Play("frames " + folder + "\n"));
    // An animation: red, red again (the same picture), blue, each ended by a sleep;
    // green is drawn last and shown when the program waits.
    Script().Then([&] {
        // The second red leaves the picture as it was and must take no number, so blue is frame 3
        // and not 4.
        for (COLORREF c : {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)}) {
            fill(c);
            Sleep(10);
        }
        fill(RGB(0, 255, 0));
    });
    // The wait comes before frames off so that green, which no sleep follows, is shown while the
    // recording still runs.
    ASSERT_TRUE(Script().Play("wait 10\nframes off\n"));
    Script().Then([&] {
        fill(RGB(9, 9, 9));  // after the recording: not saved
        Sleep(10);
        PostQuitMessage(0);
    });
    RunLoop();
    auto centre = [&](int n) {
        char name[16];
        std::snprintf(name, sizeof name, "/%05d.png", n);
        return CentreOfShot(folder + name);
    };
    EXPECT_EQ(centre(1), 0u);  // the screen as the recording found it
    EXPECT_EQ(centre(2), 0xFF0000u);
    EXPECT_EQ(centre(3), 0x0000FFu);
    EXPECT_EQ(centre(4), 0x00FF00u);
    // The all-ones marker means there is no such file, so neither the repeated red nor the late
    // grey was saved.
    EXPECT_EQ(centre(5), 0xFFFFFFFFu);  // no fifth frame
}

TEST_F(Harness, ARealTimeIdleLetsTheClockFollowRealTime) {
    ASSERT_TRUE(Script().Play("idle 100\n"));
    // Both clocks are read before the loop, which ends by itself when the script runs out. The
    // program's clock must move by exactly the 100 ms asked for, while the real time is only held
    // to a lower limit, as a busy host may take longer.
    DWORD before = GetTickCount();
    auto start = std::chrono::steady_clock::now();
    RunLoop();
    auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(real.count(), 95);  // whole milliseconds on both sides
    EXPECT_EQ(GetTickCount() - before, 100u);
}
