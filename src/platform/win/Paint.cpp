// Invalid areas, WM_PAINT and WM_ERASEBKGND, and where each window may draw.

#include <algorithm>

#include "platform/gdi/ScreenBuffer.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowRegion.h"

namespace {

// Right and bottom are exclusive, so equal edges mean empty, as do the inverted rectangles
// Intersect can return.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Areas that do not meet give an inverted rectangle, not zeros: {0,0,10,10} and {20,0,30,10} give
// {20,0,10,10}. Test the result with Empty before using it.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The bounding box of both, which may cover points in neither. Pass no empty rectangle: {0,0,0,0}
// would stretch the box to the origin.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT ClientRectOf(const WindowObject* w) {
    return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

RECT Offset(RECT r, LONG dx, LONG dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

// a minus b, as up to four rectangles.
void Subtract(const RECT& a, const RECT& b, std::vector<RECT>* out) {
    RECT i = Intersect(a, b);
    if (Empty(i)) {
        out->push_back(a);
        return;
    }
    // Strips above and below take the full width; the side pieces are only as high as the cut, so
    // no two overlap. Cutting {2,2,8,8} from {0,0,10,10} gives {0,0,10,2}, {0,8,10,10}, {0,2,2,8}
    // and {8,2,10,8}. A cut that covers a adds nothing.
    if (a.top < i.top) out->push_back(RECT{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out->push_back(RECT{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out->push_back(RECT{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out->push_back(RECT{i.right, i.top, a.right, i.bottom});
}

void SubtractAll(std::vector<RECT>* area, const RECT& cut) {
    if (Empty(cut)) return;
    std::vector<RECT> next;
    for (const RECT& r : *area) Subtract(r, cut, &next);
    area->swap(next);
}

// Cuts from `area` the visible windows above `hwnd` in its sibling list.
void SubtractSiblingsAbove(WindowObject* w, std::vector<RECT>* area) {
    const std::vector<HWND>& list = wm::SiblingList(w);
    for (HWND h : list) {
        // The list runs from the topmost window down, so everything from w onwards cannot cover
        // it.
        if (h == w->hwnd) break;
        WindowObject* s = wm::Local(h);
        if (s && s->IsVisibleSelf() && !s->minimized) SubtractAll(area, wm::ScreenRect(s));
    }
}

void AddUpdate(WindowObject* w, const RECT& clientArea, bool erase) {
    RECT r = Intersect(clientArea, ClientRectOf(w));
    if (Empty(r)) return;
    // A window keeps one rectangle, not a region: {0,0,10,10} joined by {20,20,30,30} becomes
    // {0,0,30,30}.
    w->update = w->hasUpdate ? Union(w->update, r) : r;
    w->hasUpdate = true;
    // Only ever switched on here: a later call without erase does not cancel an erase already
    // owed.
    if (erase) w->erasePending = true;
    // Fresh damage makes a WM_PAINT due again, even when it arises inside the paint handler.
    w->paintUntouched = false;
}

}  // namespace

namespace wm {

void InvalidateSubtree(HWND hwnd) {
    WindowObject* w = Local(hwnd);
    if (!w || !IsVisibleDeep(w)) return;
    AddUpdate(w, ClientRectOf(w), true);
    for (HWND child : w->children) InvalidateSubtree(child);
}

std::vector<HWND> WindowsBelow(HWND hwnd) {
    std::vector<HWND> order = AllWindowsPaintOrder();
    // Whatever comes before hwnd in paint order lies beneath it. If hwnd is not in the list,
    // nothing is cut and the whole list is returned.
    order.erase(std::find(order.begin(), order.end(), hwnd), order.end());
    return order;
}

void InvalidateWindows(const std::vector<HWND>& windows, const RECT& screenArea) {
    if (Empty(screenArea)) return;
    for (HWND h : windows) {
        WindowObject* w = Local(h);
        if (!w || !IsVisibleDeep(w)) continue;
        RECT screen = ScreenRect(w);
        RECT hit = Intersect(screen, screenArea);
        // Update areas are kept in client coordinates. For a window at (100, 50), the screen area
        // {110,60,120,70} becomes {10,10,20,20}.
        if (!Empty(hit)) AddUpdate(w, Offset(hit, -screen.left, -screen.top), true);
    }
}

void InvalidateBelow(HWND hwnd, const RECT& screenArea) { InvalidateWindows(WindowsBelow(hwnd), screenArea); }

// The update rectangle itself keeps its old value, so read it only while hasUpdate is set.
void ForgetPaint(WindowObject* w) {
    w->hasUpdate = false;
    w->erasePending = false;
    w->paintUntouched = false;
}

namespace {
// Depth first over the tree without building lists: this runs whenever a loop looks at
// an empty queue.
HWND SearchPaint(HWND h, HWND filter, bool filterMatched, bool removing) {
    WindowObject* w = Local(h);
    // A hidden or dying window ends the search for its whole subtree.
    if (!w || !w->IsVisibleSelf() || w->destroying) return nullptr;
    // Once the filter window is reached, all its descendants match too. A null filter starts out
    // matched.
    bool matched = filterMatched || h == filter;
    if (w->hasUpdate && matched) {
        // The mark is set when a WM_PAINT is handed out and cleared by BeginPaint, ValidateRect or
        // new damage. Finding it still set means the handler ignored the message; keeping the
        // update would hand out WM_PAINT without end.
        if (!w->paintUntouched) {
            if (removing) w->paintUntouched = true;
            return h;
        }
        // Its last WM_PAINT neither validated nor re-invalidated anything.
        ForgetPaint(w);
    }
    for (HWND child : w->children) {
        if (HWND found = SearchPaint(child, filter, matched, removing)) return found;
    }
    return nullptr;
}
}  // namespace

HWND FindWindowToPaint(HWND filter, bool removing) {
    for (HWND h : S().topLevel) {
        if (HWND found = SearchPaint(h, filter, filter == nullptr, removing)) return found;
    }
    return nullptr;
}

}  // namespace wm

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null hwnd ignores rect and erase: all visible windows are invalidated whole, with erasing.
    if (!hwnd) {
        for (HWND h : wm::S().topLevel) wm::InvalidateSubtree(h);
        return TRUE;
    }
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return FALSE;
    if (!wm::IsVisibleDeep(w)) return TRUE;  // shown windows are painted whole anyway
    AddUpdate(w, rect ? *rect : ClientRectOf(w), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return FALSE;
    if (!w->hasUpdate) return TRUE;
    if (!rect) {
        wm::ForgetPaint(w);
        return TRUE;
    }
    std::vector<RECT> rest;
    Subtract(w->update, *rect, &rest);
    w->paintUntouched = false;
    if (rest.empty()) {
        wm::ForgetPaint(w);
        return TRUE;
    }
    // The rest must fit one rectangle again. Validating {0,0,10,5} of {0,0,10,10} leaves
    // {0,5,10,10}, but validating a hole in the middle leaves the area as it was.
    RECT bound = rest.front();
    for (const RECT& r : rest) bound = Union(bound, r);
    w->update = bound;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return FALSE;
    if (!w->hasUpdate) {
        if (rect) *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (rect) *rect = w->update;
    if (erase && w->erasePending) {
        w->erasePending = false;
        SendMessageW(hwnd, WM_ERASEBKGND, 0, 0);
    }
    return TRUE;
}

// Paints at once, past the queue, then goes on to the children even if this window had nothing to
// paint.
BOOL UpdateWindow(HWND hwnd) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return FALSE;
    if (w->hasUpdate && wm::IsVisibleDeep(w)) {
        w->paintUntouched = true;
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        // The handler may have destroyed the window, so the old pointer must not be used again.
        w = wm::Local(hwnd);
        if (!w) return TRUE;
        // A window that ignored its paint is not painted again and again.
        if (w->hasUpdate && w->paintUntouched) wm::ForgetPaint(w);
    }
    // Copied because paint handlers may change the child list. It is walked backwards so that the
    // lowest child paints first.
    std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (wm::Local(*it)) UpdateWindow(*it);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    bool erase = w->hasUpdate && w->erasePending;
    // Saved before ForgetPaint, which in turn runs before any handler, so damage made while
    // erasing or painting survives for the next WM_PAINT.
    paint->rcPaint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    wm::ForgetPaint(w);
    // The window's DC, drawing only where the window was invalid.
    HRGN updateArea = CreateRectRgnIndirect(&paint->rcPaint);
    paint->hdc = GetDCEx(hwnd, updateArea, DCX_INTERSECTRGN);
    DeleteObject(updateArea);
    paint->fErase = FALSE;
    if (erase) {
        LRESULT erased = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
        // TRUE tells the paint code that WM_ERASEBKGND returned zero and the background is still
        // its job.
        paint->fErase = erased ? FALSE : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!wm::LocalOrError(hwnd) || !paint) return FALSE;
    // Only the DC is left to give back; BeginPaint already validated the window.
    if (paint->hdc) ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

namespace wm {
BOOL EraseWithBrush(HWND hwnd, HDC hdc, HBRUSH brush) {
    WindowObject* w = Local(hwnd);
    if (!w || !hdc || !brush) return FALSE;
    // A class brush may name a system colour (COLOR_x + 1).
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Small values are colour numbers, not handles: COLOR_WINDOW + 1 is 6 and selects system
    // colour 5. The added one keeps colour 0 apart from a null brush.
    if (value <= COLOR_STATICTEXT + 1) brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client = ClientRectOf(w);
    return FillRect(hdc, &client, brush) ? TRUE : FALSE;
}
}  // namespace wm

// False means no such window; true with an empty list means that none of it can be seen. The
// rectangles are in screen coordinates and do not overlap.
bool QueryWindowDrawArea(HWND hwnd, POINT* clientOrigin, std::vector<RECT>* visible) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return false;
    RECT screen = wm::ScreenRect(w);
    if (clientOrigin) *clientOrigin = POINT{screen.left, screen.top};
    if (!visible) return true;
    visible->clear();
    if (!wm::IsVisibleDeep(w)) return true;

    ScreenBuffer& buffer = ScreenBuffer::Instance();
    RECT bound = Intersect(screen, RECT{0, 0, buffer.Width(), buffer.Height()});
    // A child is clipped by each of its ancestors, so the bound shrinks on the way up to the
    // top-level window.
    for (WindowObject* a = w->IsChild() ? wm::Local(w->parent) : nullptr; a;
         a = a->IsChild() ? wm::Local(a->parent) : nullptr) {
        bound = Intersect(bound, wm::ScreenRect(a));
    }
    if (Empty(bound)) return true;
    visible->push_back(bound);
    for (HWND child : w->children) {
        WindowObject* c = wm::Local(child);
        if (c && c->IsVisibleSelf()) SubtractAll(visible, wm::ScreenRect(c));
    }
    // Windows above an ancestor cover w as well, so their areas are cut at every level, ending
    // with the top-level list.
    for (WindowObject* level = w; level; level = level->IsChild() ? wm::Local(level->parent) : nullptr) {
        SubtractSiblingsAbove(level, visible);
        if (!level->IsChild()) break;
    }
    return true;
}
