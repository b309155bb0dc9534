#include "art/Pictograms.h"

#include <cmath>
#include <vector>

#include "art/Shapes.h"
#include "engine/ReaderFunction.h"

namespace art {

namespace {

// Grid units to pixels; a mirrored grid draws the left-right mirror image.
struct Grid {
    float x0, y0, u;
    bool mirror = false;

    Pt P(float x, float y) const { return Pt{x0 + u * (mirror ? 24 - x : x), y0 + u * y}; }
    float S(float units) const { return units * u; }
    float W() const { return u; }  // the stroke weight

    Shape Line(float ax, float ay, float bx, float by) const { return art::Line(P(ax, ay), P(bx, by), W()); }
    Shape FlatLine(float ax, float ay, float bx, float by) const { return art::FlatLine(P(ax, ay), P(bx, by), W()); }
    Shape Path(std::vector<Pt> units, bool closed = false) const { return Polyline(ToPx(units), W(), closed); }
    Shape Fill(std::vector<Pt> units) const { return Polygon(ToPx(units)); }
    Shape Frame(float ax, float ay, float bx, float by, float radius) const {
        Pt a = P(ax, ay), b = P(bx, by);
        return Outline(Box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), S(radius)), W());
    }
    Shape Ring(float cx, float cy, float r) const {
        Pt c = P(cx, cy);
        return art::Ring(c.x, c.y, S(r), W());
    }
    Shape Dot(float cx, float cy, float r) const {
        Pt c = P(cx, cy);
        return Circle(c.x, c.y, S(r));
    }
    // Angles in degrees, clockwise from 3 o'clock, before mirroring.
    Shape Arc(float cx, float cy, float r, float a0, float a1) const {
        Pt c = P(cx, cy);
        if (mirror) return art::Arc(c.x, c.y, S(r), W(), 180 - a1, 180 - a0);
        return art::Arc(c.x, c.y, S(r), W(), a0, a1);
    }
    std::vector<Pt> ToPx(const std::vector<Pt>& units) const {
        std::vector<Pt> out;
        for (const Pt& p : units) out.push_back(P(p.x, p.y));
        return out;
    }
};

// An arrow head: two strokes meeting at the tip, pointing from (fromX, fromY) to the tip.
Shape Head(const Grid& g, float tipX, float tipY, float dirX, float dirY, float length) {
    float n = std::hypot(dirX, dirY);
    dirX /= n, dirY /= n;
    float bx = tipX - dirX * length, by = tipY - dirY * length;
    float px = -dirY * length, py = dirX * length;
    return g.Path({{bx + px, by + py}, {tipX, tipY}, {bx - px, by - py}});
}

// A page with its top-right corner folded.
Shape Page(const Grid& g, float x0, float y0, float x1, float y1, float fold) {
    return Union(g.Path({{x1 - fold, y0}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0 + fold}, {x1 - fold, y0}}, true),
                 g.Path({{x1 - fold, y0}, {x1 - fold, y0 + fold}, {x1, y0 + fold}}));
}

Shape Lens(const Grid& g) {
    return Union(g.Ring(10.5f, 10.5f, 6), g.Line(15, 15, 19.5f, 19.5f));
}

Shape Ribbon(const Grid& g, float x0, float x1, float y0, float y1, float notch) {
    float mid = (x0 + x1) / 2;
    return g.Path({{x0, y0}, {x1, y0}, {x1, y1}, {mid, y1 - notch}, {x0, y1}}, true);
}

// Previous / next file: a page with an arrow leaving it (drawn for "next", mirrored for
// "previous"); the arrow cuts a gap into the page so the two stay apart.
Shape FileArrow(const Grid& g) {
    Shape page = Page(g, 3.5f, 3.5f, 14.5f, 20.5f, 4);
    Shape arrow = Union({g.Line(9.5f, 13.5f, 20.5f, 13.5f), Head(g, 20.5f, 13.5f, 1, 0, 3.5f)});
    return Union(Subtract(page, Grow(arrow, g.S(1.5f))), arrow);
}

// Skip to the next chapter: a play triangle against a bar (mirrored for the previous).
Shape Skip(const Grid& g) {
    return Union(g.Path({{5.5f, 5.5f}, {15.5f, 12}, {5.5f, 18.5f}}, true), g.FlatLine(18.5f, 5, 18.5f, 19));
}

// A straight arrow across the square (mirrored for the other way).
Shape Navigate(const Grid& g) {
    return Union({g.Ring(12, 12, 8.5f), g.Line(7.5f, 12, 16, 12), Head(g, 16.5f, 12, 1, 0, 3.5f)});
}

// A turning arrow (clockwise; mirrored for anticlockwise).
Shape Rotate(const Grid& g) {
    const float cx = 12, cy = 13.5f, r = 7.5f, end = 330 * 3.14159265f / 180;
    float tipX = cx + r * std::cos(end), tipY = cy + r * std::sin(end);
    float dirX = -std::sin(end), dirY = std::cos(end);
    Shape arc = g.Arc(cx, cy, r, 165, 330);
    Shape arrow = Head(g, tipX + dirX, tipY + dirY, dirX, dirY, 3.5f);
    Shape picture = g.Frame(9.5f, 11.5f, 14.5f, 16.5f, 0.5f);
    return Union({arc, arrow, picture});
}

Grid Mirrored(const Grid& g) {
    Grid m = g;
    m.mirror = !g.mirror;
    return m;
}

Shape Pictogram(int function, const Grid& g) {
    switch (function) {
    case kFnBookmarks:  // a page with a ribbon and lines
        return Union({g.Frame(4.5f, 3.5f, 19.5f, 20.5f, 1.5f),
                      g.Fill({{12.5f, 3.5f}, {17, 3.5f}, {17, 11.5f}, {14.75f, 9.5f}, {12.5f, 11.5f}}),
                      g.FlatLine(7.5f, 14.5f, 16.5f, 14.5f), g.FlatLine(7.5f, 17.5f, 13.5f, 17.5f),
                      g.FlatLine(7.5f, 7.5f, 10.5f, 7.5f), g.FlatLine(7.5f, 10.5f, 10.5f, 10.5f)});
    case kFnSearch:  // a lens
        return Lens(g);
    case kFnExit:  // the power sign
        return Union(g.Arc(12, 13, 7.5f, 300, 240), g.Line(12, 3.5f, 12, 11.5f));
    case kFnQuickSettings:  // three sliders
        return Union({g.FlatLine(4, 6.5f, 20, 6.5f), g.FlatLine(4, 12.5f, 20, 12.5f), g.FlatLine(4, 18.5f, 20, 18.5f),
                      g.Dot(15.5f, 6.5f, 2.5f), g.Dot(8.5f, 12.5f, 2.5f), g.Dot(13.5f, 18.5f, 2.5f)});
    case kFnAddBookmark:  // a ribbon with a plus
        return Union({Ribbon(g, 6.5f, 17.5f, 3.5f, 20.5f, 4.5f), g.FlatLine(12, 7, 12, 13), g.FlatLine(9, 10, 15, 10)});
    case kFnPreviousFile:
        return FileArrow(Mirrored(g));
    case kFnNextFile:
        return FileArrow(g);
    case kFnMainMenu:  // three bars
        return Union({g.Line(4.5f, 6.5f, 19.5f, 6.5f), g.Line(4.5f, 12.5f, 19.5f, 12.5f), g.Line(4.5f, 18.5f, 19.5f, 18.5f)});
    case kFnAutoPlay:  // lines of text and a downward arrow
        return Union({g.FlatLine(3, 5.5f, 12, 5.5f), g.FlatLine(3, 9.5f, 12, 9.5f), g.FlatLine(3, 13.5f, 12, 13.5f),
                      g.FlatLine(3, 17.5f, 9, 17.5f), g.Line(17.5f, 4, 17.5f, 19.5f), Head(g, 17.5f, 20, 0, 1, 4)});
    case kFnOpenBook: {  // an open book
        std::vector<Pt> left = {{12, 7}};
        AppendQuad(left, {8, 4}, {3.5f, 5});
        left.push_back({3.5f, 18});
        AppendQuad(left, {8, 17}, {12, 20});
        std::vector<Pt> right = {{12, 7}};
        AppendQuad(right, {16, 4}, {20.5f, 5});
        right.push_back({20.5f, 18});
        AppendQuad(right, {16, 17}, {12, 20});
        return Union({g.Path(left), g.Path(right), g.Line(12, 7, 12, 20)});
    }
    case kFnRecentBooks:  // a clock
        return Union({g.Ring(12, 12, 8.5f), g.Line(12, 12, 12, 7), g.Line(12, 12, 15.5f, 14)});
    case kFnChapters:  // a list with bullets
        return Union({g.Dot(5.5f, 6.5f, 1.5f), g.Dot(5.5f, 12.5f, 1.5f), g.Dot(5.5f, 18.5f, 1.5f),
                      g.FlatLine(9, 6.5f, 20, 6.5f), g.FlatLine(9, 12.5f, 20, 12.5f), g.FlatLine(9, 18.5f, 17, 18.5f)});
    case kFnLoadTheme: {  // a painter's palette
        Pt c = g.P(12, 12);
        Pt hole = g.P(15.5f, 16);
        Shape palette = Subtract(Circle(c.x, c.y, g.S(9)), Circle(hole.x, hole.y, g.S(2.5f)));
        return Union({Outline(palette, g.W()), g.Dot(7.5f, 11, 1.6f), g.Dot(10, 6.8f, 1.6f), g.Dot(14.5f, 6.8f, 1.6f),
                      g.Dot(17, 10.8f, 1.6f)});
    }
    case kFnShowDesktop:  // a window going down into the bar
        return Union({g.Path({{8.5f, 15.5f}, {3.5f, 15.5f}, {3.5f, 3.5f}, {20.5f, 3.5f}, {20.5f, 15.5f}, {15.5f, 15.5f}}),
                      g.FlatLine(3.5f, 6.5f, 20.5f, 6.5f), g.Line(12, 9, 12, 17), Head(g, 12, 17.5f, 0, 1, 3),
                      g.FlatLine(3, 20.5f, 21, 20.5f)});
    case kFnQuickLocate: {  // a pin over a track
        Pt c = g.P(12, 8.5f);
        Shape pin = Union(Circle(c.x, c.y, g.S(5)), g.Fill({{7.8f, 11.2f}, {12, 17}, {16.2f, 11.2f}}));
        return Union({Outline(pin, g.W()), g.Dot(12, 8.5f, 1.6f), g.FlatLine(3, 20.5f, 21, 20.5f)});
    }
    case kFnNextChapter:
        return Skip(g);
    case kFnPreviousChapter:
        return Skip(Mirrored(g));
    case kFnNavigateToNext:
        return Navigate(g);
    case kFnNavigateToPrevious:
        return Navigate(Mirrored(g));
    case kFnZoomIn:
        return Union({Lens(g), g.FlatLine(10.5f, 7.5f, 10.5f, 13.5f), g.FlatLine(7.5f, 10.5f, 13.5f, 10.5f)});
    case kFnZoomOut:
        return Union(Lens(g), g.FlatLine(7.5f, 10.5f, 13.5f, 10.5f));
    case kFnRotatePictureLeft:
        return Rotate(Mirrored(g));
    case kFnRotatePictureRight:
        return Rotate(g);
    default:
        return [](float, float) { return 1e9f; };
    }
}

}  // namespace

Shape FunctionPictogram(int function, float x, float y, float size) {
    return Pictogram(function, Grid{x, y, size / 24});
}

}  // namespace art
