/*
 * Exercises clipping, region arithmetic, viewport offsets, scrolling and rectangle helpers by
 * drawing on small in-memory surfaces and reading the pixels back. The clip tests narrow or move
 * the clip of a surface's DC, draw far more than it lets through, and then sample or count the
 * pixels that changed. Regions belong to the test that creates them: selecting one as a clip does
 * not hand it over, so the test still deletes it. The expected numbers rest on rectangles being
 * half-open, with left and top inside and right and bottom outside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/WinGdi.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

// Paints from -100 to 100 on both axes, well past the edges of the small surfaces used here, so a
// pixel left unpainted was held back by the clip and not by the size of the fill.
void FillAll(HDC dc, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, b);
    DeleteObject(b);
}

TEST(Clip, IntersectExcludeAndSelectNarrowWhatIsDrawn) {
    TestSurface s(10, 10);
    EXPECT_EQ(IntersectClipRect(s.dc(), 2, 2, 8, 8), SIMPLEREGION);
    // Cutting the middle out leaves a ring that no single rectangle can describe, hence
    // COMPLEXREGION. The bounding box is still 2 to 8, because the hole does not touch an edge.
    EXPECT_EQ(ExcludeClipRect(s.dc(), 4, 4, 6, 6), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(s.dc(), &box), COMPLEXREGION);
    EXPECT_TRUE(EqualRect(&box, std::vector<RECT>{{2, 2, 8, 8}}.data()));
    FillAll(s.dc(), RGB(255, 0, 0));
    EXPECT_EQ(s.At(1, 1), 0u);
    EXPECT_EQ(s.At(2, 2), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(4, 4), 0u);
    EXPECT_EQ(s.At(7, 7), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(8, 8), 0u);
    // The clip is 6 x 6 = 36 pixels, less the 2 x 2 hole.
    EXPECT_EQ(s.CountNot(0), 36 - 4);
    // A selected region replaces the clip; null removes it.
    HRGN r = CreateRectRgn(0, 0, 1, 10);
    EXPECT_EQ(SelectClipRgn(s.dc(), r), SIMPLEREGION);
    FillAll(s.dc(), RGB(0, 255, 0));
    // This pixel lay outside the old clip, so it turns green only if the new region replaced that
    // clip instead of being intersected with it. The red pixel at (2, 2) is outside the new strip
    // and stays.
    EXPECT_EQ(s.At(0, 9), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(2, 2), Rgb(255, 0, 0));
    SelectClipRgn(s.dc(), nullptr);
    EXPECT_EQ(GetClipBox(s.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    DeleteObject(r);
}

TEST(Clip, RegionsCombineAndMayBeBuiltFromScanLines) {
    // CombineRgn writes into a region that must already exist, so d starts out empty and each
    // successful call below replaces its contents. Regions a and b share columns 5 to 9.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 0, 15, 10), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), SIMPLEREGION);
    RECT box;
    GetRgnBox(d, &box);
    EXPECT_EQ(box.right, 15);
    // The intersection is columns 5 to 9, so 5 is inside and 4 is not; the difference after it is
    // columns 0 to 4, which turns the answer for column 4 round.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(d, 5, 5));
    EXPECT_FALSE(PtInRegion(d, 4, 5));
    EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(d, 4, 5));
    // Exclusive-or leaves columns 0 to 4 and 10 to 14, two separate pieces, so the result is
    // complex and column 7 falls in the gap.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(d, 7, 5));
    EXPECT_TRUE(PtInRegion(d, 12, 5));
    EXPECT_EQ(CombineRgn(d, a, b, 99), ERROR);

    // A triangle as one rectangle per scan line, the right edges exclusive.
    struct {
        // The rectangles lie directly behind the header, which is the layout RGNDATA prescribes,
        // so the struct can be passed through a cast.
        RGNDATAHEADER h;
        RECT r[3];
    } data{};
    data.h = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 3, 3 * sizeof(RECT), RECT{0, 0, 3, 3}};
    data.r[0] = RECT{0, 0, 3, 1};
    data.r[1] = RECT{0, 1, 2, 2};
    data.r[2] = RECT{0, 2, 1, 3};
    HRGN tri = ExtCreateRegion(nullptr, sizeof(data), reinterpret_cast<RGNDATA*>(&data));
    ASSERT_NE(tri, nullptr);
    EXPECT_TRUE(PtInRegion(tri, 2, 0));
    EXPECT_FALSE(PtInRegion(tri, 2, 1));
    TestSurface s(4, 4);
    SelectClipRgn(s.dc(), tri);
    FillAll(s.dc(), RGB(255, 255, 255));
    // The scan lines are 3, 2 and 1 pixels long, 6 in total.
    EXPECT_EQ(s.CountNot(0), 6);
    // Malformed data is refused.
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof(RGNDATAHEADER) + sizeof(RECT), reinterpret_cast<RGNDATA*>(&data)), nullptr);
    // The call above offered room for one rectangle while the header counts three. Here the size
    // is right again, so the type alone must cause the refusal.
    data.h.iType = 2;
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof(data), reinterpret_cast<RGNDATA*>(&data)), nullptr);
    for (HRGN h : {a, b, d, tri}) EXPECT_TRUE(DeleteObject(h));
}

TEST(Clip, RegionsFromOverlappingRectanglesCoverEachPixelOnce) {
    // Rectangles that overlap, in any order, and rows added below everything before.
    struct {
        RGNDATAHEADER h;
        RECT r[4];
    } data{};
    data.h = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 4, 4 * sizeof(RECT), RECT{0, 0, 15, 17}};
    // This square and the next share 5 to 10 on both axes, 25 pixels that must count once: 100 +
    // 100 - 25, plus strips of 2 and 12, makes 189.
    data.r[0] = RECT{5, 5, 15, 15};
    data.r[1] = RECT{0, 0, 10, 10};
    data.r[2] = RECT{2, 15, 4, 16};
    data.r[3] = RECT{0, 16, 12, 17};
    HRGN region = ExtCreateRegion(nullptr, sizeof(data), reinterpret_cast<RGNDATA*>(&data));
    ASSERT_NE(region, nullptr);
    HRGN moved = CreateRectRgn(0, 0, 0, 0), grown = CreateRectRgn(0, 0, 0, 0), extra = CreateRectRgn(8, 12, 20, 18);
    CombineRgn(moved, region, nullptr, RGN_COPY);
    OffsetRgn(moved, 2, 1);
    // After the shift the first square spans columns 7 to 16 and rows 6 to 15, sharing 9 x 4 = 36
    // pixels with extra. The bottom strip, now columns 2 to 13 of row 17, shares 6 more, which
    // gives the 42.
    CombineRgn(grown, moved, extra, RGN_OR);
    // The moved region keeps its 189 pixels; 42 of the added 72 were in it already.
    // Inverting through the clip turns a pixel white only when it is covered exactly once.
    for (auto [rgn, count] : {std::pair{region, 100 + 100 - 25 + 2 + 12}, std::pair{grown, 189 + 72 - 42}}) {
        TestSurface s(24, 24);
        SelectClipRgn(s.dc(), rgn);
        PatBlt(s.dc(), 0, 0, 24, 24, DSTINVERT);
        EXPECT_EQ(s.CountNot(0), count);
        // A pixel that is neither black nor white would be counted in both terms and push the sum
        // above 576, so equality means that only those two colours occur.
        EXPECT_EQ(s.CountNot(0) + s.CountNot(Rgb(255, 255, 255)), 24 * 24);
    }
    for (HRGN h : {region, moved, grown, extra}) EXPECT_TRUE(DeleteObject(h));
}

TEST(Clip, ViewportOriginMovesDrawingAndClipRectanglesAreLogical) {
    TestSurface s(10, 10);
    // Logical (0, 0) now lands on device pixel (3, 2).
    SetViewportOrgEx(s.dc(), 3, 2, nullptr);
    RECT r{0, 0, 2, 2};
    HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
    FillRect(s.dc(), &r, b);
    EXPECT_EQ(s.At(3, 2), Rgb(9, 9, 9));
    EXPECT_EQ(s.At(2, 2), 0u);
    IntersectClipRect(s.dc(), 0, 0, 1, 1);
    RECT box;
    GetClipBox(s.dc(), &box);
    // The box comes back in logical units too; in device units its left edge would be 3.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 1);
    DeleteObject(b);
}

TEST(ScrollDC, MovesPixelsAndReportsTheUncoveredBand) {
    TestSurface s(4, 6);
    // Each pixel records where it started, row in green and column in blue, so a later read shows
    // which pixel moved there.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) s.Set(x, y, Rgb(0, y, x));
    RECT scroll{0, 0, 4, 6}, update;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // Moving up by two brings row 2 to row 0 and row 5 to row 3. Nothing moves into rows 4 and 5,
    // which form the update rectangle and region.
    ASSERT_TRUE(ScrollDC(s.dc(), 0, -2, &scroll, &scroll, region, &update));
    EXPECT_EQ(s.At(1, 0), Rgb(0, 2, 1));
    EXPECT_EQ(s.At(1, 3), Rgb(0, 5, 1));
    RECT expect{0, 4, 4, 6};
    EXPECT_TRUE(EqualRect(&update, &expect));
    EXPECT_TRUE(PtInRegion(region, 0, 5));
    EXPECT_FALSE(PtInRegion(region, 0, 3));
    // Only the clip rectangle changes; a scroll to the right uncovers the left columns.
    RECT clip{0, 0, 2, 6};
    ASSERT_TRUE(ScrollDC(s.dc(), 1, 0, &scroll, &clip, nullptr, &update));
    // Column 0 moved to column 1, and green is 2 because the first scroll had already brought row
    // 2 here. Column 2 lies outside the clip and keeps its pixel.
    EXPECT_EQ(s.At(1, 0), Rgb(0, 2, 0));
    EXPECT_EQ(s.At(2, 0), Rgb(0, 2, 2));
    RECT expect2{0, 0, 1, 6};
    EXPECT_TRUE(EqualRect(&update, &expect2));
    DeleteObject(region);
    EXPECT_FALSE(ScrollDC(nullptr, 0, 1, &scroll, nullptr, nullptr, &update));
}

TEST(Clip, ExtremeCoordinatesNeitherOverflowNorTakeLong) {
    TestSurface s(8, 8);
    s.Fill(0);
    // Both values are 15 short of the 32-bit limits, so a plain int would overflow on their
    // difference or on adding the viewport origin to them.
    const int big = 0x7FFFFFF0, small = -0x7FFFFFF0;
    SetViewportOrgEx(s.dc(), big, small, nullptr);
    // With this origin the start maps to device (0, 0), while the end maps to twice the limits,
    // beyond what 32 bits can hold.
    MoveToEx(s.dc(), small, big, nullptr);
    EXPECT_TRUE(LineTo(s.dc(), big, small));
    SetViewportOrgEx(s.dc(), 0, 0, nullptr);
    MoveToEx(s.dc(), small, small, nullptr);
    EXPECT_TRUE(LineTo(s.dc(), big, big));  // crosses the whole surface diagonally
    EXPECT_EQ(s.At(3, 3), 0u);
    EXPECT_EQ(s.CountNot(0), 0);  // black pen on black
    SelectObject(s.dc(), GetStockObject(WHITE_PEN));
    MoveToEx(s.dc(), small, small, nullptr);
    LineTo(s.dc(), big, big);
    // The diagonal meets one pixel in each of the 8 rows.
    EXPECT_EQ(s.CountNot(0), 8);
    EXPECT_TRUE(Rectangle(s.dc(), small, small, big, big));
    EXPECT_TRUE(RoundRect(s.dc(), small, small, big, big, big, big));
    const POINT huge[3] = {{small, small}, {big, 0}, {0, big}};
    EXPECT_TRUE(Polygon(s.dc(), huge, 3));
    RECT all{small, small, big, big};
    EXPECT_TRUE(FillRect(s.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
    EXPECT_EQ(s.At(7, 7), Rgb(128, 128, 128));
    TestSurface src(4, 4);
    EXPECT_TRUE(BitBlt(s.dc(), big, big, big, big, src.dc(), small, small, SRCCOPY));
    EXPECT_TRUE(StretchBlt(s.dc(), small, small, big, big, src.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(ExtTextOutW(s.dc(), big, small, 0, nullptr, reinterpret_cast<LPCWSTR>(u"中文"), 2, nullptr));
    EXPECT_GT(DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(u"中文 text"), -1, &all, DT_WORDBREAK), 0);
    // Excluding everything leaves an empty clip, and the scroll after it must still succeed.
    EXPECT_EQ(ExcludeClipRect(s.dc(), small, small, big, big), NULLREGION);
    RECT update;
    EXPECT_TRUE(ScrollDC(s.dc(), big, small, &all, nullptr, nullptr, &update));
}

TEST(Rects, HelpersTreatRectanglesAsHalfOpen) {
    RECT a{0, 0, 10, 10}, b{10, 0, 20, 10}, out;
    // The rectangles meet at x = 10, which belongs to b only, so they have no point in common.
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out.right, 20);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    InflateRect(&a, 2, 1);
    RECT inflated{-2, -1, 12, 11};
    EXPECT_TRUE(EqualRect(&a, &inflated));
    // Inflating gave -2, -1, 12, 11; moving by the same 2 and 1 brings the corner back to the
    // origin and the far edges to 14 and 12.
    OffsetRect(&a, 2, 1);
    SetRect(&b, 0, 0, 14, 12);
    EXPECT_TRUE(EqualRect(&a, &b));
    SetRectEmpty(&b);
    EXPECT_TRUE(IsRectEmpty(&b));
    CopyRect(&b, &a);
    EXPECT_TRUE(EqualRect(&a, &b));
    RECT empty{5, 5, 5, 9};
    EXPECT_TRUE(UnionRect(&out, &empty, &a));
    EXPECT_TRUE(EqualRect(&out, &a));
}

}  // namespace
