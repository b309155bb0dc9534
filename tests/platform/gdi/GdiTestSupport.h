/*
 * Bundles a memory DC, a DIB section and the pointer to its pixels, so that tests draw through GDI
 * calls and check the outcome with plain memory reads. The constructor creates the bitmap and
 * selects it, and the destructor takes it out again before freeing both. The pixel accessors index
 * the bits as 32-bit values with the top row first, so they fit only 32-bit top-down surfaces; for
 * other formats tests read bits() directly.
 */
#pragma once
// Small drawing surfaces whose pixels tests can read directly.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/WinGdi.h"

namespace qmtest {

// A memory DC with a top-down DIB section of the given depth selected.
class TestSurface {
public:
    TestSurface(int width, int height, int bits = 32, bool bottomUp = false, DWORD compression = BI_RGB,
                const DWORD* masks = nullptr)
        : width_(width), height_(height) {
        struct {
            BITMAPINFOHEADER h;
            // BI_BITFIELDS expects the three channel masks directly behind the header, where a
            // colour table would otherwise begin.
            DWORD masks[3];
        } info{};
        info.h.biSize = sizeof(BITMAPINFOHEADER);
        info.h.biWidth = width;
        // A negative height is how a DIB header asks for top-down rows.
        info.h.biHeight = bottomUp ? height : -height;
        info.h.biPlanes = 1;
        info.h.biBitCount = static_cast<WORD>(bits);
        info.h.biCompression = compression;
        // Copies three values, so the caller's array must hold at least three.
        if (masks) std::memcpy(info.masks, masks, sizeof(info.masks));
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_, nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~TestSurface() {
        // A bitmap cannot be deleted while it is selected, so the previous one goes back first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would release the same DC and bitmap twice.
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    void* bits() const { return bits_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // 0x00RRGGBB of a 32-bit surface's pixel.
    uint32_t At(int x, int y) const { return static_cast<const uint32_t*>(bits_)[y * width_ + x] & 0x00FFFFFF; }
    // Keeps the top byte, which At() drops, for tests that care about leftover alpha.
    uint32_t Raw(int x, int y) const { return static_cast<const uint32_t*>(bits_)[y * width_ + x]; }
    void Set(int x, int y, uint32_t rgb) { static_cast<uint32_t*>(bits_)[y * width_ + x] = rgb; }
    void Fill(uint32_t rgb) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) Set(x, y, rgb);
    }
    // Number of pixels that differ from the colour.
    int CountNot(uint32_t rgb) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += At(x, y) != rgb;
        return n;
    }
    // Bounds of the pixels that differ from the colour (empty when none).
    RECT InkBounds(uint32_t background) const {
        // Starts inside out, so the first differing pixel sets all four edges. If none differs,
        // left is still not below right and the result becomes the zero rectangle.
        RECT r{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.left >= r.right) r = RECT{0, 0, 0, 0};
        return r;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

// Red goes in the high byte, the opposite of COLORREF: Rgb(1, 2, 3) is 0x010203, whereas RGB(1, 2,
// 3) is 0x030201.
inline uint32_t Rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

}  // namespace qmtest
