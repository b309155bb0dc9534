#pragma once
// Shapes as signed distance functions (negative inside), in pixel coordinates where
// pixel (i, j) spans [i, i + 1) x [j, j + 1): a 1-pixel line centred on x = i + 0.5, or a
// 2-pixel line centred on x = i, covers whole pixels and stays crisp.

#include <vector>

#include "art/Canvas.h"

namespace art {

struct Pt {
    float x, y;
};

Shape Circle(float cx, float cy, float r);
// A rectangle from (x0, y0) to (x1, y1) with corners rounded by radius.
Shape Box(float x0, float y0, float x1, float y1, float radius = 0);
// A line of the given width with round ends.
Shape Line(Pt a, Pt b, float width);
// A line with square ends that stop exactly at a and b.
Shape FlatLine(Pt a, Pt b, float width);
// Connected lines with round joints; closed joins the last point to the first.
Shape Polyline(const std::vector<Pt>& points, float width, bool closed = false);
// A filled polygon (even-odd rule).
Shape Polygon(const std::vector<Pt>& points);
// A circle's outline.
Shape Ring(float cx, float cy, float r, float width);
// Part of a circle's outline from angle a0 to a1 (degrees, clockwise on screen from
// 3 o'clock), with round ends.
Shape Arc(float cx, float cy, float r, float width, float a0, float a1);

Shape Union(Shape a, Shape b);
Shape Union(const std::vector<Shape>& shapes);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// The band of the given width around a shape's edge.
Shape Outline(Shape s, float width);
// The shape grown (positive) or shrunk (negative) by d.
Shape Grow(Shape s, float d);
Shape Translate(Shape s, float dx, float dy);

// Points along a cubic Bezier curve, the start point left out (for chaining).
void AppendCubic(std::vector<Pt>& points, Pt p1, Pt p2, Pt p3, int steps = 24);
void AppendQuad(std::vector<Pt>& points, Pt p1, Pt p2, int steps = 16);

// Paints.
Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom);
Paint HorizontalGradient(float x0, const Colour& left, float x1, const Colour& right);

}  // namespace art
