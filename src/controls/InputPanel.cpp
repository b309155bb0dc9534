/*
 * Shows the input panel just above a bottom bar and opens or closes a window's input method.
 */
#include "controls/InputPanel.h"

#include "controls/ScreenMetrics.h"

void RaiseInputPanelAboveBar(HWND window, int barHeight) {
    SIPINFO info{};
    info.cbSize = sizeof info;
    if (SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) && !(info.fdwFlags & SIPF_ON)) {
        RECT screen;
        GetScreenRect(&screen);
        // The panel keeps its height and only moves: with the screen ending at 320, a bar of 26
        // and a panel of 80, it spans 214 to 294.
        int barTop = screen.bottom - barHeight;
        int height = info.rcSipRect.bottom - info.rcSipRect.top;
        info.fdwFlags |= SIPF_ON;
        info.rcSipRect.bottom = barTop;
        info.rcSipRect.top = barTop - height;
        SHSipInfo(SPI_SETSIPINFO, 0, &info, 0);
    }
    SHSipPreference(window, SIP_UP);
}

void SetInputMethodActive(HWND window, HIMC& context, bool active) {
    if (active) {
        // Repeated activation reuses the context already held, so one release is enough.
        if (!context) context = ImmGetContext(window);
        if (context) ImmSetOpenStatus(context, TRUE);
    } else if (context) {
        ImmSetOpenStatus(context, FALSE);
        ImmReleaseContext(window, context);
        context = nullptr;
    }
}
