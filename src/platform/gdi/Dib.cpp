/*
 * Reads DIB headers into a DibLayout and carries the described pixels on to bitmaps and blits.
 * ReadDibHeader has to succeed first: DibNativeFormat and DibRowToArgb rely on the layout it
 * filled and do not check it again. CreateDIBSection accepts only layouts with a native format and
 * builds a bitmap of that format. StretchDIBits hands the caller's rows to RasterOp in place when
 * they have a native format, and otherwise converts the rows it needs to 32 bits first.
 */
#include "platform/gdi/Dib.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiObjects.h"

namespace gdi {

namespace {

constexpr int kMaxDibSide = 32768;
constexpr size_t kCoreHeaderSize = 12;

// Built byte by byte, so p needs no alignment. The top byte is widened first because shifting 0x80
// or more left by 24 would overflow an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct MaskShift {
    int shift = 0;
    int bits = 0;
};

// Measures the lowest run of ones: 0x07E0 gives shift 5 and bits 6. Zero returns early because the
// first loop would never end on it.
MaskShift Analyse(uint32_t mask) {
    MaskShift m;
    if (!mask) return m;
    while (!(mask & 1)) {
        mask >>= 1;
        ++m.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++m.bits;
    }
    return m;
}

// A single run, shifted down, equals 2^bits - 1: 0x7C00 becomes 0x1F with 5 bits, while 0x5 counts
// one bit and fails. Zero passes as an absent channel. A full 32-bit mask is refused before the
// shift by 32, which would be undefined.
bool Contiguous(uint32_t mask) {
    MaskShift m = Analyse(mask);
    return mask == 0 || (m.bits < 32 && (mask >> m.shift) == ((1u << m.bits) - 1));
}

// Scales a channel to 0..255. Wide channels keep their top eight bits; narrow ones are rounded so
// that full stays 255: 16 of 31 gives (4080 + 15) / 31 = 132.
uint32_t Channel(uint32_t pixel, const MaskShift& m) {
    if (!m.bits) return 0;
    uint32_t v = (pixel >> m.shift) & ((m.bits >= 32) ? 0xFFFFFFFFu : ((1u << m.bits) - 1));
    if (m.bits >= 8) return v >> (m.bits - 8);
    uint32_t max = (1u << m.bits) - 1;
    return (v * 255 + max / 2) / max;
}

// Entries are stored blue, green, red; a fourth byte, where there is one, is ignored. The whole
// table is checked against available before anything is read.
bool ReadPalette(const uint8_t* p, size_t available, size_t entrySize, uint32_t count, DibLayout* out) {
    if (count > 256 || available < entrySize * count) return false;
    out->palette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = p + i * entrySize;
        out->palette[i] = (uint32_t(e[2]) << 16) | (e[1] << 8) | e[0];
    }
    return true;
}

}  // namespace

// The layout is reset and then filled step by step, so after a false return it may be half written
// and must not be used.
bool ReadDibHeader(const uint8_t* info, size_t available, DibLayout* out) {
    *out = DibLayout();
    if (!info || available < 4) return false;
    uint32_t size = Le32(info);
    // With the declared size inside available, the field reads of both branches below (12 or 40
    // bytes) stay in bounds.
    if (size > available) return false;
    int64_t width, height;
    int planes;
    bool core = size == kCoreHeaderSize;
    if (core) {
        width = Le16(info + 4);
        height = Le16(info + 6);
        planes = Le16(info + 8);
        out->bitCount = Le16(info + 10);
        out->compression = BI_RGB;
    } else if (size >= 40) {
        width = static_cast<int32_t>(Le32(info + 4));
        height = static_cast<int32_t>(Le32(info + 8));
        planes = Le16(info + 12);
        out->bitCount = Le16(info + 14);
        out->compression = Le32(info + 16);
    } else {
        return false;
    }
    // A negative height means rows stored from the top. The range is checked in 64 bits, so
    // negating the height below cannot overflow.
    if (planes != 1 || width <= 0 || height == 0 || width > kMaxDibSide || height > kMaxDibSide ||
        height < -kMaxDibSide)
        return false;
    out->width = static_cast<int>(width);
    out->bottomUp = height > 0;
    out->height = static_cast<int>(height > 0 ? height : -height);
    int bits = out->bitCount;
    DWORD c = out->compression;
    bool paletted = bits == 1 || bits == 4 || bits == 8;
    bool direct = bits == 16 || bits == 24 || bits == 32;
    if (!paletted && !direct) return false;
    // RLE8 needs 8 bits, RLE4 needs 4, bit fields need 16 or 32, and whatever is left must be
    // BI_RGB.
    if (c == BI_RLE8 ? bits != 8 : c == BI_RLE4 ? bits != 4 : c == BI_BITFIELDS ? (bits != 16 && bits != 32) : c != BI_RGB)
        return false;
    if ((c == BI_RLE8 || c == BI_RLE4) && !out->bottomUp) return false;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // 16 bytes.
    out->stride = ((static_cast<size_t>(out->width) * bits + 31) / 32) * 4;
    out->headerBytes = size;

    if (paletted) {
        // A colour count of zero means the full table, 16 entries at 4 bits. The 12-byte header
        // has no such field.
        uint32_t used = core ? 0 : Le32(info + 32);
        uint32_t count = used ? used : (1u << bits);
        size_t entry = core ? 3 : 4;
        if (count > 256) return false;
        if (!ReadPalette(info + size, available - size, entry, count, out)) return false;
        out->headerBytes += entry * count;
        return true;
    }
    if (c == BI_BITFIELDS) {
        const uint8_t* m = info + 40;
        // The masks sit at offset 40 either way: after a 40-byte header, where they add 12 bytes,
        // or inside one of at least 52. Alpha exists only from 56 bytes on.
        if (size == 40) {
            if (available < 52) return false;
            out->headerBytes += 12;
        } else if (size < 52) {
            return false;
        }
        out->masks[0] = Le32(m);
        out->masks[1] = Le32(m + 4);
        out->masks[2] = Le32(m + 8);
        if (size >= 56) out->masks[3] = Le32(m + 12);
        for (uint32_t mask : out->masks)
            if (!Contiguous(mask)) return false;
        return true;
    }
    if (bits == 16) {
        out->masks[0] = 0x7C00;
        out->masks[1] = 0x03E0;
        out->masks[2] = 0x001F;
    } else {
        out->masks[0] = 0xFF0000;
        out->masks[1] = 0x00FF00;
        out->masks[2] = 0x0000FF;
    }
    return true;
}

void DibRowToArgb(const DibLayout& dib, const uint8_t* row, uint32_t* out) {
    int w = dib.width;
    switch (dib.bitCount) {
    case 1:
    case 4:
    case 8: {
        int bits = dib.bitCount, perByte = 8 / bits;
        uint32_t mask = (1u << bits) - 1;
        size_t count = dib.palette.size();
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
            // A palette may be shorter than the index range, so indices past its end become opaque
            // black.
            uint32_t index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & mask;
            out[x] = 0xFF000000u | (index < count ? dib.palette[index] : 0u);
        }
        return;
    }
    case 24:
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + 3 * x;
            out[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (p[1] << 8) | p[0];
        }
        return;
    default: {
        MaskShift r = Analyse(dib.masks[0]), g = Analyse(dib.masks[1]), b = Analyse(dib.masks[2]),
                  a = Analyse(dib.masks[3]);
        bool wide = dib.bitCount == 32;
        for (int x = 0; x < w; ++x) {
            uint32_t v = wide ? Le32(row + 4 * x) : Le16(row + 2 * x);
            uint32_t alpha = dib.masks[3] ? Channel(v, a) : 0xFF;
            out[x] = (alpha << 24) | (Channel(v, r) << 16) | (Channel(v, g) << 8) | Channel(v, b);
        }
        return;
    }
    }
}

// Paletted and RLE layouts have no native format. For 32 bits only the three colour masks are
// compared, not the alpha mask.
bool DibNativeFormat(const DibLayout& dib, PixelFormat* format) {
    const uint32_t* m = dib.masks;
    if (dib.compression != BI_RGB && dib.compression != BI_BITFIELDS) return false;
    if (dib.bitCount == 24) *format = PixelFormat::Rgb24;
    else if (dib.bitCount == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF) *format = PixelFormat::Argb32;
    else if (dib.bitCount == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x1F) *format = PixelFormat::Rgb555;
    else if (dib.bitCount == 16 && m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x1F) *format = PixelFormat::Rgb565;
    else return false;
    return true;
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits) *bits = nullptr;
    if (hdc && !FindDC(hdc)) return nullptr;
    DibLayout dib;
    PixelFormat format;
    // The header and, for BI_BITFIELDS, the three masks after a plain header.
    size_t available = info ? std::min<size_t>(info->bmiHeader.biSize, 124) + 3 * sizeof(DWORD) : 0;
    if (!info || usage != DIB_RGB_COLORS || section ||
        !ReadDibHeader(reinterpret_cast<const uint8_t*>(info), available, &dib) ||
        !DibNativeFormat(dib, &format))
        return nullptr;
    auto b = MakeBitmap(format, dib.width, dib.height, dib.bottomUp);
    if (!b) return nullptr;
    b->isDib = true;
    b->dibHeader = info->bmiHeader;
    std::memcpy(b->masks, dib.masks, sizeof(b->masks));
    // Taken before the move, which leaves b empty; the caller gets the pointer only once a handle
    // exists.
    void* base = b->storage.get();
    HBITMAP handle = AddBitmap(std::move(b));
    if (handle && bits) *bits = base;
    return handle;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    Target dst;
    DibLayout dib;
    if (!bits || !info || usage != DIB_RGB_COLORS || !GetTarget(hdc, &dst)) return 0;
    // The caller vouches for the palette and masks after the header.
    if (!ReadDibHeader(reinterpret_cast<const uint8_t*>(info), sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), &dib))
        return 0;
    if (dib.compression == BI_RLE4 || dib.compression == BI_RLE8) return 0;
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return 0;
    // A bottom-up DIB counts source rows from its bottom edge.
    int top = dib.bottomUp ? dib.height - (sy + sh) : sy;
    // Source rows count from the top here: in a bottom-up DIB of 100 rows, sy 10 and sh 20 give
    // top = 70.
    AxisMap mx{x + dst.dx, width, sx, sw}, my{y + dst.dy, height, top, sh};

    const uint8_t* base = static_cast<const uint8_t*>(bits);
    auto storedRow = [&](int row) { return base + dib.stride * static_cast<size_t>(dib.bottomUp ? dib.height - 1 - row : row); };
    Surface source;
    // Backs the source surface in the converting branch, so it has to live until RasterOp returns.
    std::vector<uint8_t> converted;
    PixelFormat format;
    if (DibNativeFormat(dib, &format)) {
        source.format = format;
        source.width = dib.width;
        source.height = dib.height;
        source.row0 = const_cast<uint8_t*>(storedRow(0));
        // Starting at the last stored row with a negative pitch walks a bottom-up DIB from its top
        // without copying it.
        source.pitch = dib.bottomUp ? -static_cast<ptrdiff_t>(dib.stride) : static_cast<ptrdiff_t>(dib.stride);
    } else {
        // Only the rows the blit reads are converted.
        int first = std::max(0, top), last = std::min(dib.height, top + sh);
        // The source rows lie wholly outside the DIB: nothing is drawn, yet the call reports
        // success.
        if (first >= last) return sh;
        converted.resize(static_cast<size_t>(dib.width) * 4 * (last - first));
        source.format = PixelFormat::Rgb32;
        source.width = dib.width;
        source.height = last - first;
        source.row0 = converted.data();
        source.pitch = static_cast<ptrdiff_t>(dib.width) * 4;
        for (int row = first; row < last; ++row)
            DibRowToArgb(dib, storedRow(row), reinterpret_cast<uint32_t*>(source.Row(row - first)));
        // Row 0 of the converted surface is DIB row first, so the mapping moves by as much.
        my.sl -= first;
    }
    return RasterOp(dst, mx, my, &source, RGB(255, 255, 255), rop) ? sh : 0;
}
