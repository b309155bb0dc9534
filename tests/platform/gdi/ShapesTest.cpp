/*
 * Draws lines, polygons, rectangles and single pixels through GDI calls and reads the surface back
 * to check which pixels changed. A test makes its own TestSurface, gives it a known background and
 * compares single pixels, a count of changed ones or the bounds of the ink. The current position
 * and the selected pen and brush stay in the DC between steps, so the steps within a test depend
 * on their order.
 */
#include <gtest/gtest.h>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/WinGdi.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

TEST(Shapes, ALineLeavesOutItsEndPoint) {
    TestSurface s(10, 10);
    s.Fill(kWhite);
    MoveToEx(s.dc(), 2, 5, nullptr);
    ASSERT_TRUE(LineTo(s.dc(), 8, 5));
    EXPECT_EQ(s.At(2, 5), 0u);
    EXPECT_EQ(s.At(7, 5), 0u);
    EXPECT_EQ(s.At(8, 5), kWhite);
    // The pixels are x = 2 to 7, so 8 - 2 = 6 of them change.
    EXPECT_EQ(s.CountNot(kWhite), 6);
    // The current position moved to the end; a diagonal has one pixel per step.
    ASSERT_TRUE(LineTo(s.dc(), 8, 9));
    EXPECT_EQ(s.At(8, 5), 0u);
    EXPECT_EQ(s.At(8, 9), kWhite);
    s.Fill(kWhite);
    MoveToEx(s.dc(), 0, 0, nullptr);
    LineTo(s.dc(), 4, 4);
    EXPECT_EQ(s.CountNot(kWhite), 4);
    EXPECT_EQ(s.At(3, 3), 0u);
    // A null pen draws nothing but still moves.
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    s.Fill(kWhite);
    LineTo(s.dc(), 9, 0);
    EXPECT_EQ(s.CountNot(kWhite), 0);
    POINT p;
    MoveToEx(s.dc(), 0, 0, &p);
    // MoveToEx hands back the position it replaces, here the end of the line drawn without a pen.
    EXPECT_EQ(p.x, 9);
}

TEST(Shapes, PolygonFillsInsideAndOutlinesWithThePen) {
    TestSurface s(12, 12);
    s.Fill(Rgb(1, 1, 1));
    // The defaults: a black pen and a white brush.
    const POINT square[4] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    ASSERT_TRUE(Polygon(s.dc(), square, 4));
    EXPECT_EQ(s.At(2, 2), 0u);
    EXPECT_EQ(s.At(8, 8), 0u);
    EXPECT_EQ(s.At(5, 5), kWhite);
    EXPECT_EQ(s.At(5, 8), 0u);
    EXPECT_EQ(s.At(9, 5), Rgb(1, 1, 1));
    RECT ink = s.InkBounds(Rgb(1, 1, 1));
    EXPECT_EQ(ink.left, 2);
    // The right bound is exclusive: the outline reaches x = 8, so it reads 9.
    EXPECT_EQ(ink.right, 9);
    // Without a pen the fill alone covers the pixels whose centres lie inside.
    s.Fill(Rgb(1, 1, 1));
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    const POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    Polygon(s.dc(), triangle, 3);
    EXPECT_EQ(s.At(0, 0), kWhite);
    EXPECT_EQ(s.At(8, 0), kWhite);
    EXPECT_EQ(s.At(9, 0), Rgb(1, 1, 1));  // its centre lies on the edge
    // The slanted edge is x + y = 10. The centre (5.5, 5.5) adds up to 11 and is outside, while
    // (4.5, 4.5) adds up to 9 and is inside.
    EXPECT_EQ(s.At(5, 5), Rgb(1, 1, 1));
    EXPECT_EQ(s.At(4, 4), kWhite);
    EXPECT_EQ(s.At(10, 0), Rgb(1, 1, 1));
    EXPECT_FALSE(Polygon(s.dc(), triangle, 1));
}

TEST(Shapes, RectanglesFrameTheirInsideAndAreOnePixelSmallerWithoutAPen) {
    TestSurface s(10, 10);
    s.Fill(Rgb(1, 1, 1));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(s.dc(), red);
    ASSERT_TRUE(Rectangle(s.dc(), 1, 1, 6, 5));
    EXPECT_EQ(s.At(1, 1), 0u);
    // Right and bottom are exclusive, so 6 and 5 put the last frame pixel at (5, 4).
    EXPECT_EQ(s.At(5, 4), 0u);
    EXPECT_EQ(s.At(3, 2), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(6, 4), Rgb(1, 1, 1));
    s.Fill(Rgb(1, 1, 1));
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    Rectangle(s.dc(), 1, 1, 6, 5);
    RECT ink = s.InkBounds(Rgb(1, 1, 1));
    EXPECT_EQ(ink.right, 5);
    EXPECT_EQ(ink.bottom, 4);
    // The brush has to leave the DC first, since GDI does not delete an object that is still
    // selected.
    SelectObject(s.dc(), old);
    DeleteObject(red);
}

TEST(Shapes, RoundedRectanglesLeaveTheCornersOut) {
    TestSurface s(20, 20);
    s.Fill(kWhite);
    SelectObject(s.dc(), GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(RoundRect(s.dc(), 0, 0, 20, 20, 10, 10));
    EXPECT_EQ(s.At(0, 0), kWhite);
    EXPECT_EQ(s.At(19, 19), kWhite);
    EXPECT_EQ(s.At(10, 0), 0u);
    EXPECT_EQ(s.At(0, 10), 0u);
    EXPECT_EQ(s.At(10, 10), 0u);
    // The corner has radius 5 around (5, 5). This centre, (0.5, 1.5), is off by 4.5 and 3.5: 20.25
    // + 12.25 = 32.5, more than 25, so it is outside.
    EXPECT_EQ(s.At(0, 1), kWhite);
}

TEST(Shapes, PixelsOutsideTheBitmapOrClipAreInvalid) {
    TestSurface s(4, 4);
    EXPECT_EQ(SetPixel(s.dc(), 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(s.dc(), 1, 2), RGB(10, 20, 30));
    EXPECT_EQ(s.At(1, 2), Rgb(10, 20, 30));
    EXPECT_EQ(GetPixel(s.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(s.dc(), -1, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    ExcludeClipRect(s.dc(), 0, 0, 2, 2);
    // The excluded rectangle covers x and y of 0 and 1, so this pixel is in the bitmap but
    // clipped.
    EXPECT_EQ(GetPixel(s.dc(), 1, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc(), 2, 2), RGB(0, 0, 0));
}

}  // namespace
