#pragma once
// Shared machinery of the blits: how destination pixels map onto source pixels, the
// part of a destination a source can fill, and fetching (stretched) source pixels.

#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// One axis of a blit: destination [dl, dl + dw) takes source [sl, sl + sw).
struct AxisMap {
    int dl = 0, dw = 1, sl = 0, sw = 1;
    bool Identity() const { return dw == sw; }
    // The source pixel whose centre is nearest the destination pixel's centre.
    int Map(int d) const {
        if (dw == sw) return sl + (d - dl);
        return sl + static_cast<int>(((int64_t(d - dl) * 2 + 1) * sw) / (int64_t(2) * dw));
    }
};

// The destination rectangle of a blit whose source pixels lie inside [0, srcWidth) x
// [0, srcHeight): the rest of the destination is left alone, so no blit reads outside
// its source.
RECT SourceCoverage(const AxisMap& mx, const AxisMap& my, int srcWidth, int srcHeight);

// Whether filtered (bilinear) stretching applies to this blit.
bool Filtered(const DCObject* dest, const Surface& src, const Surface& dst, const AxisMap& mx,
              const AxisMap& my);

// The source pixels for a destination piece (surface coordinates), row by row: native
// values of the source format (nearest pixel), or 0xAARRGGBB when filtered. With
// keepAlpha, filtering treats the top byte of 32-bit sources as (premultiplied) alpha.
void SampleSource(const Surface& src, const AxisMap& mx, const AxisMap& my, const RECT& piece, bool filtered,
                  bool keepAlpha, std::vector<uint32_t>* out);

// Turns native source values into native destination values: mask bits 0 take the
// destination's text colour and 1 its background colour; a colour source pixel becomes
// 1 where it equals the source's background colour.
class SourceToDest {
public:
    SourceToDest(PixelFormat from, COLORREF sourceBk, PixelFormat to, COLORREF destText, COLORREF destBk);
    void Apply(uint32_t* values, int n) const;

private:
    PixelFormat from_, to_;
    uint32_t zero_ = 0, one_ = 1, sourceBk_ = 0;
};

// A blit's source after clipping: the destination area (surface coordinates) it can
// fill, and for blits within one surface a private copy of the pixels it reads.
struct BlitSource {
    Surface surface;
    AxisMap mx, my;
    RECT area{0, 0, 0, 0};
    std::vector<uint8_t> copy;
};
// False when the source fills nothing of the destination.
bool PrepareSource(const Target& dst, const Surface& src, const AxisMap& mx, const AxisMap& my, BlitSource* out);

// Destination and source rectangles in surface coordinates from logical blit arguments;
// false when a size is not positive.
bool BlitAxes(const Target& dst, const Target& src, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
              AxisMap* mx, AxisMap* my);

// A raster operation from a source surface (null when the operation reads none) onto
// the target; the axes are in surface coordinates.
BOOL RasterOp(const Target& dst, const AxisMap& mx, const AxisMap& my, const Surface* source, COLORREF sourceBk,
              DWORD rop);

}  // namespace gdi
