/*
 * Answers the device calls from the host's own facilities and logs them. A power requirement is an
 * object owned by the handle table; while it lives it also stands in a shared list, kept by its
 * constructor and destructor, and each change of that list decides anew whether the host's screen
 * saver may run. The battery reading is cached between calls, and the local time follows the
 * virtual clock when that is in use.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/device/DeviceLog.h"
#include "platform/device/PowerSupply.h"
#include "platform/win/Clock.h"
#include "platform/win/Handle.h"

namespace {

// Indexed by the state's value, so the order must stay D0 to D4 and a state must be range-checked
// first.
const char* const kPowerStateNames[] = {"D0", "D1", "D2", "D3", "D4"};

// Device and state names are plain ASCII; anything else shows as '?' in the log.
std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// Folds only a to z, by subtracting 32 ('b', 98, becomes 'B', 66); other characters must match
// exactly, whatever the host's locale.
bool EqualIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
        if (x != y) return false;
    }
    return true;
}

class PowerRequirement;
// The live requirements in order of creation, not owned here. The vector is never destroyed, so a
// requirement that dies during process exit can still take itself out.
std::vector<PowerRequirement*>& HeldRequirements() {
    static auto* held = new std::vector<PowerRequirement*>();
    return *held;
}

void UpdateScreenSaver();

class PowerRequirement : public HandleObject {
public:
    PowerRequirement(std::u16string device, CEDEVICE_POWER_STATE state)
        : HandleObject(HandleKind::Other), device_(std::move(device)), state_(state) {
        HeldRequirements().push_back(this);
        UpdateScreenSaver();
    }
    ~PowerRequirement() override {
        auto& held = HeldRequirements();
        // The constructor entered this object, so the search finds it. The entry has to go before
        // the update, or the dying requirement would still count as holding the backlight.
        held.erase(std::find(held.begin(), held.end(), this));
        UpdateScreenSaver();
    }
    const std::u16string& Device() const { return device_; }
    CEDEVICE_POWER_STATE State() const { return state_; }

private:
    std::u16string device_;
    CEDEVICE_POWER_STATE state_;
};

bool BacklightHeld() {
    // A lower number means more power, so D0 to D2 hold the backlight and D3 and D4 do not. One
    // match is enough: with two such requirements, releasing one changes nothing.
    for (const PowerRequirement* requirement : HeldRequirements())
        if (EqualIgnoringAsciiCase(requirement->Device(), u"BKL1:") && requirement->State() <= D2) return true;
    return false;
}

// The host's counterpart of the backlight: its screen saver, while a window shows.
void UpdateScreenSaver() {
    // The screen saver calls belong to SDL's video subsystem; while it is down only the list of
    // requirements changes.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (BacklightHeld())
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

HANDLE RefusePowerRequirement(std::string arguments) {
    DeviceLog::Record("SetPowerRequirement", arguments + " -> refused");
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

}  // namespace

HANDLE SetPowerRequirement(LPCVOID pvDevice, CEDEVICE_POWER_STATE DeviceState, ULONG DeviceFlags,
                           LPCVOID pvSystemState, ULONG StateFlags) {
    std::u16string device = pvDevice ? static_cast<const WCHAR*>(pvDevice) : u"";
    std::u16string systemState = pvSystemState ? static_cast<const WCHAR*>(pvSystemState) : u"";
    char flags[64];
    std::snprintf(flags, sizeof flags, " flags=0x%lx", static_cast<unsigned long>(DeviceFlags));
    // The enum also has the values -1 and 5, which would index outside the five state names, so
    // the range is settled before the name is looked up.
    bool knownState = DeviceState >= D0 && DeviceState <= D4;
    std::string arguments = Narrow(device) + " " + (knownState ? kPowerStateNames[DeviceState] : "D?") + flags;
    if (pvSystemState) arguments += " system=" + Narrow(systemState);
    if (StateFlags) arguments += " stateFlags=" + std::to_string(StateFlags);
    // POWER_NAME is required, POWER_FORCE is optional and every other bit is refused: 0x1001
    // passes, while 0x1000 and 0x3 do not. A null name has become an empty one by now and is
    // refused with it.
    if (device.empty() || !knownState || !(DeviceFlags & POWER_NAME) || (DeviceFlags & ~ULONG(POWER_NAME | POWER_FORCE)))
        return RefusePowerRequirement(arguments);
    // A requirement for another system state than "on" never applies on this host,
    // which is always on while the program runs; it is kept (and released) all the same.
    CEDEVICE_POWER_STATE state = pvSystemState && !EqualIgnoringAsciiCase(systemState, u"on") ? D4 : DeviceState;
    // The object keeps the adjusted state, the log line the requested one: D0 for "BKL1:" limited
    // to a system state other than "on" is logged as D0 but held as D4, which BacklightHeld passes
    // over.
    HANDLE handle = HandleTable::Instance().Add(std::make_unique<PowerRequirement>(device, state));
    char shown[32];
    std::snprintf(shown, sizeof shown, " -> %p", handle);
    DeviceLog::Record("SetPowerRequirement", arguments + shown);
    return handle;
}

DWORD ReleasePowerRequirement(HANDLE hPowerReq) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%p", hPowerReq);
    HandleObject* object = HandleTable::Instance().Find(hPowerReq, HandleKind::Other);
    // The kind Other does not tell the class, so the cast decides whether this is a power
    // requirement; a null object fails the same test.
    if (!dynamic_cast<PowerRequirement*>(object)) {
        DeviceLog::Record("ReleasePowerRequirement", std::string(shown) + " -> invalid");
        return ERROR_INVALID_HANDLE;
    }
    HandleTable::Instance().Remove(hPowerReq);
    DeviceLog::Record("ReleasePowerRequirement", shown);
    return ERROR_SUCCESS;
}

void SystemIdleTimerReset() { DeviceLog::Record("SystemIdleTimerReset", ""); }

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL fUpdate) {
    // The last reading outlives the call. The flag beside it makes the first call read the
    // supplies even when fUpdate is FALSE; otherwise the zeroed structure would go out as battery
    // power at 0 percent.
    static SYSTEM_POWER_STATUS_EX last{};
    static bool read = false;
    if (!pstatus) {
        DeviceLog::Record("GetSystemPowerStatusEx", "null -> FALSE");
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (fUpdate || !read) {
        last = ReadPowerSupplies("/sys/class/power_supply");
        read = true;
    }
    *pstatus = last;
    char shown[96];
    std::snprintf(shown, sizeof shown, "update=%d -> ac=%u flag=0x%02x percent=%u", fUpdate ? 1 : 0,
                  last.ACLineStatus, last.BatteryFlag, last.BatteryLifePercent);
    DeviceLog::Record("GetSystemPowerStatusEx", shown);
    return TRUE;
}

namespace {
// On the virtual clock the wall clock moves with it from the moment it was first read,
// so that a scripted wait moves the time shown as it moves the timers.
timespec WallClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (!PlatformClock::IsVirtual()) return now;
    // Both anchors are set together on the first call that finds the clock virtual, and then stay
    // for the life of the process. Later times are this start plus the virtual milliseconds since.
    static const timespec start = now;
    static const uint64_t virtualStart = PlatformClock::Now();
    uint64_t elapsed = PlatformClock::Now() - virtualStart;
    timespec moved = start;
    moved.tv_sec += static_cast<time_t>(elapsed / 1000);
    moved.tv_nsec += static_cast<long>(elapsed % 1000) * 1000000;
    // Both nanosecond parts are below one second, so a single carry is enough. From 10 s and
    // 700000000 ns, 2500 ms give 12 s and 1200000000 ns, which becomes 13 s and 200000000 ns.
    if (moved.tv_nsec >= 1000000000) {
        moved.tv_nsec -= 1000000000;
        ++moved.tv_sec;
    }
    return moved;
}
}  // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    if (!lpSystemTime) {
        DeviceLog::Record("GetLocalTime", "null");
        return;
    }
    timespec now = WallClockNow();
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    // Weekdays start with Sunday as 0 on both sides and need no shift.
    lpSystemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(local.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(local.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(local.tm_min);
    // The C library allows second 60 for a leap second; it is shown as 59 to stay within the range
    // of SYSTEMTIME.
    lpSystemTime->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    lpSystemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    char shown[48];
    std::snprintf(shown, sizeof shown, "-> %04u-%02u-%02u %02u:%02u:%02u", lpSystemTime->wYear, lpSystemTime->wMonth,
                  lpSystemTime->wDay, lpSystemTime->wHour, lpSystemTime->wMinute, lpSystemTime->wSecond);
    DeviceLog::Record("GetLocalTime", shown);
}

// Defined here because it needs the requirement class. The state indexes the names unchecked,
// which holds because SetPowerRequirement lets only D0 to D4 through.
std::vector<std::string> DeviceLog::HeldPowerRequirements() {
    std::vector<std::string> held;
    for (const PowerRequirement* requirement : HeldRequirements())
        held.push_back(Narrow(requirement->Device()) + " " + kPowerStateNames[requirement->State()]);
    return held;
}
