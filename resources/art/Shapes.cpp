/*
 * Builds pictures' outlines as functions that give a point's signed distance to an edge: negative
 * inside, zero on the edge, positive outside. Primitives such as Circle, Box and Polyline make
 * such functions, and Union, Subtract, Outline and the like wrap them in new ones, so nothing is
 * computed until the finished shape is asked about a point. The closures capture their inputs by
 * value and can outlive the arguments they were made from. Curve helpers add points for Polyline
 * or Polygon, and the gradients give a colour for a point in the same way.
 */
#include "art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

float SegmentDistance(Pt p, Pt a, Pt b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // The projection of p on the segment, as a fraction of its length. A segment of no length
    // takes 0, which avoids the division and measures to a.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    // Past an end the nearest point is that end: from (13, 4) to the segment (0, 0)-(10, 0), t
    // falls from 1.3 to 1 and the distance is 5.
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Box(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half sizes of the core left after taking the corner radius off each side; the radius is
    // given back at the end. It must not exceed half the shorter side, or a half size turns
    // negative.
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // The second term counts only inside the core, where the first is 0. In a 40 by 20 box of
        // radius 4 the centre gives 0 - 6 - 4 = -10, the distance to the nearest side.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Line(Pt a, Pt b, float width) {
    return [=](float x, float y) { return SegmentDistance(Pt{x, y}, a, b) - width / 2; };
}

// Ends are cut square at a and b, where Line rounds them half a width further. For (0, 5)-(10, 5)
// with width 2, the point (11, 5) is on the edge of Line but 1 outside here.
Shape FlatLine(Pt a, Pt b, float width) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::hypot(dx, dy);
    float ux = len > 0 ? dx / len : 1, uy = len > 0 ? dy / len : 0;
    return [=](float x, float y) {
        float px = x - (a.x + b.x) / 2, py = y - (a.y + b.y) / 2;
        float along = std::fabs(px * ux + py * uy) - len / 2;
        float across = std::fabs(-px * uy + py * ux) - width / 2;
        float outside = std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
        return outside + std::min(std::max(along, across), 0.0f);
    };
}

Shape Polyline(const std::vector<Pt>& points, float width, bool closed) {
    return [=](float x, float y) {
        float d = 1e9f;
        size_t n = points.size();
        // Written as i + 1 < n because n - 1 would wrap round for an empty list. Fewer than two
        // points leave d huge, so nothing is drawn.
        for (size_t i = 0; i + 1 < n; ++i) d = std::min(d, SegmentDistance(Pt{x, y}, points[i], points[i + 1]));
        if (closed && n > 2) d = std::min(d, SegmentDistance(Pt{x, y}, points[n - 1], points[0]));
        return d - width / 2;
    };
}

Shape Polygon(const std::vector<Pt>& points) {
    return [=](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        size_t n = points.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Pt& a = points[i];
            const Pt& b = points[j];
            d = std::min(d, SegmentDistance(Pt{x, y}, a, b));
            // Each edge crossed by a ray to the right flips inside, so an odd count means inside.
            // The first test also rules out level edges, which would divide by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}

Shape Arc(float cx, float cy, float r, float width, float a0, float a1) {
    float s0 = a0 * kPi / 180, s1 = a1 * kPi / 180;
    Pt e0{cx + r * std::cos(s0), cy + r * std::sin(s0)}, e1{cx + r * std::cos(s1), cy + r * std::sin(s1)};
    // Brings the sweep into 0 to 360: from 300 to 240 is -60, which becomes 300. A full turn
    // becomes 0, so a whole circle needs Ring.
    float span = std::fmod(std::fmod(a1 - a0, 360.0f) + 360.0f, 360.0f);
    return [=](float x, float y) {
        float angle = std::atan2(y - cy, x - cx) * 180 / kPi;
        float rel = std::fmod(std::fmod(angle - a0, 360.0f) + 360.0f, 360.0f);
        float d;
        // Beyond the sweep the nearer end point counts, which rounds the ends.
        if (rel <= span) d = std::fabs(std::hypot(x - cx, y - cy) - r);
        else d = std::min(std::hypot(x - e0.x, y - e0.y), std::hypot(x - e1.x, y - e1.y));
        return d - width / 2;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Union(const std::vector<Shape>& shapes) {
    return [=](float x, float y) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(x, y));
        return d;
    };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so a point must be in a and out of b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Outline(Shape s, float width) {
    // The stroke straddles the edge: a circle of radius 9 outlined with width 1 covers radii 8.5
    // to 9.5.
    return [=](float x, float y) { return std::fabs(s(x, y)) - width / 2; };
}

Shape Grow(Shape s, float d) {
    return [=](float x, float y) { return s(x, y) - d; };
}

Shape Translate(Shape s, float dx, float dy) {
    return [=](float x, float y) { return s(x - dx, y - dy); };
}

void AppendCubic(std::vector<Pt>& points, Pt p1, Pt p2, Pt p3, int steps) {
    // The curve starts at the last point already in the list, which is not added again. With an
    // empty list p1 serves as the start and is not added either.
    Pt p0 = points.empty() ? p1 : points.back();
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, u = 1 - t;
        float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        points.push_back(Pt{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

void AppendQuad(std::vector<Pt>& points, Pt p1, Pt p2, int steps) {
    Pt p0 = points.empty() ? p1 : points.back();
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, u = 1 - t;
        // From (12, 7) with p1 (8, 4) and p2 (3.5, 5), t = 0.5 gives (7.875, 5).
        points.push_back(Pt{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
}

Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom) {
    // Beyond either end the clamp holds the end value. y0 and y1 must differ, as their difference
    // is the divisor.
    return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint HorizontalGradient(float x0, const Colour& left, float x1, const Colour& right) {
    return [=](float x, float) { return Mix(left, right, std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f)); };
}

}  // namespace art
