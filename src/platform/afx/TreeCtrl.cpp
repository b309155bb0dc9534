/*
 * Implements a tree view window and the CTreeCtrl wrapper that drives it through window messages.
 * A TreeState per window owns the items in a map keyed by handle, while plain pointers between the
 * items form the tree under an unlisted root. TreeProc offers messages to OnTreeMessage first and
 * then handles painting, pen, keys and focus itself. Changes to the shown items set rowsStale, and
 * Rows rebuilds the flat list that hit testing, scrolling and drawing share. Notifications can
 * make the parent delete items or the window, so code that goes on after one finds its state and
 * items again by handle.
 */
#include "platform/afx/TreeCtrl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afx/StandardControl.h"
#include "platform/win/WideString.h"

namespace {

// TVIF_CHILDREN never given: the item has children when it has child items.
constexpr int kChildrenCounted = -2;

// One node of the tree. The links own nothing: TreeState::items does, so an item has to be
// unlinked from its neighbours before it is erased from the map.
struct Item {
    HTREEITEM handle = nullptr;
    std::u16string text;
    LPARAM data = 0;
    UINT state = 0;  // TVIS_ bits other than TVIS_SELECTED (the caret is the tree's)
    int image = 0;
    int selectedImage = 0;
    int children = kChildrenCounted;
    int level = -1;  // the root -1, top-level items 0
    Item* parent = nullptr;
    Item* first = nullptr;
    Item* last = nullptr;
    Item* prev = nullptr;
    Item* next = nullptr;

    bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
    // A given count wins over the links. With children set to 1 and no child items, the item still
    // gets a button, so a parent can insert the children when it hears of the expansion.
    bool HasChildren() const { return children == kChildrenCounted ? first != nullptr : children != 0; }
};

// The stages of a press: Pending until the pen moves far enough, then Dragging to scroll the rows;
// Thumb when it began on the scroll bar. Only a press that is still Pending at release counts as a
// tap.
enum class PenMode { None, Pending, Dragging, Thumb };

struct TreeState {
    // Stands above the top-level items so that they have a parent like the others. It has no
    // handle and is not in the map.
    Item root;
    // Each item is allocated on its own, so its address holds while the map grows; the links,
    // selected and rows rely on that.
    std::unordered_map<HTREEITEM, std::unique_ptr<Item>> items;
    Item* selected = nullptr;
    // Holds pointers into items, so it must not be read directly after a deletion; Rows checks
    // rowsStale first.
    std::vector<Item*> rows;  // the shown items, top to bottom
    bool rowsStale = false;
    int scroll = 0;      // pixels of rows above the view
    int itemHeight = 0;  // 0: follows the font
    HFONT font = nullptr;
    bool focused = false;
    PenMode pen = PenMode::None;
    // Where the press began and the scroll position at that moment; a drag is measured from these
    // two.
    POINT down{0, 0};
    int downScroll = 0;
};

// Handles are unique across every tree of the run, so another tree's handle is no item here.
uintptr_t g_nextHandle = 0x100;

TreeState* StateOf(HWND hwnd) { return ControlStates<TreeState>::Of(hwnd); }

// A handle is used as a map key and is not dereferenced, so one from a deleted item or another
// tree simply gives null.
Item* Find(TreeState& s, HTREEITEM h) {
    if (!h) return nullptr;
    auto it = s.items.find(h);
    return it == s.items.end() ? nullptr : it->second.get();
}

HTREEITEM Handle(const Item* it) { return it ? it->handle : nullptr; }

// A parent argument: null and TVI_ROOT name the root.
Item* FindParent(TreeState& s, HTREEITEM h) { return !h || h == TVI_ROOT ? &s.root : Find(s, h); }

// The next item in document order below `top` (children first when `intoChildren`).
Item* Following(Item* it, const Item* top, bool intoChildren) {
    // Without a child to enter, the walk climbs until some ancestor has a next sibling. Reaching
    // `top` ends it, so the siblings of `top` are not visited; `it` must be `top` or lie below it.
    if (intoChildren && it->first) return it->first;
    while (it != top && !it->next) it = it->parent;
    return it == top ? nullptr : it->next;
}

// Rebuilds the list when it is stale, entering expanded items only. The result refers to s.rows,
// so the next rebuild changes it under a caller that still holds it.
const std::vector<Item*>& Rows(TreeState& s) {
    if (!s.rowsStale) return s.rows;
    s.rows.clear();
    for (Item* it = s.root.first; it; it = Following(it, &s.root, it->Expanded())) s.rows.push_back(it);
    s.rowsStale = false;
    return s.rows;
}

// Gives -1 for an item hidden under a collapsed ancestor. The search is linear in the number of
// shown rows.
int RowOf(TreeState& s, const Item* item) {
    const std::vector<Item*>& rows = Rows(s);
    auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// An item does not count as its own descendant, and a null item gives false. With the root as
// ancestor, every item in the tree qualifies.
bool IsDescendant(const Item* ancestor, const Item* item) {
    for (const Item* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

// ---------------------------------------------------------------------------------
// Geometry

struct Geometry {
    // Must stay above zero, because rows are found by dividing by it. GeometryOf gives a set
    // height of at least 1 or an automatic one of at least 2.
    int rowHeight = 1;
    int indent = 1;
    int pad = 1;
    int barWidth = 4;
    int width = 0;
    int height = 0;
};

int AutoRowHeight(const TEXTMETRICW& tm) {
    // Adds a quarter for spacing and rounds up to an even number: a text height of 17 gives 17 + 4
    // = 21, then 22.
    int h = tm.tmHeight + tm.tmHeight / 4;
    return std::max(2, h + (h & 1));
}

Geometry GeometryOf(HWND hwnd, const TreeState& s) {
    Geometry g;
    FontMeasure measure(s.font);
    g.rowHeight = s.itemHeight > 0 ? s.itemHeight : AutoRowHeight(measure.Metrics());
    // The other sizes follow the row height, with lower limits for small rows: a height of 24
    // gives an indent of 24, padding of 3 and a bar width of 4.
    g.indent = std::max(8, g.rowHeight);
    g.pad = std::max(1, g.rowHeight / 8);
    g.barWidth = std::max(4, g.rowHeight / 6);
    RECT client{};
    GetClientRect(hwnd, &client);
    g.width = client.right - client.left;
    g.height = client.bottom - client.top;
    return g;
}

int ContentHeight(TreeState& s, const Geometry& g) { return static_cast<int>(Rows(s).size()) * g.rowHeight; }
// With 50 rows of 20 pixels in a view of 300, the content is 1000 and the largest scroll is 700.
// Content that fits gives 0.
int MaxScroll(TreeState& s, const Geometry& g) { return std::max(0, ContentHeight(s, g) - g.height); }
bool BarShown(TreeState& s, const Geometry& g) { return ContentHeight(s, g) > g.height; }
void ClampScroll(TreeState& s, const Geometry& g) { s.scroll = std::clamp(s.scroll, 0, MaxScroll(s, g)); }

// The column of an item's lines and button; -1 for top-level items without
// TVS_LINESATROOT, which have none.
int CellColumn(DWORD style, const Item* it) { return it->level - ((style & TVS_LINESATROOT) ? 0 : 1); }
// The label starts one cell right of the button column. Without TVS_LINESATROOT a top-level item
// has column -1 and starts at 0, and its child starts at one indent; with the style each starts
// one indent further right.
int LabelLeft(DWORD style, const Item* it, const Geometry& g) { return (CellColumn(style, it) + 1) * g.indent; }
// A button needs a cell to stand in, so top-level items have none unless TVS_LINESATROOT is set.
bool HasButton(DWORD style, const Item* it) {
    return (style & TVS_HASBUTTONS) && it->HasChildren() && CellColumn(style, it) >= 0;
}
int TextRight(TreeState& s, const Geometry& g) { return g.width - (BarShown(s, g) ? g.barWidth : 0); }

// `top` is in client coordinates, with the scroll already taken off. The width is that of the
// whole text plus padding on both sides, and may run past the view.
RECT LabelRect(HWND hwnd, const TreeState& s, const Item* it, const Geometry& g, int top) {
    FontMeasure measure(s.font);
    int left = LabelLeft(StyleOf(hwnd), it, g);
    return RECT{left, top, left + measure.Width(it->text) + 2 * g.pad, top + g.rowHeight};
}

struct Hit {
    UINT flags = TVHT_NOWHERE;
    Item* item = nullptr;
};

// Turns a client point into a row and a zone of that row. A point below the last row keeps the
// initial TVHT_NOWHERE and a null item.
Hit HitTestAt(HWND hwnd, TreeState& s, POINT pt) {
    Geometry g = GeometryOf(hwnd, s);
    Hit hit;
    // The flags combine: a point above and to the left of the client area reports both TVHT_ABOVE
    // and TVHT_TOLEFT.
    UINT outside = (pt.x < 0 ? TVHT_TOLEFT : 0) | (pt.x >= g.width ? TVHT_TORIGHT : 0) |
                   (pt.y < 0 ? TVHT_ABOVE : 0) | (pt.y >= g.height ? TVHT_BELOW : 0);
    if (outside) {
        hit.flags = outside;
        return hit;
    }
    const std::vector<Item*>& rows = Rows(s);
    // With a scroll of 50 and rows of 20, y = 35 is content pixel 85 and so row 4.
    int row = (pt.y + s.scroll) / g.rowHeight;
    if (row < 0 || row >= static_cast<int>(rows.size())) return hit;
    Item* it = rows[static_cast<size_t>(row)];
    DWORD style = StyleOf(hwnd);
    RECT label = LabelRect(hwnd, s, it, g, row * g.rowHeight - s.scroll);
    hit.item = it;
    // The zones are tested from right to left, so each test needs only its left edge. A cell
    // without a button counts as indent.
    if (pt.x >= label.right) hit.flags = TVHT_ONITEMRIGHT;
    else if (pt.x >= label.left) hit.flags = TVHT_ONITEMLABEL;
    else if (pt.x >= CellColumn(style, it) * g.indent && HasButton(style, it)) hit.flags = TVHT_ONITEMBUTTON;
    else hit.flags = TVHT_ONITEMINDENT;
    return hit;
}

void ScrollRowIntoView(HWND hwnd, TreeState& s, const Item* item) {
    int row = RowOf(s, item);
    if (row < 0) return;
    Geometry g = GeometryOf(hwnd, s);
    int top = row * g.rowHeight;
    // Moves no further than needed. In a view of 200 at scroll 0, row 15 of height 20 spans 300 to
    // 320, so the scroll becomes 120.
    if (top < s.scroll) s.scroll = top;
    else if (top + g.rowHeight > s.scroll + g.height) s.scroll = top + g.rowHeight - g.height;
    ClampScroll(s, g);
}

// After rows changed: the view kept inside the rows, and redrawn.
void Relayout(HWND hwnd, TreeState& s) {
    ClampScroll(s, GeometryOf(hwnd, s));
    InvalidateRect(hwnd, nullptr, FALSE);
}

// ---------------------------------------------------------------------------------
// Notifications. The parent may do anything while it handles one: callers look the
// tree and their items up again afterwards.

LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header) {
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header->code = code;
    // GetParent gives the owner for a popup window, so the style is checked first. With no parent
    // the result is 0, which callers read as consent.
    HWND parent = (StyleOf(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

LRESULT SendPlainNotify(HWND hwnd, UINT code) {
    NMHDR header{};
    return SendNotify(hwnd, code, &header);
}

// Null gives a zeroed item with a null handle, which stands for "no item" in a notification. The
// selected bit is added here because Item::state does not hold it.
TVITEMW Describe(const TreeState& s, const Item* it) {
    TVITEMW item{};
    if (!it) return item;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = it->handle;
    item.state = it->state | (s.selected == it ? TVIS_SELECTED : 0);
    item.stateMask = 0xFFFF;
    item.lParam = it->data;
    return item;
}

// The tree after a notification: the state, when the tree and the item are still there.
TreeState* StillThere(HWND hwnd, HTREEITEM handle, Item** item) {
    TreeState* s = StateOf(hwnd);
    *item = s ? Find(*s, handle) : nullptr;
    return *item ? s : nullptr;
}

// Opens the ancestors without telling the parent and leaves the item's own state alone. It only
// marks the rows stale; the callers do the layout.
void ExpandAncestors(TreeState& s, const Item* item) {
    for (Item* p = item ? item->parent : nullptr; p && p != &s.root; p = p->parent) {
        if (!p->Expanded()) {
            p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
            s.rowsStale = true;
        }
    }
}

// Moves the caret. Returns false when the parent refused the change.
bool SelectCaret(HWND hwnd, Item* item, UINT action) {
    TreeState* s = StateOf(hwnd);
    if (!s) return false;
    // Selecting the current caret again succeeds without any notification.
    if (s->selected == item) {
        if (item) ScrollRowIntoView(hwnd, *s, item);
        return true;
    }
    // The handle outlives the notification where the pointer may not: the parent can delete the
    // item while it handles TVN_SELCHANGING.
    HTREEITEM handle = item ? item->handle : nullptr;
    NMTREEVIEWW nm{};
    nm.action = action;
    nm.itemOld = Describe(*s, s->selected);
    nm.itemNew = Describe(*s, item);
    if (SendNotify(hwnd, TVN_SELCHANGING, &nm.hdr)) return false;
    s = StateOf(hwnd);
    if (!s) return false;
    item = Find(*s, handle);
    // A null handle is a valid request that clears the caret; a handle that no longer finds its
    // item is a failure.
    if (handle && !item) return false;
    s->selected = item;
    if (item) {
        // The ancestors must be open before scrolling, because a hidden item has no row to scroll
        // to.
        ExpandAncestors(*s, item);
        ScrollRowIntoView(hwnd, *s, item);
    }
    Relayout(hwnd, *s);
    // Both items are described afresh, so the selected bit has moved from the old to the new one.
    // The old item is looked up by handle since it may be gone, in which case the description is
    // empty.
    nm.itemOld = Describe(*s, Find(*s, nm.itemOld.hItem));
    nm.itemNew = Describe(*s, item);
    SendNotify(hwnd, TVN_SELCHANGED, &nm.hdr);
    return true;
}

// Sets the expanded state without asking the parent. Collapsing over the caret moves it
// up to the collapsed item.
bool SetExpanded(HWND hwnd, TreeState& s, Item* it, bool expand) {
    // An item without children cannot change state here, and the root is not expandable.
    if (it == &s.root || !it->HasChildren()) return false;
    if (it->Expanded() != expand) {
        // Collapsing leaves TVIS_EXPANDEDONCE set, so the item still shows that it has been open
        // before.
        it->state = expand ? (it->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (it->state & ~TVIS_EXPANDED);
        s.rowsStale = true;
        Relayout(hwnd, s);
    }
    // This comes last because it notifies the parent, which may delete the item or the tree;
    // neither is touched afterwards.
    if (!expand && IsDescendant(it, s.selected)) SelectCaret(hwnd, it, TVC_UNKNOWN);
    return true;
}

bool ExpandByCode(HWND hwnd, TreeState& s, Item* it, UINT code) {
    // Only the two low bits choose the action; other bits in the code are ignored, and 0 does
    // nothing and gives false.
    switch (code & 0x3) {
    case TVE_EXPAND: return SetExpanded(hwnd, s, it, true);
    case TVE_COLLAPSE: return SetExpanded(hwnd, s, it, false);
    case TVE_TOGGLE: return SetExpanded(hwnd, s, it, !it->Expanded());
    default: return false;
    }
}

// An expansion the parent hears about (the user's, or one that shows an item).
void ExpandNotifying(HWND hwnd, Item* it, bool expand) {
    TreeState* s = StateOf(hwnd);
    // An item already in the wanted state, or one without children, sends no notification.
    if (!s || !it->HasChildren() || it->Expanded() == expand) return;
    HTREEITEM handle = it->handle;
    NMTREEVIEWW nm{};
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew = Describe(*s, it);
    // A nonzero answer refuses the change, and then TVN_ITEMEXPANDED is not sent either.
    if (SendNotify(hwnd, TVN_ITEMEXPANDING, &nm.hdr)) return;
    if (!(s = StillThere(hwnd, handle, &it))) return;
    SetExpanded(hwnd, *s, it, expand);
    // Looked up a second time because SetExpanded can move the caret, which sends notifications of
    // its own.
    if (!(s = StillThere(hwnd, handle, &it))) return;
    nm.itemNew = Describe(*s, it);
    SendNotify(hwnd, TVN_ITEMEXPANDED, &nm.hdr);
}

void ToggleNotifying(HWND hwnd, Item* it) { ExpandNotifying(hwnd, it, !it->Expanded()); }

BOOL EnsureVisible(HWND hwnd, TreeState& s, Item* item) {
    HTREEITEM handle = item->handle;
    // Collects the collapsed ancestors as handles, innermost first, before the first notification
    // can change the tree.
    std::vector<HTREEITEM> closed;
    for (Item* p = item->parent; p && p != &s.root; p = p->parent)
        if (!p->Expanded()) closed.push_back(p->handle);
    // Runs backwards to open the outermost ancestor first. Each one is found again, since the
    // parent may have deleted it while an earlier one opened.
    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        TreeState* now = StateOf(hwnd);
        if (Item* p = now ? Find(*now, *it) : nullptr) ExpandNotifying(hwnd, p, true);
    }
    TreeState* now = StillThere(hwnd, handle, &item);
    if (!now) return FALSE;
    int before = now->scroll;
    ScrollRowIntoView(hwnd, *now, item);
    InvalidateRect(hwnd, nullptr, FALSE);
    // TRUE means that the view scrolled and no ancestor had to be opened. Opening one gives FALSE
    // even when the view also moved.
    return closed.empty() && now->scroll != before ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------
// Items

void Link(Item* parent, Item* it, Item* after) {
    // Puts the item behind `after`, or at the front when that is null. The item must not be linked
    // anywhere already.
    it->parent = parent;
    it->level = parent->level + 1;
    it->prev = after;
    // The old neighbour has to be read before the links below overwrite it. Putting B after A in
    // A, C takes C from A's next, sets C's prev to B and then A's next to B.
    it->next = after ? after->next : parent->first;
    if (it->next) it->next->prev = it;
    else parent->last = it;
    if (after) after->next = it;
    else parent->first = it;
}

// Closes the gap between the siblings and mends the parent's first and last. The item keeps its
// parent pointer and its own children.
void Unlink(Item* it) {
    Item* parent = it->parent;
    if (it->prev) it->prev->next = it->next;
    else parent->first = it->next;
    if (it->next) it->next->prev = it->prev;
    else parent->last = it->prev;
    it->prev = it->next = nullptr;
}

void StoreText(Item* it, LPCWSTR text) {
    // LPSTR_TEXTCALLBACKW is a marker and not the address of a text, so it must not be read; such
    // an item is stored with empty text.
    it->text = text && text != LPSTR_TEXTCALLBACKW ? text : u"";
}

// Copies the fields the mask names and leaves the others alone. State is left to the callers:
// Insert just stores it, while SetItem has to react to a change in expansion.
void StoreFields(Item* it, const TVITEMW& item) {
    if (item.mask & TVIF_TEXT) StoreText(it, item.pszText);
    if (item.mask & TVIF_PARAM) it->data = item.lParam;
    if (item.mask & TVIF_IMAGE) it->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) it->selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN) it->children = item.cChildren;
}

// Takes the bits that stateMask covers and drops TVIS_SELECTED, because the caret is held in
// TreeState::selected.
UINT StateBits(const TVITEMW& item) { return (item.state & item.stateMask) & ~TVIS_SELECTED; }

// The sibling a new item follows, or null for the front; false when hInsertAfter names
// no child of the parent.
bool InsertPosition(Item* parent, HTREEITEM after, const std::u16string& text, TreeState& s, Item** out) {
    if (after == TVI_FIRST) {
        *out = nullptr;
    } else if (after == TVI_LAST || !after) {
        *out = parent->last;
    } else if (after == TVI_SORT) {
        Item* before = nullptr;
        // Stops at the first child that sorts after the new text, so equal texts keep their order
        // of insertion. With children "b" and "d", a new "c" follows "b". The children are
        // expected to be in order already.
        for (Item* c = parent->first; c && CompareOrdinalNoCase(c->text, text) <= 0; c = c->next) before = c;
        *out = before;
    } else {
        // An item elsewhere in the tree is rejected, since linking behind it would mix two lists
        // of siblings.
        Item* sibling = Find(s, after);
        if (!sibling || sibling->parent != parent) return false;
        *out = sibling;
    }
    return true;
}

HTREEITEM Insert(HWND hwnd, TreeState& s, const TVINSERTSTRUCTW* in) {
    if (!in) return nullptr;
    Item* parent = FindParent(s, in->hParent);
    if (!parent) return nullptr;
    auto item = std::make_unique<Item>();
    StoreFields(item.get(), in->item);
    if (in->item.mask & TVIF_STATE) item->state = StateBits(in->item);
    Item* after = nullptr;
    if (!InsertPosition(parent, in->hInsertAfter, item->text, s, &after)) return nullptr;
    // The handle is taken once nothing can fail any more, so a refused insertion uses none up.
    item->handle = reinterpret_cast<HTREEITEM>(g_nextHandle++);
    Link(parent, item.get(), after);
    HTREEITEM handle = item->handle;
    // Moving the pointer into the map does not move the Item, so the links made above stay valid.
    s.items[handle] = std::move(item);
    // A child of a collapsed item is not shown, so the row list can stay as it is.
    if (parent == &s.root || parent->Expanded()) s.rowsStale = true;
    // A new child may give its parent a button.
    InvalidateRect(hwnd, nullptr, FALSE);
    return handle;
}

// Deletes an item and everything below it (or every item, for the root). A caret inside
// moves to the next sibling, else the previous one, else the parent.
BOOL Delete(HWND hwnd, TreeState& s, Item* top) {
    bool all = top == &s.root;
    Item* successor = nullptr;
    bool caretInside = s.selected && (s.selected == top || IsDescendant(top, s.selected));
    if (caretInside && !all) {
        // Chosen before the links are cut. Deleting B from A, B, C picks C, deleting C picks B,
        // and deleting an only child picks its parent; an only top-level item leaves no successor.
        successor = top->next ? top->next : top->prev ? top->prev : top->parent == &s.root ? nullptr : top->parent;
    }
    std::vector<HTREEITEM> doomed;
    // The handles are collected before anything is erased, because the walk follows pointers
    // inside the very items that go.
    for (Item* it = all ? s.root.first : top; it; it = Following(it, top, true)) doomed.push_back(it->handle);
    if (all) {
        s.root.first = s.root.last = nullptr;
    } else {
        Unlink(top);
    }
    // Cleared before the erase so that selected does not point to a freed item. The SelectCaret
    // call below therefore reports an empty old item.
    if (caretInside) s.selected = nullptr;
    for (HTREEITEM h : doomed) s.items.erase(h);
    s.rowsStale = true;
    if (all) s.scroll = 0;
    Relayout(hwnd, s);
    // Comes after all other work, since the parent may change or destroy the tree while it is
    // notified.
    if (successor) SelectCaret(hwnd, successor, TVC_UNKNOWN);
    return TRUE;
}

BOOL GetItem(TreeState& s, TVITEMW* item) {
    Item* it = item ? Find(s, item->hItem) : nullptr;
    if (!it) return FALSE;
    // The text goes into the caller's buffer, cut to cchTextMax - 1 units plus the terminator. An
    // unusable buffer skips the text, but the call can still succeed.
    if ((item->mask & TVIF_TEXT) && item->pszText && item->pszText != LPSTR_TEXTCALLBACKW && item->cchTextMax > 0) {
        lstrcpynW(item->pszText, it->text.c_str(), item->cchTextMax);
    }
    if (item->mask & TVIF_PARAM) item->lParam = it->data;
    if (item->mask & TVIF_STATE) item->state = (it->state | (s.selected == it ? TVIS_SELECTED : 0)) & item->stateMask;
    if (item->mask & TVIF_IMAGE) item->iImage = it->image;
    if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = it->selectedImage;
    // The internal marker is turned into 1 or 0 by looking for a child item; a given count is
    // returned as it was stored.
    if (item->mask & TVIF_CHILDREN) item->cChildren = it->children == kChildrenCounted ? (it->first ? 1 : 0) : it->children;
    return TRUE;
}

BOOL SetItem(HWND hwnd, TreeState& s, const TVITEMW* item) {
    Item* it = item ? Find(s, item->hItem) : nullptr;
    if (!it) return FALSE;
    StoreFields(it, *item);
    if (item->mask & TVIF_STATE) {
        UINT mask = item->stateMask & ~TVIS_SELECTED;
        // Bits outside the mask keep their value: with a mask of 0x10 and a state of 0, bit 0x10
        // is cleared and the rest stay.
        UINT wanted = (it->state & ~mask) | (item->state & mask);
        bool expand = (wanted & TVIS_EXPANDED) != 0;
        // Stores everything but the expansion, which keeps its old value so that the test below
        // can see whether it changes.
        it->state = (wanted & ~TVIS_EXPANDED) | (it->state & TVIS_EXPANDED);
        if (expand != it->Expanded()) {
            it->state ^= TVIS_EXPANDED;
            s.rowsStale = true;
            if (!expand && IsDescendant(it, s.selected)) {
                // Collapsing over the caret moves it up to this item. The layout is done first
                // because SelectCaret notifies the parent, after which s and it may no longer be
                // valid.
                Relayout(hwnd, s);
                SelectCaret(hwnd, it, TVC_UNKNOWN);
                return TRUE;
            }
        }
    }
    Relayout(hwnd, s);
    return TRUE;
}

HTREEITEM NextItem(HWND hwnd, TreeState& s, UINT code, HTREEITEM h) {
    // Stays valid throughout this function: nothing here marks the rows stale, so RowOf does not
    // rebuild the list.
    const std::vector<Item*>& rows = Rows(s);
    switch (code) {
    case TVGN_ROOT: return Handle(s.root.first);
    case TVGN_CARET: return Handle(s.selected);
    case TVGN_DROPHILITE: return nullptr;
    case TVGN_FIRSTVISIBLE: {
        if (rows.empty()) return nullptr;
        // A row that is partly scrolled off still counts: a scroll of 50 with rows of 20 gives row
        // 2, which began at 40.
        size_t row = static_cast<size_t>(s.scroll / GeometryOf(hwnd, s).rowHeight);
        return Handle(rows[std::min(row, rows.size() - 1)]);
    }
    // This is the last row of the expanded tree, whether or not it is scrolled into view.
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : Handle(rows.back());
    // Null and TVI_ROOT both ask for the first top-level item, so this is answered before the
    // handle is required to name an item.
    case TVGN_CHILD: {
        Item* parent = FindParent(s, h);
        return parent ? Handle(parent->first) : nullptr;
    }
    default: break;
    }
    Item* it = Find(s, h);
    if (!it) return nullptr;
    switch (code) {
    case TVGN_NEXT: return Handle(it->next);
    case TVGN_PREVIOUS: return Handle(it->prev);
    case TVGN_PARENT: return it->parent == &s.root ? nullptr : Handle(it->parent);
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        int row = RowOf(s, it);
        int to = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        // An item under a collapsed ancestor has row -1 and gives null, as does a step past either
        // end.
        if (row < 0 || to < 0 || to >= static_cast<int>(rows.size())) return nullptr;
        return Handle(rows[static_cast<size_t>(to)]);
    }
    default: return nullptr;
    }
}

BOOL SelectByCode(HWND hwnd, TreeState& s, UINT code, HTREEITEM h) {
    Item* it = Find(s, h);
    // A null handle passes on so that TVGN_CARET can clear the selection; an unknown handle fails.
    if (h && !it) return FALSE;
    switch (code) {
    case TVGN_CARET: return SelectCaret(hwnd, it, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_FIRSTVISIBLE: {
        if (!it) return FALSE;
        ExpandAncestors(s, it);
        Geometry g = GeometryOf(hwnd, s);
        // This may be more than the rows allow; Relayout cuts it back, so an item near the end may
        // not reach the top of the view.
        s.scroll = RowOf(s, it) * g.rowHeight;
        Relayout(hwnd, s);
        return TRUE;
    }
    case TVGN_DROPHILITE: return TRUE;  // drag and drop is not offered
    default: return FALSE;
    }
}

BOOL ItemRect(HWND hwnd, TreeState& s, BOOL textOnly, RECT* rect) {
    if (!rect) return FALSE;
    HTREEITEM h = nullptr;
    // On entry the start of the rectangle holds the item's handle, as TVM_GETITEMRECT defines it.
    // It is copied out before *rect is overwritten.
    std::memcpy(&h, rect, sizeof h);
    Item* it = Find(s, h);
    int row = it ? RowOf(s, it) : -1;
    if (row < 0) return FALSE;
    Geometry g = GeometryOf(hwnd, s);
    // The rectangle is in client coordinates and may lie outside the view; only items under a
    // collapsed ancestor fail.
    int top = row * g.rowHeight - s.scroll;
    *rect = textOnly ? LabelRect(hwnd, s, it, g, top) : RECT{0, top, g.width, top + g.rowHeight};
    return TRUE;
}

// ---------------------------------------------------------------------------------
// Drawing

void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    RECT r{left, top, right, bottom};
    // GetSysColorBrush returns a brush owned by the system, so it is not deleted.
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// Draws the lines of one row: the item's own branch in its cell, then one vertical line for each
// ancestor whose siblings go on further down. Drawn row by row, the pieces join up.
void DrawLines(HDC dc, DWORD style, const Item* it, const Geometry& g, int top) {
    int mid = top + g.rowHeight / 2, bottom = top + g.rowHeight;
    // With an indent of 20, column 0 has its line at x = 10 and column 1 at x = 30.
    auto centre = [&](int column) { return column * g.indent + g.indent / 2; };
    int column = CellColumn(style, it);
    if (column >= 0) {
        int x = centre(column);
        Fill(dc, x, mid, (column + 1) * g.indent, mid + 1, COLOR_GRAYTEXT);
        // The upper half leads to the previous sibling or the parent, so the first top-level item
        // has none. The lower half is drawn only when a sibling follows.
        if (it->prev || it->level > 0) Fill(dc, x, top, x + 1, mid, COLOR_GRAYTEXT);
        if (it->next) Fill(dc, x, mid, x + 1, bottom, COLOR_GRAYTEXT);
    }
    // The root has level -1, which ends the climb. An ancestor that is the last of its siblings
    // leaves its column empty.
    for (const Item* a = it->parent; a && a->level >= 0; a = a->parent) {
        int c = CellColumn(style, a);
        if (c >= 0 && a->next) Fill(dc, centre(c), top, centre(c) + 1, bottom, COLOR_GRAYTEXT);
    }
}

void DrawButton(HDC dc, DWORD style, const Item* it, const Geometry& g, int top) {
    // An odd side gives the sign a middle pixel. A row height of 20 gives a side of 11 and an arm
    // of 3, so the bar is 7 pixels long.
    int side = std::max(7, (g.rowHeight / 2) | 1);
    int x = CellColumn(style, it) * g.indent + (g.indent - side) / 2, y = top + (g.rowHeight - side) / 2;
    Fill(dc, x, y, x + side, y + side, COLOR_GRAYTEXT);
    Fill(dc, x + 1, y + 1, x + side - 1, y + side - 1, COLOR_WINDOW);
    int arm = side / 2 - 2, cx = x + side / 2, cy = y + side / 2;
    Fill(dc, cx - arm, cy, cx + arm + 1, cy + 1, COLOR_WINDOWTEXT);
    // The upright stroke turns the minus into a plus while the item is collapsed.
    if (!it->Expanded()) Fill(dc, cx, cy - arm, cx + 1, cy + arm + 1, COLOR_WINDOWTEXT);
}

void DrawLabel(HDC dc, HWND hwnd, TreeState& s, const Item* it, const Geometry& g, int top) {
    RECT label = LabelRect(hwnd, s, it, g, top);
    // Cut at the scroll bar, so a long text ends in an ellipsis instead of running beneath it.
    label.right = std::min<LONG>(label.right, TextRight(s, g));
    bool selected = s.selected == it;
    // Without the focus the selection shows only under TVS_SHOWSELALWAYS, and then in the button
    // face colour with ordinary text.
    bool shown = selected && (s.focused || (StyleOf(hwnd) & TVS_SHOWSELALWAYS));
    int text = COLOR_WINDOWTEXT;
    if (shown) {
        FillRect(dc, &label, GetSysColorBrush(s.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        if (s.focused) text = COLOR_HIGHLIGHTTEXT;
    }
    SetTextColor(dc, GetSysColor(text));
    RECT inner{label.left + g.pad, label.top, label.right - g.pad, label.bottom};
    DrawTextW(dc, it->text.c_str(), static_cast<int>(it->text.size()), &inner,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawScrollBar(HDC dc, TreeState& s, const Geometry& g) {
    if (!BarShown(s, g)) return;
    int left = g.width - g.barWidth;
    Fill(dc, left, 0, g.width, g.height, COLOR_3DLIGHT);
    int content = ContentHeight(s, g);
    // The thumb has the share of the bar that the view has of the content: a view of 200 over 800
    // gives 50. Its least size is twice the bar width, limited below to the view height.
    int thumb = std::max(g.barWidth * 2, static_cast<int>(static_cast<long long>(g.height) * g.height / content));
    thumb = std::min(thumb, g.height);
    int range = MaxScroll(s, g);
    // The thumb travels the height it does not cover: with a height of 200, a thumb of 50 and a
    // range of 600, a scroll of 300 puts it at 75. The wide type keeps the product from
    // overflowing.
    int y = range ? static_cast<int>(static_cast<long long>(g.height - thumb) * s.scroll / range) : 0;
    Fill(dc, left + 1, y, g.width - 1, y + thumb, COLOR_BTNSHADOW);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    TreeState* s = StateOf(hwnd);
    Geometry g = s ? GeometryOf(hwnd, *s) : Geometry{};
    if (!dc || !s || g.width <= 0 || g.height <= 0) {
        // Ends the paint on this path too, so that BeginPaint has its match.
        EndPaint(hwnd, &ps);
        return;
    }
    ClampScroll(*s, g);
    // The whole client area is composed in memory and copied over in one step, which avoids
    // flicker.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, g.width, g.height);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    HGDIOBJ oldFont = SelectObject(mem, ControlFont(s->font));
    SetBkMode(mem, TRANSPARENT);
    Fill(mem, 0, 0, g.width, g.height, COLOR_WINDOW);

    DWORD style = StyleOf(hwnd);
    const std::vector<Item*>& rows = Rows(*s);
    // Starts at the row that crosses the top edge; its `top` may be negative, and the loop stops
    // at the first row below the view.
    size_t first = static_cast<size_t>(s->scroll / g.rowHeight);
    for (size_t row = first; row < rows.size(); ++row) {
        int top = static_cast<int>(row) * g.rowHeight - s->scroll;
        if (top >= g.height) break;
        const Item* it = rows[row];
        if (style & TVS_HASLINES) DrawLines(mem, style, it, g, top);
        if (HasButton(style, it)) DrawButton(mem, style, it, g, top);
        DrawLabel(mem, hwnd, *s, it, g, top);
    }
    DrawScrollBar(mem, *s, g);

    BitBlt(dc, 0, 0, g.width, g.height, mem, 0, 0, SRCCOPY);
    // The old objects go back first, because a bitmap must not be deleted while it is selected in
    // a context.
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------------
// Pen and keys

bool OnScrollBar(HWND hwnd, TreeState& s, POINT pt) {
    Geometry g = GeometryOf(hwnd, s);
    // The area that responds is twice as wide as the bar drawn, which makes the thin bar easier to
    // hit.
    return BarShown(s, g) && pt.x >= g.width - 2 * g.barWidth;
}

void DragThumb(HWND hwnd, TreeState& s, int y) {
    Geometry g = GeometryOf(hwnd, s);
    int range = MaxScroll(s, g);
    if (range <= 0 || g.height <= 0) return;
    // Maps the height of the view onto the whole scroll range: y = 100 in a view of 200 with a
    // range of 600 gives 300. The pen may leave the window while captured, so y is limited first.
    s.scroll = static_cast<int>(static_cast<long long>(std::clamp(y, 0, g.height)) * range / g.height);
    Relayout(hwnd, s);
}

void PenDown(HWND hwnd, POINT pt) {
    // Changing the focus sends messages that can run other code, so the state is looked up after
    // it rather than passed in.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    TreeState* s = StateOf(hwnd);
    if (!s) return;
    s->down = pt;
    s->downScroll = s->scroll;
    // Capture keeps the moves and the release coming while the pen is outside the window.
    SetCapture(hwnd);
    s->pen = OnScrollBar(hwnd, *s, pt) ? PenMode::Thumb : PenMode::Pending;
    if (s->pen == PenMode::Thumb) DragThumb(hwnd, *s, pt.y);
}

void PenMove(HWND hwnd, TreeState& s, POINT pt) {
    int box = GetSystemMetrics(SM_CXDOUBLECLK);
    // The press becomes a drag once it moves more than the double-click width either way, and the
    // same move already scrolls. It does not turn back into a tap.
    if (s.pen == PenMode::Pending && (std::abs(pt.x - s.down.x) > box || std::abs(pt.y - s.down.y) > box)) {
        s.pen = PenMode::Dragging;
    }
    if (s.pen == PenMode::Dragging) {
        // Measured from the start of the press, so limiting the scroll at an end adds up no error.
        // Moving the pen up by 30 scrolls down by 30.
        s.scroll = s.downScroll - (pt.y - s.down.y);
        Relayout(hwnd, s);
    } else if (s.pen == PenMode::Thumb) {
        DragThumb(hwnd, s, pt.y);
    }
}

void Tap(HWND hwnd, POINT pt) {
    // A nonzero answer from the parent cancels the tap. The hit test comes afterwards, on the tree
    // as the parent left it.
    if (SendPlainNotify(hwnd, NM_CLICK)) return;
    TreeState* s = StateOf(hwnd);
    if (!s) return;
    Hit hit = HitTestAt(hwnd, *s, pt);
    // A tap on the button changes the expansion and leaves the caret alone; a tap on the item
    // selects it; the indent and the space to the right do nothing.
    if (hit.flags & TVHT_ONITEMBUTTON) ToggleNotifying(hwnd, hit.item);
    else if (hit.flags & TVHT_ONITEM) SelectCaret(hwnd, hit.item, TVC_BYMOUSE);
}

void PenUp(HWND hwnd, TreeState& s, POINT) {
    // Read before ReleaseCapture, whose WM_CAPTURECHANGED resets the pen mode.
    PenMode mode = s.pen;
    POINT down = s.down;
    s.pen = PenMode::None;
    if (GetCapture() == hwnd) ReleaseCapture();
    // A tap acts where the pen went down: a short slip does not change the item.
    if (mode == PenMode::Pending) Tap(hwnd, down);
}

void DoubleTap(HWND hwnd, POINT pt) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    TreeState* s = StateOf(hwnd);
    if (!s) return;
    // Keeps the release that follows from counting as another tap.
    s->pen = PenMode::None;
    // Remembered as a handle so that the hit after the notification can be compared with it. A
    // double tap beside all items has a null handle and ends at StillThere.
    HTREEITEM handle = Handle(HitTestAt(hwnd, *s, pt).item);
    if (SendPlainNotify(hwnd, NM_DBLCLK)) return;
    Item* it = nullptr;
    if (!(s = StillThere(hwnd, handle, &it))) return;
    Hit hit = HitTestAt(hwnd, *s, pt);
    // The parent may have scrolled or changed the rows, so that another item now lies under the
    // point.
    if (hit.item != it) return;
    if (hit.flags & TVHT_ONITEMBUTTON) {
        ToggleNotifying(hwnd, it);
        return;
    }
    // On the label the item is selected first and then toggled. A refused selection also stops the
    // toggle.
    if (!(hit.flags & TVHT_ONITEM) || !SelectCaret(hwnd, it, TVC_BYMOUSE)) return;
    if ((s = StillThere(hwnd, handle, &it))) ToggleNotifying(hwnd, it);
}

// Limits the row to the list, so steps past an end stop at the first or last item; an empty tree
// gives null.
Item* RowAt(TreeState& s, int row) {
    const std::vector<Item*>& rows = Rows(s);
    if (rows.empty()) return nullptr;
    return rows[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(rows.size()) - 1))];
}

bool OnKeyDown(HWND hwnd, TreeState& s, UINT vk) {
    Item* cur = s.selected;
    int row = cur ? RowOf(s, cur) : -1;
    // A page is one row less than the view holds, so one row stays in sight: a view of 200 with
    // rows of 20 moves by 9. It is at least 1.
    int page = std::max(1, GeometryOf(hwnd, s).height / GeometryOf(hwnd, s).rowHeight - 1);
    Item* to = nullptr;
    switch (vk) {
    case VK_UP: to = RowAt(s, row < 0 ? 0 : row - 1); break;
    // Without a caret the row is -1, so this starts at row 0.
    case VK_DOWN: to = RowAt(s, row + 1); break;
    case VK_PRIOR: to = RowAt(s, row - page); break;
    case VK_NEXT: to = RowAt(s, row + page); break;
    case VK_HOME: to = RowAt(s, 0); break;
    case VK_END: to = RowAt(s, static_cast<int>(Rows(s).size()) - 1); break;
    case VK_LEFT:
        if (!cur) return true;
        // The left key closes an open item first and goes to the parent on the next press. A
        // top-level item has nowhere to go, but the key still counts as handled.
        if (cur->Expanded() && cur->HasChildren()) {
            ExpandNotifying(hwnd, cur, false);
            return true;
        }
        to = cur->parent == &s.root ? nullptr : cur->parent;
        break;
    case VK_RIGHT:
        if (!cur || !cur->HasChildren()) return true;
        // The right key mirrors this: it opens a closed item first and enters its first child on
        // the next press. An item that only claims to have children has no first, and the caret
        // stays.
        if (!cur->Expanded()) {
            ExpandNotifying(hwnd, cur, true);
            return true;
        }
        to = cur->first;
        break;
    case VK_RETURN: SendPlainNotify(hwnd, NM_RETURN); return true;
    default: return false;
    }
    if (to) SelectCaret(hwnd, to, TVC_BYKEYBOARD);
    return true;
}

// The macros keep the sign, which matters during capture, when a point left of or above the window
// is negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Answers the tree's own messages and clears *handled for the rest, so that a result of 0 can be
// told from a message it does not know.
LRESULT OnTreeMessage(HWND hwnd, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    switch (message) {
    case TVM_INSERTITEMW: return reinterpret_cast<LRESULT>(Insert(hwnd, s, reinterpret_cast<TVINSERTSTRUCTW*>(lParam)));
    case TVM_DELETEITEM: {
        // FindParent maps null to the root as well as TVI_ROOT, so a null handle in this message
        // deletes every item.
        Item* it = FindParent(s, reinterpret_cast<HTREEITEM>(lParam));
        return it ? Delete(hwnd, s, it) : FALSE;
    }
    case TVM_EXPAND: {
        Item* it = Find(s, reinterpret_cast<HTREEITEM>(lParam));
        return it && ExpandByCode(hwnd, s, it, static_cast<UINT>(wParam)) ? TRUE : FALSE;
    }
    case TVM_GETITEMRECT: return ItemRect(hwnd, s, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.items.size());
    case TVM_GETVISIBLECOUNT: {
        Geometry g = GeometryOf(hwnd, s);
        // Counts the whole rows that fit in the view, however many items there are.
        return g.height / g.rowHeight;
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(hwnd, s, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM: return SelectByCode(hwnd, s, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW: return GetItem(s, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: return SetItem(hwnd, s, reinterpret_cast<const TVITEMW*>(lParam));
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info) return 0;
        Hit hit = HitTestAt(hwnd, s, info->pt);
        info->flags = hit.flags;
        info->hItem = Handle(hit.item);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: {
        Item* it = Find(s, reinterpret_cast<HTREEITEM>(lParam));
        return it ? EnsureVisible(hwnd, s, it) : FALSE;
    }
    case TVM_SETITEMHEIGHT: {
        int before = GeometryOf(hwnd, s).rowHeight;
        // The height arrives as 16 bits and is read as signed, so 0xFFFF is -1 and returns to the
        // height the font gives. Other values below 1 become 1. The result is the height in use
        // before.
        auto height = static_cast<SHORT>(wParam);
        s.itemHeight = height == -1 ? 0 : std::max<int>(1, height);
        Relayout(hwnd, s);
        return before;
    }
    case TVM_GETITEMHEIGHT: return GeometryOf(hwnd, s).rowHeight;
    case TVM_GETITEMSTATE: {
        Item* it = Find(s, reinterpret_cast<HTREEITEM>(wParam));
        return it ? static_cast<LRESULT>((it->state | (s.selected == it ? TVIS_SELECTED : 0)) & static_cast<UINT>(lParam)) : 0;
    }
    default: *handled = false; return 0;
    }
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The state exists from here until WM_NCDESTROY; messages outside that span go to the
        // default procedure.
        ControlStates<TreeState>::Make(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    TreeState* s = StateOf(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    bool handled = false;
    // May notify the parent and so destroy the window; a handled message therefore returns without
    // touching s again.
    LRESULT result = OnTreeMessage(hwnd, *s, message, wParam, lParam, &handled);
    if (handled) return result;
    switch (message) {
    case WM_NCDESTROY: ControlStates<TreeState>::Forget(hwnd); return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // A new font can change the automatic row height and with it the scroll range.
        ClampScroll(*s, GeometryOf(hwnd, *s));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    // Asks a dialog to leave the arrow keys and characters to the tree instead of moving the focus
    // with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SIZE: Relayout(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers everything
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_LBUTTONDOWN: PenDown(hwnd, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: PenMove(hwnd, *s, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: PenUp(hwnd, *s, PointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: DoubleTap(hwnd, PointOf(lParam)); return 0;
    // Ends the press when another window takes the capture, so later moves do not scroll.
    case WM_CAPTURECHANGED: s->pen = PenMode::None; return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(hwnd, *s, static_cast<UINT>(wParam))) return 0;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void AfxRegisterTreeViewClass() {
    // CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK, which DoubleTap depends on.
    RegisterControlClass(WC_TREEVIEW, TreeProc, CS_DBLCLKS);
}

// ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
template <typename T>
LPARAM AsLParam(T value) {
    return reinterpret_cast<LPARAM>(value);
}

// A TVITEM naming an item and the fields asked for.
TVITEMW ItemFields(HTREEITEM hItem, UINT mask) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | mask;
    item.hItem = hItem;
    return item;
}
}  // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    AfxRegisterTreeViewClass();
    return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, AsLParam(lpInsertStruct)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    // The mask names the text alone, so the zeros for image, state and data are ignored.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCWSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCTW in{};
    in.hParent = hParent;
    in.hInsertAfter = hInsertAfter;
    in.item.mask = nMask;
    // The cast is needed because the structure also serves for reading; an insertion only copies
    // from the text.
    in.item.pszText = const_cast<LPWSTR>(lpszItem);
    in.item.iImage = nImage;
    in.item.iSelectedImage = nSelectedImage;
    in.item.state = nState;
    in.item.stateMask = nStateMask;
    in.item.lParam = lParam;
    return InsertItem(&in);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    // Null would empty the whole tree: only DeleteAllItems does that.
    return hItem ? static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, AsLParam(hItem))) : FALSE;
}
BOOL CTreeCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, AsLParam(TVI_ROOT))); }

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, AsLParam(hItem)));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, AsLParam(hItem)));
}

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT, 0, 0)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT, 0, 0)); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, AsLParam(hItem)));
}
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEMW item = ItemFields(hItem, TVIF_CHILDREN);
    // An unknown item gives FALSE, just like an item without children.
    return GetItem(&item) && item.cChildren != 0 ? TRUE : FALSE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, AsLParam(hItem)));
}
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, AsLParam(pItem))); }
BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, AsLParam(pItem))); }

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // A length of size - 1 may mean that the text was cut, so the buffer doubles and the text is
    // read again: 126 units fit the first buffer of 128, while 127 take a second round with 256.
    for (int size = 128;; size *= 2) {
        std::u16string buffer(static_cast<size_t>(size), u'\0');
        TVITEMW item = ItemFields(hItem, TVIF_TEXT);
        item.pszText = buffer.data();
        item.cchTextMax = size;
        if (!GetItem(&item)) return CString();
        int length = lstrlenW(buffer.c_str());
        if (length < size - 1) return CString(buffer.c_str(), length);
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCWSTR lpszItem) {
    TVITEMW item = ItemFields(hItem, TVIF_TEXT);
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEMW item = ItemFields(hItem, TVIF_PARAM);
    // An unknown item gives 0, which cannot be told from stored data of 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEMW item = ItemFields(hItem, TVIF_PARAM);
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    TVITEMW item = ItemFields(hItem, TVIF_STATE);
    item.state = nState;
    item.stateMask = nStateMask;
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect) return FALSE;
    // The message has no other place for the handle, so it travels in the rectangle that receives
    // the result.
    std::memcpy(lpRect, &hItem, sizeof hItem);
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), AsLParam(lpRect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM hit = HitTest(&info);
    // The flags are set even when no item was hit, and tell on which side a point outside lies.
    if (pFlags) *pFlags = info.flags;
    return hit;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, AsLParam(pHitTestInfo)));
}

SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) {
    // Passing through USHORT sends -1 as 0xFFFF without sign extension; the control reads it back
    // as -1, the request for the automatic height.
    return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<USHORT>(cyHeight)), 0));
}
SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT, 0, 0)); }
