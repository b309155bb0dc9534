/*
 * Checks the life of GDI handles and the ways bitmaps keep their pixels. The first tests follow
 * objects through selection, deletion and GetObject, including the cases that must be refused. The
 * screen test draws through one display DC, looks at the shared screen buffer and its dirty
 * rectangle, and copies the result back through another DC. The DIB tests compare drawing with the
 * raw bytes, where row order, padding and channel order decide the expected values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowTestSupport.h"

using Screen = qmtest::WindowTest;
using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

TEST(Objects, SelectionReturnsThePreviousObjectAndGuardsDeletion) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
    // A fresh memory DC already holds a default bitmap. Its handle is kept because selecting it
    // again is what releases the test's own bitmap.
    HGDIOBJ defaultBitmap = SelectObject(dc, bitmap);
    ASSERT_NE(defaultBitmap, nullptr);
    // A bitmap lives in one DC at a time and cannot be deleted while selected.
    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush));
    // Swapping the default back frees the bitmap, so the deletion that was refused above now
    // works.
    EXPECT_EQ(SelectObject(dc, defaultBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));  // stale now
    // Deleting the DC gives its objects back.
    EXPECT_TRUE(DeleteDC(dc));
    // The brush was still selected when its DC was deleted; that deletion released it, so it can
    // go now.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(other));
    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(SelectObject(nullptr, brush), nullptr);
}

TEST(Objects, ABitmapCompatibleWithAFreshMemoryDCIsMonochrome) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAP bm{};
    // The new bitmap takes its format from what is selected in the DC, and a fresh memory DC holds
    // a monochrome bitmap. Code that wants colour must pass the screen DC, as the next line does.
    HBITMAP mono = CreateCompatibleBitmap(mem, 5, 3);
    HBITMAP colour = CreateCompatibleBitmap(screen, 5, 3);
    // GetObject returns the number of bytes it stored, so a full record gives the size of the
    // struct.
    ASSERT_EQ(GetObject(mono, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    GetObject(colour, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    // A compatible bitmap offers no pointer to its pixels, unlike a DIB section.
    EXPECT_EQ(bm.bmBits, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 3), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 3), nullptr);
    // At 32 bits per pixel this would take 40,000,000,000 bytes, more than a 32-bit size can
    // express, so it has to fail and not wrap round to a small allocation.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST(Objects, RecordsOfBrushesPensAndFonts) {
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(7, 8, 9));
    LOGPEN lp{};
    GetObject(pen, sizeof(lp), &lp);
    // The pen width is stored in a POINT, of which only x counts.
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(CreatePen(PS_DASH, 1, 0), nullptr);
    LOGFONTW lf{};
    // A negative height asks for a character height and a positive one for a cell height, so the
    // sign must survive the round trip.
    lf.lfHeight = -20;
    HFONT font = CreateFontIndirectW(&lf);
    LOGFONTW back{};
    EXPECT_EQ(GetObject(font, sizeof(back), &back), static_cast<int>(sizeof(back)));
    EXPECT_EQ(back.lfHeight, -20);
    // Four bytes cannot hold the record, and the result is 0 instead of a partial copy.
    EXPECT_EQ(GetObject(font, 4, &back), 0);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(font)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(Objects, SystemColoursAndTheirBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // The flag bit is only a marker on the index and must not change which colour is found.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG), GetSysColor(COLOR_BTNFACE));
    TestSurface s(2, 2);
    RECT r{0, 0, 2, 2};
    // A window class's background brush may be a colour index + 1.
    EXPECT_TRUE(FillRect(s.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1))));
    EXPECT_EQ(s.At(1, 1), Rgb(192, 192, 192));
    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    EXPECT_TRUE(FillRect(s.dc(), &r, window));
    EXPECT_EQ(s.At(0, 0), Rgb(255, 255, 255));
    // System colour brushes are shared: deleting one reports success, yet the next request returns
    // the same handle.
    EXPECT_TRUE(DeleteObject(window));
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), window);
}

TEST_F(Screen, TheDisplayDCDrawsOnTheScreenAndReadsItBack) {
    ScreenBuffer& screen = ScreenBuffer::Instance();
    RECT dirty;
    // Taking the dirty rectangle also clears it, so this call discards marks left by earlier
    // drawing and the later one reports this fill alone.
    screen.TakeDirty(&dirty);
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(CreateDC(u"PRINTER", nullptr, nullptr, nullptr), nullptr);
    HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
    RECT r{5, 6, 9, 8};
    FillRect(display, &r, b);
    EXPECT_EQ(screen.Row(6)[5], Rgb(10, 20, 30));
    ASSERT_TRUE(screen.TakeDirty(&dirty));
    EXPECT_TRUE(EqualRect(&dirty, &r));
    // A capture copies the screen into a bitmap from the given corner.
    TestSurface copy(4, 2);
    HDC screenDC = GetDC(nullptr);
    // Source corner (5, 6) and size 4 x 2 match the filled rectangle exactly, so the corners of
    // the copy must both have the brush colour.
    ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 4, 2, screenDC, 5, 6, SRCCOPY));
    EXPECT_EQ(copy.At(0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(copy.At(3, 1), Rgb(10, 20, 30));
    EXPECT_FALSE(screen.TakeDirty(&dirty));  // reading marks nothing
    EXPECT_EQ(ReleaseDC(nullptr, screenDC), 1);
    EXPECT_TRUE(DeleteDC(display));
    DeleteObject(b);
}

TEST(Dib, SectionsExposeTheirBitsInTheirOwnRowOrder) {
    TestSurface up(2, 2, 24, true);
    SetPixel(up.dc(), 0, 0, RGB(1, 2, 3));
    // Two pixels of three bytes make 6, padded to 8, so the last stored row starts at byte 8. The
    // bytes run blue, green, red, which is why RGB(1, 2, 3) reads as 3, 2, 1.
    const uint8_t* bits = static_cast<const uint8_t*>(up.bits());
    // Bottom-up rows: the top row is stored last (rows padded to four bytes).
    EXPECT_EQ(bits[8], 3);
    EXPECT_EQ(bits[9], 2);
    EXPECT_EQ(bits[10], 1);
    DIBSECTION ds{};
    EXPECT_EQ(GetObject(up.bitmap(), sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmBits, up.bits());
    EXPECT_EQ(ds.dsBmih.biBitCount, 24);

    BITMAPINFO bad{};
    bad.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bad.bmiHeader.biWidth = 4;
    bad.bmiHeader.biHeight = 4;
    bad.bmiHeader.biPlanes = 1;
    // Starts as a non-null value so that the check in the loop proves a failed call resets the
    // pointer.
    void* p = reinterpret_cast<void*>(1);
    for (WORD bitsPerPixel : {0, 7, 64}) {
        bad.bmiHeader.biBitCount = bitsPerPixel;
        EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
        EXPECT_EQ(p, nullptr);
    }
    // The depth is valid again, so the zero width alone must cause the failure.
    bad.bmiHeader.biBitCount = 32;
    bad.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &p, nullptr, 0), nullptr);
}

TEST(Dib, StretchDIBitsDrawsPalettedBottomUpRowsCountingTheSourceFromTheBottom) {
    // The 256-entry colour table has to follow the header directly, as 8-bit DIBs require.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 2;
    info.h.biHeight = 3;  // bottom-up
    info.h.biPlanes = 1;
    info.h.biBitCount = 8;
    // RGBQUAD lists blue first, so entries 1, 2 and 3 are red, green and blue.
    info.colours[1] = RGBQUAD{0, 0, 255, 0};
    info.colours[2] = RGBQUAD{0, 255, 0, 0};
    info.colours[3] = RGBQUAD{255, 0, 0, 0};
    // Rows of four bytes; stored bottom row first: indexes 1, 2, 3 from the bottom.
    const uint8_t bits[12] = {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0};
    TestSurface s(2, 3);
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 2, 3, 0, 0, 2, 3, bits, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY),
              3);
    // The row stored last is the top of the picture: index 3, blue. The result of 3 above is the
    // number of scan lines.
    EXPECT_EQ(s.At(0, 0), Rgb(0, 0, 255));
    EXPECT_EQ(s.At(1, 1), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(0, 2), Rgb(255, 0, 0));
    // One source row from the bottom is the picture's last row.
    s.Fill(0);
    StretchDIBits(s.dc(), 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                  SRCCOPY);
    // Source row 0 is counted from the bottom, so it is the first stored row, with index 1, red.
    EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 2, 1, 0, 0, 2, 1, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    // The same call drew a line before; changing only the compression field makes it return 0.
    info.h.biCompression = BI_RLE8;
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
}

}  // namespace
