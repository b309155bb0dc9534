// The text view's pen tool driven by pen strokes on the virtual clock: tap zones, taps
// that stop moving text, swipes, flicks and drags, long presses, links, and books that
// change under the tool's own message loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "books/ImageLink.h"
#include "engine/EngineServices.h"
#include "engine/MotionFixture.h"
#include "engine/tools/WinCEDefaultToolEx.h"
#include "engine/typeset/Typesetting.h"

using namespace qmtest;

namespace {

// The view is 244 x 242: thirds end at 81 and 162 across, 80 and 160 down.
constexpr int kLeft = 40, kCentre = 120, kRight = 200;
constexpr int kTop = 40, kMiddle = 120, kBottom = 200;

class TextToolTest : public MotionTest {
protected:
    TextToolTest() {
        Settings().FirstLineIndent = false;
        // Page turns without transitions take no program time.
        for (FXRecord& record : Settings().animation.records) record.type = 0;
    }

    // A long book opened a few pages in, so that both page turns show.
    void OpenNovel() {
        Open(Novel("a.txt"));
        for (int i = 0; i < 3; ++i) Doc()->PageDown();
    }
    CWinCEDefaultToolEx* Tool() { return dynamic_cast<CWinCEDefaultToolEx*>(engine.GetCurrentTool()); }
    std::vector<int> TakeCommands() {
        std::vector<int> seen;
        seen.swap(engine.commands);
        return seen;
    }
    int Count(const std::vector<int>& commands, int function) {
        return int(std::count(commands.begin(), commands.end(), function));
    }
    // One file of plain text with a link to another at the start of line row + 1 (of a
    // page of ten-character lines), and that other file.
    std::u16string LinkedBooks(int row, ImageLink* picture = nullptr, const std::string& target = "other.fake") {
        FakeBookSpec one;
        std::u16string text;
        for (int i = 0; i < 200; ++i) text += u"一二三四五六七八九十\r\n";
        LinkMap links;
        // Each line is ten characters and a line break: 22 bytes.
        LinkRecord link = Link(uint32_t(22 * row), uint32_t(22 * row + 8), target);
        link.image = picture;
        links.insert(link);
        one.entries = {{u"", text, links}};
        FakeBookSpec other;
        other.entries = {{u"", std::u16string(400, u'乙'), {}}};
        engine.fakes[folder.Device("one.fake")] = one;
        engine.fakes[u"other.fake"] = other;
        return folder.Device("one.fake");
    }
    // Where the link of LinkedBooks is drawn.
    POINT LinkPoint(int row) {
        PagePoint origin = PageOrigin(Page());
        return POINT{origin.x + 15, origin.y + 12 * row + 5};
    }
};

TEST_F(TextToolTest, TapZonesTurnBackToggleFullScreenAndTurnForward) {
    OpenNovel();
    struct Case {
        int x, y;
        bool vertical;
        int function;  // 0: full screen toggled
    };
    const Case cases[] = {
        {kLeft, kTop, false, kFnPreviousPage},     {kCentre, kTop, false, kFnPreviousPage},
        {kRight, kTop, false, kFnPreviousPage},    {kLeft, kMiddle, false, 0},
        {kRight, kMiddle, false, 0},               {kLeft, kBottom, false, kFnNextPage},
        {kCentre, kBottom, false, kFnNextPage},    {kRight, kBottom, false, kFnNextPage},
        // Turned text: the right third turns back, the left third forward.
        {kRight, kTop, true, kFnPreviousPage},     {kRight, kBottom, true, kFnPreviousPage},
        {kCentre, kBottom, true, 0},               {kLeft, kTop, true, kFnNextPage},
        {kLeft, kMiddle, true, kFnNextPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.vertical ? " turned" : ""));
        engine.SetVerticalText(c.vertical);
        bool fullScreen = Settings().viewLayout.fullScreen;
        TakeCommands();
        Tap(c.x, c.y);
        if (c.function) {
            EXPECT_EQ(TakeCommands(), std::vector<int>{c.function});
            EXPECT_EQ(Settings().viewLayout.fullScreen, fullScreen);
        } else {
            EXPECT_TRUE(TakeCommands().empty());
            EXPECT_NE(Settings().viewLayout.fullScreen, fullScreen);
        }
    }
    // Outside the view nothing happens.
    TakeCommands();
    Tap(300, kBottom);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(TextToolTest, ATapWhileTextScrollsOnlyStopsItButInTheMiddle) {
    OpenNovel();
    Settings().autoScroll = AutoScrollMode{kScrollPixel, 1, 1};
    Doc()->StartAutoPlay();
    int position = Doc()->GetPosition();
    TakeCommands();
    Tap(kCentre, kBottom);
    EXPECT_TRUE(Doc()->IsAutoPlayStopped());
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(Doc()->GetPosition(), position);
    Doc()->StartAutoPlay();
    bool fullScreen = Settings().viewLayout.fullScreen;
    Tap(kCentre, kMiddle);
    EXPECT_TRUE(Doc()->IsAutoPlayStopped());
    EXPECT_NE(Settings().viewLayout.fullScreen, fullScreen);
}

TEST_F(TextToolTest, QuickSwipesAlongTheLinesNavigateOrTurnPages) {
    OpenNovel();
    struct Case {
        int from, to;
        bool navigation;
        int function;
    };
    for (Case c : {Case{kRight, kLeft, true, kFnNavigateToNext}, Case{kLeft, kRight, true, kFnNavigateToPrevious},
                   Case{kRight, kLeft, false, kFnNextPage}, Case{kLeft, kRight, false, kFnPreviousPage}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " navigation " << c.navigation);
        Settings().GTL2RIsNavigation = c.navigation;
        TakeCommands();
        Down(c.from, kMiddle);
        MoveTo((c.from + c.to) / 2, kMiddle + 3, 30);
        Up(c.to, kMiddle + 5, 30);
        EXPECT_EQ(TakeCommands(), std::vector<int>{c.function});
    }
}

TEST_F(TextToolTest, AQuickStrokeAcrossTheLinesFlingsAndTheTapThatStopsItDoesNothingElse) {
    OpenNovel();
    int position = Doc()->GetPosition();
    // Up the screen: the drag moves the text 50 pixels forward, the flick carries on.
    Down(kCentre, kBottom);
    MoveTo(kCentre, kBottom - 50, 20);
    Up(kCentre, kBottom - 60, 20);
    ASSERT_GE(Doc()->scrollSteps.size(), 2u);
    EXPECT_EQ(Doc()->scrollSteps.front(), 50);
    EXPECT_GT(Doc()->scrollSteps[1], 0);
    EXPECT_GT(Doc()->GetPosition(), position);
    EXPECT_TRUE(Settings().runningScroll.IsFling());
    EXPECT_EQ(Count(TakeCommands(), kFnScrollFaster), 1);

    // A pen-down waiting during the fling stops it; that tap turns no page.
    Doc()->scrollSteps.clear();
    Down(kCentre, kTop);
    MoveTo(kCentre, kTop + 50, 20);
    PostMessageW(host.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(kCentre, kBottom));
    Up(kCentre, kTop + 60, 20);
    EXPECT_EQ(Doc()->scrollSteps.size(), 2u);  // the drag and one fling step
    EXPECT_TRUE(Tool()->SwallowsNextTap());
    ASSERT_EQ(TakeMessages(WM_LBUTTONDOWN), 1);
    TakeCommands();
    Tap(kCentre, kBottom);
    EXPECT_TRUE(TakeCommands().empty());
    Tap(kCentre, kBottom);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kFnNextPage});

    // Without kinetic scrolling the flick only tells pixel scrolling to speed up.
    Settings().GTT2BIsAniScroll = false;
    Doc()->scrollSteps.clear();
    Down(kCentre, kBottom);
    MoveTo(kCentre, kBottom - 50, 20);
    Up(kCentre, kBottom - 60, 20);
    EXPECT_EQ(Doc()->scrollSteps, std::vector<int>{50});
    EXPECT_EQ(TakeCommands(), std::vector<int>{kFnScrollFaster});
}

TEST_F(TextToolTest, ADragHeldLongerThanItsFlickEndsWithoutOne) {
    OpenNovel();
    Down(kCentre, kBottom);
    MoveTo(kCentre, kBottom - 30, 100);
    MoveTo(kCentre, kBottom - 60, 100);
    Up(kCentre, kBottom - 60, 300);
    EXPECT_EQ(Doc()->scrollSteps, (std::vector<int>{30, 30}));
    EXPECT_TRUE(TakeCommands().empty());
    // A slow move that leaves the tap's room drags too.
    Doc()->scrollSteps.clear();
    Down(kCentre, kMiddle);
    MoveTo(kCentre + 14, kMiddle + 14, 400);
    MoveTo(kCentre + 14, kMiddle + 40, 50);
    Up(kCentre + 14, kMiddle + 40, 400);
    EXPECT_EQ(Doc()->scrollSteps, (std::vector<int>{-14, -26}));
}

TEST_F(TextToolTest, AStrokeLiftedInTheTickItBeganFlingsAFiniteWay) {
    OpenNovel();
    Down(kCentre, kTop);
    MoveTo(kCentre, kTop + 40, 0);
    Up(kCentre, kTop + 40, 0);
    // 40 pixels in (at least) 1 ms, halved for a short stroke: -40000 pixels in eight
    // pieces a step.
    ASSERT_GE(Doc()->scrollSteps.size(), 2u);
    EXPECT_EQ(Doc()->scrollSteps[0], -40);
    EXPECT_EQ(Doc()->scrollSteps[1], -875);
    EXPECT_TRUE(Doc()->IsAtStart());
    EXPECT_EQ(Settings().scrollCounter, 0);
    EXPECT_LE(Page().LineCount(), Page().maxLines + 2);
}

TEST_F(TextToolTest, ALongPressTurnsPagesUntilThePenLifts) {
    OpenNovel();
    int position = Doc()->GetPosition();
    Down(kCentre, kBottom);
    later.Pen(1500, host.hwnd, WM_LBUTTONUP, kCentre, kBottom);
    Serve(2000);
    std::vector<int> commands = TakeCommands();
    // From the first second on, a page every 50 ms until the pen lifts at 1.5 s.
    EXPECT_GE(commands.size(), 9u);
    EXPECT_LE(commands.size(), 11u);
    EXPECT_EQ(Count(commands, kFnNextPage), int(commands.size()));
    EXPECT_GT(Doc()->GetPosition(), position);
    EXPECT_EQ(Tool()->GetState(), CTextDefaultTool::kIdle);
    EXPECT_EQ(TakeMessages(WM_LBUTTONUP), 0);  // the press took it

    // In the middle third it does nothing.
    Down(kCentre, kMiddle);
    later.Pen(1500, host.hwnd, WM_LBUTTONUP, kCentre, kMiddle);
    Serve(2000);
    EXPECT_TRUE(TakeCommands().empty());
    TakeMessages(WM_LBUTTONUP);

    // A pen that moves away before the second is up is a drag, not a press.
    Down(kCentre, kBottom);
    MoveTo(kCentre, kBottom - 40, 500);
    Serve(1000);
    EXPECT_TRUE(TakeCommands().empty());
    Up(kCentre, kBottom - 40);
}

TEST_F(TextToolTest, ALongPressAtTheEndWaitsForThePenButTurnsBack) {
    Open(Novel("a.txt"));
    Doc()->GoToProgress(1);
    ASSERT_TRUE(Doc()->IsAtEnd());
    Down(kCentre, kBottom);
    later.Pen(1600, host.hwnd, WM_LBUTTONUP, kCentre, kBottom);
    Serve(2000);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_TRUE(Doc()->IsAtEnd());
    // Holding the top third at the end of the book still turns back.
    Down(kCentre, kTop);
    later.Pen(1200, host.hwnd, WM_LBUTTONUP, kCentre, kTop);
    Serve(1500);
    std::vector<int> commands = TakeCommands();
    EXPECT_GE(commands.size(), 3u);
    EXPECT_EQ(Count(commands, kFnPreviousPage), int(commands.size()));
}

TEST_F(TextToolTest, ALongPressOnALinkTurnsPagesAndFollowsNothing) {
    Open(LinkedBooks(17));
    POINT link = LinkPoint(17);
    ASSERT_NE(engine.LinkAtPoint(link.x, link.y), nullptr);
    // A tap on the link follows it.
    Tap(link.x, link.y);
    EXPECT_EQ(Doc()->GetBookPath(), u"other.fake");

    Open(LinkedBooks(17));
    Down(link.x, link.y);
    later.Pen(1300, host.hwnd, WM_LBUTTONUP, link.x, link.y);
    Serve(1500);
    EXPECT_EQ(Doc()->GetBookPath(), folder.Device("one.fake"));
    std::vector<int> commands = TakeCommands();
    EXPECT_GE(commands.size(), 5u);
    EXPECT_EQ(Count(commands, kFnNextPage), int(commands.size()));
}

TEST_F(TextToolTest, ABookOpenedDuringALongPressEndsIt) {
    Open(LinkedBooks(17));
    POINT link = LinkPoint(17);
    Down(link.x, link.y);
    // As a command of the program would, while the press turns pages.
    later.Call(1200, [&] { engine.OpenBookAt(u"other.fake", nullptr); });
    later.Pen(1600, host.hwnd, WM_LBUTTONUP, link.x, link.y);
    Serve(1300);
    EXPECT_EQ(Doc()->GetBookPath(), u"other.fake");
    EXPECT_EQ(Doc()->GetPosition(), 0);
    // No page turned after the switch, and the press is over.
    std::vector<int> commands = TakeCommands();
    EXPECT_LE(commands.size(), 5u);
    Serve(500);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(Doc()->GetPosition(), 0);
    TakeMessages(WM_LBUTTONUP);
}

TEST_F(TextToolTest, ABookOpenedOrTheProgramEndedDuringAFlingEndsIt) {
    const std::u16string other = Novel("b.txt");
    for (bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "exit" : "another book");
        OpenNovel();
        Down(kCentre, kBottom);
        MoveTo(kCentre, kBottom - 50, 20);
        // Served by the fling's own loop, as a command of the program would be.
        later.Call(0, [&] {
            if (exit)
                engine.Shutdown();
            else
                engine.OpenBookAt(other.c_str(), nullptr);
        });
        TakeCommands();
        Up(kCentre, kBottom - 60, 20);
        EXPECT_EQ(Count(TakeCommands(), kFnScrollFaster), 0);
        if (exit) {
            EXPECT_EQ(engine.GetDocument(), nullptr);
        } else {
            ASSERT_NE(Doc(), nullptr);
            EXPECT_EQ(Doc()->GetBookPath(), other);
            EXPECT_TRUE(Doc()->scrollSteps.empty());
            EXPECT_TRUE(Doc()->IsAutoPlayStopped());
        }
    }
}

int g_menuRows = 0;
int g_menuChoice = 0;
int g_previews = 0;

TEST_F(TextToolTest, APictureLinkOffersToViewThePictureOrFollowTheLink) {
    services->ShowPopupMenu = [](const std::vector<PopupMenuItem>& rows, int defaultIndex) {
        g_menuRows = int(rows.size());
        EXPECT_EQ(defaultIndex, 0);
        EXPECT_EQ(rows[0].text, u"浏览图片");
        EXPECT_EQ(rows[1].text, u"打开链接");
        EXPECT_EQ(rows[2].text, u"放弃返回");
        EXPECT_EQ(rows[2].style, kMenuRowCancel);
        return g_menuChoice;
    };
    services->ShowImagePreview = [](CReaderEngine*, ImageLink*, const RECT*, CWnd*) { return ++g_previews; };
    ImageLink picture("p.png", 10, 10);
    for (int choice : {3, 1, 2}) {
        g_menuChoice = choice;
        g_menuRows = 0;
        Open(LinkedBooks(3, &picture));
        POINT link = LinkPoint(3);
        Tap(link.x, link.y);
        EXPECT_EQ(g_menuRows, 3);
        // Only following the link leaves the book; a plain text book has no pictures to
        // show.
        EXPECT_EQ(Doc()->GetBookPath(), choice == 2 ? u"other.fake" : folder.Device("one.fake"));
    }
    // A picture link without a target asks nothing.
    g_menuRows = 0;
    Open(LinkedBooks(3, &picture, ""));
    POINT link = LinkPoint(3);
    Tap(link.x, link.y);
    EXPECT_EQ(g_menuRows, 0);
    EXPECT_EQ(g_previews, 0);
}

TEST_F(TextToolTest, ASpreadOrPinchChangesTheFontByTwoWhenItEnds) {
    OpenNovel();
    int size = Settings().textStyle.font.size;
    engine.OnZoom(kZoomSpread);
    EXPECT_EQ(Settings().textStyle.font.size, size);
    engine.OnZoom(kZoomEnded);
    EXPECT_EQ(Settings().textStyle.font.size, size + 2);
    engine.OnZoom(kZoomPinch);
    engine.OnZoom(kZoomEnded);
    engine.OnZoom(kZoomEnded);  // nothing remembered any more
    EXPECT_EQ(Settings().textStyle.font.size, size);
    Settings().EnableMP = false;
    engine.OnZoom(kZoomSpread);
    engine.OnZoom(kZoomEnded);
    EXPECT_EQ(Settings().textStyle.font.size, size);
}

}  // namespace
