/*
 * Checks that drawing through a window's DC reaches the screen only where that window is visible.
 * The tests place windows at known screen positions, draw in client coordinates and read the
 * shared ScreenBuffer in screen coordinates, where untouched pixels are 0.
 */
#include <gtest/gtest.h>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowTestSupport.h"

using WindowDC = qmtest::WindowTest;
using qmtest::MakeChild;
using qmtest::MakeTop;
using qmtest::Rgb;

namespace {

uint32_t ScreenAt(int x, int y) { return ScreenBuffer::Instance().Row(y)[x]; }

void Fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

TEST_F(WindowDC, DrawsInClientCoordinatesWithinTheVisiblePart) {
    HWND top = MakeTop("top", RECT{100, 100, 200, 200});
    HWND child = MakeChild("child", top, RECT{10, 10, 30, 30});
    HWND above = MakeTop("above", RECT{150, 150, 250, 250});
    HDC dc = GetDC(top);
    ASSERT_NE(dc, nullptr);
    // The fill is larger than the window on every side, so only clipping keeps it within 100 to
    // 199 on the screen.
    Fill(dc, RECT{-50, -50, 500, 500}, RGB(0, 200, 0));
    EXPECT_EQ(ScreenAt(100, 100), Rgb(0, 200, 0));
    EXPECT_EQ(ScreenAt(99, 100), 0u);      // outside the window
    EXPECT_EQ(ScreenAt(115, 115), 0u);     // its own child
    EXPECT_EQ(ScreenAt(160, 160), 0u);     // a window above it
    EXPECT_EQ(ScreenAt(199, 120), Rgb(0, 200, 0));
    EXPECT_EQ(ScreenAt(200, 120), 0u);
    RECT box;
    GetClipBox(dc, &box);
    RECT client{0, 0, 100, 100};
    // The window above cuts off a corner and the child leaves a hole, but the box around what
    // remains is still the whole client area.
    EXPECT_TRUE(EqualRect(&box, &client));
    // Reading it back goes through the same mapping.
    qmtest::TestSurface copy(2, 1);
    BitBlt(copy.dc(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.At(0, 0), Rgb(0, 200, 0));
    EXPECT_EQ(ReleaseDC(top, dc), 1);
    // The first release gave the DC back, so releasing it again reports 0.
    EXPECT_EQ(ReleaseDC(top, dc), 0);
    (void)child;
    (void)above;
}

TEST_F(WindowDC, HiddenAndStaleWindows) {
    HWND w = MakeTop("w", RECT{10, 10, 50, 50});
    ShowWindow(w, SW_HIDE);
    HDC dc = GetDC(w);
    // A hidden window still gets a DC; it just has no visible part to draw on.
    ASSERT_NE(dc, nullptr);
    Fill(dc, RECT{0, 0, 40, 40}, RGB(255, 0, 0));
    EXPECT_EQ(ScreenAt(20, 20), 0u);
    ReleaseDC(w, dc);
    DestroyWindow(w);
    EXPECT_EQ(GetDC(w), nullptr);
}

TEST_F(WindowDC, AnIntersectedRegionNarrowsTheDCItself) {
    HWND w = MakeTop("w", RECT{0, 0, 100, 100});
    // The window sits at the screen's origin, so the band has the same coordinates in the client
    // area and on the screen.
    HRGN band = CreateRectRgn(0, 10, 100, 20);
    HDC dc = GetDCEx(w, band, DCX_INTERSECTRGN);
    ASSERT_NE(dc, nullptr);
    // Removing the DC's own clip region does not widen it past the intersected region.
    SelectClipRgn(dc, nullptr);
    Fill(dc, RECT{0, 0, 100, 100}, RGB(0, 0, 255));
    EXPECT_EQ(ScreenAt(50, 15), Rgb(0, 0, 255));
    EXPECT_EQ(ScreenAt(50, 25), 0u);
    ReleaseDC(w, dc);
    DeleteObject(band);
}

}  // namespace
