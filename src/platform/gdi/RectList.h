#pragma once
// An area made of disjoint rectangles: the body of a region and of a DC's clip.

#include <vector>

#include "platform/win/WinTypes.h"

namespace gdi {

bool RectEmpty(const RECT& r);
RECT RectIntersection(const RECT& a, const RECT& b);
RECT RectBounds(const RECT& a, const RECT& b);  // the smallest rectangle holding both

class RectList {
public:
    RectList() = default;
    explicit RectList(const RECT& r) { Add(r); }

    const std::vector<RECT>& Rects() const { return rects_; }
    bool Empty() const { return rects_.empty(); }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;

    void Clear() {
        rects_.clear();
        reach_ = RECT{0, 0, 0, 0};
    }
    void Set(const RECT& r);
    void Offset(int dx, int dy);
    void Intersect(const RECT& r);
    void Intersect(const RectList& other);
    void Subtract(const RECT& r);
    void Subtract(const RectList& other);
    void Unite(const RectList& other);
    void Xor(const RectList& other);

    // Adds the part of r not held yet; call Normalize when done adding.
    void AddUnion(const RECT& r);
    // Merges neighbours that share a full edge, so that one rectangle is held as one.
    void Normalize();

private:
    void Add(const RECT& r);
    std::vector<RECT> rects_;
    // A rectangle that holds every rectangle of the list (not always the tightest), so
    // that a rectangle added beyond it, as rows added top to bottom are, needs no
    // comparison with the others.
    RECT reach_{0, 0, 0, 0};
};

}  // namespace gdi
