/*
 * Checks the pixel arithmetic of block transfers: raster operations, monochrome conversion, 16-bit
 * formats, clipping of the source, stretching and overlapping copies. The tests share one pattern:
 * fill a small source and destination with known colours, transfer, and compare single pixels with
 * values worked out by hand. Pixels are compared as 0x00RRGGBB, except where a test needs the raw
 * 16-bit value, the top byte or the COLORREF from GetPixel. Text colour, background colour, brush
 * and stretch mode belong to the DC, so they must be set before the transfer that depends on them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/WinGdi.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

// One row of the raster operation table. The function gives the expected pixel from pattern,
// source and destination, and must keep it within 24 bits because it is compared with At().
struct RopCase {
    const char* name;
    DWORD rop;
    std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> expect;
};

TEST(Raster, EveryRasterOperationCombinesPatternSourceAndDestination) {
    // The red bytes 0xF0, 0xCC and 0x96 run through all eight combinations of pattern, source and
    // destination bits, so two operations that differ anywhere give different results.
    const uint32_t P = Rgb(0xF0, 0x0F, 0x3C), S = Rgb(0xCC, 0xAA, 0x55), D = Rgb(0x96, 0x69, 0xA5);
    // Inverting also sets the top byte, which At() masks off, so the expectations that invert are
    // cut to 24 bits.
    const uint32_t M = 0x00FFFFFF;
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [=](uint32_t, uint32_t s, uint32_t d) { return s & ~d & M; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [=](uint32_t, uint32_t s, uint32_t) { return ~s & M; }},
        {"NOTSRCERASE", NOTSRCERASE, [=](uint32_t, uint32_t s, uint32_t d) { return ~(s | d) & M; }},
        {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [=](uint32_t, uint32_t s, uint32_t d) { return (~s | d) & M; }},
        {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"PATPAINT", PATPAINT, [=](uint32_t p, uint32_t s, uint32_t d) { return (p | ~s | d) & M; }},
        {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [=](uint32_t, uint32_t, uint32_t d) { return ~d & M; }},
        {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", WHITENESS, [=](uint32_t, uint32_t, uint32_t) { return M; }},
        {"DSna (generic)", 0x00220326, [=](uint32_t, uint32_t s, uint32_t d) { return d & ~s & M; }},
    };
    TestSurface src(4, 4), dst(4, 4);
    src.Fill(S);
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0x0F, 0x3C));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    for (const RopCase& c : cases) {
        // The previous operation left its result behind, so the destination is refilled for each
        // case. The 2 x 2 transfer at (1, 1) leaves a one-pixel border that must keep this colour.
        dst.Fill(D);
        ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dst.At(1, 1), c.expect(P, S, D)) << c.name;
        EXPECT_EQ(dst.At(2, 2), c.expect(P, S, D)) << c.name;
        EXPECT_EQ(dst.At(0, 0), D) << c.name << " drew outside its rectangle";
        EXPECT_EQ(dst.At(3, 3), D) << c.name << " drew outside its rectangle";
    }
    // The brush has to leave the DC before it can be deleted.
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
}

TEST(Raster, PatBltRefusesOperationsThatReadASourceAndAHollowBrushPaintsNothing) {
    TestSurface dst(4, 4);
    dst.Fill(Rgb(1, 2, 3));
    EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 4, 4, SRCCOPY));
    // A pattern operation with the hollow brush succeeds but changes nothing.
    SelectObject(dst.dc(), GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(dst.dc(), 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(dst.CountNot(Rgb(1, 2, 3)), 0);
    // BLACKNESS uses no pattern, so the hollow brush does not hold it back: columns 0 and 1 turn
    // black and column 2 stays.
    EXPECT_TRUE(PatBlt(dst.dc(), 0, 0, 2, 4, BLACKNESS));
    EXPECT_EQ(dst.At(1, 3), 0u);
    EXPECT_EQ(dst.At(2, 0), Rgb(1, 2, 3));
}

// Masks: a colour source becomes 1 (white) where it equals the source's background
// colour; mask bits 0 take the destination's text colour and 1 its background colour.
TEST(Raster, MonochromeMasksFollowTheTextAndBackgroundColours) {
    qmtest::MaskSurface mask(4, 1);
    HDC maskDC = mask.dc();
    TestSurface colour(4, 1);
    colour.Set(0, 0, Rgb(10, 20, 30));
    colour.Set(1, 0, Rgb(255, 0, 0));
    colour.Set(2, 0, Rgb(10, 20, 30));
    colour.Set(3, 0, Rgb(0, 0, 255));
    SetBkColor(colour.dc(), RGB(10, 20, 30));
    ASSERT_TRUE(BitBlt(maskDC, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    // Pixels 0 and 2 equal the background colour and become white. GetPixel returns a COLORREF, so
    // the comparison uses RGB and not Rgb.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(maskDC, x, 0), x % 2 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));

    // Now the other way round: mask pixel 0 is 1 and takes the background colour, and pixel 1 is 0
    // and takes the text colour.
    TestSurface out(4, 1);
    SetTextColor(out.dc(), RGB(0, 200, 0));
    SetBkColor(out.dc(), RGB(0, 0, 90));
    ASSERT_TRUE(BitBlt(out.dc(), 0, 0, 4, 1, maskDC, 0, 0, SRCCOPY));
    EXPECT_EQ(out.At(0, 0), Rgb(0, 0, 90));
    EXPECT_EQ(out.At(1, 0), Rgb(0, 200, 0));
}

// The rounded-picture recipe: AND the picture with the mask drawn black-on-white, AND
// the target with the mask, OR the two.
TEST(Raster, MaskedCompositingKeepsTheTargetOutsideTheMask) {
    qmtest::MaskSurface mask(2, 1);
    HDC maskDC = mask.dc();
    SetPixel(maskDC, 0, 0, RGB(255, 255, 255));  // outside the shape
    SetPixel(maskDC, 1, 0, RGB(0, 0, 0));        // inside
    TestSurface picture(2, 1), target(2, 1);
    picture.Fill(Rgb(200, 100, 50));
    target.Fill(Rgb(7, 8, 9));
    // These colours turn the mask round as it is expanded: white outside becomes black and wipes
    // the picture there, and black inside becomes white and keeps it.
    SetBkColor(picture.dc(), RGB(0, 0, 0));
    SetTextColor(picture.dc(), RGB(255, 255, 255));
    BitBlt(picture.dc(), 0, 0, 2, 1, maskDC, 0, 0, SRCAND);
    // The target keeps the default black text on white background, so here the mask clears the
    // inside and keeps the outside. Each pixel is now black in one of the two surfaces, and the OR
    // below joins them without mixing.
    BitBlt(target.dc(), 0, 0, 2, 1, maskDC, 0, 0, SRCAND);
    BitBlt(target.dc(), 0, 0, 2, 1, picture.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(target.At(0, 0), Rgb(7, 8, 9));
    EXPECT_EQ(target.At(1, 0), Rgb(200, 100, 50));
}

TEST(Raster, SixteenBitPixelsConvertAsTheDeviceDoes) {
    const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
    // Without masks a 16-bit DIB has five bits per channel, so the second surface needs no third
    // kind of header.
    TestSurface s565(1, 1, 16, false, BI_BITFIELDS, masks565), s555(1, 1, 16), back(2, 1);
    TestSurface src(1, 1);
    src.Set(0, 0, Rgb(0xFF, 0x86, 0x0B));
    BitBlt(s565.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCCOPY);
    BitBlt(s555.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCCOPY);
    // Low bits are cut off, not rounded: 0xFF >> 3 is 0x1F, 0x86 >> 2 is 0x21 and 0x0B >> 3 is 1.
    // With five bits, green is 0x86 >> 3 = 0x10.
    EXPECT_EQ(*static_cast<uint16_t*>(s565.bits()), (0x1F << 11) | (0x21 << 5) | 0x01);
    EXPECT_EQ(*static_cast<uint16_t*>(s555.bits()), (0x1F << 10) | (0x10 << 5) | 0x01);
    BitBlt(back.dc(), 0, 0, 1, 1, s565.dc(), 0, 0, SRCCOPY);
    BitBlt(back.dc(), 1, 0, 1, 1, s555.dc(), 0, 0, SRCCOPY);
    // Six-bit green 0x21 widens to 0x84 | 0x02 = 0x86, and five-bit green 0x10 to 0x80 | 0x04 =
    // 0x84. Blue 1 becomes 8 both times.
    EXPECT_EQ(back.At(0, 0), Rgb(0xFF, 0x86, 0x08));  // channels widened by repeating their top bits
    EXPECT_EQ(back.At(1, 0), Rgb(0xFF, 0x84, 0x08));
}

TEST(Raster, SourceRectanglesAreClippedToTheSourceBitmap) {
    TestSurface src(4, 4), dst(8, 8);
    src.Fill(Rgb(50, 60, 70));
    dst.Fill(0);
    // Half the source lies left of the bitmap: only the part inside is copied.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), -2, 0, SRCCOPY));
    // Destination columns 0 and 1 stand for source columns -2 and -1 and stay untouched; columns 2
    // and 3 receive source columns 0 and 1, so the ink ends at 4.
    EXPECT_EQ(dst.At(1, 1), 0u);
    EXPECT_EQ(dst.At(2, 1), Rgb(50, 60, 70));
    EXPECT_EQ(dst.InkBounds(0).right, 4);
    // Wholly outside: nothing at all.
    dst.Fill(0);
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 10, 10, 4, 4, SRCCOPY));
    EXPECT_EQ(dst.CountNot(0), 0);
    // Stretched from a rectangle running past the bottom: the rows beyond stay.
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 2, 4, 4, SRCCOPY));
    // Each source row covers two destination rows. Source rows 2 and 3 exist and fill rows 0 to 3;
    // row 4 would need source row 4, which is past the bitmap.
    EXPECT_EQ(dst.At(0, 3), Rgb(50, 60, 70));
    EXPECT_EQ(dst.At(0, 4), 0u);
}

TEST(Raster, BadArgumentsFailWithoutDrawing) {
    TestSurface src(4, 4), dst(4, 4);
    dst.Fill(Rgb(9, 9, 9));
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 0, 4, src.dc(), 0, 0, SRCCOPY));
    // A negative width fails in BitBlt instead of mirroring the picture.
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, -3, 4, src.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 0, 4, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
    // A handle that was valid once but has been deleted must fail both as source and as
    // destination.
    HDC stale = CreateCompatibleDC(nullptr);
    DeleteDC(stale);
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 4, 4, stale, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(stale, 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY));
    // A handle of another kind is no DC.
    EXPECT_FALSE(BitBlt(reinterpret_cast<HDC>(src.bitmap()), 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.CountNot(Rgb(9, 9, 9)), 0);
}

TEST(Raster, OverlappingCopiesWithinOneBitmapReadTheOldPixels) {
    TestSurface s(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) s.Set(x, y, Rgb(x, y, 0));
    ASSERT_TRUE(BitBlt(s.dc(), 1, 1, 5, 5, s.dc(), 0, 0, SRCCOPY));
    // Copying in place from the top left would read pixels already overwritten and smear (0, 0)
    // down the diagonal. The right answer is the old pixel at (4, 4).
    EXPECT_EQ(s.At(5, 5), Rgb(4, 4, 0));
    EXPECT_EQ(s.At(1, 1), Rgb(0, 0, 0));
    EXPECT_EQ(s.At(0, 3), Rgb(0, 3, 0));
    // A stretch within the bitmap too: columns 0..2 doubled over 0..5 of rows 0..2.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) s.Set(x, y, Rgb(x, y, 0));
    ASSERT_TRUE(StretchBlt(s.dc(), 0, 0, 6, 3, s.dc(), 0, 0, 3, 3, SRCCOPY));
    // Destination column 2 reads source column 1, which a left-to-right copy in place would
    // already have replaced with column 0. Row 3 below lies outside the target and keeps its
    // value.
    EXPECT_EQ(s.At(2, 0), Rgb(1, 0, 0));
    EXPECT_EQ(s.At(5, 2), Rgb(2, 2, 0));
    EXPECT_EQ(s.At(5, 3), Rgb(5, 3, 0));
}

TEST(Raster, NearestStretchRepeatsPixels) {
    TestSurface src(2, 2), dst(4, 4);
    src.Set(0, 0, Rgb(1, 0, 0));
    src.Set(1, 0, Rgb(2, 0, 0));
    src.Set(0, 1, Rgb(3, 0, 0));
    src.Set(1, 1, Rgb(4, 0, 0));
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), Rgb(1, 0, 0));
    EXPECT_EQ(dst.At(1, 1), Rgb(1, 0, 0));
    EXPECT_EQ(dst.At(2, 1), Rgb(2, 0, 0));
    EXPECT_EQ(dst.At(3, 3), Rgb(4, 0, 0));
    // Shrinking takes the pixel nearest each centre.
    TestSurface small(1, 1);
    StretchBlt(small.dc(), 0, 0, 1, 1, dst.dc(), 0, 0, 4, 4, SRCCOPY);
    // The centre of the single pixel falls at 0.5 x 4 = 2 on both axes, so it takes (2, 2), which
    // the enlargement above filled from source pixel (1, 1).
    EXPECT_EQ(small.At(0, 0), Rgb(4, 0, 0));
}

TEST(Raster, BilinearStretchBlendsWithinTheSourceRectangle) {
    TestSurface src(4, 1), dst(8, 1);
    src.Set(0, 0, Rgb(255, 255, 255));
    src.Set(1, 0, Rgb(0, 0, 0));
    src.Set(2, 0, Rgb(200, 200, 200));
    src.Set(3, 0, Rgb(255, 255, 255));
    // The call returns the mode it replaces, which also confirms the default.
    EXPECT_EQ(SetStretchBltMode(dst.dc(), BILINEAR), BLACKONWHITE);
    // The source rectangle covers only columns 1 and 2, black and 200, with a white pixel on
    // either side that must not take part.
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 1, src.dc(), 1, 0, 2, 1, SRCCOPY));
    // The ends repeat the rectangle's own edge pixels: the white neighbours never bleed in.
    EXPECT_EQ(dst.At(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(dst.At(7, 0), Rgb(200, 200, 200));
    uint32_t mid = dst.At(4, 0) & 0xFF;
    EXPECT_GT(mid, 0u);
    EXPECT_LT(mid, 200u);
    // Blending two values may only rise from one end to the other, so a dip would mean that a
    // wrong pixel was read. The colours are greys, so one channel is enough.
    for (int x = 1; x < 8; ++x) EXPECT_GE(dst.At(x, 0) & 0xFF, dst.At(x - 1, 0) & 0xFF);
}

TEST(Raster, CopiesIntoACompatibleBitmapDropTheDibsAlpha) {
    TestSurface dib(2, 2), back(4, 4);
    // The top byte is set to 0x80 to stand for alpha that must be gone after the copy.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) dib.Set(x, y, 0x80000000u | Rgb(10 * x, 20 * y, 30));
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP compatible = CreateCompatibleBitmap(back.dc(), 4, 4);
    HGDIOBJ old = SelectObject(mem, compatible);
    ASSERT_TRUE(BitBlt(mem, 0, 0, 2, 2, dib.dc(), 0, 0, SRCCOPY));
    // Only source row 0 is stretched, over rows 2 and 3, so (3, 2) comes from (1, 0) and (0, 3)
    // from (0, 0).
    ASSERT_TRUE(StretchBlt(mem, 0, 2, 4, 2, dib.dc(), 0, 0, 2, 1, SRCCOPY));
    back.Fill(0);
    ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 4, 4, mem, 0, 0, SRCCOPY));
    // Compares the raw value, because At() would hide a top byte that had survived the trip.
    EXPECT_EQ(back.Raw(1, 1), Rgb(10, 20, 30));
    EXPECT_EQ(back.Raw(3, 2), Rgb(10, 0, 30));
    EXPECT_EQ(back.Raw(0, 3), Rgb(0, 0, 30));
    SelectObject(mem, old);
    DeleteObject(compatible);
    DeleteDC(mem);
}

}  // namespace
