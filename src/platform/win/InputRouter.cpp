/*
 * Turns raw key, pen and text events into window messages. The target is picked when the event
 * arrives, and the message is then queued through the window manager; keys first pass the hook
 * chain, and a pen press may activate a window before its message is queued. One static pen state
 * links presses, moves and releases and carries what double taps need. A replaceable input source
 * serves the message loop, with a built-in fallback when none is set.
 */
#include "platform/win/InputRouter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/win/Clock.h"
#include "platform/win/WindowManager.h"

namespace {

// The device with no backend attached.
class NoInput : public InputSource {
public:
    void Poll() override {}
    void WaitIdle(DWORD timeoutMs) override {
        if (timeoutMs == INFINITE) {
            std::fprintf(stderr, "quillmere: the program waits for input, but no backend is running\n");
            std::abort();
        }
        // A virtual clock is moved forward by the whole timeout instead of sleeping, so the wait
        // costs no real time.
        if (PlatformClock::IsVirtual()) PlatformClock::Advance(timeoutMs);
        else std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }
};

InputSource* g_source = nullptr;

struct PenState {
    bool down = false;
    HWND lastDownWindow = nullptr;
    DWORD lastDownTime = 0;
    POINT lastDownPoint{0, 0};
};

PenState& Pen() {
    static PenState pen;
    return pen;
}

HWND KeyTarget() {
    HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

void QueueKey(UINT message, UINT vk, LPARAM lParam) {
    HWND target = KeyTarget();
    if (target) wm::PostInput(wm::MakeMessage(target, message, vk, lParam));
}

// Captured pen positions can lie outside the window and be negative. Clamping keeps them on the
// right side: 40000 becomes 32767, where a plain cast to 16 bits would give -25536.
short Clamp16(long v) { return static_cast<short>(std::clamp<long>(v, -32768, 32767)); }

// The window that takes pen input at a screen point: the capture window, else the
// window under it; null when that is a disabled top-level window.
HWND PenTarget(POINT pt) {
    if (HWND capture = GetCapture()) return capture;
    HWND hit = WindowFromPoint(pt);
    WindowObject* w = wm::Local(hit);
    if (!w) return nullptr;
    WindowObject* root = wm::Local(wm::RootOf(hit));
    if (!root || !root->IsEnabledSelf()) return nullptr;
    return hit;
}

void QueuePen(UINT message, HWND target, POINT screen, WPARAM keys) {
    POINT client = screen;
    ScreenToClient(target, &client);
    LPARAM where = MAKELPARAM(static_cast<WORD>(Clamp16(client.x)), static_cast<WORD>(Clamp16(client.y)));
    MSG m = wm::MakeMessage(target, message, keys, where);
    m.pt = screen;
    if (message == WM_MOUSEMOVE) wm::PostInputMove(m);
    else wm::PostInput(m);
}

bool IsDoubleTap(HWND target, POINT pt) {
    PenState& pen = Pen();
    WindowObject* w = wm::Local(target);
    if (!w || !(w->classStyle & CS_DBLCLKS) || pen.lastDownWindow != target) return false;
    // Unsigned subtraction keeps the interval right when the tick count wraps: 5 - 0xFFFFFFFB is
    // 10 ms. The box reaches half the system width each way, so a width of 8 accepts up to 4
    // pixels, vertically too.
    DWORD now = GetTickCount();
    int box = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    return now - pen.lastDownTime <= GetDoubleClickTime() && std::abs(pt.x - pen.lastDownPoint.x) <= box &&
           std::abs(pt.y - pen.lastDownPoint.y) <= box;
}

}  // namespace

namespace InputRouter {

void KeyDown(UINT vk, bool repeat) {
    if (wm::RunKeyboardHooks(WM_KEYDOWN, vk, 0)) return;
    // The low bits hold a repeat count of 1; bit 30 marks a key that was already down.
    QueueKey(WM_KEYDOWN, vk, 1 | (repeat ? (1 << 30) : 0));
}

void KeyUp(UINT vk) {
    if (wm::RunKeyboardHooks(WM_KEYUP, vk, LLKHF_UP)) return;
    QueueKey(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

void PenDown(int x, int y) {
    POINT pt{x, y};
    PenState& pen = Pen();
    // Set before the target is looked up, so after a press that hits no window, later moves and
    // the release can still be delivered.
    pen.down = true;
    HWND target = PenTarget(pt);
    if (!target) return;
    HWND root = wm::RootOf(target);
    WindowObject* r = wm::Local(root);
    if (r && r->CanActivate() && root != GetActiveWindow()) {
        wm::ActivateWindow(root, true);
        // Activation sends its messages straight away, and a handler may have destroyed the
        // target.
        if (!wm::Local(target)) return;
    }
    bool dbl = IsDoubleTap(target, pt);
    QueuePen(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, target, pt, MK_LBUTTON);
    // Forgetting the window after a double tap makes a third quick tap an ordinary press instead
    // of another double tap.
    pen.lastDownWindow = dbl ? nullptr : target;
    pen.lastDownTime = GetTickCount();
    pen.lastDownPoint = pt;
}

void PenMove(int x, int y) {
    // A touch screen reports no movement while the pen is lifted.
    if (!Pen().down) return;
    POINT pt{x, y};
    if (HWND target = PenTarget(pt)) QueuePen(WM_MOUSEMOVE, target, pt, MK_LBUTTON);
}

void PenUp(int x, int y) {
    if (!Pen().down) return;
    Pen().down = false;
    POINT pt{x, y};
    if (HWND target = PenTarget(pt)) QueuePen(WM_LBUTTONUP, target, pt, 0);
}

bool IsPenDown() { return Pen().down; }

void Text(const std::u16string& text) {
    HWND target = KeyTarget();
    if (!target) return;
    for (char16_t unit : text) wm::PostInput(wm::MakeMessage(target, WM_CHAR, unit, 1));
}

void ForegroundLost() { wm::ProgramToBackground(nullptr); }

void ForegroundGained() { wm::ProgramToForeground(); }

}  // namespace InputRouter

void SetInputSource(InputSource* source) { g_source = source; }

InputSource* GetInputSource() {
    static NoInput none;
    return g_source ? g_source : &none;
}

std::u16string GetProgramTitle() {
    if (WindowObject* root = wm::Local(wm::RootOwnerOf(GetActiveWindow()))) return root->caption;
    // In the background no window is active, so the one remembered for reactivation supplies the
    // caption.
    if (WindowObject* pending = wm::Local(wm::RootOwnerOf(wm::S().pendingActive))) return pending->caption;
    for (HWND h : wm::S().topLevel) {
        WindowObject* w = wm::Local(h);
        if (w && w->IsVisibleSelf() && w->CanActivate() && !w->owner) return w->caption;
    }
    return u"";
}
