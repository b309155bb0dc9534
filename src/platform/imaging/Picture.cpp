/*
 * Holds the pixel store that decoders fill and picks a decoder from a file's first bytes. A
 * Picture can only come from Create, so the size limits hold for each one, and its destructor
 * frees the DIB section. Premultiply works in place and must run just once on straight-alpha
 * pixels, as a second run would darken them.
 */
#include "platform/imaging/Picture.h"

#include <algorithm>
#include <cstring>

namespace imaging {

std::unique_ptr<Picture> Picture::Create(int width, int height) {
    // Widening to 64 bits keeps the product from overflowing: 8192 x 8192 is exactly the limit and
    // passes, 32768 x 32768 does not.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top line first in memory, as Row expects; 32-bit rows need no
    // padding, so Row can step by the width.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::unique_ptr<Picture> p(new Picture());
    void* bits = nullptr;
    p->bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!p->bitmap_) return nullptr;
    p->bits_ = static_cast<uint32_t*>(bits);
    p->width_ = p->wholeWidth = width;
    p->height_ = p->wholeHeight = height;
    return p;
}

Picture::~Picture() {
    if (bitmap_) DeleteObject(bitmap_);
}

void Picture::Premultiply() {
    hasAlpha = false;
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x], a = p >> 24;
            if (a == 255) continue;
            hasAlpha = true;
            // Adding 127 rounds to nearest: colour 150 at alpha 100 gives 15127 / 255 = 59, where
            // plain division gives 58.
            auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
        }
    }
}

std::unique_ptr<Picture> Picture::Turned(int turns) const {
    turns &= 3;
    bool swap = turns % 2 == 1;
    auto out = Create(swap ? height_ : width_, swap ? width_ : height_);
    if (!out) return nullptr;
    out->hasAlpha = hasAlpha;
    out->dpiX = swap ? dpiY : dpiX;
    out->dpiY = swap ? dpiX : dpiY;
    out->format = format;
    out->wholeWidth = swap ? wholeHeight : wholeWidth;
    out->wholeHeight = swap ? wholeWidth : wholeHeight;
    int w = width_, h = height_;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = Row(y);
        for (int x = 0; x < w; ++x) {
            int nx, ny;
            switch (turns) {
            // In a 3 x 2 picture the top left pixel lands at x = 1, y = 0, the top right of the 2
            // x 3 result.
            case 1: nx = h - 1 - y; ny = x; break;  // clockwise
            case 2: nx = w - 1 - x; ny = h - 1 - y; break;
            case 3: nx = y; ny = w - 1 - x; break;
            default: nx = x; ny = y; break;
            }
            out->Row(ny)[nx] = row[x];
        }
    }
    return out;
}

size_t ByteReader::Take(uint8_t* out, size_t n) {
    // The offset never passes size, so the subtraction cannot wrap.
    n = std::min(n, size - offset);
    std::memcpy(out, data + offset, n);
    offset += n;
    return n;
}

bool HasJpegSignature(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::unique_ptr<Picture> DecodePicture(const uint8_t* data, size_t size, DecodeSize least) {
    // The signature comparisons below read four bytes.
    if (!data || size < 4) return nullptr;
    if (HasJpegSignature(data, size)) return DecodeJpeg(data, size, least);
    if (std::memcmp(data, "\x89PNG", 4) == 0) return DecodePng(data, size);
    if (std::memcmp(data, "GIF8", 4) == 0) return DecodeGif(data, size);
    if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size);
    return nullptr;
}

}  // namespace imaging
