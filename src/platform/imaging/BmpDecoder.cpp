// BMP: every header the format has, 1 to 32 bits per pixel, bit fields, and 4- and
// 8-bit run-length compression. Every read is checked against the file's length; a
// file that ends before its pixels do is refused.

#include <cstring>
#include <vector>

#include "platform/gdi/Dib.h"
#include "platform/imaging/Picture.h"

namespace imaging {

namespace {

constexpr size_t kFileHeaderSize = 14;

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Run-length data drawn into the picture (bottom-up); skipped pixels keep palette
// colour 0. False when the data ends before its end-of-bitmap mark or breaks its rules.
bool DecodeRle(const gdi::DibLayout& dib, const uint8_t* p, size_t n, Picture* picture) {
    bool four = dib.bitCount == 4;
    uint32_t background = 0xFF000000u | (dib.palette.empty() ? 0u : dib.palette[0]);
    for (int y = 0; y < dib.height; ++y) std::fill(picture->Row(y), picture->Row(y) + dib.width, background);
    auto colour = [&](unsigned index) {
        return 0xFF000000u | (index < dib.palette.size() ? dib.palette[index] : 0u);
    };
    int x = 0, row = 0;  // row counts from the bottom
    auto put = [&](unsigned index) {
        if (x < dib.width && row < dib.height) picture->Row(dib.height - 1 - row)[x] = colour(index);
        ++x;
    };
    size_t i = 0;
    while (i + 2 <= n) {
        uint8_t count = p[i], value = p[i + 1];
        i += 2;
        if (count) {
            for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        switch (value) {
        case 0: x = 0; ++row; break;  // end of line
        case 1: return true;          // end of bitmap
        case 2:                       // move right and up
            if (i + 2 > n) return false;
            x += p[i];
            row += p[i + 1];
            i += 2;
            break;
        default: {  // literal run, padded to a 16-bit boundary
            size_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > n) return false;
            for (int k = 0; k < value; ++k) put(four ? ((k & 1) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
            i += bytes + (bytes & 1);
        }
        }
        if (row > dib.height) return false;
    }
    return false;
}

}  // namespace

std::unique_ptr<Picture> DecodeBmp(const uint8_t* data, size_t size) {
    if (!data || size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') return nullptr;
    gdi::DibLayout dib;
    if (!gdi::ReadDibHeader(data + kFileHeaderSize, size - kFileHeaderSize, &dib)) return nullptr;
    size_t offset = Le32(data + 10);
    if (offset < kFileHeaderSize + dib.headerBytes || offset > size) offset = kFileHeaderSize + dib.headerBytes;
    if (offset > size) return nullptr;
    const uint8_t* pixels = data + offset;
    size_t available = size - offset;
    bool rle = dib.compression == BI_RLE4 || dib.compression == BI_RLE8;
    if (!rle && dib.stride * dib.height > available) return nullptr;
    auto picture = Picture::Create(dib.width, dib.height);
    if (!picture) return nullptr;
    picture->format = SourceFormat::Bmp;
    // Pels per metre in the header after width, height, planes, bit count, compression and size.
    if (Le32(data + kFileHeaderSize) >= 40) {
        int32_t ppmX = static_cast<int32_t>(Le32(data + kFileHeaderSize + 24));
        int32_t ppmY = static_cast<int32_t>(Le32(data + kFileHeaderSize + 28));
        if (ppmX > 0 && ppmY > 0) {
            picture->dpiX = ppmX * 0.0254;
            picture->dpiY = ppmY * 0.0254;
        }
    }
    if (rle) return DecodeRle(dib, pixels, available, picture.get()) ? std::move(picture) : nullptr;
    for (int y = 0; y < dib.height; ++y) {
        int stored = dib.bottomUp ? dib.height - 1 - y : y;
        gdi::DibRowToArgb(dib, pixels + dib.stride * static_cast<size_t>(stored), picture->Row(y));
    }
    if (dib.hasAlpha()) {
        // Writers often give an alpha mask and then leave every alpha at 0: that is opaque.
        bool anyAlpha = false;
        for (int y = 0; y < dib.height && !anyAlpha; ++y)
            for (int x = 0; x < dib.width; ++x)
                if (picture->Row(y)[x] >> 24) {
                    anyAlpha = true;
                    break;
                }
        if (!anyAlpha)
            for (int y = 0; y < dib.height; ++y)
                for (int x = 0; x < dib.width; ++x) picture->Row(y)[x] |= 0xFF000000u;
        picture->Premultiply();
    }
    return picture;
}

}  // namespace imaging
