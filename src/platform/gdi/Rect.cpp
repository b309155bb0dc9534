// Rectangle helpers (half-open rectangles: right and bottom lie outside).

#include <algorithm>

#include "platform/gdi/RectList.h"
#include "platform/gdi/WinGdi.h"

// The edges are stored as given; swapped ones are not put in order and make an empty rectangle.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source) {
    if (!dest || !source) return FALSE;
    *dest = *source;
    return TRUE;
}

// A null pointer counts as empty.
BOOL IsRectEmpty(const RECT* rect) { return !rect || gdi::RectEmpty(*rect) ? TRUE : FALSE; }

// Compares edges, not areas, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT p) {
    if (!rect) return FALSE;
    return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Negative amounts shrink, and may cross the edges over: left 10 and right 20 with dx -6 become 16
// and 14, which counts as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest) return FALSE;
    // With an input missing, dest is still cleared.
    if (!a || !b) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dest = gdi::RectIntersection(*a, *b);
    return gdi::RectEmpty(*dest) ? FALSE : TRUE;
}

// An empty input does not affect the result. If both are empty, dest is set to zeros instead of
// keeping the odd edges of one of them.
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    *dest = gdi::RectBounds(*a, *b);
    if (gdi::RectEmpty(*dest)) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
