// Pixels, lines and filled shapes: filled with the DC's brush, outlined with its pen.
// Fills cover the pixels whose centres lie inside the shape, so that right and bottom
// edges stay outside as in a half-open rectangle; a line leaves out its end point.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/Fill.h"

namespace gdi {

namespace {

bool InClip(const Target& t, int x, int y) {
    for (const RECT& c : *t.clip)
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
    return false;
}

// draws stays false without a pen or with PS_NULL, and then the other fields mean nothing. native
// is already encoded for the target's format.
struct PenInfo {
    bool draws = false;
    int width = 1;
    uint32_t native = 0;
};

PenInfo CurrentPen(const Target& t) {
    PenInfo info;
    PenObject* pen = FindPen(t.dc->pen);
    if (!pen || pen->style == PS_NULL) return info;
    info.draws = true;
    info.width = pen->width;
    info.native = EncodeColour(t.surface.format, pen->colour);
    return info;
}

// Leaves *native unset when the brush paints nothing, so callers must test the result before using
// it.
bool CurrentBrush(const Target& t, uint32_t* native) {
    COLORREF colour;
    if (!BrushColour(t.dc->brush, &colour)) return false;
    *native = EncodeColour(t.surface.format, colour);
    return true;
}

// Surface coordinates from here on.
void Plot(const Target& t, const PenInfo& pen, int x, int y) {
    if (pen.width <= 1) {
        if (InClip(t, x, y)) {
            WritePixel(t.surface, x, y, pen.native);
            t.Touched(RECT{x, y, x + 1, y + 1});
        }
        return;
    }
    // The square is centred for odd widths and leans left and up for even ones: at x = 10, width 3
    // covers 9 to 11 and width 4 covers 8 to 11.
    int half = pen.width / 2;
    FillNative(t, RECT{x - half, y - half, x - half + pen.width, y - half + pen.width}, pen.native);
}

// Steps by integer error (Bresenham), where err tracks the distance from the ideal line and either
// or both axes may move per step. From (0,0) to (3,1) it starts with err = 2 and plots (0,0),
// (1,0) and (2,1), leaving the end point unplotted. Equal ends therefore draw nothing.
void DrawLine(const Target& t, const PenInfo& pen, int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        Plot(t, pen, x0, y0);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void FillSpan(const Target& t, int y, int x0, int x1, uint32_t native) {
    if (x0 < x1) FillNative(t, RECT{x0, y, x1, y + 1}, native);
}

// Scans row by row with the even-odd rule: edges crossing a row's centre are sorted by x and
// filled in pairs, so doubly enclosed areas stay empty. pts must hold at least one point.
void FillPolygon(const Target& t, const std::vector<POINT>& pts, uint32_t native) {
    LONG top = pts[0].y, bottom = pts[0].y;
    for (const POINT& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> xs;
    size_t n = pts.size();
    for (LONG y = top; y < bottom; ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % n];
            // A horizontal edge crosses no row centre and would divide by zero below.
            if (a.y == b.y) continue;
            double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (yc < lo || yc >= hi) continue;
            xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Rounding with ceil(x - 0.5) picks the first pixel whose centre is at or right of the
        // crossing: 2.3 to 5.5 fills pixels 2, 3 and 4.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            FillSpan(t, y, static_cast<int>(std::ceil(xs[i] - 0.5)), static_cast<int>(std::ceil(xs[i + 1] - 0.5)),
                     native);
    }
}

void OutlinePolygon(const Target& t, const PenInfo& pen, const std::vector<POINT>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % pts.size()];
        // DrawLine omits its end point, so a point repeated in place needs its own Plot; otherwise
        // each edge's end is drawn as the next one's start.
        if (a.x == b.x && a.y == b.y) Plot(t, pen, a.x, a.y);
        else DrawLine(t, pen, a.x, a.y, b.x, b.y);
    }
}

// The row spans [left, right) of a rectangle with rounded corners, one per row from top.
std::vector<std::pair<int, int>> RoundSpans(const RECT& r, int ellipseWidth, int ellipseHeight) {
    double rx = std::min(ellipseWidth, int(r.right - r.left)) / 2.0;
    double ry = std::min(ellipseHeight, int(r.bottom - r.top)) / 2.0;
    std::vector<std::pair<int, int>> spans;
    for (LONG y = r.top; y < r.bottom; ++y) {
        double py = y + 0.5;
        // cy is the centre line of the nearest corner ellipse, or py itself between the corners.
        // std::clamp needs low <= high, which holds because ry is at most half the height.
        double cy = std::clamp(py, r.top + ry, r.bottom - ry);
        double inset = 0;
        if (ry > 0 && py != cy) {
            double v = (py - cy) / ry;
            // For a 10 x 10 rectangle with a 10 x 10 ellipse, the first row has v = -0.9 and an
            // inset of about 2.82, giving the span 3 to 7. The max guards the root against
            // rounding below zero.
            inset = rx * (1 - std::sqrt(std::max(0.0, 1 - v * v)));
        }
        int left = static_cast<int>(std::ceil(r.left + inset - 0.5));
        int right = static_cast<int>(std::ceil(r.right - inset - 0.5));
        spans.emplace_back(left, std::max(left, right));
    }
    return spans;
}

void DrawRoundShape(const Target& t, RECT r, int ew, int eh) {
    PenInfo pen = CurrentPen(t);
    uint32_t fill = 0;
    bool filled = CurrentBrush(t, &fill);
    if (!pen.draws) {  // without a pen the shape is one pixel smaller, as on the device
        --r.right;
        --r.bottom;
    }
    if (RectEmpty(r)) return;
    auto spans = RoundSpans(r, ew, eh);
    int rows = static_cast<int>(spans.size());
    for (int i = 0; i < rows; ++i) {
        int y = r.top + i;
        auto [left, right] = spans[i];
        if (!pen.draws) {
            if (filled) FillSpan(t, y, left, right, fill);
            continue;
        }
        // A pixel is outline when a neighbour above, below or beside lies outside the shape.
        auto inside = [&](int row, int x) {
            return row >= 0 && row < rows && x >= spans[row].first && x < spans[row].second;
        };
        for (int x = left; x < right; ++x) {
            bool edge = x == left || x == right - 1 || !inside(i - 1, x) || !inside(i + 1, x);
            if (edge) {
                PenInfo thin = pen;
                thin.width = 1;
                Plot(t, thin, x, y);
            } else if (filled) {
                // x is not an edge, so the run is at least one pixel long. Filling it whole and
                // resuming at end - 1 lets the loop's ++x land on the next outline pixel.
                int end = x;
                while (end < right - 1 && inside(i - 1, end) && inside(i + 1, end)) ++end;
                FillSpan(t, y, x, end, fill);
                x = end - 1;
            }
        }
    }
}

RECT Normalized(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

}  // namespace gdi

using namespace gdi;

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    Target t;
    if (!GetTarget(hdc, &t)) return CLR_INVALID;
    x += t.dx;
    y += t.dy;
    if (!InClip(t, x, y)) return CLR_INVALID;
    uint32_t native = EncodeColour(t.surface.format, colour & 0x00FFFFFF);
    WritePixel(t.surface, x, y, native);
    t.Touched(RECT{x, y, x + 1, y + 1});
    // Returns the colour as stored, which may differ from the one asked for: red 129 comes back as
    // 132 from a 5-6-5 surface.
    return DecodeColour(t.surface.format, native);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Target t;
    if (!GetTarget(hdc, &t)) return CLR_INVALID;
    x += t.dx;
    y += t.dy;
    if (!InClip(t, x, y)) return CLR_INVALID;
    return DecodeColour(t.surface.format, ReadPixel(t.surface, x, y));
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DCObject* dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->current;
    // Kept in the DC's own coordinates; LineTo adds the target offset only when it draws.
    dc->current = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Target t;
    if (!GetTarget(hdc, &t)) return FALSE;
    POINT from = t.dc->current;
    // Moves on even with a null pen, so a chain of LineTo calls keeps its place.
    t.dc->current = POINT{x, y};
    PenInfo pen = CurrentPen(t);
    if (pen.draws) DrawLine(t, pen, from.x + t.dx, from.y + t.dy, x + t.dx, y + t.dy);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Target t;
    if (!points || count < 2 || !GetTarget(hdc, &t)) return FALSE;
    std::vector<POINT> pts(points, points + count);
    for (POINT& p : pts) {
        p.x += t.dx;
        p.y += t.dy;
    }
    uint32_t fill;
    // Fill first, so that the outline lies on top of it.
    if (CurrentBrush(t, &fill)) FillPolygon(t, pts, fill);
    PenInfo pen = CurrentPen(t);
    if (pen.draws) OutlinePolygon(t, pen, pts);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Target t;
    if (!GetTarget(hdc, &t)) return FALSE;
    RECT r = t.ToSurface(Normalized(left, top, right, bottom));
    DrawRoundShape(t, r, 0, 0);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    Target t;
    if (!GetTarget(hdc, &t)) return FALSE;
    RECT r = t.ToSurface(Normalized(left, top, right, bottom));
    // A negative ellipse width would turn the inset outwards and widen the rows.
    DrawRoundShape(t, r, std::max(ellipseWidth, 0), std::max(ellipseHeight, 0));
    return TRUE;
}
