#pragma once
// Pixel storage behind every bitmap and the screen, and the conversions between the
// formats GDI knows. A native pixel value is the pixel as stored: 0 or 1 for masks,
// the 16-bit word for 5-5-5 and 5-6-5, 0x00RRGGBB for 24 bits and 0xAARRGGBB for 32
// bits (the top byte is kept only by 32-bit DIBs, which may carry alpha).

#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

namespace gdi {

enum class PixelFormat : uint8_t { Mono, Rgb555, Rgb565, Rgb24, Rgb32, Argb32 };

int BitsPerPixel(PixelFormat format);
bool IsColour(PixelFormat format);
// The bits a raster operation may change in a native value of the format.
uint32_t NativeMask(PixelFormat format);
// Bytes of one row of width pixels, rounded up to a multiple of four.
size_t DwordAlignedStride(PixelFormat format, int width);

struct Surface {
    PixelFormat format = PixelFormat::Rgb32;
    int width = 0;
    int height = 0;
    uint8_t* row0 = nullptr;  // the top row
    ptrdiff_t pitch = 0;      // bytes from one row to the next below it (negative: bottom-up storage)

    uint8_t* Row(int y) const { return row0 + static_cast<ptrdiff_t>(y) * pitch; }
    bool Valid() const { return row0 && width > 0 && height > 0; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// Colour values (COLORREF, 0x00BBGGRR) to and from native values. Colours map to the
// nearest value of the format; for masks that is black (0) or white (1) by brightness.
uint32_t EncodeColour(PixelFormat format, COLORREF colour);
COLORREF DecodeColour(PixelFormat format, uint32_t native);

// 0x00RRGGBB (the screen's and the 32-bit bitmaps' layout) to and from COLORREF.
inline uint32_t ColourToRgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF RgbToColour(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

uint32_t ReadPixel(const Surface& s, int x, int y);
void WritePixel(const Surface& s, int x, int y, uint32_t native);
// n native values of row y from x on; the caller keeps x .. x + n inside the surface.
void ReadRow(const Surface& s, int x, int y, int n, uint32_t* out);
void WriteRow(const Surface& s, int x, int y, int n, const uint32_t* in);
// Reads the pixels of row y at the columns listed in xs (each inside the surface).
void GatherRow(const Surface& s, const int* xs, int y, int n, uint32_t* out);

// Converts native values of one colour format into another.
void ConvertColourRow(PixelFormat from, PixelFormat to, uint32_t* values, int n);
// 0x00RRGGBB values of a row of native values of a colour format.
void NativeToRgbRow(PixelFormat from, const uint32_t* in, uint32_t* out, int n);
void RgbToNativeRow(PixelFormat to, const uint32_t* in, uint32_t* out, int n);

}  // namespace gdi
