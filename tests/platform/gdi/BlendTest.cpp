/*
 * Checks pixel results of AlphaBlend, TransparentImage and GradientFill on small in-memory
 * surfaces. Each test sets source pixels or corner colours, draws through the surface's device
 * context and compares single target pixels with values worked out by hand. Exact equality is
 * expected, so rounding is part of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/WinGdi.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

// The last field is 0, so the source's own alpha is ignored and one value covers the whole area.
BLENDFUNCTION Constant(BYTE alpha) { return BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0}; }

TEST(AlphaBlend, ConstantAlphaFromNothingToTheWholeSource) {
    TestSurface src(1, 1), dst(2, 2);
    src.Set(0, 0, Rgb(200, 100, 0));
    // Each channel is (source * alpha + target * (255 - alpha)) / 255. With alpha 51, red is 200 *
    // 51 / 255 = 40 and blue is 255 * 204 / 255 = 204; with 128, blue is 255 * 127 / 255 = 127.
    const struct {
        BYTE alpha;
        uint32_t expect;
    } cases[] = {{0, Rgb(0, 0, 255)}, {255, Rgb(200, 100, 0)}, {128, Rgb(100, 50, 127)}, {51, Rgb(40, 20, 204)}};
    for (const auto& c : cases) {
        // Blending changes the target, so it is reset for each alpha.
        dst.Fill(Rgb(0, 0, 255));
        // One source pixel stretched over the whole target, as a translucent fill.
        ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 1, 1, Constant(c.alpha)));
        EXPECT_EQ(dst.At(0, 0), c.expect) << int(c.alpha);
        EXPECT_EQ(dst.At(1, 1), c.expect) << int(c.alpha);
    }
}

TEST(AlphaBlend, PerPixelAlphaUsesThePremultipliedSource) {
    TestSurface src(3, 1), dst(3, 1);
    src.Set(0, 0, 0x00000000);  // transparent
    src.Set(1, 0, 0xFF00FF00);  // opaque green
    src.Set(2, 0, 0x80400000);  // half-covered red, premultiplied
    dst.Fill(Rgb(0, 0, 200));
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, bf));
    EXPECT_EQ(dst.At(0, 0), Rgb(0, 0, 200));
    EXPECT_EQ(dst.At(1, 0), Rgb(0, 255, 0));
    // The red 64 is added as it stands, being already multiplied by its alpha; the target's blue
    // keeps 127 of 255 parts, 200 * 127 / 255 = 99.6, rounded to 100.
    EXPECT_EQ(dst.At(2, 0), Rgb(64, 0, 100));
    // Per-pixel alpha needs 32-bit pixels.
    TestSurface src24(1, 1, 24);
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 1, 1, src24.dc(), 0, 0, 1, 1, bf));
}

TEST(TransparentImage, LeavesOutTheKeyColourAlsoWhenStretching) {
    TestSurface src(2, 1), dst(4, 2);
    src.Set(0, 0, Rgb(239, 239, 239));
    src.Set(1, 0, Rgb(1, 2, 3));
    dst.Fill(Rgb(50, 50, 50));
    // Doubling both ways turns each source pixel into a 2 by 2 block, so columns 0 and 1 keep the
    // target and columns 2 and 3 take the source.
    ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, RGB(239, 239, 239)));
    EXPECT_EQ(dst.At(0, 0), Rgb(50, 50, 50));
    EXPECT_EQ(dst.At(1, 1), Rgb(50, 50, 50));
    EXPECT_EQ(dst.At(2, 0), Rgb(1, 2, 3));
    EXPECT_EQ(dst.At(3, 1), Rgb(1, 2, 3));
    // A bitmap handle is a source too.
    dst.Fill(0);
    HDC probe = CreateCompatibleDC(nullptr);
    HBITMAP other = CreateCompatibleBitmap(src.dc(), 2, 1);
    HGDIOBJ old = SelectObject(probe, other);
    BitBlt(probe, 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY);
    // The bitmap is taken out of probe first, because a bitmap can be selected into only one
    // device context at a time.
    SelectObject(probe, old);
    ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 2, 1, other, 0, 0, 2, 1, RGB(239, 239, 239)));
    EXPECT_EQ(dst.At(0, 0), 0u);
    EXPECT_EQ(dst.At(1, 0), Rgb(1, 2, 3));
    DeleteObject(other);
    DeleteDC(probe);
}

TEST(GradientFill, HorizontalAndVerticalRunFromTheFirstColourTowardsTheSecond) {
    TestSurface dst(4, 4);
    // Channels are 16 bits wide and the high byte is drawn. Over 4 columns red at column 2 is
    // 0xFF00 * 2 / 4 = 0x7F80, so 0x7F, and at column 3 it is 0xBF40, so 0xBF. The second colour
    // belongs to column 4, just outside, and is never reached.
    TRIVERTEX v[2] = {{0, 0, 0x0000, 0x8000, 0xFF00, 0}, {4, 4, 0xFF00, 0x8000, 0x0000, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(dst.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(dst.At(0, 0), Rgb(0, 0x80, 0xFF));
    EXPECT_EQ(dst.At(0, 3), Rgb(0, 0x80, 0xFF));
    EXPECT_EQ(dst.At(2, 1), Rgb(0x7F, 0x80, 0x7F));
    EXPECT_EQ(dst.At(3, 2), Rgb(0xBF, 0x80, 0x3F));
    ASSERT_TRUE(GradientFill(dst.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(dst.At(3, 0), Rgb(0, 0x80, 0xFF));
    EXPECT_EQ(dst.At(0, 2), Rgb(0x7F, 0x80, 0x7F));
    // The numbers are indices into the vertex array; 5 lies beyond its two entries, so nothing may
    // be read there.
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(dst.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(dst.dc(), v, 2, &r, 1, GRADIENT_FILL_TRIANGLE));
}

}  // namespace
