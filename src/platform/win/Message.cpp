// The message queue: sent messages call through at once; posted messages, then input,
// then WM_PAINT and WM_TIMER (both made only when nothing else waits) are handed out by
// GetMessage and PeekMessage.

#include <algorithm>
#include <deque>

#include "platform/win/Clock.h"
#include "platform/win/InputRouter.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WideString.h"
#include "platform/win/WindowManager.h"

namespace wm {
LRESULT DefaultTextMessage(WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace {

struct Queues {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    // A flag, not a queue entry: matching posted messages still go out ahead of WM_QUIT, and
    // repeated PostQuitMessage calls before it is read yield one WM_QUIT with the last code.
    bool quit = false;
    int quitCode = 0;
    // Position and time of the last message taken out; a peek without PM_REMOVE leaves both alone.
    DWORD lastPos = 0;
    LONG lastTime = 0;
};

Queues& Q() {
    // Allocated once and never freed, so the queues stay usable while static destructors run.
    static auto* q = new Queues();
    return *q;
}

bool InRange(UINT message, UINT low, UINT high) {
    // Two zero bounds mean no filter. Otherwise both ends are inclusive: 0x100 to 0x108 takes
    // 0x108 but not 0x109.
    if (low == 0 && high == 0) return true;
    return message >= low && message <= high;
}

// hwnd filter of GetMessage/PeekMessage: null takes everything, (HWND)-1 only thread
// messages, a window its own messages and its children's.
bool MatchesWindow(HWND target, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return target == filter || wm::IsDescendant(filter, target);
}

// Takes the oldest match; entries the filter skips keep their place and order.
bool TakeFrom(std::deque<MSG>& queue, HWND filter, UINT low, UINT high, bool remove, MSG* out) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!MatchesWindow(it->hwnd, filter) || !InRange(it->message, low, high)) continue;
        *out = *it;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return wm::MakeMessage(hwnd, message, wParam, lParam); }

// Keys typed ahead belong to the window that has the focus when they are read, as on
// the device: a key pressed while a page slides in reaches that page, not the one under it.
void AimKeysAtFocus(std::deque<MSG>& input) {
    HWND focus = GetFocus();
    HWND target = focus ? focus : GetActiveWindow();
    // With neither a focus nor an active window, keys keep the hwnd they were queued with.
    if (!target) return;
    for (MSG& m : input)
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) m.hwnd = target;
}

bool FindMessage(MSG* msg, HWND filter, UINT low, UINT high, bool remove) {
    Queues& q = Q();
    if (TakeFrom(q.posted, filter, low, high, remove, msg)) return true;
    // WM_QUIT belongs to no window, so a filter on a real window never yields it. It comes after
    // posted messages but ahead of input, paint and timers.
    if (q.quit && (!filter || filter == reinterpret_cast<HWND>(-1)) && InRange(WM_QUIT, low, high)) {
        *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) q.quit = false;
        return true;
    }
    // Must come before the search, because the hwnd filter has to test the window a key is aimed
    // at now.
    AimKeysAtFocus(q.input);
    if (TakeFrom(q.input, filter, low, high, remove, msg)) return true;
    if (InRange(WM_PAINT, low, high)) {
        // Passing remove on lets the search mark the window as having been given its WM_PAINT. A
        // plain peek must not mark it, or the next look would drop the update unpainted.
        if (HWND h = wm::FindWindowToPaint(filter, remove)) {
            *msg = Make(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (InRange(WM_TIMER, low, high) && wm::TakeDueTimer(filter, remove, msg)) return true;
    return false;
}

void Remember(const MSG& msg) {
    Q().lastTime = static_cast<LONG>(msg.time);
    // x goes in the low word and y in the high one: (10, 20) is stored as 0x0014000A.
    Q().lastPos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg.pt.x), static_cast<WORD>(msg.pt.y)));
}

}  // namespace

namespace wm {

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    return m;
}

void PostInput(const MSG& msg) { Q().input.push_back(msg); }

// Merges runs of moves, so a slow reader gets only the latest position. Only the last entry is
// compared, so a move never jumps over a click or key queued in between. The new message's type is
// not checked here: callers must pass a move.
void PostInputMove(const MSG& msg) {
    std::deque<MSG>& input = Q().input;
    if (!input.empty() && input.back().message == WM_MOUSEMOVE && input.back().hwnd == msg.hwnd) {
        input.back() = msg;
        return;
    }
    input.push_back(msg);
}

}  // namespace wm

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // A copy, because a handler may create or destroy top-level windows during the loop. Each
        // handle is looked up again just before its call for the same reason.
        std::vector<HWND> targets = wm::S().topLevel;
        for (HWND h : targets) {
            WindowObject* w = wm::Local(h);
            if (w && !w->destroying && w->proc) w->proc(h, message, wParam, lParam);
        }
        return TRUE;
    }
    WindowObject* w = wm::LocalOrError(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // No copy of the list is needed here, since queueing runs no window procedure.
        for (HWND h : wm::S().topLevel) {
            if (wm::Local(h)) Q().posted.push_back(Make(h, message, wParam, lParam));
        }
        return TRUE;
    }
    // A null hwnd is accepted and queues a thread message; only a handle that is given must name a
    // local window.
    if (hwnd && !wm::LocalOrError(hwnd)) return FALSE;
    Q().posted.push_back(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

// Reaches only the calling thread. The message carries no window, so the loop must act on it
// before DispatchMessageW, which has no window procedure to give it to.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Q().posted.push_back(Make(nullptr, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Q().quit = true;
    Q().quitCode = exitCode;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) return FALSE;
    GetInputSource()->Poll();
    // Filled first and copied only on success, so the caller's msg stays untouched when nothing
    // matches.
    MSG found{};
    if (!FindMessage(&found, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return FALSE;
    *msg = found;
    if (remove & PM_REMOVE) Remember(found);
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // The result has three values. A loop should test for greater than zero, since -1 also counts
    // as true.
    if (!msg || (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !wm::LocalOrError(hwnd))) return -1;
    for (;;) {
        InputSource* source = GetInputSource();
        source->Poll();
        if (FindMessage(msg, hwnd, filterMin, filterMax, true)) {
            Remember(*msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // Requests from other processes wait until the queues have nothing to give. Serving them
        // may run window code that posts or invalidates, hence the second look before going idle.
        RemoteWindows::Serve();
        if (FindMessage(msg, hwnd, filterMin, filterMax, true)) {
            Remember(*msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // The wait is given the next timer's delay because a due timer is noticed only when
        // FindMessage looks.
        source->WaitIdle(wm::NextTimerDelay());
    }
}

BOOL WaitMessage() {
    MSG msg;
    for (;;) {
        InputSource* source = GetInputSource();
        source->Poll();
        // Looks without removing, so the same message is still there for the caller's next
        // GetMessageW.
        if (FindMessage(&msg, nullptr, 0, 0, false)) return TRUE;
        RemoteWindows::Serve();
        source->WaitIdle(wm::NextTimerDelay());
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN || !wm::Local(msg->hwnd)) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    WCHAR ch = 0;
    // Virtual key codes of digits, space and letters equal their ASCII codes. Letters come out in
    // lower case: 0x41 gives 0x61.
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) ch = static_cast<WCHAR>(vk);
    else if (vk >= 'A' && vk <= 'Z') ch = AsciiLower(static_cast<WCHAR>(vk));
    else if (vk == VK_RETURN) ch = u'\r';
    else if (vk == VK_BACK) ch = u'\b';
    else if (vk == VK_ESCAPE) ch = 0x1B;
    if (!ch) return FALSE;
    // The character is the next message the thread gets.
    Q().posted.push_front(Make(msg->hwnd, WM_CHAR, ch, msg->lParam));
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    // A nonzero lParam is the timer's own procedure, called in place of the window's. With zero,
    // the WM_TIMER goes to the window like other messages.
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only a live timer's own procedure is called, never an address from a message.
        if (!wm::IsLiveTimer(msg->hwnd, msg->wParam, proc)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    // Looked up afresh, since the window may have been destroyed after the message was taken out.
    WindowObject* w = wm::Local(msg->hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

DWORD GetMessagePos() { return Q().lastPos; }
LONG GetMessageTime() { return Q().lastTime; }

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return 0;
    switch (message) {
    // A zero answer to WM_NCCREATE would make window creation fail.
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return wm::DefaultTextMessage(w, message, wParam, lParam);
    case WM_PAINT: {
        // The empty pair clears the update area and has the background erased, so a window without
        // paint code still shows its brush.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return wm::EraseWithBrush(hwnd, reinterpret_cast<HDC>(wParam), w->background);
    case WM_ACTIVATE:
        // The low word alone holds the activation state; the high word is the minimized flag and
        // would spoil the comparison.
        if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
        return 0;
    default: return 0;
    }
}
