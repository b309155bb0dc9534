#pragma once
// The platform clock behind GetTickCount and Sleep. Headless runs (and unit tests,
// unless a backend chose otherwise) use a virtual clock: Sleep advances it at once, so
// timers, transitions and animations run at full speed and give the same result every
// time. The SDL backend switches to real time.

#include "platform/win/WinTypes.h"

DWORD GetTickCount();
void Sleep(DWORD milliseconds);

namespace PlatformClock {
// Milliseconds since an arbitrary start, never wrapping; GetTickCount is its low 32 bits.
uint64_t Now();
// Real milliseconds since an arbitrary start, whatever clock the program runs on.
uint64_t RealNow();
void UseVirtualTime(bool isVirtual);
bool IsVirtual();
// Moves the virtual clock forward (no effect in real time).
void Advance(uint64_t milliseconds);
// Called before every Sleep, real or virtual, so that a backend can show (or record)
// what was drawn before the thread blocks: transitions draw and sleep without pumping.
// Returns the observer it replaces, so that observers can be chained.
using SleepObserver = void (*)();
SleepObserver SetSleepObserver(SleepObserver observer);
}  // namespace PlatformClock
