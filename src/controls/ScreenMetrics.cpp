/*
 * Converts design units to pixels from the screen size read at call time, and builds the standard
 * heights and fonts on that scale. GetStdHeight goes through ScaleY, so a row height depends on
 * the orientation at the moment of the call. The remaining functions look up shell windows by
 * class name and show or hide them; a window that isn't found is passed over.
 */
#include "controls/ScreenMetrics.h"

#include "platform/gdi/WinGdi.h"
#include "platform/shell/Shell.h"
#include "platform/win/WinUser.h"

namespace {

bool IsPortrait(int width, int height) { return height >= width; }

void ShowShellWindow(const WCHAR* className, bool show) {
    if (HWND w = FindWindowW(className, nullptr)) ShowWindow(w, show ? SW_SHOW : SW_HIDE);
}

}  // namespace

RECT* GetScreenRect(RECT* out) {
    *out = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return out;
}

// The shorter side counts 240 units and the longer 320, a square screen counting as portrait. On a
// 480x640 screen ScaleX(10) is 480 * 10 / 240 = 20; the cast drops any fraction.
int ScaleX(int v) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    double unit = IsPortrait(w, h) ? 1.0 / 240.0 : 1.0 / 320.0;
    return static_cast<int>(static_cast<double>(w) * static_cast<double>(v) * unit);
}

int ScaleY(int v) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    double unit = IsPortrait(w, h) ? 1.0 / 320.0 : 1.0 / 240.0;
    return static_cast<int>(static_cast<double>(h) * static_cast<double>(v) * unit);
}

int GetStdHeight(unsigned kind) {
    // Design heights by kind; kind 0 names none.
    static const int kDesign[] = {0, 22, 38, 25, 38, 40, 32, 14, 29};
    // Ties the table's length to the last kind, because the range check below takes that kind as
    // the highest index.
    static_assert(sizeof(kDesign) / sizeof(kDesign[0]) == kStdHeightIconToolbar + 1);
    constexpr int kMaxFontHeight = 27;
    if (kind == 0 || kind > kStdHeightIconToolbar) return 0;
    int h = ScaleY(kDesign[kind]);
    // On a 640-pixel-high portrait screen the font's 14 units come to 28, which the cap lowers to
    // 27.
    return kind == kStdHeightUIFont && h > kMaxFontHeight ? kMaxFontHeight : h;
}

HFONT CreateSizedFont(HDC dc, int height) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Zeroed fields count too: width 0 lets GDI choose a width that suits the height, and italic
    // and underline stay off.
    LOGFONTW font{};
    GetTextFaceW(dc, LF_FACESIZE, font.lfFaceName);
    // Negative: a character height, not a cell height.
    font.lfHeight = -(height ? height : tm.tmHeight);
    font.lfWeight = FW_NORMAL;
    font.lfStrikeOut = tm.tmStruckOut;
    font.lfCharSet = tm.tmCharSet;
    font.lfPitchAndFamily = tm.tmPitchAndFamily;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    return CreateFontIndirectW(&font);
}

void ShowTaskBar(bool show) {
    HWND bar = FindWindowW(u"HHTaskBar", nullptr);
    bool older = false;
    if (!bar) {
        bar = FindWindowW(u"CTaskBar", nullptr);
        older = bar != nullptr;
    }
    if (!bar) return;
    ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
    // Only a bar found under the second class name is also invalidated, so that it repaints once
    // shown.
    if (older && show) InvalidateRect(bar, nullptr, TRUE);
}

void ShowSipWindow(bool show) { ShowShellWindow(u"SipWndClass", show); }

void ShowSipButton(bool show) { ShowShellWindow(u"MS_SIPBUTTON", show); }

void ShowInputPanel(bool on) { SipShowIM(on ? SIPF_ON : SIPF_OFF); }

void SetFullScreenChrome(bool fullScreen) {
    ShowTaskBar(!fullScreen);
    ShowSipWindow(!fullScreen);
    ShowSipButton(!fullScreen);
    ShowInputPanel(!fullScreen);
}

bool IsOwnProcessWindow(HWND hwnd) {
    // Stays 0, which matches no running program, when the handle is not a window.
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid == GetCurrentProcessId();
}

void InitFullScreenDialog(HWND dialog, DWORD flags) {
    SHINITDLGINFO info{SHIDIM_FLAGS, dialog, flags};
    SHInitDialog(&info);
    LONG style = GetWindowLongW(dialog, GWL_STYLE);
    SetWindowLongW(dialog, GWL_STYLE, style & ~static_cast<LONG>(WS_CAPTION));
    if (flags == SHIDIF_FULLSCREENNOMENUBAR) ShowTaskBar(false);
}
