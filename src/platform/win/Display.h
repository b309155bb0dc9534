#pragma once
// Display orientation. The device's natural orientation is the screen's size while it
// stands upright (the size this run started with); turning it by 90 or 270 degrees
// swaps width and height. Every change
// (through ChangeDisplaySettingsEx or a physical turn) posts WM_SETTINGCHANGE with
// SETTINGCHANGE_RESET (0x3002) to every top-level window.

#include "platform/win/WinTypes.h"

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

#define DM_ORIENTATION 0x00000001L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFREQUENCY 0x00400000L
#define DM_DISPLAYORIENTATION 0x00800000L
#define DM_DISPLAYQUERYORIENTATION 0x01000000L

// Orientations (bit values, as on the handheld).
#define DMDO_0 0
#define DMDO_90 1
#define DMDO_180 2
#define DMDO_270 4

#define CDS_UPDATEREGISTRY 0x00000001
#define CDS_TEST 0x00000002
#define CDS_RESET 0x40000000

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_NOTUPDATED (-3)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmDisplayOrientation;
};
typedef DEVMODEW* LPDEVMODEW;
typedef DEVMODEW DEVMODE;
static_assert(sizeof(DEVMODEW) == 192, "the handheld's DEVMODE is 192 bytes");

// Only DM_DISPLAYORIENTATION is supported: with flags 0 the screen turns to
// dmDisplayOrientation; with CDS_TEST (or DM_DISPLAYQUERYORIENTATION) the current
// orientation is written back into the mode and nothing changes. A mode without
// that field, a short dmSize or an unknown orientation is DISP_CHANGE_BADPARAM.
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND hwnd, DWORD flags, LPVOID param);

namespace DisplayOrientation {
DWORD Current();
// The harness's "rotate": the device is physically turned a quarter turn clockwise.
void TurnQuarter();
}  // namespace DisplayOrientation
