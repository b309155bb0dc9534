/*
 * Sends windows through the message pump and checks which areas are repainted, whether they are
 * erased first and which pixels end up on the screen buffer. A window made by Painter answers
 * WM_PAINT and WM_ERASEBKGND through the Reactions table and notes what it saw in the shared
 * Paints map. The usual order is to create, Pump to use up the first paint, clear Paints, change
 * something, Pump again and compare. Other tests ask for the visible area or read pixels directly.
 */
#include <gtest/gtest.h>

#include "platform/gdi/ScreenBuffer.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowRegion.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using DrawArea = qmtest::WindowTest;
using Paint = qmtest::WindowTest;

namespace {

struct PaintRecord {
    RECT rcPaint{};
    BOOL fErase = FALSE;
    int paints = 0;
    int erases = 0;
};

// Outlives single tests, so records stay until cleared. Looking up a window that never painted
// inserts a zeroed record, which is why zero counts can be read without a check.
std::map<HWND, PaintRecord>& Paints() {
    static std::map<HWND, PaintRecord> p;
    return p;
}

// A window that paints through BeginPaint and remembers what it was told.
HWND Painter(const std::string& name, RECT r, HWND parent = nullptr, LRESULT eraseResult = 1) {
    HWND h = parent ? MakeChild(name, parent, r) : MakeTop(name, r);
    Reactions()[h] = [eraseResult](HWND w, UINT m, WPARAM, LPARAM, LRESULT* result) {
        if (m == WM_ERASEBKGND) {
            ++Paints()[w].erases;
            *result = eraseResult;
            return true;
        }
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        // BeginPaint sends WM_ERASEBKGND back into this same handler when an erase is due, and
        // fErase then tells whether that erase was left undone. It also takes the area off the
        // update region, so no further WM_PAINT follows for it.
        BeginPaint(w, &ps);
        PaintRecord& rec = Paints()[w];
        rec.rcPaint = ps.rcPaint;
        rec.fErase = ps.fErase;
        ++rec.paints;
        EndPaint(w, &ps);
        return true;
    };
    return h;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(Paint, InvalidAreasAccumulateIntoOnePaintWithEraseOnlyWhenAsked) {
    HWND w = Painter("w", RECT{0, 0, 100, 100});
    Pump();
    Paints().clear();
    RECT a{10, 10, 20, 20}, b{50, 60, 70, 80};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    Pump();
    EXPECT_EQ(Paints()[w].paints, 1);
    // The paint rectangle is the bounding box of both areas: left and top come from a (10, 10),
    // right and bottom from b (70, 80).
    EXPECT_TRUE(Same(Paints()[w].rcPaint, RECT{10, 10, 70, 80}));
    EXPECT_EQ(Paints()[w].erases, 0);
    RECT outside{90, 90, 500, 500};
    InvalidateRect(w, &outside, TRUE);
    Pump();
    EXPECT_EQ(Paints()[w].paints, 2);
    EXPECT_TRUE(Same(Paints()[w].rcPaint, RECT{90, 90, 100, 100}));
    EXPECT_EQ(Paints()[w].erases, 1);
    // The handler returned 1 for the erase, so none is left for the painter to do.
    EXPECT_FALSE(Paints()[w].fErase);
}

TEST_F(Paint, EraseNotDoneIsReportedInThePaint) {
    HWND w = Painter("w", RECT{0, 0, 100, 100}, nullptr, 0);
    Pump();
    EXPECT_TRUE(Paints()[w].fErase);
}

TEST_F(Paint, ValidateRemovesAndUpdateWindowPaintsAtOnceChildrenToo) {
    HWND w = Painter("w", RECT{0, 0, 100, 100});
    HWND c = Painter("c", RECT{0, 0, 10, 10}, w);
    Pump();
    Paints().clear();
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    InvalidateRect(c, nullptr, FALSE);
    RECT update;
    // A child's pending area doesn't count as the parent's, yet UpdateWindow on the parent still
    // reaches the child and paints it without a Pump.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(GetUpdateRect(c, &update, FALSE));
    UpdateWindow(w);
    EXPECT_EQ(Paints()[w].paints, 0);
    EXPECT_EQ(Paints()[c].paints, 1);
    RECT half{0, 0, 100, 50};
    InvalidateRect(w, nullptr, FALSE);
    // Validating rows 0 to 50 leaves the lower half pending.
    ValidateRect(w, &half);
    GetUpdateRect(w, &update, FALSE);
    EXPECT_TRUE(Same(update, RECT{0, 50, 100, 100}));
}

TEST_F(Paint, HiddenWindowsArePaintedWholeWhenShownOnly) {
    HWND w = MakeTop("w", RECT{0, 0, 100, 100}, WS_POPUP);
    HWND p = Painter("p", RECT{0, 0, 10, 10}, w);
    Pump();
    EXPECT_EQ(Paints()[p].paints, 0);
    ShowWindow(w, SW_SHOW);
    Pump();
    EXPECT_EQ(Paints()[p].paints, 1);
    EXPECT_EQ(Paints()[p].erases, 1);
}

TEST_F(Paint, WhatAWindowUncoversIsPaintedWithEraseBelowItOnly) {
    HWND below = Painter("below", RECT{0, 0, 200, 200});
    HWND box = Painter("box", RECT{50, 50, 100, 100});
    HWND above = Painter("above", RECT{0, 0, 30, 30});
    // The flags make the zero position and size ignored; only the stacking order changes.
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    Paints().clear();
    ShowWindow(box, SW_HIDE);
    Pump();
    EXPECT_EQ(Paints()[below].paints, 1);
    EXPECT_TRUE(Same(Paints()[below].rcPaint, RECT{50, 50, 100, 100}));
    EXPECT_EQ(Paints()[below].erases, 1);
    EXPECT_EQ(Paints()[above].paints, 0);
    ShowWindow(box, SW_SHOWNA);
    Pump();
    Paints().clear();
    // The arguments are position and size, so the box lands on 120..170. The window below repaints
    // only the old place, since the new one is covered again.
    MoveWindow(box, 120, 120, 50, 50, TRUE);
    Pump();
    EXPECT_TRUE(Same(Paints()[below].rcPaint, RECT{50, 50, 100, 100}));
    EXPECT_EQ(Paints()[box].paints, 1);
    Paints().clear();
    DestroyWindow(box);
    Pump();
    EXPECT_TRUE(Same(Paints()[below].rcPaint, RECT{120, 120, 170, 170}));
    Paints().clear();
    MoveWindow(above, 100, 100, 30, 30, FALSE);  // without repaint nothing is invalidated
    Pump();
    EXPECT_EQ(Paints()[below].paints, 0);
    EXPECT_EQ(Paints()[above].paints, 0);
}

TEST_F(Paint, AWindowRaisedByTheActivationAHideHandsOnStillRepaintsWhatWasUncovered) {
    HWND below = Painter("below", RECT{0, 0, 200, 200});
    HWND box = Painter("box", RECT{50, 50, 100, 100});
    // The box has to be active for its hiding to pass the activation on. The stacking order then
    // changes in the middle of the hide, which must not lose the area the box covered.
    SetActiveWindow(box);
    Pump();
    Paints().clear();
    ShowWindow(box, SW_HIDE);  // the activation goes to "below", which rises above "box"
    Pump();
    EXPECT_EQ(GetActiveWindow(), below);
    EXPECT_EQ(Paints()[below].paints, 1);
    EXPECT_TRUE(Same(Paints()[below].rcPaint, RECT{50, 50, 100, 100}));
}

TEST_F(Paint, AHandlerThatIgnoresItsPaintDoesNotGetItForEver) {
    HWND w = MakeTop("w", RECT{0, 0, 10, 10});
    int paints = 0;
    // Claims WM_PAINT as handled without calling BeginPaint, so the handler validates nothing.
    // Pump must still end after one message; the later UpdateWindow brings one more and the Pump
    // after it none.
    Reactions()[w] = [&paints](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_PAINT && ++paints; };
    Pump();
    EXPECT_EQ(paints, 1);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    Pump();
    EXPECT_EQ(paints, 2);
}

TEST_F(DrawArea, ClippedToAncestorsMinusWindowsAboveAndOwnChildren) {
    HWND top = MakeTop("top", RECT{100, 100, 300, 300});
    HWND panel = MakeChild("panel", top, RECT{-20, 10, 150, 110});  // reaches out of its parent
    HWND sibling = MakeChild("sibling", top, RECT{0, 0, 30, 30});
    SetWindowPos(sibling, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND inner = MakeChild("inner", panel, RECT{100, 0, 170, 20});
    HWND cover = MakeTop("cover", RECT{0, 0, 110, 150}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    POINT origin;
    std::vector<RECT> area;
    ASSERT_TRUE(QueryWindowDrawArea(panel, &origin, &area));
    // The parent's 100 plus the panel's own -20: the origin is the unclipped corner, even where
    // the parent cuts it off.
    EXPECT_EQ(origin.x, 80);
    EXPECT_EQ(origin.y, 110);
    long covered = 0;
    for (const RECT& r : area) {
        EXPECT_GE(r.left, 100);  // the parent clips it on the left
        EXPECT_LE(r.right, 250);
        for (const RECT& o : area) {
            if (&o != &r) {

                EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom);

            }
        }
        // Pieces that don't overlap can simply be added up. The 800 below is 10 x 40 for the cover
        // plus 30 x 20 for the sibling, less the 10 x 20 they share.
        covered += (r.right - r.left) * (r.bottom - r.top);
    }
    // 150 x 100 of the panel lie inside its parent; the cover (100..110 x 110..150) and
    // the sibling above it (100..130 x 110..130) take 800 pixels of that, its own child
    // (180..250 x 110..130) 1400.
    EXPECT_EQ(covered, 150 * 100 - 800 - 1400);
    ShowWindow(top, SW_HIDE);
    ASSERT_TRUE(QueryWindowDrawArea(inner, &origin, &area));
    EXPECT_TRUE(area.empty());
    (void)cover;
}

TEST_F(DrawArea, OffScreenPartsAreNotVisible) {
    HWND w = MakeTop("w", RECT{-10, -10, 20, 20});
    POINT origin;
    std::vector<RECT> area;
    ASSERT_TRUE(QueryWindowDrawArea(w, &origin, &area));
    ASSERT_EQ(area.size(), 1u);
    EXPECT_TRUE(Same(area[0], RECT{0, 0, 20, 20}));
}

namespace {
uint32_t PixelAt(int x, int y) { return ScreenBuffer::Instance().Row(y)[x] & 0xFFFFFF; }
// Screen pixels hold red in the high byte, while RGB() puts it in the low one: RGB(255, 0, 0) is
// 0x0000FF as a COLORREF.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
// A window procedure can't capture, so the switch is a global. While it is false, WM_PAINT goes to
// DefWindowProcW and only the class brush shows.
bool g_paintBlue = false;
LRESULT CALLBACK BlueWhenAsked(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT && g_paintBlue) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 1000, 1000};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &all, blue);  // the paint DC keeps it to the invalid area
        DeleteObject(blue);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}
}  // namespace

TEST_F(Paint, TheDefaultEraseFillsWithTheClassBrushAndAPaintDrawsOnlyWhereInvalid) {
    ScreenBuffer::Instance().Resize(240, 320);
    g_paintBlue = false;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BlueWhenAsked;
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = u"RedBack";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, u"RedBack", u"", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr, nullptr,
                             nullptr);
    Pump();
    EXPECT_EQ(PixelAt(20, 20), kRed);
    EXPECT_EQ(PixelAt(5, 5), static_cast<uint32_t>(ScreenBuffer::kBackground));
    g_paintBlue = true;
    // The window starts at 10, 10, so this corner covers screen 10..20: the pixel at 15, 15 turns
    // blue, 25, 25 stays red, and 70, 70 lies beyond the window's edge at 60.
    RECT corner{0, 0, 10, 10};
    InvalidateRect(w, &corner, FALSE);
    Pump();
    EXPECT_EQ(PixelAt(15, 15), kBlue);
    EXPECT_EQ(PixelAt(25, 25), kRed);
    EXPECT_EQ(PixelAt(70, 70), static_cast<uint32_t>(ScreenBuffer::kBackground));
}

TEST_F(Paint, DialogsEraseToTheWindowColour) {
    ScreenBuffer::Instance().Resize(240, 320);
    struct {
        DLGTEMPLATE t;
        // Zero words after the template mean no menu, the default dialog class and an empty title.
        WORD menu, cls, title;
    } frame{{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 40, 40}, 0, 0, 0};
    HWND d = CreateDialogIndirectParamW(nullptr, &frame.t, nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    Pump();
    EXPECT_EQ(PixelAt(20, 20), 0xFFFFFFu);
}
