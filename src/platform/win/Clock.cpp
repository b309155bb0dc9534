#include "platform/win/Clock.h"

#include <chrono>
#include <thread>

namespace {
// A virtual clock starts well away from zero, so that code treating a tick of 0 as
// "never" behaves as on a device that has been running for a while.
constexpr uint64_t kVirtualStart = 1000000;

struct ClockState {
    bool isVirtual = true;
    uint64_t virtualNow = kVirtualStart;
    // Added to real time, so that the clock goes on from where virtual time had got to.
    uint64_t realOffset = 0;
    PlatformClock::SleepObserver sleepObserver = nullptr;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

namespace PlatformClock {
uint64_t RealNow() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t Now() { return State().isVirtual ? State().virtualNow : RealNow() + State().realOffset; }

void UseVirtualTime(bool isVirtual) {
    ClockState& s = State();
    if (s.isVirtual == isVirtual) return;
    // The clock never goes back across a switch, whichever clock ran ahead.
    if (isVirtual) {
        s.virtualNow = RealNow() + s.realOffset;
    } else {
        uint64_t real = RealNow();
        s.realOffset = s.virtualNow > real ? s.virtualNow - real : 0;
    }
    s.isVirtual = isVirtual;
}

bool IsVirtual() { return State().isVirtual; }

void Advance(uint64_t milliseconds) {
    if (State().isVirtual) State().virtualNow += milliseconds;
}

SleepObserver SetSleepObserver(SleepObserver observer) {
    SleepObserver previous = State().sleepObserver;
    State().sleepObserver = observer;
    return previous;
}
}  // namespace PlatformClock

DWORD GetTickCount() { return static_cast<DWORD>(PlatformClock::Now()); }

void Sleep(DWORD milliseconds) {
    if (State().sleepObserver) State().sleepObserver();
    if (PlatformClock::IsVirtual()) {
        PlatformClock::Advance(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
