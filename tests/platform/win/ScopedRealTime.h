#pragma once
// Real time for as long as it lives, then the clock the test found (tests run on the
// virtual clock unless they say otherwise).

#include "platform/win/Clock.h"

namespace qmtest {

class ScopedRealTime {
public:
    ScopedRealTime() : wasVirtual_(PlatformClock::IsVirtual()) { PlatformClock::UseVirtualTime(false); }
    ~ScopedRealTime() { PlatformClock::UseVirtualTime(wasVirtual_); }
    ScopedRealTime(const ScopedRealTime&) = delete;
    ScopedRealTime& operator=(const ScopedRealTime&) = delete;

private:
    bool wasVirtual_;
};

}  // namespace qmtest
