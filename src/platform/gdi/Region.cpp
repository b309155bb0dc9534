// Region objects.

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiObjects.h"

using namespace gdi;

namespace {

// The handle table takes ownership of the new object.
HRGN AddRegion(RectList area) {
    auto r = std::make_unique<RegionObject>();
    r->area = std::move(area);
    return static_cast<HRGN>(HandleTable::Instance().Add(std::move(r)));
}

RECT Ordered(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

// Corners may come in either order. Equal edges give an empty region, not a failure.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return AddRegion(RectList(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Builds a region from a header followed by an array of rectangles. A transform is refused.
HRGN ExtCreateRegion(const XFORM* xform, DWORD count, const RGNDATA* data) {
    if (xform || !data || count < sizeof(RGNDATAHEADER)) return nullptr;
    const RGNDATAHEADER& h = data->rdh;
    if (h.dwSize < sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES || h.dwSize > count) return nullptr;
    // Dividing the space left avoids the overflow that multiplying a huge nCount could cause. With
    // count 64 and a 32-byte header, at most 2 rectangles of 16 bytes fit.
    if (h.nCount > (count - h.dwSize) / sizeof(RECT)) return nullptr;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data) + h.dwSize;
    RectList area;
    for (DWORD i = 0; i < h.nCount; ++i) {
        RECT r;
        // Copied out because the caller's data need not be aligned for a RECT.
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof(RECT));
        // The rectangles given may overlap or be empty; AddUnion keeps only new area.
        area.AddUnion(r);
    }
    area.Normalize();
    return AddRegion(std::move(area));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    RegionObject* d = FindRegion(dest);
    RegionObject* ra = FindRegion(a);
    // RGN_COPY ignores b, so a stands in for it to pass the check below.
    RegionObject* rb = mode == RGN_COPY ? ra : FindRegion(b);
    if (!d || !ra || !rb) return ERROR;
    // Working on a copy lets dest be the same region as a or b, and leaves dest unchanged if the
    // mode is unknown.
    RectList result = ra->area;
    switch (mode) {
    case RGN_AND: result.Intersect(rb->area); break;
    case RGN_OR: result.Unite(rb->area); break;
    case RGN_XOR: result.Xor(rb->area); break;
    case RGN_DIFF: result.Subtract(rb->area); break;
    case RGN_COPY: break;
    default: return ERROR;
    }
    d->area = std::move(result);
    return d->area.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    RegionObject* r = FindRegion(region);
    if (!r) return ERROR;
    r->area.Offset(dx, dy);
    return r->area.Complexity();
}

// An empty region gives a box of zeros and NULLREGION, which is not an error.
int GetRgnBox(HRGN region, LPRECT box) {
    RegionObject* r = FindRegion(region);
    if (!r || !box) return ERROR;
    *box = r->area.Bounds();
    return r->area.Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionObject* r = FindRegion(region);
    return r && r->area.Contains(x, y) ? TRUE : FALSE;
}
