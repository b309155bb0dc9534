#include "graphics/PageCurl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr float kQuarterPi = 0.7853982f;

int Nearest(double v) { return static_cast<int>(v + 0.5); }

// Every pixel of the line from a to b, walked along its longer axis (x on a tie) from
// that axis's smaller end.
template <class Plot>
void WalkLine(POINT a, POINT b, Plot&& plot) {
    bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    auto major = [steep](const POINT& p) { return steep ? p.y : p.x; };
    auto minor = [steep](const POINT& p) { return steep ? p.x : p.y; };
    if (major(a) > major(b)) std::swap(a, b);
    int length = major(b) - major(a), rise = std::abs(minor(b) - minor(a));
    int step = minor(a) < minor(b) ? 1 : -1, error = length / 2, across = minor(a);
    for (int along = major(a); along <= major(b); ++along) {
        if (steep) plot(across, along);
        else plot(along, across);
        error -= rise;
        if (error < 0) {
            across += step;
            error += length;
        }
    }
}

struct Span {
    int left = INT_MAX;
    int right = INT_MIN;  // inclusive
};

}  // namespace

void BuildCurlPolygon(int W, int H, float t, POINT* p, int* count) {
    *count = 0;
    if (!(t > 0.0f && t < 1.0f) || W <= 0 || H <= 0) return;
    float theta = (1.0f - t) * kQuarterPi;
    double tau = std::tan(static_cast<double>(theta));
    double cos2 = std::cos(2.0 * theta), sin2 = std::sin(2.0 * theta);
    p[0] = POINT{Nearest(W * tau), 0};
    float alpha = static_cast<float>(std::atan(static_cast<float>(W) / static_cast<float>(W + H)));
    // The mirror image of the top-right corner across the fold.
    POINT corner{p[0].x - Nearest((W - p[0].x) * cos2), static_cast<int>((W - p[0].x) * sin2)};
    if (theta >= alpha) {
        p[1] = POINT{W, Nearest(W / tau) - W};
        p[2] = corner;
        *count = 3;
    } else {
        p[1] = POINT{Nearest((W + H) * tau), H};
        p[2] = POINT{p[1].x - Nearest((W - p[1].x) * cos2), H + Nearest((W - p[1].x) * sin2)};
        p[3] = corner;
        *count = 4;
    }
}

HRGN PolygonToRegion(const POINT* points, int count) {
    if (!points || count < 1) return nullptr;
    RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int k = 1; k < count; ++k) {
        bounds.left = std::min(bounds.left, points[k].x);
        bounds.right = std::max(bounds.right, points[k].x);
        bounds.top = std::min(bounds.top, points[k].y);
        bounds.bottom = std::max(bounds.bottom, points[k].y);
    }
    // Every scan line between the top and the bottom is crossed by an edge, so each has
    // a span once all edges are walked.
    std::vector<Span> spans(static_cast<size_t>(bounds.bottom - bounds.top) + 1);
    auto widen = [&](int x, int y) {
        Span& s = spans[y - bounds.top];
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
    };
    for (int k = 0; k < count; ++k) WalkLine(points[k], points[(k + 1) % count], widen);

    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(spans.size());
    header.nRgnSize = static_cast<DWORD>(spans.size() * sizeof(RECT));
    header.rcBound = bounds;
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + header.nRgnSize);
    std::memcpy(data.data(), &header, sizeof(header));
    for (size_t i = 0; i < spans.size(); ++i) {
        LONG y = bounds.top + static_cast<LONG>(i);
        RECT line{spans[i].left, y, spans[i].right + 1, y + 1};
        std::memcpy(data.data() + sizeof(RGNDATAHEADER) + i * sizeof(RECT), &line, sizeof(RECT));
    }
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

void DrawCurlFrame(HDC target, HDC work, HDC revealedPage, HDC turningPage, const RECT& area, float progress) {
    int W = area.right - area.left, H = area.bottom - area.top;
    POINT flap[kMaxCurlPoints];
    int n = 0;
    BuildCurlPolygon(W, H, progress, flap, &n);
    if (n == 0) {  // not curled at all, or curled away completely
        BitBlt(target, area.left, area.top, W, H, progress >= 1.0f ? revealedPage : turningPage, 0, 0, SRCCOPY);
        return;
    }
    const POINT& p0 = flap[0];
    const POINT& p1 = flap[1];
    bool foldMeetsRightEdge = p1.x == W;
    HRGN region;
    if (foldMeetsRightEdge) {
        // The corner cut off beyond the fold shows the revealed page.
        POINT corner[3] = {p0, p1, POINT{W, 0}};
        region = PolygonToRegion(corner, 3);
        BitBlt(work, 0, 0, W, H, turningPage, 0, 0, SRCCOPY);
        SelectClipRgn(work, region);
        BitBlt(work, p0.x, 0, W - p0.x, p1.y, revealedPage, p0.x, 0, SRCCOPY);
    } else {
        // Left of the fold the turning page stays, right of it the revealed page shows.
        POINT left[4] = {p0, p1, POINT{0, H}, POINT{0, 0}};
        region = PolygonToRegion(left, 4);
        BitBlt(work, p0.x, 0, W - p0.x, H, revealedPage, p0.x, 0, SRCCOPY);
        SelectClipRgn(work, region);
        BitBlt(work, 0, 0, p1.x, H, turningPage, 0, 0, SRCCOPY);
    }
    SelectClipRgn(work, nullptr);
    DeleteObject(region);
    // The back of the turning page, in the surface's own pen and brush.
    Polygon(work, flap, n);
    BitBlt(target, area.left, area.top, W, H, work, 0, 0, SRCCOPY);
}
