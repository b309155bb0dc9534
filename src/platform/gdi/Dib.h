#pragma once
// Device-independent bitmaps: reading their headers (every header size the format has)
// and turning their rows into pixels. Shared by StretchDIBits, DIB sections and the BMP
// reader of the imaging codec.

#include <cstddef>
#include <vector>

#include "platform/gdi/Surface.h"

namespace gdi {

struct DibLayout {
    int width = 0;
    int height = 0;        // always positive
    bool bottomUp = true;  // rows stored from the bottom
    int bitCount = 0;
    DWORD compression = 0;
    size_t stride = 0;       // bytes of one stored row
    size_t headerBytes = 0;  // the header with its masks and palette
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha (16 and 32 bits)
    std::vector<uint32_t> palette;     // 0x00RRGGBB (1, 4 and 8 bits)
    bool hasAlpha() const { return masks[3] != 0; }
};

// Reads the header at info, of which available bytes may be read. False for anything
// this program cannot draw (sizes, bit counts, compressions, masks).
bool ReadDibHeader(const uint8_t* info, size_t available, DibLayout* out);

// The width pixels of a stored row as 0xAARRGGBB (alpha 0xFF unless the DIB has an
// alpha mask).
void DibRowToArgb(const DibLayout& dib, const uint8_t* row, uint32_t* out);

// The pixel format whose native values are the DIB's stored pixels, when there is one.
bool DibNativeFormat(const DibLayout& dib, PixelFormat* format);

}  // namespace gdi
