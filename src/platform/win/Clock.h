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
void UseVirtualTime(bool isVirtual);
bool IsVirtual();
// Moves the virtual clock forward (no effect in real time).
void Advance(uint64_t milliseconds);
// Called before every real-time Sleep, so that a backend with a window can show what
// was drawn before the thread blocks (transitions draw and sleep without pumping).
void SetSleepObserver(void (*observer)());
}  // namespace PlatformClock
