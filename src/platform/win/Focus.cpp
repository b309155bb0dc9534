// The foreground, the active window, the keyboard focus and the pen capture.
//
// Activation from A to B sends, in this order: WM_ACTIVATE(WA_INACTIVE, B) to A, then
// WM_ACTIVATE(WA_ACTIVE, A) to B, whose default handling moves the focus into B, which
// sends WM_KILLFOCUS to the old focus window and WM_SETFOCUS to the new one. The
// foreground is already B when the messages arrive, so handlers can tell whether
// activation went to a window of this program.

#include "platform/win/InputRouter.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WindowManager.h"

namespace {

bool Activatable(WindowObject* w) {
    return w && w->CanActivate() && !w->destroying && w->IsVisibleSelf() && w->IsEnabledSelf() &&
           !w->minimized;
}

// A disabled window (the owner of a modal page) hands activation to its last popup.
HWND ActivationTarget(HWND hwnd) {
    WindowObject* w = wm::Local(hwnd);
    if (w && !w->IsEnabledSelf()) {
        HWND popup = GetLastActivePopup(hwnd);
        if (popup && popup != hwnd && Activatable(wm::Local(popup))) return popup;
    }
    return hwnd;
}

HWND NextActivatable(HWND except) {
    WindowObject* gone = wm::Local(except);
    if (gone && gone->owner && Activatable(wm::Local(gone->owner))) return gone->owner;
    for (HWND h : wm::S().topLevel) {
        if (h == except || wm::IsDescendant(except, h)) continue;
        if (Activatable(wm::Local(h))) return h;
    }
    return nullptr;
}

void SendActivate(HWND to, WORD state, HWND other) {
    WindowObject* w = wm::Local(to);
    if (!w) return;
    SendMessageW(to, WM_ACTIVATE, MAKEWPARAM(state, w->minimized ? 1 : 0), reinterpret_cast<LPARAM>(other));
}

}  // namespace

namespace wm {

void ActivateWindow(HWND hwnd, bool byClick) {
    WindowObject* w = Local(hwnd);
    if (!w || !w->CanActivate() || w->destroying) return;
    State& s = S();
    if (s.background) {
        s.pendingActive = hwnd;
        return;
    }
    BringToTop(hwnd, true);
    if (s.active == hwnd) {
        s.foreground = hwnd;
        return;
    }
    HWND old = s.active;
    s.active = hwnd;
    s.foreground = hwnd;
    if (WindowObject* root = Local(RootOwnerOf(hwnd))) root->lastActivePopup = hwnd;
    if (old && Local(old)) SendActivate(old, WA_INACTIVE, hwnd);
    if (s.active != hwnd) return;  // a handler moved activation on
    SendActivate(hwnd, byClick ? WA_CLICKACTIVE : WA_ACTIVE, old);
    // The focus never stays in a window that is no longer active.
    if (s.focus && RootOf(s.focus) != RootOf(s.active)) SetFocus(nullptr);
}

void ActivateOtherThan(HWND hwnd) {
    State& s = S();
    HWND next = NextActivatable(hwnd);
    if (s.background) {
        if (s.pendingActive == hwnd) s.pendingActive = next;
        return;
    }
    if (next) {
        ActivateWindow(next, false);
        return;
    }
    // Nothing of this program is left to activate: the foreground passes on.
    HWND old = s.active;
    s.active = nullptr;
    s.foreground = nullptr;
    if (old) SendActivate(old, WA_INACTIVE, nullptr);
    SetFocus(nullptr);
}

void ProgramToBackground(HWND newForeground) {
    State& s = S();
    if (s.background) {
        s.foreground = newForeground;
        return;
    }
    HWND old = s.active;
    s.background = true;
    s.pendingActive = old;
    s.active = nullptr;
    s.foreground = newForeground;
    if (old) SendActivate(old, WA_INACTIVE, newForeground);
    SetFocus(nullptr);
}

void ProgramToForeground() {
    State& s = S();
    if (!s.background) return;
    s.background = false;
    HWND target = s.pendingActive;
    s.pendingActive = nullptr;
    WindowObject* w = Local(target);
    if (w) {
        w->minimized = false;
        target = ActivationTarget(target);
    }
    if (!Activatable(Local(target))) target = NextActivatable(nullptr);
    s.foreground = target;
    if (target) ActivateWindow(target, false);
}

void ForgetWindowInFocusState(HWND hwnd) {
    State& s = S();
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.foreground == hwnd) s.foreground = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.pendingActive == hwnd) s.pendingActive = nullptr;
}

}  // namespace wm

HWND GetForegroundWindow() {
    HWND fg = wm::S().foreground;
    return wm::Any(fg) ? fg : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    WindowObject* w = wm::AnyOrError(hwnd);
    if (!w) return FALSE;
    if (w->remote) {
        if (!RemoteWindows::Act(hwnd, RemoteWindows::Action::SetForeground)) return FALSE;
        wm::ProgramToBackground(hwnd);
        return TRUE;
    }
    HWND root = ActivationTarget(wm::RootOf(hwnd));
    bool wasBackground = wm::S().background;
    if (wasBackground) {
        wm::S().pendingActive = root;
        wm::ProgramToForeground();
    } else {
        wm::ActivateWindow(root, false);
    }
    if (wasBackground) GetInputSource()->RaiseWindow();
    return TRUE;
}

HWND GetActiveWindow() { return wm::Local(wm::S().active) ? wm::S().active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return nullptr;
    HWND old = GetActiveWindow();
    wm::ActivateWindow(wm::RootOf(hwnd), false);
    return old;
}

HWND GetFocus() { return wm::Local(wm::S().focus) ? wm::S().focus : nullptr; }

HWND SetFocus(HWND hwnd) {
    wm::State& s = wm::S();
    HWND old = GetFocus();
    if (!hwnd) {
        s.focus = nullptr;
        if (old) SendMessageW(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    WindowObject* w = wm::AnyOrError(hwnd);
    if (!w) return nullptr;
    if (w->remote) {
        RemoteWindows::Act(hwnd, RemoteWindows::Action::SetFocus);
        return nullptr;
    }
    if (w->destroying || s.background) return nullptr;
    HWND root = wm::RootOf(hwnd);
    if (root != s.active) {
        wm::ActivateWindow(root, false);
        // Activating moved the focus already when the window's handler allowed it.
        if (wm::S().focus == hwnd || !wm::Local(hwnd)) return old;
        old = GetFocus();
    }
    if (old == hwnd) return old;
    s.focus = hwnd;
    if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (s.focus == hwnd && wm::Local(hwnd)) {
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetCapture() { return wm::Local(wm::S().capture) ? wm::S().capture : nullptr; }

HWND SetCapture(HWND hwnd) {
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w) return nullptr;
    HWND old = GetCapture();
    wm::S().capture = hwnd;
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = GetCapture();
    wm::S().capture = nullptr;
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetLastActivePopup(HWND owner) {
    WindowObject* w = wm::LocalOrError(owner);
    if (!w) return nullptr;
    WindowObject* root = wm::Local(wm::RootOwnerOf(owner));
    if (!root) return owner;
    WindowObject* popup = wm::Local(root->lastActivePopup);
    if (!popup || popup->destroying || !popup->IsVisibleSelf()) return owner;
    // Only a popup in owner's own chain counts.
    for (WindowObject* p = popup; p; p = wm::Local(p->owner)) {
        if (p->hwnd == owner) return popup->hwnd;
    }
    return owner;
}
