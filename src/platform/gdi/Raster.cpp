// BitBlt, StretchBlt, PatBlt and FillRect: every ternary raster operation over every
// pair of pixel formats, with the device's rules for mono conversion (mask bits 0 take
// the destination's text colour and 1 its background colour; a colour source pixel
// becomes 1 where it equals the source's background colour).

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Fill.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

// The operation code sits in bits 16 to 23 of the rop value. SRCCOPY, 0x00CC0020, yields 0xCC.
inline uint8_t RopCode(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
// Compares the results for source bit 1, moved down two places, with those for source bit 0. If
// the halves agree, the source has no influence. 0xCC gives 0x33 against 0, so it needs a source;
// 0x5A gives 0x12 on both sides, so it does not.
inline bool UsesSource(uint8_t c) { return ((c >> 2) & 0x33) != (c & 0x33); }
inline bool UsesPattern(uint8_t c) { return ((c >> 4) & 0x0F) != (c & 0x0F); }
inline bool UsesDest(uint8_t c) { return ((c >> 1) & 0x55) != (c & 0x55); }

// Bit i of the code is the result for pattern bit (i >> 2), source bit (i >> 1) & 1 and
// destination bit i & 1.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    // Each set code bit contributes one combination of p, s and d, worked out for all 32 bits at
    // once. 0x88 sets bits 3 and 7, giving (~p & s & d) | (p & s & d), which is s & d whatever the
    // pattern.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (code & (1 << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

// Combines one row in place, d being both destination input and result. The cases are shortcuts
// for what Rop3 would give. s may be null when the code does not use the source, and the result
// can have bits set that the format does not store, so the caller has to mask it.
void RopRow(uint8_t code, uint32_t p, const uint32_t* s, uint32_t* d, int n) {
    switch (code) {
    // memcpy requires that the two rows do not overlap; RasterOp passes two separate buffers.
    case 0xCC: std::memcpy(d, s, 4 * static_cast<size_t>(n)); break;
    case 0x88: for (int i = 0; i < n; ++i) d[i] &= s[i]; break;
    case 0xEE: for (int i = 0; i < n; ++i) d[i] |= s[i]; break;
    case 0x66: for (int i = 0; i < n; ++i) d[i] ^= s[i]; break;
    case 0x44: for (int i = 0; i < n; ++i) d[i] = s[i] & ~d[i]; break;
    case 0x33: for (int i = 0; i < n; ++i) d[i] = ~s[i]; break;
    case 0x11: for (int i = 0; i < n; ++i) d[i] = ~(s[i] | d[i]); break;
    case 0xC0: for (int i = 0; i < n; ++i) d[i] = p & s[i]; break;
    case 0xBB: for (int i = 0; i < n; ++i) d[i] = ~s[i] | d[i]; break;
    case 0x5A: for (int i = 0; i < n; ++i) d[i] ^= p; break;
    case 0x55: for (int i = 0; i < n; ++i) d[i] = ~d[i]; break;
    default: {
        // Without a source s may be null, so 0 stands in for it; the code's result is the same for
        // either source bit.
        bool src = UsesSource(code);
        for (int i = 0; i < n; ++i) d[i] = Rop3(code, p, src ? s[i] : 0, d[i]);
    }
    }
}

bool Is32(PixelFormat f) { return f == PixelFormat::Rgb32 || f == PixelFormat::Argb32; }

// Pixels that copy as stored; into a 32-bit bitmap a DIB's pixels lose their alpha byte
// (the destination's mask), which needs no conversion either.
bool PlainCopy(PixelFormat from, PixelFormat to) {
    // Mono is left out even for mono to mono, because the row copy works with whole bytes per
    // pixel.
    return from != PixelFormat::Mono && (from == to || (Is32(from) && Is32(to)));
}

// One row of a plain copy of 32-bit pixels, keeping the bits the destination stores.
void CopyWords(const uint32_t* s, uint32_t* d, int n, uint32_t keep) {
    if (keep == 0xFFFFFFFFu) {
        // Source and destination may be overlapping parts of the same row, which memmove allows
        // and memcpy does not.
        std::memmove(d, s, 4 * static_cast<size_t>(n));
        return;
    }
    int i = 0;
#ifdef __SSE2__
    // Four pixels are masked at a time. The loads and stores are the unaligned kind because a
    // piece can start at any column, and the plain loop below finishes the last zero to three
    // pixels.
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keep));
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(v, mask));
    }
#endif
    for (; i < n; ++i) d[i] = s[i] & keep;
}

}  // namespace

// Carries out one raster operation on already mapped axes. Operations that need neither source nor
// destination become a fill; the others choose once between a stretched 32-bit copy, a straight
// row copy and the general path of sample, combine and write, then run it for each clipped piece.
// FALSE means a needed source is missing; having nothing to paint still counts as success.
BOOL RasterOp(const Target& dst, const AxisMap& mx, const AxisMap& my, const Surface* source, COLORREF sourceBk,
              DWORD rop) {
    uint8_t code = RopCode(rop);
    bool needSource = UsesSource(code), needDest = UsesDest(code);
    if (needSource && (!source || !source->Valid())) return FALSE;
    uint32_t pattern = 0;
    if (UsesPattern(code)) {
        COLORREF colour;
        if (!BrushColour(dst.dc->brush, &colour)) return TRUE;  // a hollow brush paints nothing
        pattern = EncodeColour(dst.surface.format, colour);
    }
    // The result is then one value for the whole area. 0xF0 gives the pattern, 0x00 gives zero and
    // 0xFF gives all ones, which the mask cuts down to the bits the format stores.
    if (!needSource && !needDest) {
        FillNative(dst, RECT{mx.dl, my.dl, mx.dl + mx.dw, my.dl + my.dw},
                   Rop3(code, pattern, 0, 0) & NativeMask(dst.surface.format));
        return TRUE;
    }
    BlitSource bs;
    if (needSource) {
        // From here on the surface, axes and area in bs replace the ones passed in, so later code
        // must not go back to source, mx or my.
        if (!PrepareSource(dst, *source, mx, my, &bs)) return TRUE;
    } else {
        bs.area = RECT{mx.dl, my.dl, mx.dl + mx.dw, my.dl + my.dw};
    }
    const Surface& from = bs.surface;
    bool filtered = needSource && Filtered(dst.dc, from, dst.surface, bs.mx, bs.my);
    // Whole rows can be copied only if neither axis scales or mirrors and the pixels need no
    // conversion.
    bool copyRows = code == 0xCC && !filtered && bs.mx.Identity() && bs.my.Identity() &&
                    PlainCopy(from.format, dst.surface.format);
    int bytesPerPixel = BitsPerPixel(dst.surface.format) / 8;
    // A stretched copy between 32-bit surfaces takes each pixel straight from its source.
    bool stretchRows = code == 0xCC && !filtered && !copyRows && bytesPerPixel == 4 &&
                       PlainCopy(from.format, dst.surface.format);
    SourceToDest convert(from.format, sourceBk, dst.surface.format, dst.dc->textColour, dst.dc->bkColour);
    // The buffers live outside the lambda so that their memory is reused from one clip piece to
    // the next.
    std::vector<uint32_t> pixels, dest;
    std::vector<int> columns;
    uint32_t mask = NativeMask(dst.surface.format);
    // Between equal formats the pixels are copied bit for bit; otherwise only the bits the
    // destination stores are kept.
    uint32_t keep = from.format == dst.surface.format ? 0xFFFFFFFFu : mask;
    ForEachClipped(dst, bs.area, [&](const RECT& piece) {
        int n = piece.right - piece.left;
        if (stretchRows) {
            // The column mapping is the same for every row, so it is worked out once per piece.
            columns.resize(n);
            for (int i = 0; i < n; ++i) columns[i] = bs.mx.Map(piece.left + i);
            for (int row = piece.top; row < piece.bottom; ++row) {
                const uint32_t* s = reinterpret_cast<const uint32_t*>(from.Row(bs.my.Map(row)));
                uint32_t* d = reinterpret_cast<uint32_t*>(dst.surface.Row(row)) + piece.left;
                for (int i = 0; i < n; ++i) d[i] = s[columns[i]] & mask;
            }
            dst.Touched(piece);
            return;
        }
        if (copyRows) {
            // With an identity mapping the first column fixes the whole row, as source and
            // destination then advance together.
            int sx0 = bs.mx.Map(piece.left);
            for (int row = piece.top; row < piece.bottom; ++row) {
                uint8_t* d = dst.surface.Row(row) + piece.left * bytesPerPixel;
                const uint8_t* s = from.Row(bs.my.Map(row)) + sx0 * bytesPerPixel;
                if (bytesPerPixel == 4)
                    CopyWords(reinterpret_cast<const uint32_t*>(s), reinterpret_cast<uint32_t*>(d), n, keep);
                else
                    std::memmove(d, s, static_cast<size_t>(n) * bytesPerPixel);
            }
            dst.Touched(piece);
            return;
        }
        if (needSource) {
            // Samples the whole piece at once, row after row with n pixels each. Either conversion
            // below works in place and leaves values in the destination's format, as RopRow
            // combines raw bits.
            SampleSource(from, bs.mx, bs.my, piece, filtered, false, &pixels);
            int count = static_cast<int>(pixels.size());
            if (filtered) RgbToNativeRow(dst.surface.format, pixels.data(), pixels.data(), count);
            else convert.Apply(pixels.data(), count);
        }
        dest.resize(n);
        for (int row = piece.top; row < piece.bottom; ++row) {
            // With piece.top 5 and n 10, row 7 starts at pixel 20 of the buffer.
            const uint32_t* s = needSource ? pixels.data() + static_cast<size_t>(row - piece.top) * n : nullptr;
            // If the destination is not needed, dest still holds values from an earlier row. That
            // does no harm, since they cannot affect the result and RopRow overwrites all n
            // entries.
            if (needDest) ReadRow(dst.surface, piece.left, row, n, dest.data());
            RopRow(code, pattern, s, dest.data(), n);
            // Operations that invert also set bits outside the format's pixel, which must be
            // cleared before writing.
            for (int i = 0; i < n; ++i) dest[i] &= mask;
            WriteRow(dst.surface, piece.left, row, n, dest.data());
        }
        dst.Touched(piece);
    });
    return TRUE;
}

namespace {

// Common path of the three blit calls. The source DC is looked up only if the operation reads it,
// so a null or bad hdcSrc is accepted for pattern and destination operations.
BOOL Raster(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, DWORD rop) {
    Target dst, src;
    if (!GetTarget(hdcDest, &dst)) return FALSE;
    bool needSource = UsesSource(RopCode(rop));
    if (needSource && !GetSource(hdcSrc, &src)) return FALSE;
    // BlitAxes takes a source target in any case, so the destination stands in for it.
    if (!needSource) src = dst;
    AxisMap mx, my;
    if (!BlitAxes(dst, src, x, y, w, h, sx, sy, sw, sh, &mx, &my)) return FALSE;
    return RasterOp(dst, mx, my, needSource ? &src.surface : nullptr, needSource ? src.dc->bkColour : 0, rop);
}

}  // namespace

// Writes one value, already encoded for the surface's format, over the clipped rectangle. 32-bit
// rows are filled directly; other formats go through WriteRow from a row buffer that is built once
// per piece.
void FillNative(const Target& t, const RECT& rect, uint32_t native) {
    std::vector<uint32_t> row;
    ForEachClipped(t, rect, [&](const RECT& piece) {
        int n = piece.right - piece.left;
        if (t.surface.format == PixelFormat::Rgb32 || t.surface.format == PixelFormat::Argb32) {
            for (int y = piece.top; y < piece.bottom; ++y) {
                uint32_t* p = reinterpret_cast<uint32_t*>(t.surface.Row(y)) + piece.left;
                std::fill(p, p + n, native);
            }
        } else {
            row.assign(n, native);
            for (int y = piece.top; y < piece.bottom; ++y) WriteRow(t.surface, piece.left, y, n, row.data());
        }
        t.Touched(piece);
    });
}

}  // namespace gdi

using namespace gdi;

// Passing the same size for source and destination is what makes this a copy without stretching.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return Raster(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop) {
    return Raster(dest, x, y, width, height, source, sx, sy, sw, sh, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // There is no source DC here, so an operation that reads one is refused before anything is
    // drawn.
    if (UsesSource(RopCode(rop))) return FALSE;
    return Raster(hdc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

// Uses the brush it is given, not the one selected into the DC. A hollow brush makes this return
// 0, whereas PatBlt reports success for it.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    Target t;
    COLORREF colour;
    if (!rect || !GetTarget(hdc, &t) || !BrushColour(brush, &colour)) return 0;
    FillNative(t, t.ToSurface(*rect), EncodeColour(t.surface.format, colour));
    return 1;
}
