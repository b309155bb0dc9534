// AlphaBlend, TransparentImage and GradientFill.

#include <algorithm>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Blend.h"

namespace gdi {

namespace {

bool Is32(PixelFormat f) { return f == PixelFormat::Rgb32 || f == PixelFormat::Argb32; }

// Source values of one piece as 0xAARRGGBB (alpha meaningful only for 32-bit sources).
void SourceArgb(const BlitSource& bs, const RECT& piece, bool filtered, bool perPixel, std::vector<uint32_t>* out) {
    SampleSource(bs.surface, bs.mx, bs.my, piece, filtered, perPixel, out);
    // Unfiltered samples arrive in the source's native format and are widened in place here;
    // filtered ones are 0xAARRGGBB already, so converting them again would garble them.
    if (!filtered && !Is32(bs.surface.format))
        NativeToRgbRow(bs.surface.format, out->data(), out->data(), static_cast<int>(out->size()));
}

}  // namespace

void BlendRowConstant(const uint32_t* s, uint32_t* d, int n, uint32_t alpha) {
    for (int i = 0; i < n; ++i) d[i] = BlendConstant(s[i], d[i], alpha);
}

// No source channel may exceed its own alpha: then source plus scaled destination stays within 255
// and cannot carry into the next channel. With alpha 255, s 0x80400000 over d 0x00FF0000 gives a =
// 128, d scaled by 127 / 255 to 0x007F0000, and the result 0x80BF0000.
void BlendRowPremultiplied(const uint32_t* s, uint32_t* d, int n, uint32_t alpha) {
    for (int i = 0; i < n; ++i) {
        uint32_t src = alpha == 255 ? s[i] : ScalePixel(s[i], alpha);
        uint32_t a = src >> 24;
        // Both shortcuts give what the full sum would: an opaque pixel replaces the destination,
        // an all-zero one leaves it as it is.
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
    // Constant alpha 0 would change no pixel and a source that fills nothing has nothing to draw;
    // both succeed, but only once the arguments have passed the checks above.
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
            // Blending computes a top byte along with the colours, so only the bits in the
            // destination's native mask are stored.
            for (int i = 0; i < n; ++i) d[i] &= mask;
            WriteRow(dst.surface, piece.left, row, n, d.data());
        }
        dst.Touched(piece);
    });
    return TRUE;
}

// The handle is tried as a bitmap first, then as a DC. A bare bitmap has no background colour, so
// white is used for it.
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
    // The key is encoded in the source's format and compared with native values, so colours that
    // the format cannot tell apart match as one.
    uint32_t keyNative = EncodeColour(sf, key & 0x00FFFFFF), sourceMask = NativeMask(sf);
    SourceToDest convert(sf, sourceBk, dst.surface.format, dst.dc->textColour, dst.dc->bkColour);
    std::vector<uint32_t> s, out;
    ForEachClipped(dst, bs.area, [&](const RECT& piece) {
        int n = piece.right - piece.left;
        // Sampling is unfiltered whatever the stretch mode: interpolation would mix the key into
        // neighbouring pixels, which would then no longer equal it.
        SampleSource(bs.surface, bs.mx, bs.my, piece, false, false, &s);
        out.resize(n);
        for (int row = piece.top; row < piece.bottom; ++row) {
            uint32_t* sr = s.data() + static_cast<size_t>(row - piece.top) * n;
            // Conversion works in place, so it runs on a copy; the key test below still needs the
            // native values in sr.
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

// Interpolates in 64 bits and keeps each channel's high byte. From Red 0 to 0xFF00 with n = 4, i =
// 1 gives 16320, stored as 63, and the last pixel, i = 3, gives 191: the end colour itself lies
// one step past the rectangle.
uint32_t GradientColour(const TRIVERTEX& a, const TRIVERTEX& b, int i, int n) {
    auto channel = [&](COLOR16 from, COLOR16 to) {
        int64_t v = from + (int64_t(to) - from) * i / n;
        return static_cast<uint32_t>(v >> 8) & 0xFF;
    };
    return (channel(a.Red, b.Red) << 16) | (channel(a.Green, b.Green) << 8) | channel(a.Blue, b.Blue);
}

void FillGradientRect(const Target& t, TRIVERTEX a, TRIVERTEX b, bool vertical) {
    // Only the axis the colour runs along decides the swap, so that a holds the top or left
    // colour. The other axis may still be reversed, hence the min and max below.
    if (vertical ? a.y > b.y : a.x > b.x) std::swap(a, b);
    RECT r{std::min(a.x, b.x) + t.dx, std::min(a.y, b.y) + t.dy, std::max(a.x, b.x) + t.dx,
           std::max(a.y, b.y) + t.dy};
    int n = vertical ? r.bottom - r.top : r.right - r.left;
    PixelFormat f = t.surface.format;
    std::vector<uint32_t> row;
    ForEachClipped(t, r, [&](const RECT& piece) {
        int w = piece.right - piece.left;
        if (vertical) {
            for (int y = piece.top; y < piece.bottom; ++y) {
                // The position counts from the whole rectangle, so clipping does not shift the
                // colours: with r.top 10 and piece.top 30, the first row uses i = 20.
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
    // All indices are checked before the first rectangle is drawn, so a bad one leaves the target
    // unchanged.
    for (ULONG i = 0; i < meshCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    for (ULONG i = 0; i < meshCount; ++i)
        FillGradientRect(t, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                         mode == GRADIENT_FILL_RECT_V);
    return TRUE;
}
