/*
 * Does set arithmetic on areas held as lists of rectangles that do not overlap. Cutting one
 * rectangle out of the list is the basic step: union, exclusive or and AddUnion first cut away
 * what is already held and then append the rest, because Add itself does not check for overlap.
 * The reach_ rectangle grows with each Add and may stay too large after a cut, but it must never
 * be too small, since AddUnion relies on it to skip comparisons. Normalize then joins neighbours,
 * which matters because Complexity simply counts rectangles.
 */
#include "platform/gdi/RectList.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/WinGdi.h"

namespace gdi {

// Inverted edges count as empty too.
bool RectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT RectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (RectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}

// Empty inputs are ignored, so a zero rectangle can start off a running union. In Bounds a first
// rectangle of {5,5,8,8} replaces it instead of being stretched to reach 0,0.
RECT RectBounds(const RECT& a, const RECT& b) {
    if (RectEmpty(a)) return b;
    if (RectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT RectList::Bounds() const {
    RECT b{0, 0, 0, 0};
    for (const RECT& r : rects_) b = RectBounds(b, r);
    return b;
}

bool RectList::Contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// Judges by how the area is held: two halves of one rectangle count as complex until Normalize
// joins them.
int RectList::Complexity() const {
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void RectList::Set(const RECT& r) {
    Clear();
    Add(r);
}

// The caller must make sure that r overlaps nothing in the list.
void RectList::Add(const RECT& r) {
    if (RectEmpty(r)) return;
    rects_.push_back(r);
    reach_ = RectBounds(reach_, r);
}

void RectList::AddUnion(const RECT& r) {
    // What lies outside reach_ cannot overlap any held rectangle, so it is added without a search.
    if (RectEmpty(RectIntersection(r, reach_))) {
        Add(r);
        return;
    }
    // The new rectangle is cut by each held one in turn; whatever is left is new area, and nothing
    // is left if it was already covered.
    RectList piece(r);
    for (const RECT& held : rects_) {
        if (piece.Empty()) return;
        piece.Subtract(held);
    }
    for (const RECT& added : piece.rects_) Add(added);
}

void RectList::Offset(int dx, int dy) {
    // Held inside the range of int: a region moved that far away is out of reach anyway.
    static constexpr int64_t limit = INT_MAX / 2;
    // The sum is taken in 64 bits before it is held to the limit, so it cannot overflow.
    auto move = [](LONG v, int d) { return static_cast<LONG>(std::clamp<int64_t>(int64_t(v) + d, -limit, limit)); };
    for (RECT& r : rects_) {
        r.left = move(r.left, dx);
        r.right = move(r.right, dx);
        r.top = move(r.top, dy);
        r.bottom = move(r.bottom, dy);
    }
    if (!RectEmpty(reach_))
        reach_ = RECT{move(reach_.left, dx), move(reach_.top, dy), move(reach_.right, dx), move(reach_.bottom, dy)};
}

void RectList::Intersect(const RECT& clip) {
    std::vector<RECT> out;
    out.reserve(rects_.size());
    for (const RECT& r : rects_) {
        RECT i = RectIntersection(r, clip);
        if (!RectEmpty(i)) out.push_back(i);
    }
    rects_.swap(out);
    reach_ = RectIntersection(reach_, clip);
}

void RectList::Intersect(const RectList& other) {
    if (other.rects_.size() == 1) {
        Intersect(other.rects_[0]);
        return;
    }
    // Both lists are free of overlap, so the pairwise intersections are as well.
    std::vector<RECT> out;
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT i = RectIntersection(a, b);
            if (!RectEmpty(i)) out.push_back(i);
        }
    rects_.swap(out);
    Normalize();
}

// Replaces each rectangle that the cut touches with the parts around it. Cutting {2,3,6,7} out of
// {0,0,10,10} leaves {0,0,10,3} above, {0,7,10,10} below, {0,3,2,7} left and {6,3,10,7} right. The
// side pieces span only the height of the cut, so they do not overlap the bands.
void RectList::Subtract(const RECT& cut) {
    if (RectEmpty(cut)) return;
    std::vector<RECT> out;
    out.reserve(rects_.size() + 4);
    for (const RECT& r : rects_) {
        RECT i = RectIntersection(r, cut);
        if (RectEmpty(i)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the band above, the band below, and left and right of the cut.
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    rects_.swap(out);
}

void RectList::Subtract(const RectList& other) {
    for (const RECT& r : other.rects_) Subtract(r);
    Normalize();
}

void RectList::Unite(const RectList& other) {
    // Works on a copy, from which everything already held is removed, so that the remainder can be
    // added without overlap.
    RectList extra = other;
    for (const RECT& r : rects_) extra.Subtract(r);
    for (const RECT& r : extra.rects_) Add(r);
    Normalize();
}

void RectList::Xor(const RectList& other) {
    RectList onlyOther = other;
    // Must come before this list is cut; afterwards the shared part would be gone from it and
    // would wrongly survive in onlyOther.
    onlyOther.Subtract(*this);
    Subtract(other);
    for (const RECT& r : onlyOther.rects_) Add(r);
    Normalize();
}

void RectList::Normalize() {
    bool merged = true;
    // A merge can create a new full shared edge, so passes repeat until one merges nothing.
    while (merged && rects_.size() > 1) {
        merged = false;
        std::sort(rects_.begin(), rects_.end(), [](const RECT& a, const RECT& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        for (size_t i = 0; i < rects_.size(); ++i) {
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                RECT& a = rects_[i];
                const RECT& b = rects_[j];
                // Sorted by top: nothing further down starts beside a or right below it.
                if (b.top > a.bottom) break;
                bool sideBySide = a.top == b.top && a.bottom == b.bottom && a.right == b.left;
                bool stacked = a.left == b.left && a.right == b.right && a.bottom == b.top;
                if (sideBySide || stacked) {
                    a = RectBounds(a, b);
                    rects_.erase(rects_.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                    // The erase moved the next rectangle into slot j, so it is looked at again. j
                    // is at least 1 here and cannot wrap, and a stays valid because only elements
                    // after it moved.
                    --j;
                }
            }
        }
    }
    if (rects_.size() == 1) return;
    std::sort(rects_.begin(), rects_.end(), [](const RECT& a, const RECT& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
}

}  // namespace gdi
