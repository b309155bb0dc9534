/*
 * Checks the GDI helpers by painting known colours and reading single pixels back. The CMemoryDC
 * tests follow a bitmap through creating, attaching, detaching and releasing, with the weight on
 * who owns it and on failures that must leave the holder empty. The fills and the grey conversion
 * are checked against hand-worked channel values, and FramePacer against a virtual clock.
 */
#include <gtest/gtest.h>

#include "graphics/FramePacer.h"
#include "graphics/MemoryDC.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/WindowTestSupport.h"

using MemoryDC = qmtest::WindowTest;
using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

// GetObject returns 0 for a handle that is no longer valid, so a depth of 0 also means that the
// bitmap is gone. The tests use this to see whether it survived.
int BitsOf(HBITMAP b) {
    BITMAP bm{};
    return GetObject(b, sizeof(bm), &bm) ? bm.bmBitsPixel : 0;
}

TEST_F(MemoryDC, CreatesColourSurfacesAndMasksAndReportsFailure) {
    HDC screen = GetDC(nullptr);
    CMemoryDC colour(screen, 12, 8, true), mask(screen, 12, 8, false);
    ASSERT_FALSE(colour.IsEmpty());
    EXPECT_EQ(colour.width, 12);
    EXPECT_EQ(colour.height, 8);
    EXPECT_TRUE(colour.ownsBitmap);
    EXPECT_EQ(BitsOf(colour.bitmap), 32);
    EXPECT_EQ(BitsOf(mask.bitmap), 1);
    colour.Fill(RGBColour{10, 20, 30, 0}, RECT{0, 0, 12, 8});
    EXPECT_EQ(GetPixel(colour.dc, 11, 7), RGB(10, 20, 30));
    // A surface that cannot be made says so, and the holder stays empty.
    CMemoryDC bad;
    EXPECT_EQ(bad.Create(screen, 0, 10, true), 0);
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_EQ(bad.Create(screen, -5, 10, false), 0);
    HBITMAP stale = CreateCompatibleBitmap(screen, 2, 2);
    DeleteObject(stale);
    EXPECT_EQ(bad.Attach(screen, stale), 0);
    EXPECT_TRUE(bad.IsEmpty());
    // A bitmap already in another DC cannot be attached.
    EXPECT_EQ(bad.Attach(screen, colour.bitmap), 0);
    bad.Release();
    bad.Release();
    ReleaseDC(nullptr, screen);
}

TEST_F(MemoryDC, DetachedBitmapsOutliveTheHolder) {
    HBITMAP kept;
    {
        CMemoryDC m(nullptr, 4, 4, true);
        m.Fill(RGBColour{1, 2, 3, 0}, RECT{0, 0, 4, 4});
        // Detaching gives up ownership only: the holder keeps its DC and is not empty, but its
        // destructor must leave the bitmap alive.
        kept = m.DetachBitmap();
        EXPECT_FALSE(m.ownsBitmap);
        EXPECT_FALSE(m.IsEmpty());
    }
    EXPECT_EQ(BitsOf(kept), 32);
    CMemoryDC again;
    ASSERT_TRUE(again.Attach(nullptr, kept, true));
    EXPECT_EQ(GetPixel(again.dc, 3, 3), RGB(1, 2, 3));
    CMemoryDC empty;
    EXPECT_EQ(empty.DetachBitmap(), nullptr);
}

TEST_F(MemoryDC, CapturesTheScreenFromAnyCornerAndCropsBitmaps) {
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    RECT area{30, 40, 40, 50};
    FillRect(display, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH b = CreateSolidBrush(RGB(200, 0, 0));
    RECT spot{30, 40, 32, 41};
    FillRect(display, &spot, b);
    DeleteObject(b);
    DeleteDC(display);
    // The capture starts at the corner of the area, so screen pixel (32, 40), the first one right
    // of the red spot, becomes pixel (2, 0).
    HBITMAP shot = CaptureScreenRect(RECT{30, 40, 40, 50});
    ASSERT_NE(shot, nullptr);
    {
        // The block ends the view, which frees shot from its DC before it is copied and deleted
        // further down.
        CMemoryDC view(nullptr, shot);
        EXPECT_EQ(view.width, 10);
        EXPECT_EQ(GetPixel(view.dc, 0, 0), RGB(200, 0, 0));
        EXPECT_EQ(GetPixel(view.dc, 1, 0), RGB(200, 0, 0));
        EXPECT_EQ(GetPixel(view.dc, 2, 0), RGB(0, 0, 0));
    }
    // Starts at column 1, so the crop's column 0 is the second red pixel and its column 1 is
    // already black.
    HBITMAP crop = CopyBitmapRect(shot, RECT{1, 0, 5, 3});
    ASSERT_NE(crop, nullptr);
    {
        CMemoryDC view(nullptr, crop);
        EXPECT_EQ(view.width, 4);
        EXPECT_EQ(view.height, 3);
        EXPECT_EQ(GetPixel(view.dc, 0, 0), RGB(200, 0, 0));
        EXPECT_EQ(GetPixel(view.dc, 1, 0), RGB(0, 0, 0));
    }
    // The source is untouched and still usable.
    EXPECT_EQ(BitsOf(shot), 32);
    EXPECT_EQ(CopyBitmapRect(nullptr, RECT{0, 0, 2, 2}), nullptr);
    EXPECT_EQ(CopyBitmapRect(shot, RECT{0, 0, 0, 2}), nullptr);
    DeleteObject(crop);
    DeleteObject(shot);
}

TEST(Fills, TranslucentRectanglesAndGradients) {
    TestSurface s(8, 4);
    s.Fill(Rgb(0, 0, 200));
    AlphaFillRect(s.dc(), RECT{0, 0, 2, 4}, RGBColour{255, 255, 255, 0}, 0);
    EXPECT_EQ(s.At(0, 0), Rgb(0, 0, 200));
    AlphaFillRect(s.dc(), RECT{0, 0, 2, 4}, RGBColour{255, 255, 255, 0}, 255);
    EXPECT_EQ(s.At(1, 3), Rgb(255, 255, 255));
    // Black at 128 of 255 leaves 200 * 127 / 255 = 99.6 of the blue, rounded to 100.
    AlphaFillRect(s.dc(), RECT{2, 0, 4, 4}, RGBColour{0, 0, 0, 0}, 128);
    EXPECT_EQ(s.At(2, 0), Rgb(0, 0, 100));
    EXPECT_EQ(s.At(4, 0), Rgb(0, 0, 200));

    // The step is x / width, so column 4 of 8 is halfway: 255 * 4 / 8 is 127.5, cut to 127. The
    // last column stops short of the end colour.
    GradientFillRect(s.dc(), RECT{0, 0, 8, 4}, RGBColour{0, 0, 0, 0}, RGBColour{255, 128, 64, 0}, false);
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(4, 0), Rgb(127, 64, 32));
    EXPECT_EQ(s.At(4, 3), Rgb(127, 64, 32));
    GradientFillRect(s.dc(), RECT{0, 0, 8, 4}, RGBColour{0, 0, 0, 0}, RGBColour{255, 128, 64, 0}, true);
    EXPECT_EQ(s.At(7, 0), 0u);
    EXPECT_EQ(s.At(0, 2), Rgb(127, 64, 32));
    // The second colour is reached at the middle, column 4, so column 2 is halfway there: 200 * 2
    // / 4 = 100.
    DrawShadowGradient(s.dc(), RECT{0, 0, 8, 4}, RGBColour{0, 0, 0, 0}, RGBColour{200, 200, 200, 0},
                       RGBColour{0, 0, 0, 0});
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(4, 0), Rgb(200, 200, 200));
    EXPECT_EQ(s.At(2, 0), Rgb(100, 100, 100));
}

TEST(Fills, GreyFromTheBlueChannel) {
    TestSurface s(2, 1, 16);
    uint16_t* px = static_cast<uint16_t*>(s.bits());
    px[0] = (31 << 10) | (0 << 5) | 12;
    px[1] = (5 << 10) | (31 << 5) | 31;
    MakeGrayBitmap(s.bitmap());  // still selected into its DC: gives up silently
    EXPECT_EQ(px[0], (31 << 10) | 12);
    HBITMAP placeholder = CreateBitmap(1, 1, 1, 1, nullptr);
    // A bitmap can be in one DC at a time, so the placeholder takes its place during the
    // conversion. Selecting the old one back afterwards frees the placeholder for deletion.
    HGDIOBJ was = SelectObject(s.dc(), placeholder);
    MakeGrayBitmap(s.bitmap());
    SelectObject(s.dc(), was);
    // 0x421 has the lowest bit of each five-bit field set, so multiplying by 12 puts 12 into red,
    // green and blue alike.
    EXPECT_EQ(px[0], 12 * 0x421);
    EXPECT_EQ(px[1], 31 * 0x421);
    DeleteObject(placeholder);
    MakeGrayBitmap(nullptr);
}

TEST(FramePacer, SleepsOutTheRestOfTheFrame) {
    // Sleep advances the virtual clock, which allows exact comparisons below.
    PlatformClock::UseVirtualTime(true);
    uint64_t start = PlatformClock::Now();
    {
        // The frame counts from here to the end of the block: after 3 ms of work, the destructor
        // sleeps the remaining 7.
        FramePacer frame(10);
        Sleep(3);
    }
    EXPECT_EQ(PlatformClock::Now() - start, 10u);
    start = PlatformClock::Now();
    {
        FramePacer frame(10);
        Sleep(25);  // a frame that took longer returns at once
    }
    EXPECT_EQ(PlatformClock::Now() - start, 25u);
    start = PlatformClock::Now();
    for (int i = 0; i < 3; ++i) {
        FramePacer frame(20);
        if (i == 1) continue;  // leaving early still waits out the frame
    }
    EXPECT_EQ(PlatformClock::Now() - start, 60u);
}

}  // namespace
