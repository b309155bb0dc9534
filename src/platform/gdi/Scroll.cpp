// ScrollDC: moves pixels within a rectangle and reports what the move left behind,
// including what it could not fill because the source was clipped away (a window's
// hidden parts, or outside the scroll rectangle).

#include <vector>

#include "platform/gdi/GdiObjects.h"

using namespace gdi;

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect) {
    Target t;
    if (!GetTarget(hdc, &t)) return FALSE;
    RegionObject* updateRegion = update ? FindRegion(update) : nullptr;
    if (update && !updateRegion) return FALSE;

    RectList visible;
    for (const RECT& r : *t.clip) visible.AddUnion(r);
    RECT area = scroll ? t.ToSurface(*scroll) : visible.Bounds();
    RectList limit = visible;
    limit.Intersect(area);
    if (clip) limit.Intersect(t.ToSurface(*clip));

    RectList moved = visible;
    moved.Intersect(area);
    moved.Offset(dx, dy);
    moved.Intersect(limit);

    // Copy through a snapshot of the source rows, so overlapping moves read old pixels.
    RECT dest = moved.Bounds();
    if (!moved.Empty()) {
        RECT from{dest.left - dx, dest.top - dy, dest.right - dx, dest.bottom - dy};
        int w = from.right - from.left, h = from.bottom - from.top;
        std::vector<uint32_t> copy(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) ReadRow(t.surface, from.left, from.top + y, w, copy.data() + static_cast<size_t>(y) * w);
        for (const RECT& r : moved.Rects()) {
            for (int y = r.top; y < r.bottom; ++y) {
                const uint32_t* row = copy.data() + static_cast<size_t>(y - dest.top) * w + (r.left - dest.left);
                WriteRow(t.surface, r.left, y, r.right - r.left, row);
            }
            t.Touched(r);
        }
    }

    RectList uncovered = limit;
    uncovered.Subtract(moved);
    if (updateRegion) {
        updateRegion->area = uncovered;
        updateRegion->area.Offset(-t.dc->deviceOrigin.x, -t.dc->deviceOrigin.y);
    }
    if (updateRect) {
        RECT b = uncovered.Bounds();
        *updateRect = uncovered.Empty() ? RECT{0, 0, 0, 0} : RECT{b.left - t.dx, b.top - t.dy, b.right - t.dx, b.bottom - t.dy};
    }
    return TRUE;
}
