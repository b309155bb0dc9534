// The program's emblem: an open book with a quill resting on it, on a grid of 100 units.

#include <cmath>

#include "art/Painters.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

struct Frame {
    float x, y, s, weight;
    Pt P(float ux, float uy) const { return Pt{x + ux * s / 100, y + uy * s / 100}; }
    float S(float v) const { return v * s / 100; }
    float Stroke(float v) const { return S(v) * weight; }
};

// One page: the top edge sags towards the spine, the bottom edge likewise. side is -1
// for the left page and 1 for the right; squeeze (1 to -1) turns a right page over.
std::vector<Pt> PageOutline(const Frame& f, float side, float squeeze, float lift) {
    auto X = [&](float dx) { return 50 + side * dx * squeeze; };
    std::vector<Pt> units = {{50, 40}};
    AppendQuad(units, {X(20), 31 - lift}, {X(42), 35 - lift});
    units.push_back({X(42), 73 - lift});
    AppendQuad(units, {X(20), 69 - lift}, {50, 78});
    std::vector<Pt> out;
    for (const Pt& p : units) out.push_back(f.P(p.x, p.y));
    return out;
}

void DrawPageLines(Canvas& c, const Frame& f, float side, const Colour& ink) {
    for (int i = 0; i < 5; ++i) {
        float dy = 8.5f + i * 6.5f;
        std::vector<Pt> units = {{50 + side * 6, 40 + dy - 2}};
        AppendQuad(units, {50 + side * 20, 31 + dy}, {50 + side * (i == 4 ? 26 : 36), 35 + dy});
        std::vector<Pt> px;
        for (const Pt& p : units) px.push_back(f.P(p.x, p.y));
        c.FillShape(Polyline(px, f.Stroke(1.6f)), ink);
    }
}

}  // namespace

void DrawEmblem(Canvas& c, float x, float y, float size, bool dark, float pageTurn, float weight) {
    Frame f{x, y, size, weight};
    Colour cover = dark ? Rgb(96, 160, 236) : palette::Accent();
    Colour coverDark = dark ? Rgb(60, 120, 200) : palette::AccentDark();
    Colour paper = dark ? Rgb(236, 240, 246) : palette::White();
    Colour edge = dark ? Rgb(30, 36, 46) : Rgb(60, 72, 90);
    Colour lines = dark ? Rgb(170, 182, 198) : Rgb(188, 198, 212);

    // The cover behind the pages.
    std::vector<Pt> coverPts;
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Pt> units = {{50, 84}};
        AppendQuad(units, {50 + side * 22, 74}, {50 + side * 47, 80});
        units.push_back({50 + side * 47, 42});
        std::vector<Pt> px;
        for (const Pt& p : units) px.push_back(f.P(p.x, p.y));
        px.push_back(f.P(50, 44));
        c.FillShape(Polygon(px), VerticalGradient(f.P(0, 40).y, cover, f.P(0, 84).y, coverDark));
    }
    // The pages, with their lines of text.
    for (float side : {-1.0f, 1.0f}) {
        Shape page = Polygon(PageOutline(f, side, 1, 0));
        c.FillShape(Grow(page, f.Stroke(1.2f)), edge);
        c.FillShape(page, VerticalGradient(f.P(0, 30).y, paper, f.P(0, 80).y, Mix(paper, lines, 0.35f)));
        DrawPageLines(c, f, side, lines);
    }
    // A page turning over from the right to the left.
    if (pageTurn > 0 && pageTurn < 1) {
        float squeeze = std::cos(pageTurn * 3.14159265f);
        float lift = 6 * std::sin(pageTurn * 3.14159265f);
        Shape page = Polygon(PageOutline(f, 1, squeeze, lift));
        c.FillShape(Grow(page, f.Stroke(1.2f)), edge);
        c.FillShape(page, Mix(paper, lines, 0.2f + 0.3f * std::fabs(squeeze)));
    }
    c.FillShape(Line(f.P(50, 41), f.P(50, 78), f.Stroke(1.6f)), edge);

    // The quill: a feather rising from a nib on the right page.
    std::vector<Pt> units = {{60, 66}};
    AppendCubic(units, {66, 46}, {78, 22}, {94, 6});
    AppendCubic(units, {88, 28}, {76, 50}, {60, 66});
    std::vector<Pt> feather;
    for (const Pt& p : units) feather.push_back(f.P(p.x, p.y));
    Shape quill = Polygon(feather);
    c.FillShape(Grow(quill, f.Stroke(1.2f)), edge);
    c.FillShape(quill, HorizontalGradient(f.P(60, 0).x, dark ? Rgb(250, 252, 255) : Rgb(250, 251, 253), f.P(94, 0).x,
                                          dark ? Rgb(200, 214, 232) : Rgb(206, 220, 238)));
    std::vector<Pt> spineUnits = {{56, 74}};
    AppendQuad(spineUnits, {74, 40}, {93, 8});
    std::vector<Pt> spine;
    for (const Pt& p : spineUnits) spine.push_back(f.P(p.x, p.y));
    c.FillShape(Polyline(spine, f.Stroke(1.8f)), edge);
}

}  // namespace art
