#pragma once
// Device services: power requirements (the backlight), the system idle timer, the
// battery and the local time. Each call records what it was asked in the device log
// (DeviceLog.h).

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

// Device power states, from full power (D0) to off (D4).
enum CEDEVICE_POWER_STATE {
    PwrDeviceUnspecified = -1,
    D0 = 0,
    D1 = 1,
    D2 = 2,
    D3 = 3,
    D4 = 4,
    PwrDeviceMaximum = 5,
};

// Flags of SetPowerRequirement.
#define POWER_NAME 0x00000001   // the device is given by its name
#define POWER_FORCE 0x00001000  // the requirement holds also over a lower system state

// Keeps the named device at least in the given state until the requirement is
// released. The device must be named (POWER_NAME), e.g. "BKL1:" for the backlight; a
// system state name limits the requirement to that state ("on" is the only one here).
// Null with ERROR_INVALID_PARAMETER on bad arguments. The host's counterpart of the
// backlight is its screen saver: while the program's window is open (SDL video
// running), it is kept off as long as a requirement of D2 or better holds "BKL1:".
HANDLE SetPowerRequirement(LPCVOID pvDevice, CEDEVICE_POWER_STATE DeviceState, ULONG DeviceFlags,
                           LPCVOID pvSystemState, ULONG StateFlags);
// ERROR_SUCCESS, or ERROR_INVALID_HANDLE for a handle that is not a live requirement.
DWORD ReleasePowerRequirement(HANDLE hPowerReq);

// Tells the system the user is active, so that it does not suspend.
void SystemIdleTimerReset();

struct SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
};
typedef SYSTEM_POWER_STATUS_EX* PSYSTEM_POWER_STATUS_EX;

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_BACKUP_POWER 0x02
#define AC_LINE_UNKNOWN 0xFF
#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFFu

// The host's power supply as the kernel reports it; a host without a battery reports
// AC power, BATTERY_FLAG_NO_BATTERY and an unknown percentage (255). With fUpdate
// FALSE the last reading may be returned. FALSE for a null pointer.
BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL fUpdate);

// The host's local date and time (wDayOfWeek 0 = Sunday).
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
