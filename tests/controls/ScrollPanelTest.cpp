// The scroll panel with synthetic pen and key input on the virtual clock: taps and their
// travel, drags, the fling window, the bounce at both ends, scroll lock, focus by keys,
// and a screen that after any scrolling shows what a full repaint would.

#include <gtest/gtest.h>

#include <vector>

#include "controls/CaptionItem.h"
#include "controls/ControlsTestSupport.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "platform/win/Clock.h"

using qmtest::At;

namespace {

// 480 x 640: a title of 44 and twelve rows of 76 in a panel 590 high; content bottom
// 956, largest offset 366. A tap travels less than 30 pixels.
class ScrollPanelTest : public qmtest::ControlsTest {
protected:
    static constexpr int kRows = 12;
    static constexpr int kHeight = 590;

    void SetUp() override {
        ASSERT_TRUE(page.Make(480, 640));
        ASSERT_TRUE(panel.Create(RECT{0, 0, 480, kHeight}, CScrollPanel::kControlId, &page));
        title.SetBounds(0, 0, 480, 44);
        title.SetTitle(u"阅读设置");
        panel.AddItem(&title);
        for (int k = 0; k < kRows; ++k) {
            rows[k].SetBounds(0, 44 + 76 * k, 480, 76);
            rows[k].SetCaption(u"第" + std::u16string(1, char16_t(u'一' + k)) + u"行");
            rows[k].SetCommand(100 + k);
            panel.AddItem(&rows[k]);
        }
        qmtest::Pump();
    }
    void TearDown() override { panel.DestroyWindow(); }

    void Down(int x, int y) { panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Move(int x, int y) { panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
    void Up(int x, int y) { panel.SendMessage(WM_LBUTTONUP, 0, At(x, y)); }
    // A stroke in steps of 10 pixels, taking ms of program time.
    void Stroke(int x, int y1, int y2, int ms) {
        Down(x, y1);
        int steps = std::max(1, std::abs(y2 - y1) / 10);
        for (int i = 1; i <= steps; ++i) {
            PlatformClock::Advance(ms / steps);
            Move(x, y1 + (y2 - y1) * i / steps);
        }
        Up(x, y2);
    }
    std::vector<int> Commands() {
        qmtest::Pump();
        return page.commands;
    }
    // The panel's pixels on the screen.
    std::vector<uint32_t> Shown() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y) {
            const uint32_t* row = ScreenBuffer::Instance().Row(y);
            pixels.insert(pixels.end(), row, row + 480);
        }
        return pixels;
    }
    // What a full repaint at the current offset shows.
    std::vector<uint32_t> Repainted() {
        panel.Invalidate(FALSE);
        panel.UpdateWindow();
        return Shown();
    }

    qmtest::CCommandPage page;
    CScrollPanel panel;
    CCaptionItem title;
    CTextItem rows[kRows];
};

TEST_F(ScrollPanelTest, ATapSendsTheRowUnderThePenAndKeepsTheSlightMove) {
    Down(100, 150);  // row 1
    EXPECT_TRUE(rows[1].HasFocus());
    EXPECT_EQ(CWnd::GetCapture(), &panel);
    Move(100, 160);
    Move(100, 172);
    Up(100, 178);  // 28 pixels of travel: still a tap
    EXPECT_EQ(Commands(), std::vector<int>{101});
    EXPECT_EQ(page.lParams, std::vector<LPARAM>{0});
    EXPECT_FALSE(rows[1].HasFocus());  // the row clears its highlight on release
    EXPECT_EQ(panel.GetScrollPos(), -28);  // committed where it lies, no bounce after a tap
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A double tap is two taps.
    panel.SetScrollPos(0);
    Down(100, 300);
    Up(100, 300);
    panel.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(100, 300));
    Up(100, 300);
    EXPECT_EQ(Commands(), (std::vector<int>{101, 103, 103}));
    // The title cannot take the focus: a tap on it sends nothing.
    Down(100, 20);
    Up(100, 20);
    EXPECT_EQ(Commands().size(), 3u);
}

TEST_F(ScrollPanelTest, ADragCommitsThePenTravelAndSendsNothing) {
    Stroke(100, 400, 200, 600);
    EXPECT_EQ(panel.GetScrollPos(), 200);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(panel.GetFocusItem(), nullptr);
    EXPECT_TRUE(panel.IsContentYVisible(200));
    EXPECT_FALSE(panel.IsContentYVisible(199));
    EXPECT_FALSE(panel.IsContentYVisible(790));
}

TEST_F(ScrollPanelTest, AQuickDragFlingsOnAndASlowOneDoesNot) {
    // 100 pixels up in 100 ms: 856 pixels of content below times 100/640 of the screen,
    // given out over 15 frames of 20 ms.
    uint64_t start = PlatformClock::Now();
    Stroke(100, 400, 300, 100);
    EXPECT_EQ(panel.GetScrollPos(), 233);
    EXPECT_EQ(PlatformClock::Now() - start, 100u + 15 * 20);
    // The same drag taking 400 ms stays where the pen left it.
    panel.SetScrollPos(0);
    Stroke(100, 400, 300, 400);
    EXPECT_EQ(panel.GetScrollPos(), 100);
}

TEST_F(ScrollPanelTest, PulledPastAnEndItBouncesBackTwiceAsSlowlyAtTheBottom) {
    uint64_t start = PlatformClock::Now();
    Stroke(100, 100, 300, 500);  // content pulled 200 below its top
    EXPECT_EQ(panel.GetScrollPos(), 0);
    EXPECT_EQ(PlatformClock::Now() - start, 500u + 15 * 20);
    start = PlatformClock::Now();
    Stroke(100, 550, 50, 500);  // 500 up: 134 past the largest offset
    EXPECT_EQ(panel.GetScrollPos(), 366);
    EXPECT_EQ(PlatformClock::Now() - start, 500u + 15 * 40);
    int maxOffset = 0, contentBottom = 0;
    panel.GetScrollRange(&maxOffset, &contentBottom);
    EXPECT_EQ(maxOffset, 366);
    EXPECT_EQ(contentBottom, 956);
}

TEST_F(ScrollPanelTest, ScrollLockStopsDraggingButLongTravelStillCancelsTheTap) {
    panel.SetScrollLock(true);
    Stroke(100, 400, 200, 100);
    EXPECT_EQ(panel.GetScrollPos(), 0);
    EXPECT_TRUE(Commands().empty());
    // A page whose rows all fit is locked; this one is not.
    panel.UpdateScrollLock(956);
    Stroke(100, 400, 360, 500);
    EXPECT_EQ(panel.GetScrollPos(), 0);
    panel.UpdateScrollLock(955);
    Stroke(100, 400, 360, 500);
    EXPECT_EQ(panel.GetScrollPos(), 40);
}

TEST_F(ScrollPanelTest, LeavingTheRowDuringTheStrokeDropsItsHighlightAndItsTap) {
    Down(100, 190);  // the last pixels of row 1
    ASSERT_TRUE(rows[1].HasFocus());
    Move(100, 205);
    EXPECT_FALSE(rows[1].HasFocus());
    EXPECT_EQ(panel.GetFocusItem(), nullptr);
    Up(100, 205);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ScrollPanelTest, UpAndDownMoveTheFocusAndScrollItIntoView) {
    // No focus: the first row that can take it at the top of the view.
    EXPECT_FALSE(panel.OnKeyDown(VK_DOWN));
    EXPECT_EQ(panel.GetFocusItem(), &rows[0]);
    // Up on the first row shows the title without moving the focus.
    panel.SetScrollPos(50);
    panel.OnKeyDown(VK_UP);
    EXPECT_EQ(panel.GetFocusItem(), &rows[0]);
    EXPECT_EQ(panel.GetScrollPos(), 0);
    for (int k = 1; k <= 6; ++k) panel.OnKeyDown(VK_DOWN);
    EXPECT_EQ(panel.GetFocusItem(), &rows[6]);
    EXPECT_EQ(panel.GetScrollPos(), 0);  // row 6 ends at 576, inside 590
    panel.OnKeyDown(VK_DOWN);
    EXPECT_EQ(panel.GetScrollPos(), 652 - kHeight);
    EXPECT_FALSE(rows[6].HasFocus());
    EXPECT_TRUE(rows[7].HasFocus());
    // Up to a row above the view scrolls to its top.
    panel.SetScrollPos(500);
    panel.OnKeyDown(VK_UP);
    EXPECT_EQ(panel.GetFocusItem(), &rows[6]);
    EXPECT_EQ(panel.GetScrollPos(), 44 + 6 * 76);
    // The last row keeps the focus on Down.
    panel.SetFocusItem(&rows[kRows - 1]);
    panel.OnKeyDown(VK_DOWN);
    EXPECT_EQ(panel.GetFocusItem(), &rows[kRows - 1]);
    // Enter goes to the focused row and is sent from there.
    EXPECT_TRUE(panel.OnKeyUp(VK_RETURN));
    EXPECT_EQ(Commands(), std::vector<int>{111});
}

TEST_F(ScrollPanelTest, ContentPulledBelowItsTopGivesNoRowToFocus) {
    panel.SetScrollPos(-50);
    panel.OnKeyDown(VK_DOWN);
    EXPECT_EQ(panel.GetFocusItem(), nullptr);
    EXPECT_FALSE(panel.OnKeyUp(VK_RETURN));
}

TEST_F(ScrollPanelTest, KeysReachOnlyAnEnabledFocusedItem) {
    CSliderItem slider;
    slider.SetBounds(0, 44 + 76 * kRows, 480, 76);
    slider.SetCommand(1028);
    slider.SetValue(50);
    panel.AddItem(&slider);
    panel.SetFocusItem(&slider);
    EXPECT_TRUE(panel.OnKeyDown(VK_LEFT));
    EXPECT_TRUE(panel.OnKeyUp(VK_LEFT));
    EXPECT_EQ(slider.GetValue(), 49);
    EXPECT_EQ(Commands(), std::vector<int>{1028});
    slider.SetEnabled(false);
    EXPECT_FALSE(panel.OnKeyDown(VK_LEFT));
    EXPECT_FALSE(panel.OnKeyUp(VK_LEFT));
    EXPECT_EQ(slider.GetValue(), 49);
}

TEST_F(ScrollPanelTest, AfterDragsFlingsAndBouncesTheScreenMatchesAFullRepaint) {
    panel.SetFocusItem(&rows[2]);
    panel.UpdateWindow();
    Down(100, 500);
    for (int y = 490; y >= 300; y -= 7) {
        PlatformClock::Advance(5);
        Move(100, y);
    }
    Move(100, 298);  // too small to scroll by
    std::vector<uint32_t> midDrag = Shown();
    EXPECT_EQ(midDrag, Repainted());
    Up(100, 297);  // a fling, then within range
    EXPECT_GT(panel.GetScrollPos(), 203);
    EXPECT_EQ(Shown(), Repainted());
    Stroke(100, 100, 500, 200);  // past the top and back
    EXPECT_EQ(panel.GetScrollPos(), 0);
    EXPECT_EQ(Shown(), Repainted());
    // Scrolling to a place repaints the whole panel.
    panel.ScrollTo(120);
    qmtest::Pump();
    EXPECT_EQ(Shown(), Repainted());
}

TEST_F(ScrollPanelTest, NewWidthsReachEveryItem) {
    panel.SetItemsWidth(300);
    RECT r;
    rows[5].GetRect(&r);
    EXPECT_EQ(r.right, 300);
    title.GetRect(&r);
    EXPECT_EQ(r.right, 300);
}

}  // namespace
