#pragma once
// Internal state of the window manager, shared by the window, message, paint, focus,
// timer and input modules of win/. Nothing outside src/platform includes this.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Handle.h"
#include "platform/win/WinUser.h"

class WindowObject : public HandleObject {
public:
    WindowObject() : HandleObject(HandleKind::Window) {}

    HWND hwnd = nullptr;
    std::u16string className;
    UINT classStyle = 0;
    HBRUSH background = nullptr;
    std::u16string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // top-level windows only
    UINT_PTR id = 0;
    RECT rect{0, 0, 0, 0};  // parent client coordinates (child) or screen (top-level)
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<HWND> children;  // z-order, top first

    // Dialogs.
    DLGPROC dlgProc = nullptr;
    LONG_PTR dlgMsgResult = 0;
    LONG_PTR dlgUser = 0;
    HWND dlgSavedFocus = nullptr;

    // Painting: the update area is kept as its bounding rectangle (client coordinates).
    bool hasUpdate = false;
    RECT update{0, 0, 0, 0};
    bool erasePending = false;
    // Set when a WM_PAINT for this window was handed out; cleared by anything that
    // validates or invalidates. Still set at the next search means the handler ignored
    // the paint, which is then dropped instead of coming back for ever.
    bool paintUntouched = false;

    bool minimized = false;
    bool destroying = false;
    HWND lastActivePopup = nullptr;  // kept on root owners

    // A window of another process, reached through the process bridge.
    bool remote = false;
    uint32_t remotePid = 0;
    uint64_t remoteId = 0;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleSelf() const { return (style & WS_VISIBLE) != 0; }
    bool IsEnabledSelf() const { return (style & WS_DISABLED) == 0; }
    bool IsTopmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
    bool CanActivate() const { return !IsChild() && !remote && (exStyle & WS_EX_NOACTIVATE) == 0; }
};

namespace wm {

struct State {
    std::vector<HWND> topLevel;  // z-order, top first; topmost windows lead
    HWND foreground = nullptr;   // may be a remote window, or null for another program
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    bool background = false;       // another program has the foreground
    HWND pendingActive = nullptr;  // activated when the program comes back
};

State& S();

// A live local window, or null (remote windows excluded).
WindowObject* Local(HWND hwnd);
// A live window of any kind (remote proxies included), or null.
WindowObject* Any(HWND hwnd);
// Both set ERROR_INVALID_WINDOW_HANDLE when the handle names no such window.
WindowObject* LocalOrError(HWND hwnd);
WindowObject* AnyOrError(HWND hwnd);

// The list that holds a window: its parent's children or the top-level list.
std::vector<HWND>& SiblingList(WindowObject* w);
// Screen rectangle of the window (equal to its client area in screen coordinates).
RECT ScreenRect(const WindowObject* w);
bool IsVisibleDeep(const WindowObject* w);
bool IsDescendant(HWND ancestor, HWND hwnd);
HWND RootOf(HWND hwnd);
HWND RootOwnerOf(HWND hwnd);
// Every local window, top-level ones in z-order from the top, each before its
// children (children also top first).
std::vector<HWND> AllWindowsTopDown();
// Every local window in painting order: bottom-most first, parents before children.
std::vector<HWND> AllWindowsPaintOrder();

// z-order
void BringToTop(HWND hwnd, bool withOwned);

// Painting helpers
void InvalidateSubtree(HWND hwnd);
// Invalidates (with erase) what lies in screenArea in every visible window painted
// before hwnd (its ancestors, the siblings below it and windows under its top-level
// window).
void InvalidateBelow(HWND hwnd, const RECT& screenArea);
// The windows under hwnd in paint order, and the part of the area each of them shows.
std::vector<HWND> WindowsBelow(HWND hwnd);
void InvalidateWindows(const std::vector<HWND>& windows, const RECT& screenArea);
// The next window whose update area asks for WM_PAINT, matching the filter; null when none.
HWND FindWindowToPaint(HWND filter, bool removing);
void ForgetPaint(WindowObject* w);
// Default erasing: fills the window's client area (as far as hdc's clipping lets it)
// with a brush or a system colour given as a class brush (COLOR_x + 1).
BOOL EraseWithBrush(HWND hwnd, HDC hdc, HBRUSH brush);

// Activation and focus
void ActivateWindow(HWND hwnd, bool byClick);
// The window that loses activation when hwnd goes away; activates another one.
void ActivateOtherThan(HWND hwnd);
void ProgramToBackground(HWND newForeground);
void ProgramToForeground();
void ForgetWindowInFocusState(HWND hwnd);

// Timers
void KillWindowTimers(HWND hwnd);
// Milliseconds until the next timer is due (0 when one is due), INFINITE when none.
DWORD NextTimerDelay();
bool TakeDueTimer(HWND filter, bool remove, MSG* out);
bool IsLiveTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc);

// Queues
// A message stamped with the time now.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostInput(const MSG& msg);
// Replaces a still-queued WM_MOUSEMOVE for the same window instead of adding another.
void PostInputMove(const MSG& msg);

// Keyboard hooks: true when a hook swallowed the key.
bool RunKeyboardHooks(UINT message, UINT vk, DWORD flags);

// Window-manager notifications for the class library: called as every window is made
// (before WM_NCCREATE) and as it is finally gone.
void SetCreateObserver(std::function<void(HWND)> observer);
void SetDestroyObserver(std::function<void(HWND)> observer);
void NotifyCreated(HWND hwnd);
void NotifyDestroyed(HWND hwnd);

// Remote windows: a proxy handle for another process's window (made once per window).
HWND ProxyForRemote(uint32_t pid, uint64_t id, const std::u16string& className,
                    const std::u16string& caption);

}  // namespace wm
