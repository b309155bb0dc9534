// Window timers and window-less timers with a procedure. A due timer yields one
// WM_TIMER when the queue is otherwise empty; it is due again one period after that
// message was taken, so late timers never pile up.

#include <algorithm>
#include <vector>

#include "platform/win/Clock.h"
#include "platform/win/WindowManager.h"

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    // At least 1: with 0, a timer would be due again at the moment it was taken.
    UINT period;
    TIMERPROC proc;
    uint64_t due;
    uint64_t serial;  // creation order breaks ties between timers due together
};

struct Timers {
    std::vector<Timer> list;
    uint64_t serial = 0;
    UINT_PTR nextFreeId = 0x7FFF0000;  // ids of window-less timers
};

Timers& T() {
    static auto* t = new Timers();
    return *t;
}

Timer* Find(HWND hwnd, UINT_PTR id) {
    for (Timer& t : T().list) {
        if (t.hwnd == hwnd && t.id == id) return &t;
    }
    return nullptr;
}

UINT_PTR NewThreadTimerId() {
    Timers& t = T();
    do {
        // The counter moves before use, so the first id is 0x7FFF0001. Zero is skipped on
        // wrap-around because SetTimer returns it for failure.
        if (++t.nextFreeId == 0) t.nextFreeId = 1;
    } while (Find(nullptr, t.nextFreeId));
    return t.nextFreeId;
}

// Null accepts every timer, -1 only window-less ones, and a window its own timers and those of its
// descendants.
bool FilterTakes(const Timer& t, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return t.hwnd == nullptr;
    return t.hwnd && (t.hwnd == filter || wm::IsDescendant(filter, t.hwnd));
}

}  // namespace

namespace wm {

void KillWindowTimers(HWND hwnd) {
    auto& list = T().list;
    list.erase(std::remove_if(list.begin(), list.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               list.end());
}

DWORD NextTimerDelay() {
    if (T().list.empty()) return INFINITE;
    uint64_t now = PlatformClock::Now();
    uint64_t earliest = UINT64_MAX;
    for (const Timer& t : T().list) earliest = std::min(earliest, t.due);
    // An overdue timer must return here, as the unsigned subtraction below would wrap.
    if (earliest <= now) return 0;
    // Capped one below INFINITE, so a distant timer is not mistaken for having none.
    return static_cast<DWORD>(std::min<uint64_t>(earliest - now, INFINITE - 1));
}

bool TakeDueTimer(HWND filter, bool remove, MSG* out) {
    uint64_t now = PlatformClock::Now();
    Timer* best = nullptr;
    for (Timer& t : T().list) {
        if (t.due > now || !FilterTakes(t, filter)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)) best = &t;
    }
    if (!best) return false;
    *out = MSG{};
    out->hwnd = best->hwnd;
    out->message = WM_TIMER;
    out->wParam = best->id;
    out->lParam = reinterpret_cast<LPARAM>(best->proc);
    out->time = static_cast<DWORD>(now);
    // A call that only peeks leaves the timer due. Counting from now drops missed periods: with
    // period 10 and due 100, taking it at 135 sets 145, not 110.
    if (remove) best->due = now + best->period;
    return true;
}

// The procedure is compared too, so a message taken before the timer was killed or given another
// procedure no longer matches.
bool IsLiveTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    Timer* t = Find(hwnd, id);
    return t && t->proc == proc;
}

}  // namespace wm

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !wm::LocalOrError(hwnd)) return 0;
    UINT period = std::max<UINT>(elapseMs, 1);
    uint64_t due = PlatformClock::Now() + period;
    // A window-less id is kept only if it names a live timer; otherwise a new one is made, and the
    // caller must use the returned id.
    if (!hwnd && (id == 0 || !Find(nullptr, id))) id = NewThreadTimerId();
    if (Timer* t = Find(hwnd, id)) {
        // Setting a live timer again restarts its period but keeps its serial, and so its place
        // among ties.
        t->period = period;
        t->proc = proc;
        t->due = due;
    } else {
        T().list.push_back(Timer{hwnd, id, period, proc, due, ++T().serial});
    }
    // A window timer with id 0 still reports success.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& list = T().list;
    auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list.erase(it);
    return TRUE;
}
