/*
 * Turns the screen by resizing the shared ScreenBuffer and telling the windows about it. Settings
 * calls and quarter turns both end in Apply, which works from one static record of the natural
 * size and the current orientation. That record follows the buffer while upright and stays frozen
 * while turned.
 */
#include "platform/win/Display.h"

#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WinUser.h"

namespace {

struct Orientation {
    int naturalWidth = 0;
    int naturalHeight = 0;
    DWORD current = DMDO_0;
};

// Upright, the screen's size is the natural one (whoever set it).
Orientation& O() {
    static Orientation o;
    if (o.current == DMDO_0) {
        o.naturalWidth = ScreenBuffer::Instance().Width();
        o.naturalHeight = ScreenBuffer::Instance().Height();
    }
    return o;
}

bool Valid(DWORD orientation) {
    return orientation == DMDO_0 || orientation == DMDO_90 || orientation == DMDO_180 || orientation == DMDO_270;
}

void Apply(DWORD orientation) {
    Orientation& o = O();
    if (orientation == o.current) return;
    o.current = orientation;
    // With a natural size of 240x320, DMDO_90 gives 320x240, while DMDO_180 keeps 240x320, so
    // going from 0 to 180 posts the message without a resize.
    bool turned = orientation == DMDO_90 || orientation == DMDO_270;
    int w = turned ? o.naturalHeight : o.naturalWidth;
    int h = turned ? o.naturalWidth : o.naturalHeight;
    ScreenBuffer& screen = ScreenBuffer::Instance();
    if (screen.Width() != w || screen.Height() != h) screen.Resize(w, h);
    PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
}

}  // namespace

LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND, DWORD flags, LPVOID) {
    if (deviceName || !mode || mode->dmSize < sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
    // A query returns before the orientation is checked, so the caller may leave that field unset.
    if (flags & CDS_TEST || mode->dmFields & DM_DISPLAYQUERYORIENTATION) {
        mode->dmDisplayOrientation = O().current;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!(mode->dmFields & DM_DISPLAYORIENTATION) || !Valid(mode->dmDisplayOrientation)) {
        return DISP_CHANGE_BADPARAM;
    }
    Apply(mode->dmDisplayOrientation);
    return DISP_CHANGE_SUCCESSFUL;
}

namespace DisplayOrientation {

DWORD Current() { return O().current; }

void TurnQuarter() {
    static const DWORD kNext[] = {DMDO_90, DMDO_180, DMDO_270, DMDO_0};
    DWORD c = O().current;
    // The orientations are the bit values 0, 1, 2 and 4, so they can't index the table directly:
    // DMDO_270 is 4 but takes slot 3, which leads back to DMDO_0.
    int index = c == DMDO_0 ? 0 : c == DMDO_90 ? 1 : c == DMDO_180 ? 2 : 3;
    Apply(kNext[index]);
}

}  // namespace DisplayOrientation
