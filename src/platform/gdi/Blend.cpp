// AlphaBlend, TransparentImage and GradientFill.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Blend.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

bool Is32(PixelFormat f) { return f == PixelFormat::Rgb32 || f == PixelFormat::Argb32; }

// Source values of one piece as 0xAARRGGBB (alpha meaningful only for 32-bit sources).
void SourceArgb(const BlitSource& bs, const RECT& piece, bool filtered, bool perPixel, std::vector<uint32_t>* out) {
    SampleSource(bs.surface, bs.mx, bs.my, piece, filtered, perPixel, out);
    if (!filtered && !Is32(bs.surface.format))
        NativeToRgbRow(bs.surface.format, out->data(), out->data(), static_cast<int>(out->size()));
}

}  // namespace

namespace {

#ifdef __SSE2__
// Four pixels of s over d, each by its own alpha (16-bit lanes: four channels a pixel),
// divided by 255 with the same exact rounding as the scalar form.
inline __m128i Blend4(__m128i s, __m128i d, __m128i alpha01, __m128i alpha23) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto half8 = [&](__m128i sv, __m128i dv, __m128i a) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dv, _mm_sub_epi16(full, a)));
        x = _mm_add_epi16(x, half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    __m128i lo = half8(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alpha01);
    __m128i hi = half8(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alpha23);
    return _mm_packus_epi16(lo, hi);
}

// The alphas of four pixels, each repeated over its four channels.
inline void SpreadAlpha(__m128i a4, __m128i* alpha01, __m128i* alpha23) {
    __m128i pairs = _mm_unpacklo_epi16(a4, a4);
    *alpha01 = _mm_unpacklo_epi32(pairs, pairs);
    *alpha23 = _mm_unpackhi_epi32(pairs, pairs);
}
#endif

}  // namespace

void BlendRowConstant(const uint32_t* s, uint32_t* d, int n, uint32_t alpha) {
    int i = 0;
#ifdef __SSE2__
    __m128i a01, a23;
    SpreadAlpha(_mm_set1_epi16(static_cast<short>(alpha)), &a01, &a23);
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Blend4(sv, dv, a01, a23));
    }
#endif
    for (; i < n; ++i) d[i] = BlendConstant(s[i], d[i], alpha);
}

void BlendRowCoverage(uint32_t colour, const uint8_t* coverage, uint32_t* d, int n, bool keepAlpha) {
    const uint32_t kept = keepAlpha ? 0xFF000000u : 0u;
    int i = 0;
#ifdef __SSE2__
    const __m128i sv = _mm_set1_epi32(static_cast<int>(colour)), zero = _mm_setzero_si128();
    const __m128i keepMask = _mm_set1_epi32(static_cast<int>(kept)), colourMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        __m128i a01, a23;
        SpreadAlpha(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), &a01, &a23);
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i out = _mm_and_si128(Blend4(sv, dv, a01, a23), colourMask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(out, _mm_and_si128(dv, keepMask)));
    }
#endif
    for (; i < n; ++i) d[i] = (BlendConstant(colour, d[i], coverage[i]) & 0x00FFFFFF) | (d[i] & kept);
}

void BlendRowPremultiplied(const uint32_t* s, uint32_t* d, int n, uint32_t alpha) {
    for (int i = 0; i < n; ++i) {
        uint32_t src = alpha == 255 ? s[i] : ScalePixel(s[i], alpha);
        uint32_t a = src >> 24;
        if (a == 255) d[i] = src;
        else if (src) d[i] = src + ScalePixel(d[i], 255 - a);
    }
}

}  // namespace gdi

using namespace gdi;

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
    Target dst, src;
    if (blend.BlendOp != AC_SRC_OVER || !GetTarget(dest, &dst) || !GetSource(source, &src)) return FALSE;
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (!IsColour(dst.surface.format) || !IsColour(src.surface.format)) return FALSE;
    if (perPixel && !Is32(src.surface.format)) return FALSE;
    AxisMap mx, my;
    if (!BlitAxes(dst, src, x, y, width, height, sx, sy, sw, sh, &mx, &my)) return FALSE;
    uint32_t alpha = blend.SourceConstantAlpha;
    BlitSource bs;
    if (alpha == 0 || !PrepareSource(dst, src.surface, mx, my, &bs)) return TRUE;
    bool filtered = Filtered(dst.dc, bs.surface, dst.surface, bs.mx, bs.my);
    PixelFormat df = dst.surface.format;
    uint32_t mask = NativeMask(df);
    std::vector<uint32_t> s, d;
    ForEachClipped(dst, bs.area, [&](const RECT& piece) {
        int n = piece.right - piece.left;
        SourceArgb(bs, piece, filtered, perPixel, &s);
        d.resize(n);
        for (int row = piece.top; row < piece.bottom; ++row) {
            const uint32_t* sr = s.data() + static_cast<size_t>(row - piece.top) * n;
            ReadRow(dst.surface, piece.left, row, n, d.data());
            if (!Is32(df)) NativeToRgbRow(df, d.data(), d.data(), n);
            if (perPixel) BlendRowPremultiplied(sr, d.data(), n, alpha);
            else BlendRowConstant(sr, d.data(), n, alpha);
            if (!Is32(df)) RgbToNativeRow(df, d.data(), d.data(), n);
            for (int i = 0; i < n; ++i) d[i] &= mask;
            WriteRow(dst.surface, piece.left, row, n, d.data());
        }
        dst.Touched(piece);
    });
    return TRUE;
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sx, int sy, int sw, int sh,
                      COLORREF key) {
    Target dst, src;
    if (!GetTarget(dest, &dst)) return FALSE;
    COLORREF sourceBk = RGB(255, 255, 255);
    if (BitmapObject* bitmap = FindBitmap(source)) {
        src.surface = bitmap->surface;
    } else if (GetSource(static_cast<HDC>(source), &src)) {
        sourceBk = src.dc->bkColour;
    } else {
        return FALSE;
    }
    AxisMap mx, my;
    if (!BlitAxes(dst, src, x, y, width, height, sx, sy, sw, sh, &mx, &my)) return FALSE;
    BlitSource bs;
    if (!PrepareSource(dst, src.surface, mx, my, &bs)) return TRUE;
    PixelFormat sf = bs.surface.format;
    uint32_t keyNative = EncodeColour(sf, key & 0x00FFFFFF), sourceMask = NativeMask(sf);
    SourceToDest convert(sf, sourceBk, dst.surface.format, dst.dc->textColour, dst.dc->bkColour);
    std::vector<uint32_t> s, out;
    ForEachClipped(dst, bs.area, [&](const RECT& piece) {
        int n = piece.right - piece.left;
        SampleSource(bs.surface, bs.mx, bs.my, piece, false, false, &s);
        out.resize(n);
        for (int row = piece.top; row < piece.bottom; ++row) {
            uint32_t* sr = s.data() + static_cast<size_t>(row - piece.top) * n;
            std::copy(sr, sr + n, out.begin());
            convert.Apply(out.data(), n);
            for (int i = 0; i < n; ++i)
                if ((sr[i] & sourceMask) != keyNative) WritePixel(dst.surface, piece.left + i, row, out[i]);
        }
        dst.Touched(piece);
    });
    return TRUE;
}

namespace {

uint32_t GradientColour(const TRIVERTEX& a, const TRIVERTEX& b, int i, int n) {
    auto channel = [&](COLOR16 from, COLOR16 to) {
        int64_t v = from + (int64_t(to) - from) * i / n;
        return static_cast<uint32_t>(v >> 8) & 0xFF;
    };
    return (channel(a.Red, b.Red) << 16) | (channel(a.Green, b.Green) << 8) | channel(a.Blue, b.Blue);
}

void FillGradientRect(const Target& t, TRIVERTEX a, TRIVERTEX b, bool vertical) {
    if (vertical ? a.y > b.y : a.x > b.x) std::swap(a, b);
    RECT r{t.X(std::min(a.x, b.x)), t.Y(std::min(a.y, b.y)), t.X(std::max(a.x, b.x)), t.Y(std::max(a.y, b.y))};
    int n = vertical ? r.bottom - r.top : r.right - r.left;
    PixelFormat f = t.surface.format;
    std::vector<uint32_t> row;
    ForEachClipped(t, r, [&](const RECT& piece) {
        int w = piece.right - piece.left;
        if (vertical) {
            for (int y = piece.top; y < piece.bottom; ++y) {
                uint32_t c = GradientColour(a, b, y - r.top, n);
                row.assign(w, c);
                RgbToNativeRow(f, row.data(), row.data(), w);
                WriteRow(t.surface, piece.left, y, w, row.data());
            }
        } else {
            row.resize(w);
            for (int i = 0; i < w; ++i) row[i] = GradientColour(a, b, piece.left + i - r.left, n);
            RgbToNativeRow(f, row.data(), row.data(), w);
            for (int y = piece.top; y < piece.bottom; ++y) WriteRow(t.surface, piece.left, y, w, row.data());
        }
        t.Touched(piece);
    });
}

}  // namespace

BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount, ULONG mode) {
    Target t;
    if (!vertices || !mesh || !GetTarget(hdc, &t)) return FALSE;
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
    const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    for (ULONG i = 0; i < meshCount; ++i)
        FillGradientRect(t, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                         mode == GRADIENT_FILL_RECT_V);
    return TRUE;
}
