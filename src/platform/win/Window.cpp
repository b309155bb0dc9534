// Windows: classes, creation and destruction, the tree and z-order, geometry, styles,
// captions and lookup.

#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/gdi/WindowArea.h"
#include "platform/win/InputRouter.h"
#include "platform/win/ProcessBridge.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WideString.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowRegion.h"

namespace {

// Keeps the process's window classes, its window tree with z-order and geometry, and the calls
// that create, change, find and destroy windows. Handles resolve through the shared handle table
// to window objects; children hang in their parent's list and the rest in one top-level list, both
// ordered topmost first. Creation copies the class data into the object, links it and then sends
// the creation messages, while destruction hides the window, messages its tree and unlinks it. A
// message handler may destroy the window it is called for, so code here looks the handle up again
// after sending. Windows of other processes appear as proxies that many calls refuse.
struct ClassRecord {
    std::u16string name;
    WNDCLASSW wc{};
};

// Class names are found ignoring ASCII case.
std::u16string ClassKey(const WCHAR* name) { return AsciiLowerString(name ? name : u""); }

std::map<std::u16string, ClassRecord>& Classes() {
    // Allocated once and not freed, so the map stays usable whatever order static objects are
    // destroyed in at exit. The observers and proxies below are held the same way.
    static auto* classes = new std::map<std::u16string, ClassRecord>();
    return *classes;
}

std::function<void(HWND)>& CreateObserver() {
    static auto* f = new std::function<void(HWND)>();
    return *f;
}

std::function<void(HWND)>& DestroyObserver() {
    static auto* f = new std::function<void(HWND)>();
    return *f;
}

// Windows of other processes already given a proxy handle.
std::map<std::pair<uint32_t, uint64_t>, HWND>& Proxies() {
    static auto* proxies = new std::map<std::pair<uint32_t, uint64_t>, HWND>();
    return *proxies;
}

// Advances only when RegisterClassW succeeds, so a refused registration uses up no value, and
// UnregisterClassW gives none back.
ATOM g_nextAtom = 0xC000;

// Registers the dialog class on first demand: CreateWindowExW and GetClassInfoW call this when the
// requested name matches it, before they search the class map.
void EnsureDialogClass() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefDlgProcW;
    wc.lpszClassName = WC_DIALOG;
    RegisterClassW(&wc);
}

// Finds the list through the window's current parent and child style, so it must run before either
// of them changes. A window that is not in the list is left alone.
void Unlink(WindowObject* w) {
    std::vector<HWND>& list = wm::SiblingList(w);
    list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
}

// Top-level windows sit in two bands, topmost first; `top` places the window at the
// top of its band, otherwise at its bottom.
void InsertTopLevel(WindowObject* w, bool top) {
    std::vector<HWND>& list = wm::S().topLevel;
    // Finds the first window that is not topmost, which is both the end of the upper band and the
    // start of the lower one. With T1, T2, N1, N2 it points at N1: a topmost window going to its
    // band's bottom and an ordinary one going to its band's top both land between T2 and N1.
    auto bandEnd = std::find_if(list.begin(), list.end(), [](HWND h) {
        WindowObject* o = wm::Any(h);
        return o && !o->IsTopmost();
    });
    if (w->IsTopmost()) {
        list.insert(top ? list.begin() : bandEnd, w->hwnd);
    } else {
        list.insert(top ? bandEnd : list.end(), w->hwnd);
    }
}

// Owned windows stay above their owner: after a window moved to the top, the windows
// it owns follow it, keeping their order.
void RaiseOwned(HWND owner) {
    // Collected before anything moves, because BringToTop edits the very list being walked.
    std::vector<HWND> owned;
    for (HWND h : wm::S().topLevel) {
        WindowObject* o = wm::Local(h);
        if (o && o->owner == owner) owned.push_back(h);
    }
    // Raised from the lowest up, so the last one raised ends highest. For owned windows A above B,
    // B is raised first and A after it, which leaves A above B again. Passing true carries along
    // the windows that these own in turn.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) wm::BringToTop(*it, true);
}

// Puts the window directly below insertAfter, among its own siblings only. In A, B, C, placing A
// after C gives B, C, A. If insertAfter is the window itself or is not a sibling, the order stays
// as it was.
void PlaceAfter(WindowObject* w, HWND insertAfter) {
    std::vector<HWND>& list = wm::SiblingList(w);
    auto pos = std::find(list.begin(), list.end(), insertAfter);
    if (pos == list.end() || insertAfter == w->hwnd) return;
    Unlink(w);
    // Searched again because erasing in Unlink invalidates the earlier iterator.
    pos = std::find(list.begin(), list.end(), insertAfter);
    list.insert(pos + 1, w->hwnd);
}

void ApplyZOrder(WindowObject* w, HWND insertAfter, UINT flags) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (w->IsChild()) return;
        bool topmost = insertAfter == HWND_TOPMOST;
        // The window is already in the requested band. HWND_TOPMOST still raises it within that
        // band, while HWND_NOTOPMOST leaves an ordinary window exactly where it stands.
        if (topmost == w->IsTopmost()) {
            if (topmost) wm::BringToTop(w->hwnd, !(flags & SWP_NOOWNERZORDER));
            return;
        }
        Unlink(w);
        // The style bit changes while the window is out of the list, so InsertTopLevel picks the
        // new band and its search for the band boundary does not meet this window.
        w->exStyle = topmost ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~WS_EX_TOPMOST);
        InsertTopLevel(w, true);
        if (!(flags & SWP_NOOWNERZORDER)) RaiseOwned(w->hwnd);
        return;
    }
    if (insertAfter == HWND_TOP) {
        wm::BringToTop(w->hwnd, !(flags & SWP_NOOWNERZORDER));
    } else if (insertAfter == HWND_BOTTOM) {
        Unlink(w);
        if (w->IsChild()) {
            wm::SiblingList(w).push_back(w->hwnd);
        } else {
            InsertTopLevel(w, false);
        }
    } else {
        PlaceAfter(w, insertAfter);
    }
}

// Takes the handle, not the object, so it can be called after messages that may have destroyed the
// window. The size comes from the rectangle passed in: 10, 20, 110, 70 is reported as 100 by 50.
void SendSize(HWND hwnd, const RECT& r) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return;
    WPARAM type = w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageW(hwnd, WM_SIZE, type, MAKELPARAM(r.right - r.left, r.bottom - r.top));
}

// Changes the window's own visible flag and does what goes with it: WM_SHOWWINDOW goes out before
// the flag changes, and repainting is requested after it. Activation and focus changes can run
// handlers, hence the repeated lookups.
void ShowOrHide(HWND hwnd, bool show, bool activate) {
    WindowObject* w = wm::Local(hwnd);
    if (!w || w->IsVisibleSelf() == show) {
        // A window that is already visible gets no message and no repaint, but a request to show
        // and activate it still activates it.
        if (w && show && activate && w->CanActivate()) wm::ActivateWindow(hwnd, false);
        return;
    }
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    w = wm::Local(hwnd);
    if (!w) return;
    if (show) {
        w->style |= WS_VISIBLE;
        wm::InvalidateSubtree(hwnd);
        if (activate && w->CanActivate()) wm::ActivateWindow(hwnd, false);
        return;
    }
    // Measured while the window is still shown, since once the flag is cleared IsVisibleDeep can
    // no longer tell whether anything was on screen.
    RECT area = wm::ScreenRect(w);
    bool wasVisible = wm::IsVisibleDeep(w);
    // Taken before activation moves another window above this one: those are what the
    // window uncovers, wherever they stand afterwards.
    std::vector<HWND> uncovered = wasVisible ? wm::WindowsBelow(hwnd) : std::vector<HWND>();
    if (wm::S().active == hwnd || (wm::S().background && wm::S().pendingActive == hwnd)) {
        wm::ActivateOtherThan(hwnd);
    }
    w = wm::Local(hwnd);
    if (!w) return;
    // IsDescendant also accepts the window itself, so this covers focus on the window or anywhere
    // inside it. A child hands the focus to its parent; a top-level window leaves nobody focused.
    if (wm::IsDescendant(hwnd, wm::S().focus)) SetFocus(w->IsChild() ? w->parent : nullptr);
    w = wm::Local(hwnd);
    if (!w) return;
    w->style &= ~WS_VISIBLE;
    if (wasVisible) wm::InvalidateWindows(uncovered, area);
}

// Tears down a window and its children. For parent P with child C the messages run P WM_DESTROY, C
// WM_DESTROY, C WM_NCDESTROY, P WM_NCDESTROY, so a parent can still reach its children in
// WM_DESTROY but not in WM_NCDESTROY. The caller sets the destroying flag of the window passed in.
void DestroyTree(HWND hwnd) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    w = wm::Local(hwnd);
    if (!w) return;
    // A copy, because each destroyed child unlinks itself from the original list.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        WindowObject* c = wm::Local(child);
        if (c && !c->destroying) {
            // Marked before descending, so a DestroyWindow call from one of the child's own
            // handlers returns at once and does not start a second teardown.
            c->destroying = true;
            DestroyTree(child);
        }
    }
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    w = wm::Local(hwnd);
    if (!w) return;
    wm::KillWindowTimers(hwnd);
    wm::ForgetWindowInFocusState(hwnd);
    // Unlinking needs the object and its parent link, so it comes before the handle is removed.
    // The observer runs last and receives a handle that no longer resolves to this window.
    Unlink(w);
    HandleTable::Instance().Remove(hwnd);
    wm::NotifyDestroyed(hwnd);
}

// Common part of GetWindowLong and GetWindowLongPtr.
bool ReadLong(WindowObject* w, int index, LONG_PTR* out) {
    // The dialog slots exist only for windows that have a dialog procedure or still use
    // DefDlgProcW. For other windows those indexes count as invalid.
    bool dialog = w->dlgProc != nullptr || w->proc == DefDlgProcW;
    switch (index) {
    case GWL_STYLE: *out = static_cast<LONG>(w->style); return true;
    case GWL_EXSTYLE: *out = static_cast<LONG>(w->exStyle); return true;
    case GWL_ID: *out = static_cast<LONG_PTR>(w->id); return true;
    case GWL_USERDATA: *out = w->userData; return true;
    case GWL_WNDPROC: *out = reinterpret_cast<LONG_PTR>(w->proc); return true;
    case GWL_HINSTANCE: *out = reinterpret_cast<LONG_PTR>(w->instance); return true;
    case GWL_HWNDPARENT:
        *out = reinterpret_cast<LONG_PTR>(w->IsChild() ? w->parent : w->owner);
        return true;
    default: break;
    }
    if (!dialog) return false;
    if (index == DWLP_MSGRESULT) *out = w->dlgMsgResult;
    else if (index == DWLP_DLGPROC) *out = reinterpret_cast<LONG_PTR>(w->dlgProc);
    else if (index == DWLP_USER) *out = w->dlgUser;
    else return false;
    return true;
}

// Stores the value and nothing more: changing the style bits here neither repaints nor reorders
// the window. GWL_HINSTANCE and GWL_HWNDPARENT can be read through ReadLong but have no case here,
// so writing them fails as an invalid index.
bool WriteLong(WindowObject* w, int index, LONG_PTR value) {
    bool dialog = w->dlgProc != nullptr || w->proc == DefDlgProcW;
    switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return true;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return true;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); return true;
    case GWL_USERDATA: w->userData = value; return true;
    case GWL_WNDPROC:
        // A null procedure is refused, as messages to the window would have nothing to call.
        if (!value) return false;
        w->proc = reinterpret_cast<WNDPROC>(value);
        return true;
    default: break;
    }
    if (!dialog) return false;
    if (index == DWLP_MSGRESULT) w->dlgMsgResult = value;
    else if (index == DWLP_DLGPROC) w->dlgProc = reinterpret_cast<DLGPROC>(value);
    else if (index == DWLP_USER) w->dlgUser = value;
    else return false;
    return true;
}

// Copies as much as fits and ends it with a zero. With a count of 5, a six-character text yields
// four characters plus the terminator and returns 4. A null buffer or a count of zero or less
// writes nothing.
int CopyText(const std::u16string& text, LPWSTR buffer, int count) {
    if (!buffer || count <= 0) return 0;
    int n = std::min<int>(static_cast<int>(text.size()), count - 1);
    std::copy(text.begin(), text.begin() + n, buffer);
    buffer[n] = 0;
    return n;
}

}  // namespace

namespace wm {

State& S() {
    // The initializer runs once, on the first call, so the area query is in place before anyone
    // can add a window to the state.
    static auto* state = [] {
        // Before the first window: its DCs will ask where it lies.
        SetWindowAreaQuery(QueryWindowDrawArea);
        return new State();
    }();
    return *state;
}

WindowObject* Any(HWND hwnd) {
    return HandleTable::Instance().Get<WindowObject>(hwnd, HandleKind::Window);
}

// Gives null for proxies as well as for dead handles, so code that uses it treats windows of other
// processes as absent. Use Any where a proxy is acceptable.
WindowObject* Local(HWND hwnd) {
    WindowObject* w = Any(hwnd);
    return w && !w->remote ? w : nullptr;
}

WindowObject* LocalOrError(HWND hwnd) {
    WindowObject* w = Local(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

WindowObject* AnyOrError(HWND hwnd) {
    WindowObject* w = Any(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// Returns a reference to the live list, so edits through it change the z-order, and it must not be
// kept once the parent may be destroyed. A child whose parent no longer resolves falls back to the
// top-level list.
std::vector<HWND>& SiblingList(WindowObject* w) {
    if (w->IsChild()) {
        WindowObject* p = Local(w->parent);
        if (p) return p->children;
    }
    return S().topLevel;
}

// A child's rectangle is relative to its parent, so the origin of each ancestor is added. A child
// at 5, 5, 25, 15 in a top-level window whose corner is 100, 50 gives 105, 55, 125, 65. The walk
// stops at the first window that is not a child.
RECT ScreenRect(const WindowObject* w) {
    RECT r = w->rect;
    for (const WindowObject* p = w->IsChild() ? Local(w->parent) : nullptr; p;
         p = p->IsChild() ? Local(p->parent) : nullptr) {
        r.left += p->rect.left;
        r.right += p->rect.left;
        r.top += p->rect.top;
        r.bottom += p->rect.top;
    }
    return r;
}

// True only if the window and each ancestor up to a top-level window have their visible flag set.
// A child whose parent chain breaks off counts as not visible.
bool IsVisibleDeep(const WindowObject* w) {
    for (; w; w = w->IsChild() ? Local(w->parent) : nullptr) {
        if (!w->IsVisibleSelf()) return false;
        if (!w->IsChild()) return true;
    }
    return false;
}

// A window counts as its own descendant here, and a null handle as nobody's. Only parent links are
// followed; an owned window is not a descendant of its owner.
bool IsDescendant(HWND ancestor, HWND hwnd) {
    for (WindowObject* w = Local(hwnd); w; w = w->IsChild() ? Local(w->parent) : nullptr) {
        if (w->hwnd == ancestor) return true;
        if (!w->IsChild()) break;
    }
    return false;
}

HWND RootOf(HWND hwnd) {
    WindowObject* w = Local(hwnd);
    while (w && w->IsChild()) {
        WindowObject* p = Local(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->hwnd : nullptr;
}

HWND RootOwnerOf(HWND hwnd) {
    WindowObject* w = Local(RootOf(hwnd));
    // Follows owners upward from the top-level window. The counter bounds the walk at 1000 steps,
    // so a loop of owners cannot hang it.
    for (int guard = 0; w && w->owner && guard < 1000; ++guard) {
        WindowObject* o = Local(w->owner);
        if (!o) break;
        w = o;
    }
    return w ? w->hwnd : nullptr;
}

namespace {
void CollectTopDown(HWND hwnd, std::vector<HWND>* out) {
    WindowObject* w = Local(hwnd);
    if (!w) return;
    out->push_back(hwnd);
    for (HWND child : w->children) CollectTopDown(child, out);
}
// Lists each parent before its children, and siblings from the bottom up, so whatever is drawn
// later covers what lies under it. For P with children A above B this gives P, B, A, where
// CollectTopDown gives P, A, B.
void CollectPaintOrder(HWND hwnd, std::vector<HWND>* out) {
    WindowObject* w = Local(hwnd);
    if (!w) return;
    out->push_back(hwnd);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) CollectPaintOrder(*it, out);
}
}  // namespace

std::vector<HWND> AllWindowsTopDown() {
    std::vector<HWND> out;
    for (HWND h : S().topLevel) CollectTopDown(h, &out);
    return out;
}

std::vector<HWND> AllWindowsPaintOrder() {
    std::vector<HWND> out;
    for (auto it = S().topLevel.rbegin(); it != S().topLevel.rend(); ++it) CollectPaintOrder(*it, &out);
    return out;
}

// Moves a child to the front of its parent's list, and a top-level window to the top of its own
// band, so an ordinary window stays below the topmost ones. Owned windows follow only on request.
void BringToTop(HWND hwnd, bool withOwned) {
    WindowObject* w = Local(hwnd);
    if (!w) return;
    Unlink(w);
    if (w->IsChild()) {
        SiblingList(w).insert(SiblingList(w).begin(), hwnd);
        return;
    }
    InsertTopLevel(w, true);
    if (withOwned) RaiseOwned(hwnd);
}

void SetCreateObserver(std::function<void(HWND)> observer) { CreateObserver() = std::move(observer); }
void SetDestroyObserver(std::function<void(HWND)> observer) { DestroyObserver() = std::move(observer); }

void NotifyCreated(HWND hwnd) {
    if (CreateObserver()) CreateObserver()(hwnd);
}

void NotifyDestroyed(HWND hwnd) {
    if (DestroyObserver()) DestroyObserver()(hwnd);
}

// Hands out one handle per process and window id, so repeated lookups of the same window compare
// equal. A known proxy has its class and caption refreshed. If its handle no longer resolves, a
// new proxy replaces the map entry. Proxies do not join the top-level list.
HWND ProxyForRemote(uint32_t pid, uint64_t id, const std::u16string& className,
                    const std::u16string& caption) {
    auto key = std::make_pair(pid, id);
    auto found = Proxies().find(key);
    if (found != Proxies().end()) {
        if (WindowObject* w = Any(found->second)) {
            w->className = className;
            w->caption = caption;
            return found->second;
        }
    }
    auto object = std::make_unique<WindowObject>();
    object->remote = true;
    object->remotePid = pid;
    object->remoteId = id;
    object->className = className;
    object->caption = caption;
    object->style = WS_POPUP | WS_VISIBLE;
    // Kept because the unique pointer is moved into the handle table, and the object's own handle
    // can be filled in only once the table has issued it.
    WindowObject* raw = object.get();
    HWND hwnd = static_cast<HWND>(HandleTable::Instance().Add(std::move(object)));
    raw->hwnd = hwnd;
    Proxies()[key] = hwnd;
    return hwnd;
}

}  // namespace wm

// ---------------------------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string key = ClassKey(wc->lpszClassName);
    // Checked before the indexing below, which would itself create an empty record. Names
    // differing only in ASCII case collide.
    if (Classes().count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ClassRecord& rec = Classes()[key];
    rec.name = wc->lpszClassName;
    rec.wc = *wc;
    rec.wc.lpszClassName = nullptr;  // the record owns the name
    rec.wc.lpszMenuName = nullptr;
    return g_nextAtom++;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    // Existing windows are not affected, since CreateWindowExW copied the name, procedure, style
    // and background into each of them.
    if (!className || !Classes().erase(ClassKey(className))) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* out) {
    if (className && ClassKey(className) == ClassKey(WC_DIALOG)) EnsureDialogClass();
    auto it = className ? Classes().find(ClassKey(className)) : Classes().end();
    if (it == Classes().end() || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = it->second.wc;
    // Points into the stored record, so the pointer is good only until the class is unregistered.
    out->lpszClassName = it->second.name.c_str();
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
    if (className && ClassKey(className) == ClassKey(WC_DIALOG)) EnsureDialogClass();
    auto cls = className ? Classes().find(ClassKey(className)) : Classes().end();
    if (cls == Classes().end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    WindowObject* parentObject = parent ? wm::Local(parent) : nullptr;
    // A child must have a parent, while a top-level window may go without. A handle that is given
    // must belong to a living window of this process.
    if ((parent && !parentObject) || (child && !parentObject)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }

    auto object = std::make_unique<WindowObject>();
    WindowObject* w = object.get();
    w->className = cls->second.name;
    w->classStyle = cls->second.wc.style;
    w->background = cls->second.wc.hbrBackground;
    w->proc = cls->second.wc.lpfnWndProc;
    w->caption = windowName ? windowName : u"";
    w->style = style & ~WS_VISIBLE;  // shown below, after creation succeeded
    w->exStyle = exStyle;
    w->instance = instance;
    // Negative sizes become zero in the stored rectangle, whereas the creation structure below
    // passes on the caller's figures unchanged.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (child) {
        w->parent = parent;
        w->id = reinterpret_cast<UINT_PTR>(menuOrId);
    } else if (parentObject) {
        // The owner of a top-level window is always a top-level window.
        w->owner = wm::RootOf(parent);
    }
    HWND hwnd = static_cast<HWND>(HandleTable::Instance().Add(std::move(object)));
    w->hwnd = hwnd;
    if (child) {
        parentObject->children.push_back(hwnd);  // new children go to the bottom
    } else {
        InsertTopLevel(w, true);
    }
    // Sent once the window is linked and its handle resolves, but before its procedure receives
    // WM_NCCREATE.
    wm::NotifyCreated(hwnd);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // If WM_NCCREATE returns zero, WM_CREATE is not sent at all. Either refusal goes through the
    // normal destruction, and the error is set afterwards so that nothing in the teardown
    // overwrites it.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!wm::Local(hwnd)) return nullptr;
    SendSize(hwnd, wm::Local(hwnd)->rect);
    // Looked up again since the WM_SIZE handler may have destroyed the window. A child is shown
    // without being activated.
    if ((style & WS_VISIBLE) && wm::Local(hwnd)) ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    return wm::Local(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowObject* w = wm::AnyOrError(hwnd);
    if (!w) return FALSE;
    if (w->remote) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A repeated call from a handler during teardown reports success and does nothing.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Windows it owns go first, as on the device.
    if (!w->IsChild()) {
        // Gathered first because each destruction removes entries from the top-level list.
        std::vector<HWND> owned;
        for (HWND h : wm::S().topLevel) {
            WindowObject* o = wm::Local(h);
            if (o && o->owner == hwnd && !o->destroying) owned.push_back(h);
        }
        for (HWND h : owned) DestroyWindow(h);
    }
    // Hidden while the tree is still whole, so activation and focus move elsewhere and the
    // uncovered area is repainted before any WM_DESTROY is sent.
    if (wm::Local(hwnd)) ShowOrHide(hwnd, false, false);
    if (wm::S().capture && wm::IsDescendant(hwnd, wm::S().capture)) ReleaseCapture();
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return wm::Any(hwnd) ? TRUE : FALSE; }

BOOL IsChild(HWND parent, HWND hwnd) {
    return parent && hwnd != parent && wm::Local(parent) && wm::IsDescendant(parent, hwnd) ? TRUE : FALSE;
}

// Returns the owner only for popup windows. An owned window without WS_POPUP gives null here,
// though GetWindow with GW_OWNER still finds its owner.
HWND GetParent(HWND hwnd) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return nullptr;
    if (w->IsChild()) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    WindowObject* w = wm::LocalOrError(hwnd);
    WindowObject* p = newParent ? wm::LocalOrError(newParent) : nullptr;
    // Refuses a new parent that is the window itself or lies inside it, which would close the tree
    // into a loop.
    if (!w || (newParent && !p) || (newParent && wm::IsDescendant(hwnd, newParent))) return nullptr;
    HWND old = w->IsChild() ? w->parent : nullptr;
    bool visible = wm::IsVisibleDeep(w);
    RECT area = wm::ScreenRect(w);
    // The old place is invalidated while the window is still linked there, and Unlink follows
    // before the parent and style change, because it picks the list from them.
    if (visible) wm::InvalidateBelow(hwnd, area);
    Unlink(w);
    if (p) {
        w->parent = newParent;
        w->style = (w->style | WS_CHILD) & ~WS_POPUP;
        p->children.insert(p->children.begin(), hwnd);
    } else {
        w->parent = nullptr;
        w->style &= ~WS_CHILD;
        InsertTopLevel(w, true);
    }
    if (wm::IsVisibleDeep(w)) wm::InvalidateSubtree(hwnd);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->IsChild() ? nullptr : w->owner;
    // Lists run topmost first, so next means the window below. In A, B, C, the next of B is C and
    // the previous is A; past either end the result is null.
    std::vector<HWND>& list = wm::SiblingList(w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? nullptr : *(it - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->IsChild() ? w->parent : nullptr;
    case GA_ROOT: return wm::RootOf(hwnd);
    case GA_ROOTOWNER: return wm::RootOwnerOf(hwnd);
    default: return nullptr;
    }
}

HWND GetDesktopWindow() { return nullptr; }

HWND GetDlgItem(HWND dialog, int id) {
    WindowObject* w = wm::LocalOrError(dialog);
    if (!w) return nullptr;
    // Looks at direct children only. If several share an id, the topmost one is returned.
    for (HWND child : w->children) {
        WindowObject* c = wm::Local(child);
        if (c && static_cast<int>(c->id) == id) return child;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowObject* w = wm::LocalOrError(hwnd);
    return w && w->IsChild() ? static_cast<int>(w->id) : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    // Windows of this process are searched first, topmost first, and other processes are asked
    // only when none matches.
    for (HWND h : wm::S().topLevel) {
        WindowObject* w = wm::Local(h);
        if (!w || w->destroying) continue;
        if (ProcessBridge::WindowMatches({0, w->className, w->caption}, className, windowName)) return h;
    }
    return RemoteWindows::Find(className, windowName);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() {
    static const DWORD id = static_cast<DWORD>(gettid());
    return id;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    WindowObject* w = wm::Any(hwnd);
    if (!w) {
        if (processId) *processId = 0;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId) *processId = w->remote ? w->remotePid : GetCurrentProcessId();
    // Every window of a process belongs to its one user-interface thread.
    return w->remote ? 1 : GetCurrentThreadId();
}

// Keeps only the low 32 bits, so on a 64-bit platform procedures and other pointers need
// GetWindowLongPtrW.
LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    WindowObject* w = wm::LocalOrError(hwnd);
    LONG_PTR value = 0;
    if (!w) return 0;
    if (!ReadLong(w, index, &value)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return value;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    WindowObject* w = wm::LocalOrError(hwnd);
    LONG_PTR old = 0;
    if (!w) return 0;
    // The old value is read before the write, and an index that cannot be read or written changes
    // nothing. A return of 0 can therefore be a failure or a genuine old value.
    if (!ReadLong(w, index, &old) || !WriteLong(w, index, value)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int count) {
    WindowObject* w = wm::AnyOrError(hwnd);
    if (!w) return 0;
    return CopyText(w->className, buffer, count);
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count) {
    WindowObject* w = wm::Any(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        if (buffer && count > 0) buffer[0] = 0;
        return 0;
    }
    // A proxy answers from the caption stored with it. A local window is asked by message, so its
    // procedure can supply text of its own.
    if (w->remote) return CopyText(w->caption, buffer, count);
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(count, 0)),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    WindowObject* w = wm::AnyOrError(hwnd);
    if (!w) return 0;
    if (w->remote) return static_cast<int>(w->caption.size());
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!wm::LocalOrError(hwnd)) return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

namespace wm {
// Default handling of the caption messages, for DefWindowProc.
LRESULT DefaultTextMessage(WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        const WCHAR* text = reinterpret_cast<const WCHAR*>(lParam);
        w->caption = text ? text : u"";
        return TRUE;
    }
    if (message == WM_GETTEXT) return CopyText(w->caption, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    // Any message other than the two above gets the caption length, which is the answer to
    // WM_GETTEXTLENGTH.
    return static_cast<LRESULT>(w->caption.size());
}
}  // namespace wm

BOOL ShowWindow(HWND hwnd, int command) {
    WindowObject* w = wm::AnyOrError(hwnd);
    if (!w) return FALSE;
    if (w->remote) return RemoteWindows::Show(hwnd, command);
    // The return value is the window's own flag before the command; hidden ancestors do not count.
    BOOL wasVisible = w->IsVisibleSelf() ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE: ShowOrHide(hwnd, false, false); break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: ShowOrHide(hwnd, true, false); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        // A minimised program goes behind the others: its window drops to the bottom and
        // the foreground passes to another program.
        if (w->IsChild()) break;
        // A hidden window is made visible first, without activation, then marked minimised and
        // sunk to the bottom of its band.
        ShowOrHide(hwnd, true, false);
        w = wm::Local(hwnd);
        if (!w) break;
        w->minimized = true;
        Unlink(w);
        InsertTopLevel(w, false);
        // Also true when the active window is a dialog owned by this one, so minimising the main
        // window sends the program back even then.
        if (wm::RootOwnerOf(wm::S().active) == hwnd || wm::S().active == hwnd) {
            wm::ProgramToBackground(nullptr);
            if (InputSource* source = GetInputSource()) source->Minimize();
        }
        break;
    }
    case SW_RESTORE:
    case SW_SHOW:
    case SW_SHOWNORMAL:
    case SW_MAXIMIZE:
    default: {
        bool restoring = w->minimized;
        w->minimized = false;
        // Undoes the drop to the bottom made when minimising, and brings the owned windows back
        // above it.
        if (restoring) wm::BringToTop(hwnd, true);
        ShowOrHide(hwnd, true, true);
        break;
    }
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowObject* w = wm::Any(hwnd);
    if (w && w->remote) return w->IsVisibleSelf() ? TRUE : FALSE;
    return w && wm::IsVisibleDeep(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    WindowObject* w = wm::Local(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return FALSE;
    // The result tells whether the window was disabled before: enabling a disabled window returns
    // TRUE, and enabling an enabled one returns FALSE and sends no WM_ENABLE.
    BOOL wasDisabled = w->IsEnabledSelf() ? FALSE : TRUE;
    if (bool(enable) == w->IsEnabledSelf()) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window can hold neither the focus nor the pen.
        if (wm::IsDescendant(hwnd, wm::S().focus)) SetFocus(nullptr);
        if (wm::IsDescendant(hwnd, wm::S().capture)) ReleaseCapture();
    }
    if (wm::Local(hwnd)) SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowObject* w = wm::Local(hwnd);
    return w && w->IsEnabledSelf() ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return FALSE;
    bool zorderGiven = !(flags & SWP_NOZORDER);
    // Checked before anything changes, so a bad insertAfter leaves position, size and order as
    // they were.
    if (zorderGiven && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST && !wm::Local(insertAfter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT old = w->rect;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) {
        // Moves the whole rectangle at its old size; the size step then measures from the new
        // corner. Starting from 10, 10, 110, 60, a move to 20, 30 gives 20, 30, 120, 80, and a
        // size of 50 by 40 then gives 20, 30, 70, 70.
        next.right = x + (old.right - old.left);
        next.bottom = y + (old.bottom - old.top);
        next.left = x;
        next.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        next.right = next.left + std::max(cx, 0);
        next.bottom = next.top + std::max(cy, 0);
    }
    bool redraw = !(flags & SWP_NOREDRAW);
    bool visible = wm::IsVisibleDeep(w);
    RECT oldScreen = wm::ScreenRect(w);
    bool geometryChanged = std::memcmp(&old, &next, sizeof(RECT)) != 0;
    // A copy of the sibling order, compared afterwards to see whether the z-order step really
    // changed anything.
    std::vector<HWND> before = wm::SiblingList(w);
    w->rect = next;
    if (zorderGiven) ApplyZOrder(w, insertAfter, flags);
    w = wm::Local(hwnd);
    bool zorderChanged = w && before != wm::SiblingList(w);
    if (w && visible && redraw && (geometryChanged || zorderChanged)) {
        // Moving or resizing uncovers the old area, so the windows below repaint it. A change of
        // order alone repaints only this window and its children.
        if (geometryChanged) wm::InvalidateBelow(hwnd, oldScreen);
        wm::InvalidateSubtree(hwnd);
    }
    // WM_SIZE is sent only when width or height differs, so a plain move does not trigger it.
    if (w && (old.right - old.left != next.right - next.left || old.bottom - old.top != next.bottom - next.top)) {
        SendSize(hwnd, next);
    }
    if (!wm::Local(hwnd)) return TRUE;
    // Runs last, with the new geometry and order in place. Without a show or hide flag, a window
    // that is visible is still activated unless SWP_NOACTIVATE is set.
    if (flags & SWP_SHOWWINDOW) ShowOrHide(hwnd, true, !(flags & SWP_NOACTIVATE));
    else if (flags & SWP_HIDEWINDOW) ShowOrHide(hwnd, false, false);
    else if (!(flags & SWP_NOACTIVATE) && wm::Local(hwnd) && wm::Local(hwnd)->CanActivate() &&
             wm::IsVisibleDeep(wm::Local(hwnd))) {
        wm::ActivateWindow(hwnd, false);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // Without SWP_NOACTIVATE this also activates the window if it is visible and can be activated.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w || !rect) return FALSE;
    *rect = wm::ScreenRect(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w || !point) return FALSE;
    RECT r = wm::ScreenRect(w);
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w || !point) return FALSE;
    RECT r = wm::ScreenRect(w);
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

// A null handle stands for the screen, with its origin at 0, 0. Mapping from a window at 100, 50
// to one at 30, 20 shifts by 70 and 30, so the point 5, 5 becomes 75, 35. The shift is returned
// with x in the low word and y in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    WindowObject* a = from ? wm::LocalOrError(from) : nullptr;
    WindowObject* b = to ? wm::LocalOrError(to) : nullptr;
    if ((from && !a) || (to && !b)) return 0;
    RECT ra = a ? wm::ScreenRect(a) : RECT{0, 0, 0, 0};
    RECT rb = b ? wm::ScreenRect(b) : RECT{0, 0, 0, 0};
    LONG dx = ra.left - rb.left;
    LONG dy = ra.top - rb.top;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Lets callers tell a genuine shift of zero from a failure, as both return 0.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT pt) {
    for (HWND top : wm::S().topLevel) {
        WindowObject* w = wm::Local(top);
        if (!w || !w->IsVisibleSelf() || w->minimized) continue;
        RECT r = w->rect;
        // Right and bottom edges lie outside, so windows that touch do not both claim the shared
        // edge.
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
        // Descend through enabled, visible children; a disabled child leaves the pen
        // to its parent.
        for (bool descended = true; descended;) {
            descended = false;
            for (HWND child : w->children) {
                WindowObject* c = wm::Local(child);
                if (!c || !c->IsVisibleSelf() || !c->IsEnabledSelf()) continue;
                RECT cr = wm::ScreenRect(c);
                if (pt.x >= cr.left && pt.x < cr.right && pt.y >= cr.top && pt.y < cr.bottom) {
                    w = c;
                    descended = true;
                    // The first hit is the topmost child. Leaving the loop at once matters because
                    // w now names the child, whose own children the next round searches.
                    break;
                }
            }
        }
        return w->hwnd;
    }
    return nullptr;
}
