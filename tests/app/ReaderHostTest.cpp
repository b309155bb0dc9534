// The main window host: keys on release, the layout of bars and view, start-up cases,
// the help books and the splash hand-off's first screen.

#include <algorithm>

#include "app/ReaderFixture.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderFunction.h"

namespace qmtest {
namespace {

using ReaderHostTest = ReaderTest;

// A window's place in screen coordinates. Bars and view are compared in these coordinates, which
// works because the main window covers the screen from 0,0. The rectangle starts zeroed, so a call
// that fails gives an empty one.
RECT Rect(HWND window) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

// Rectangles are compared as text so that a failed check prints both sets of coordinates.
std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

RECT ViewOf(TestMainDlg& dialog) {
    RECT view;
    dialog.GetEngine().GetViewRect(view);
    return view;
}

// The bars and the view outside full screen on the current screen.
void ExpectBarsLaidOut(TestMainDlg& dialog) {
    // The caption bar, the view and the toolbar must fill the screen from top to bottom with no
    // gap or overlap. On a screen 240 by 320 with a caption of 19 and a toolbar of 26, the view
    // would be 0,19,240,294. The metrics are read on every call, so the same check serves after a
    // rotation.
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    int caption = ScaleY(19), toolbar = GetStdHeight(kStdHeightIconToolbar);
    EXPECT_EQ(Text(ViewOf(dialog)), Text(RECT{0, caption, width, height - toolbar}));
    EXPECT_EQ(Text(Rect(dialog.GetCaptionBar().m_hWnd)), Text(RECT{0, 0, width, caption}));
    EXPECT_EQ(Text(Rect(dialog.GetToolbar().m_hWnd)), Text(RECT{0, height - toolbar, width, height}));
    EXPECT_TRUE(dialog.GetCaptionBar().IsWindowVisible());
    EXPECT_TRUE(dialog.GetToolbar().IsWindowVisible());
}

TEST_F(ReaderHostTest, AKeyActsOnlyWhenReleasedAndHoldingItRepeatsNothing) {
    auto dialog = Start(WriteBook());
    int start = Position(*dialog);
    ASSERT_GE(start, 0);
    InputRouter::KeyDown(VK_DOWN);
    // Five repeats follow the first press, as when a key is held. The pump then delivers all six,
    // so any action on a press would show in the position.
    for (int i = 0; i < 5; ++i) InputRouter::KeyDown(VK_DOWN, true);
    Pump();
    EXPECT_EQ(Position(*dialog), start) << "nothing happens while the key is down";
    InputRouter::KeyUp(VK_DOWN);
    Pump();
    EXPECT_GT(Position(*dialog), start);
    // One page back lands exactly on the start, which shows that six presses and one release
    // turned a single page.
    Key(VK_UP);
    EXPECT_EQ(Position(*dialog), start) << "one release, one page";
}

TEST_F(ReaderHostTest, KeysStillQueuedWhenAPageComesUpDoNotReachTheReadingScreenBehindIt) {
    static int opened, depth, deepest;
    opened = depth = deepest = 0;
    // The end menu as a page runs: the host disabled while its loop serves the queue.
    services->ShowEndOfBookMenu = [](CReaderEngine* engine) {
        // depth counts the menus open at one time and deepest keeps its peak. A key that reached
        // the host during the nested pump would open a second menu inside the first and raise the
        // peak to 2.
        ++opened;
        deepest = std::max(deepest, ++depth);
        HWND host = engine->GetHostWindow();
        // A disabled host takes no keys, so the nested Pump uses up the presses still queued
        // without acting on them.
        EnableWindow(host, FALSE);
        Pump();
        EnableWindow(host, TRUE);
        --depth;
        return 0;
    };
    // The book is so short that the first step forward already meets its end and opens the menu.
    auto dialog = Start(WriteBook("short.txt", 100));
    ASSERT_GE(Position(*dialog), 0);
    // All three presses are queued before anything is served. Key would pump after each one, and
    // the menu would open three times in turn.
    for (int i = 0; i < 3; ++i) {
        InputRouter::KeyDown(VK_DOWN);
        InputRouter::KeyUp(VK_DOWN);
    }
    Pump();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(deepest, 1);
    Key(VK_DOWN);
    EXPECT_EQ(opened, 2) << "once the page is gone, keys act again";
}

TEST_F(ReaderHostTest, FullScreenGivesTheViewTheWholeScreenAndLeavingItBringsBothBarsBack) {
    auto dialog = Start(WriteBook());
    ExpectBarsLaidOut(*dialog);
    // The task bar is hidden outside full screen too, which is why the bars can be laid out over
    // the full screen height.
    EXPECT_FALSE(IsWindowVisible(FindWindowW(TASKBAR_CLASS, nullptr)));
    Key(VK_RETURN);
    ASSERT_TRUE(dialog->GetEngine().GetSettings().viewLayout.fullScreen);
    EXPECT_EQ(Text(ViewOf(*dialog)),
              Text(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_FALSE(dialog->GetCaptionBar().IsWindowVisible());
    EXPECT_FALSE(dialog->GetToolbar().IsWindowVisible());
    Key(VK_RETURN);
    ExpectBarsLaidOut(*dialog);
}

TEST_F(ReaderHostTest, TheInputPanelLeavesTheLayoutAloneAndARotationLaysOutAgain) {
    auto dialog = Start(WriteBook());
    HWND caption = dialog->GetCaptionBar().m_hWnd;
    // Puts the bar where no layout would, as a marker. Left 5 and width 50 give right 55; top 5
    // and height 5 give bottom 10. Any new layout would wipe this out.
    MoveWindow(caption, 5, 5, 50, 5, FALSE);
    SendMessageW(dialog->m_hWnd, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    EXPECT_EQ(Text(Rect(caption)), Text(RECT{5, 5, 55, 10}));
    // The same message with another wParam does lay out again, so the marker must be gone.
    SendMessageW(dialog->m_hWnd, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    ExpectBarsLaidOut(*dialog);

    dialog->GetEngine().ExecuteCommand(kFnRotateScreen);
    Pump();
    // The screen is upright until now; being wider than high proves the rotation took place before
    // the layout is judged.
    ASSERT_GT(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(Text(Rect(dialog->m_hWnd)),
              Text(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    ExpectBarsLaidOut(*dialog);
}

TEST_F(ReaderHostTest, WithoutABookStartUpLeavesFullScreenWhateverTheSettingsSay) {
    WriteSettings(u"GlobSetting", {u"StartupIsFullScreen=1", u"ScreenMode=3"});
    // An empty path stands for a start without a book.
    auto dialog = Start(u"");
    CWinCEReaderEngine& engine = dialog->GetEngine();
    EXPECT_FALSE(engine.HasDocument());
    EXPECT_FALSE(engine.GetSettings().viewLayout.fullScreen);
    EXPECT_FALSE(engine.GetSettings().viewLayout.verticalText) << "vertical text needs a book";
    ExpectBarsLaidOut(*dialog);
}

TEST_F(ReaderHostTest, ABookAtStartUpTakesTheStoredFullScreenAndVerticalText) {
    // The same settings as in the test before, so the book alone makes the difference.
    // ScreenMode=3 comes out as vertical text at 270 degrees.
    WriteSettings(u"GlobSetting", {u"StartupIsFullScreen=1", u"ScreenMode=3"});
    auto dialog = Start(WriteBook());
    const ViewLayout& layout = dialog->GetEngine().GetSettings().viewLayout;
    EXPECT_TRUE(layout.fullScreen);
    EXPECT_TRUE(layout.verticalText);
    EXPECT_EQ(layout.textAngle, 270);
    EXPECT_FALSE(dialog->GetToolbar().IsWindowVisible());
}

TEST_F(ReaderHostTest, TheHelpCommandsOpenTheInstalledHelpBooksAtTheirStart) {
    // The three leading bytes are the UTF-8 byte order mark. The split literal ends the hex escape
    // before the text.
    folder.Write("Help/WhatNew.txt", "\xEF\xBB\xBF" "What is new");
    folder.Write("Help/Help.txt", "\xEF\xBB\xBF" "How to read");
    auto dialog = Start(WriteBook());
    CWinCEReaderEngine& engine = dialog->GetEngine();
    // Sent and not pumped, so the help book has to be open by the time the handler returns.
    SendMessageW(dialog->m_hWnd, WM_COMMAND, kMenuWhatsNew, 0);
    ASSERT_TRUE(engine.HasDocument());
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), folder.Device("Help/WhatNew.txt"));
    SendMessageW(dialog->m_hWnd, WM_COMMAND, kMenuUserGuide, 0);
    ASSERT_TRUE(engine.HasDocument());
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), folder.Device("Help/Help.txt"));
    EXPECT_EQ(engine.GetDocument()->GetPosition(), 0);
    EXPECT_NE(engine.GetMinuteTimer(), 0u) << "the modal bracket is closed again";
}

TEST_F(ReaderHostTest, AMissingHelpBookLeavesFullScreen) {
    auto dialog = Start(WriteBook());
    Key(VK_RETURN);
    ASSERT_TRUE(dialog->GetEngine().GetSettings().viewLayout.fullScreen);
    // No help book was written to the folder in this test, so the command finds no file to open.
    SendMessageW(dialog->m_hWnd, WM_COMMAND, kMenuWhatsNew, 0);
    Pump();
    EXPECT_FALSE(dialog->GetEngine().GetSettings().viewLayout.fullScreen);
    EXPECT_TRUE(dialog->GetCaptionBar().IsWindowVisible());
}

TEST_F(ReaderHostTest, TheFirstScreenShowsThePageUnderItsBars) {
    auto dialog = Start(u"");
    CMemoryDC first;
    dialog->RenderBarsToDC(first);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(first.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(first.height, GetSystemMetrics(SM_CYSCREEN));
    // The bars' own paint and their part of the rendering are the same pixels.
    RECT bar = Rect(dialog->GetToolbar().m_hWnd);
    // The toolbar is drawn alone from 0,0 in a surface of its own size, to be held against its
    // part of the whole-screen rendering.
    CMemoryDC own;
    ASSERT_TRUE(own.Create(nullptr, bar.right - bar.left, bar.bottom - bar.top, true));
    dialog->GetToolbar().Draw(own.dc, RECT{0, 0, own.width, own.height});
    int differing = 0;
    // Samples every third pixel both ways. Point x, y of the toolbar's surface corresponds to
    // bar.left + x, bar.top + y on the screen.
    for (int y = 0; y < own.height; y += 3)
        for (int x = 0; x < own.width; x += 3)
            differing += GetPixel(own.dc, x, y) != GetPixel(first.dc, bar.left + x, bar.top + y);
    EXPECT_EQ(differing, 0);

    Key(VK_RETURN);  // no book: full screen cannot be kept, but it is asked for here
    // Written straight into the settings, because the command would not keep full screen without a
    // book. The rendering goes by this flag.
    dialog->GetEngine().GetSettings().viewLayout.fullScreen = true;
    // A fresh surface, so that being empty means nothing was rendered; the first one still holds
    // its picture.
    CMemoryDC none;
    dialog->RenderBarsToDC(none);
    EXPECT_TRUE(none.IsEmpty()) << "in full screen there are no bars to render";
}

}  // namespace
}  // namespace qmtest
