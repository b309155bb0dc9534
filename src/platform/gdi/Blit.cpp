/*
 * Works out which source pixel each destination pixel of a blit takes, fetches those pixels and
 * converts them to the destination's format. BlitAxes turns logical arguments into two axis maps;
 * PrepareSource clips them to what the source can fill and, within one surface, switches to a
 * private copy. Sampling must then use the surface and maps in the BlitSource, because the copy
 * renumbers the rows. SourceToDest expects the native values that unfiltered sampling returns.
 */
#include "platform/gdi/Blit.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// First destination coordinate in [lo, hi) whose mapped source is >= bound (the mapping
// never decreases), hi when none.
int FirstMappedAtLeast(const AxisMap& m, int lo, int hi, int bound) {
    // Coordinates below lo map under the bound, and those from hi on map to at least the bound or
    // are the end.
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (m.Map(mid) >= bound) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Finds the destination range whose source lies in [0, size). With dl 0, dw 10, sl -2, sw 5 and
// size 2, coordinate 3 maps to -1 and 4 to 0, while 8 is the first to reach 2, so the range is [4,
// 8).
void CoverAxis(const AxisMap& m, int size, LONG* lo, LONG* hi) {
    int end = m.dl + m.dw;
    *lo = FirstMappedAtLeast(m, m.dl, end, 0);
    *hi = FirstMappedAtLeast(m, m.dl, end, size);
}

pixman_transform_t ScaleTransform(const AxisMap& mx, const AxisMap& my, int originX, int originY) {
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(mx.sw) / mx.dw);
    t.matrix[1][1] = pixman_double_to_fixed(static_cast<double>(my.sw) / my.dw);
    // The bits given to pixman start at originX, not at column 0, so the offset is relative to it
    // and may be negative.
    t.matrix[0][2] = pixman_int_to_fixed(mx.sl - originX);
    t.matrix[1][2] = pixman_int_to_fixed(my.sl - originY);
    return t;
}

}  // namespace

RECT SourceCoverage(const AxisMap& mx, const AxisMap& my, int srcWidth, int srcHeight) {
    RECT r;
    CoverAxis(mx, srcWidth, &r.left, &r.right);
    CoverAxis(my, srcHeight, &r.top, &r.bottom);
    return r;
}

bool Filtered(const DCObject* dest, const Surface& src, const Surface& dst, const AxisMap& mx,
              const AxisMap& my) {
    return dest->stretchMode >= HALFTONE && IsColour(src.format) && IsColour(dst.format) &&
           !(mx.Identity() && my.Identity());
}

void SampleSource(const Surface& src, const AxisMap& mx, const AxisMap& my, const RECT& piece, bool filtered,
                  bool keepAlpha, std::vector<uint32_t>* out) {
    int pw = piece.right - piece.left, ph = piece.bottom - piece.top;
    out->resize(static_cast<size_t>(pw) * ph);
    uint32_t* o = out->data();
    if (!filtered) {
        std::vector<int> xs(pw);
        // Columns map the same way in each row, so they are worked out once.
        for (int i = 0; i < pw; ++i) xs[i] = mx.Map(piece.left + i);
        for (int j = 0; j < ph; ++j) {
            int sy = my.Map(piece.top + j);
            uint32_t* row = o + static_cast<size_t>(j) * pw;
            if (mx.Identity()) ReadRow(src, xs[0], sy, pw, row);
            else GatherRow(src, xs.data(), sy, pw, row);
        }
        return;
    }
    // Filtered: the source pixels the piece draws on (with one pixel of neighbours) are
    // wrapped, or converted to 32 bits, and pixman stretches them; at the edges of the
    // source rectangle its own pixels repeat, so nothing outside it is read.
    int sx0 = std::max({0, mx.sl, mx.Map(piece.left) - 1});
    // The 2 is one neighbour for the interpolation plus one because the end is exclusive.
    int sx1 = std::min({src.width, mx.sl + mx.sw, mx.Map(piece.right - 1) + 2});
    int sy0 = std::max({0, my.sl, my.Map(piece.top) - 1});
    int sy1 = std::min({src.height, my.sl + my.sw, my.Map(piece.bottom - 1) + 2});
    int cw = sx1 - sx0, ch = sy1 - sy0;
    std::vector<uint32_t> converted;
    uint32_t* bits;
    int stride;
    bool wide = src.format == PixelFormat::Rgb32 || src.format == PixelFormat::Argb32;
    // Only 32-bit rows with a positive pitch are wrapped where they lie; others are first copied
    // into a packed buffer, which must outlive the pixman image.
    if (wide && src.pitch > 0) {
        bits = reinterpret_cast<uint32_t*>(src.Row(sy0)) + sx0;
        stride = static_cast<int>(src.pitch);
    } else {
        converted.resize(static_cast<size_t>(cw) * ch);
        for (int y = 0; y < ch; ++y) {
            uint32_t* row = converted.data() + static_cast<size_t>(y) * cw;
            ReadRow(src, sx0, sy0 + y, cw, row);
            if (!wide) NativeToRgbRow(src.format, row, row, cw);
        }
        bits = converted.data();
        stride = cw * 4;
    }
    // Without keepAlpha the x8 format makes pixman read the top byte as opaque, whatever it holds.
    pixman_format_code_t format = keepAlpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    pixman_image_t* source = pixman_image_create_bits(format, cw, ch, bits, stride);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, pw, ph, o, pw * 4);
    if (source && dest) {
        pixman_transform_t t = ScaleTransform(mx, my, sx0, sy0);
        pixman_image_set_transform(source, &t);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, piece.left - mx.dl, piece.top - my.dl, 0,
                                 0, 0, 0, pw, ph);
    } else {
        // The vector may still hold an earlier piece's pixels, so a failed image creation yields
        // zeros instead of those.
        std::fill(out->begin(), out->end(), 0u);
    }
    if (source) pixman_image_unref(source);
    if (dest) pixman_image_unref(dest);
}

SourceToDest::SourceToDest(PixelFormat from, COLORREF sourceBk, PixelFormat to, COLORREF destText,
                           COLORREF destBk)
    : from_(from), to_(to) {
    if (from == PixelFormat::Mono && to != PixelFormat::Mono) {
        zero_ = EncodeColour(to, destText);
        one_ = EncodeColour(to, destBk);
    }
    if (from != PixelFormat::Mono && to == PixelFormat::Mono) sourceBk_ = EncodeColour(from, sourceBk);
}

void SourceToDest::Apply(uint32_t* v, int n) const {
    if (from_ == PixelFormat::Mono) {
        if (to_ != PixelFormat::Mono)
            for (int i = 0; i < n; ++i) v[i] = v[i] ? one_ : zero_;
    } else if (to_ == PixelFormat::Mono) {
        // Bits outside the native mask carry no colour and must not spoil the comparison.
        uint32_t mask = NativeMask(from_);
        for (int i = 0; i < n; ++i) v[i] = (v[i] & mask) == sourceBk_ ? 1u : 0u;
    } else {
        ConvertColourRow(from_, to_, v, n);
    }
}

bool PrepareSource(const Target& dst, const Surface& src, const AxisMap& mx, const AxisMap& my, BlitSource* out) {
    out->surface = src;
    out->mx = mx;
    out->my = my;
    RECT whole{mx.dl, my.dl, mx.dl + mx.dw, my.dl + my.dw};
    out->area = RectIntersection(whole, SourceCoverage(mx, my, src.width, src.height));
    // This comes before the copy below, which maps area.bottom - 1 and so needs at least one row.
    if (RectEmpty(out->area)) return false;
    if (src.row0 != dst.surface.row0) return true;
    // Source and destination share pixels: read from a copy of the rows the blit reads.
    int top = my.Map(out->area.top), bottom = my.Map(out->area.bottom - 1) + 1;
    size_t stride = DwordAlignedStride(src.format, src.width);
    out->copy.resize(stride * (bottom - top));
    Surface& s = out->surface;
    s.height = bottom - top;
    s.pitch = static_cast<ptrdiff_t>(stride);
    // The surface now points into out->copy, so that vector must not be resized while the surface
    // is in use.
    s.row0 = out->copy.data();
    for (int y = top; y < bottom; ++y) std::memcpy(s.Row(y - top), src.Row(y), stride);
    // Row top of the source is row 0 of the copy: if rows 5 to 8 are read, the copy has 4 rows and
    // sl drops by 5.
    out->my.sl -= top;
    return true;
}

bool BlitAxes(const Target& dst, const Target& src, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
              AxisMap* mx, AxisMap* my) {
    // Mirrored blits are refused here, which also keeps the divisor dw in AxisMap::Map above zero.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    *mx = AxisMap{x + dst.dx, w, sx + src.dx, sw};
    *my = AxisMap{y + dst.dy, h, sy + src.dy, sh};
    return true;
}

}  // namespace gdi
