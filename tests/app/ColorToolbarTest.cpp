// The reading toolbar: how its icons spread over the bar, which item the pen is on,
// separators on a short bar only, taps that run (or post) a function, and the
// auto-play button that stays pressed while auto-play runs.

#include <cmath>

#include "app/ReaderFixture.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderFunction.h"

namespace qmtest {
namespace {

// Checks the toolbar's layout, hit testing, drawing and taps on a started reader dialog. Each test
// loads its own items with SetItems and then asks the bar for spans and indexes, taps it, or
// compares pictures of it. Render draws the bar into a memory surface, and DifferingPixels
// compares two such surfaces over a range of columns, so a test can tell which part of the bar a
// change of items or state has altered.
class ColorToolbarTest : public ReaderTest {
protected:
    // The bar drawn into a surface of its size.
    static void Render(CColorToolbar& bar, CMemoryDC& out) {
        RECT r;
        bar.GetClientRect(&r);
        ASSERT_TRUE(out.Create(nullptr, r.right, r.bottom, true));
        bar.Draw(out.dc, r);
    }
    // Counts over the full height of a in columns left up to but not including right; b must be at
    // least as large.
    static int DifferingPixels(CMemoryDC& a, CMemoryDC& b, int left, int right) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = left; x < right; ++x) n += GetPixel(a.dc, x, y) != GetPixel(b.dc, x, y);
        return n;
    }
};

TEST_F(ColorToolbarTest, IconsSpreadEvenlyAndOneIconSitsAtTheLeft) {
    auto dialog = Start(WriteBook());
    CColorToolbar& bar = dialog->GetToolbar();
    EXPECT_EQ(GetToolbarHeight(), GetStdHeight(kStdHeightIconToolbar));
    int w = Width(bar);
    for (size_t n : {1u, 3u, 5u, 8u, 30u}) {
        bar.SetItems(std::vector<int>(n, kFnMainMenu));
        int s = bar.GetIconSize();
        ASSERT_GT(s, 0);
        // With w = 482, s = 40 and n = 5 the gap is 282 / 5 = 56.4 and the step 96.4, so item 1
        // spans 96 to 192 and item 2 starts at 192: neighbours share an edge. Thirty such icons
        // need 1200 pixels, so the gap is 0 and they run past the bar's end. The float gap and
        // double step matter, as other types could shift a truncated edge by a pixel.
        float gap = n > 1 && int(n) * s < w ? float(w - int(n) * s) / float(n) : 0.0f;
        double step = s + double(gap);
        for (size_t i = 0; i < n; ++i) {
            RECT span = bar.GetItemRect(int(i));
            EXPECT_EQ(span.left, int(std::trunc(double(i) * step))) << n << " items, item " << i;
            EXPECT_EQ(span.right, int(std::trunc(double(i + 1) * step))) << n << " items, item " << i;
        }
        if (n == 1) {
            EXPECT_EQ(bar.GetItemRect(0).right, s) << "a lone icon sits at the left";
        }
    }
}

TEST_F(ColorToolbarTest, TheItemUnderThePenIsTheOneWhoseSpanHoldsIt) {
    auto dialog = Start(WriteBook());
    CColorToolbar& bar = dialog->GetToolbar();
    bar.SetItems({kFnMainMenu, kFnAutoPlay, kFnSearch});
    // The cases probe both edges of this span: left belongs to it, right is already the next
    // item's.
    RECT second = bar.GetItemRect(1);
    int height = GetToolbarHeight();
    struct {
        int x, y, item;
    } cases[] = {{0, 0, 0},
                 {int(second.left) - 1, 5, 0},
                 {int(second.left), 5, 1},
                 {int(second.right) - 1, height - 1, 1},
                 {Width(bar) - 1, 5, 2},
                 {int(second.left), height, -1},
                 {int(second.left), -1, -1},
                 {-1, 5, -1}};
    for (const auto& c : cases) EXPECT_EQ(bar.HitTestItem(c.x, c.y), c.item) << c.x << "," << c.y;
    bar.SetItems({});
    EXPECT_EQ(bar.HitTestItem(5, 5), -1) << "no icons, nothing to hit";
}

TEST_F(ColorToolbarTest, SeparatorsShowOnlyOnABarOfFewerThanSixItems) {
    auto dialog = Start(WriteBook());
    CColorToolbar& bar = dialog->GetToolbar();
    CMemoryDC empty;
    bar.SetItems({});
    Render(bar, empty);
    for (size_t n : {2u, 5u, 6u}) {
        bar.SetItems(std::vector<int>(n, kFnMainMenu));
        CMemoryDC drawn;
        Render(bar, drawn);
        // The separator is looked for in the two columns that meet at the first item's right edge.
        // The icons must stay clear of them, or the six-item bar would differ from the empty one
        // there as well.
        int boundary = bar.GetItemRect(0).right;
        int lit = DifferingPixels(empty, drawn, boundary - 1, boundary + 1);
        if (n < 6)
            EXPECT_GT(lit, 0) << n << " items";
        else
            EXPECT_EQ(lit, 0) << n << " items";
    }
}

TEST_F(ColorToolbarTest, EveryTapRunsItsFunctionAndAPressThatLeavesTheItemRunsNothing) {
    auto dialog = Start(WriteBook());
    CColorToolbar& bar = dialog->GetToolbar();
    // The page turns have no icons of their own: the menu's gives the size.
    bar.SetItems({kFnNextPage, kFnMainMenu});
    int start = Position(*dialog);
    RECT first = bar.GetItemRect(0), second = bar.GetItemRect(1);
    Press(bar, first.left + 2, second.left + 2);
    EXPECT_EQ(Position(*dialog), start);
    EXPECT_EQ(bar.GetActiveIndex(), -1);

    RECT r;
    GetWindowRect(bar.m_hWnd, &r);
    InputRouter::PenDown(r.left + first.left + 2, r.top + 5);
    Pump();
    EXPECT_EQ(bar.GetHotIndex(), 0);
    // y = 100 must lie off the bar. Leaving it has to clear the hot item without turning the page.
    InputRouter::PenMove(r.left + first.left + 2, 100);
    InputRouter::PenUp(r.left + first.left + 2, 100);
    Pump();
    EXPECT_EQ(bar.GetHotIndex(), -1) << "released off the bar: nothing stays pressed";
    EXPECT_EQ(Position(*dialog), start);

    Tap(r.left + first.left + 2, r.top + 5);
    int once = Position(*dialog);
    EXPECT_GT(once, start);
    EXPECT_EQ(bar.GetActiveIndex(), 0);
    EXPECT_EQ(bar.GetHotIndex(), -1);
    // Windows can deliver a quick second press as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN, so
    // the page has to turn for either.
    Tap(r.left + first.left + 2, r.top + 5);
    EXPECT_GT(Position(*dialog), once) << "a quick second tap is a tap too";
}

TEST_F(ColorToolbarTest, APreviewOfTheBarPostsItsFunctionToTheParent) {
    auto dialog = Start(WriteBook());
    CColorToolbar& bar = dialog->GetToolbar();
    bar.SetItems({kFnNextPage, kFnMainMenu});
    bar.SetPostToParent(true);
    int start = Position(*dialog);
    Press(bar, 2, 2);
    MSG m;
    // Taking the command out of the queue here keeps the dialog from running it, so an unchanged
    // position shows that the bar itself did not turn the page.
    ASSERT_TRUE(PeekMessageW(&m, dialog->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(kFnNextPage));
    EXPECT_EQ(Position(*dialog), start);
}

TEST_F(ColorToolbarTest, TheAutoPlayButtonStaysPressedWhileAutoScrollRuns) {
    auto dialog = Start(WriteBook());
    CColorToolbar& bar = dialog->GetToolbar();
    bar.SetItems({kFnAutoPlay, kFnSearch});
    CMemoryDC idle, running;
    Render(bar, idle);
    // Setting the line alone marks auto-scroll as running, and the bar reads that state when it
    // draws. It is cleared right after the second picture, as the comparison needs only the two
    // surfaces.
    dialog->GetEngine().GetSettings().runningScroll.SetLine(1);
    Render(bar, running);
    dialog->GetEngine().GetSettings().runningScroll.Clear();
    RECT first = bar.GetItemRect(0), second = bar.GetItemRect(1);
    EXPECT_GT(DifferingPixels(idle, running, first.left, first.right), 0);
    EXPECT_EQ(DifferingPixels(idle, running, second.left, second.right), 0);
}

}  // namespace
}  // namespace qmtest
