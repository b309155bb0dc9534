/*
 * Converts between stored pixel values, 0x00RRGGBB and COLORREF, and reads and writes pixels in
 * six storage layouts. NativeToRgb and RgbToNative hold the per-format rules, and the colour and
 * row conversions build on them with 0x00RRGGBB as the meeting point. Pixel access takes format
 * and address from the Surface, which does not own its memory, and checks no coordinates, so
 * callers must clip first. The row functions handle 32-bit rows directly and fall back to
 * ReadPixel or WritePixel for other formats.
 */
#include "platform/gdi/Surface.h"

#include <cstring>

namespace gdi {

namespace {

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 255 and 16 becomes
// 132.
inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

inline uint32_t RgbTo555(uint32_t rgb) {
    // Each shift drops a channel's low three bits and lands its top five in place: red bits 23 to
    // 19 move to 14 to 10.
    return ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x03E0) | ((rgb >> 3) & 0x001F);
}
inline uint32_t RgbTo565(uint32_t rgb) {
    return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F);
}
inline uint32_t From555(uint32_t v) {
    return (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
}
inline uint32_t From565(uint32_t v) {
    return (Expand5((v >> 11) & 31) << 16) | (Expand6((v >> 5) & 63) << 8) | Expand5(v & 31);
}

inline uint32_t RgbToNative(PixelFormat to, uint32_t rgb) {
    switch (to) {
    case PixelFormat::Mono: {
        // The weights sum to 100, hence the threshold of 12800: grey 128 gives exactly 12800 and
        // becomes 1, grey 127 gives 12700 and becomes 0.
        uint32_t luma = ((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11;
        return luma >= 128 * 100 ? 1u : 0u;
    }
    case PixelFormat::Rgb555: return RgbTo555(rgb);
    case PixelFormat::Rgb565: return RgbTo565(rgb);
    // The top byte is cleared, so a colour encoded for Argb32 has alpha 0.
    default: return rgb & 0x00FFFFFF;
    }
}

inline uint32_t NativeToRgb(PixelFormat from, uint32_t v) {
    switch (from) {
    case PixelFormat::Mono: return v ? 0x00FFFFFFu : 0u;
    case PixelFormat::Rgb555: return From555(v);
    case PixelFormat::Rgb565: return From565(v);
    default: return v & 0x00FFFFFF;
    }
}

}  // namespace

int BitsPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::Mono: return 1;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: return 16;
    case PixelFormat::Rgb24: return 24;
    default: return 32;
    }
}

bool IsColour(PixelFormat format) { return format != PixelFormat::Mono; }

uint32_t NativeMask(PixelFormat format) {
    switch (format) {
    case PixelFormat::Mono: return 1;
    case PixelFormat::Rgb555: return 0x7FFF;
    case PixelFormat::Rgb565: return 0xFFFF;
    case PixelFormat::Argb32: return 0xFFFFFFFF;
    default: return 0x00FFFFFF;
    }
}

size_t DwordAlignedStride(PixelFormat format, int width) {
    // Ten mono pixels need 10 bits and take 4 bytes; five 24-bit pixels need 120 bits and take 16.
    // The cast comes first so that the product is computed in size_t.
    return ((static_cast<size_t>(width) * BitsPerPixel(format) + 31) / 32) * 4;
}

uint32_t EncodeColour(PixelFormat format, COLORREF colour) { return RgbToNative(format, ColourToRgb(colour)); }

COLORREF DecodeColour(PixelFormat format, uint32_t native) { return RgbToColour(NativeToRgb(format, native)); }

uint32_t ReadPixel(const Surface& s, int x, int y) {
    const uint8_t* row = s.Row(y);
    switch (s.format) {
    // The leftmost pixel is the byte's highest bit: x = 10 is bit 5 of byte 1.
    case PixelFormat::Mono: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: {
        uint16_t v;
        // memcpy makes no demand on the alignment of the row.
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    }
    case PixelFormat::Rgb24: {
        const uint8_t* p = row + 3 * x;
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    default: {
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
    }
}

void WritePixel(const Surface& s, int x, int y, uint32_t v) {
    uint8_t* row = s.Row(y);
    switch (s.format) {
    case PixelFormat::Mono: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        // Changes one bit only; the other seven pixels in the byte must survive.
        if (v & 1) row[x >> 3] |= bit;
        else row[x >> 3] &= static_cast<uint8_t>(~bit);
        break;
    }
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: {
        uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(row + 2 * x, &w, 2);
        break;
    }
    case PixelFormat::Rgb24: {
        uint8_t* p = row + 3 * x;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        break;
    }
    case PixelFormat::Rgb32: {
        // Keeps the unused byte zero, whatever v carries in it.
        uint32_t w = v & 0x00FFFFFF;
        std::memcpy(row + 4 * x, &w, 4);
        break;
    }
    case PixelFormat::Argb32: std::memcpy(row + 4 * x, &v, 4); break;
    }
}

void ReadRow(const Surface& s, int x, int y, int n, uint32_t* out) {
    if (s.format == PixelFormat::Rgb32 || s.format == PixelFormat::Argb32) {
        std::memcpy(out, s.Row(y) + 4 * static_cast<size_t>(x), 4 * static_cast<size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = ReadPixel(s, x + i, y);
}

void WriteRow(const Surface& s, int x, int y, int n, const uint32_t* in) {
    if (s.format == PixelFormat::Argb32) {
        std::memcpy(s.Row(y) + 4 * static_cast<size_t>(x), in, 4 * static_cast<size_t>(n));
        return;
    }
    if (s.format == PixelFormat::Rgb32) {
        // Indexing whole words needs rows aligned to four bytes, unlike the memcpy paths.
        uint32_t* p = reinterpret_cast<uint32_t*>(s.Row(y)) + x;
        for (int i = 0; i < n; ++i) p[i] = in[i] & 0x00FFFFFF;
        return;
    }
    for (int i = 0; i < n; ++i) WritePixel(s, x + i, y, in[i]);
}

// xs may repeat or skip columns, in either direction.
void GatherRow(const Surface& s, const int* xs, int y, int n, uint32_t* out) {
    if (s.format == PixelFormat::Rgb32 || s.format == PixelFormat::Argb32) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(s.Row(y));
        for (int i = 0; i < n; ++i) out[i] = row[xs[i]];
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = ReadPixel(s, xs[i], y);
}

void NativeToRgbRow(PixelFormat from, const uint32_t* in, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = NativeToRgb(from, in[i]);
}

void RgbToNativeRow(PixelFormat to, const uint32_t* in, uint32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = RgbToNative(to, in[i]);
}

void ConvertColourRow(PixelFormat from, PixelFormat to, uint32_t* values, int n) {
    bool from32 = from == PixelFormat::Rgb24 || from == PixelFormat::Rgb32 || from == PixelFormat::Argb32;
    bool to32 = to == PixelFormat::Rgb24 || to == PixelFormat::Rgb32 || to == PixelFormat::Argb32;
    // The 24- and 32-bit formats share the low three bytes, so values pass unchanged, including
    // any top byte.
    if (from == to || (from32 && to32)) return;
    for (int i = 0; i < n; ++i) values[i] = RgbToNative(to, NativeToRgb(from, values[i]));
}

}  // namespace gdi
