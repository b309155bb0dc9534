#pragma once
// The handheld's shell as the program sees it: the task bar along the top of the screen
// (class "HHTaskBar", 26 design pixels high), the input panel (class "SipWndClass") and
// its button (class "MS_SIPBUTTON"), dialog sizing, the input-panel calls and the
// input-method context. The shell's windows belong to this process here; they never
// take activation and are created by ShellStartup.

#include "platform/win/WinUser.h"

#define TASKBAR_CLASS u"HHTaskBar"
#define SIP_WINDOW_CLASS u"SipWndClass"
#define SIP_BUTTON_CLASS u"MS_SIPBUTTON"

// Creates the shell's windows (once): the task bar shown, the input panel hidden, its
// button shown. They follow screen rotations.
void ShellStartup();
// Heights of the shell's bars on the current screen, in pixels.
int ShellTaskBarHeight();
int ShellInputPanelHeight();

// ---------------------------------------------------------------------------------
// Dialogs

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

// Sizes a dialog to the shell's work area (the screen below the task bar while it is
// shown); SHIDIF_SIZEDLG also leaves out the input panel while it is up. The dialog is
// sized again when SHHandleWMSettingChange sees a rotation (and, for SHIDIF_SIZEDLG,
// the input panel moving).
BOOL SHInitDialog(PSHINITDLGINFO info);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, void* activateInfo);
BOOL SHInitExtraControls();

// ---------------------------------------------------------------------------------
// Input panel

#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };

// Shows or hides the input panel; every change posts WM_SETTINGCHANGE with
// SPI_SETSIPINFO to the top-level windows.
BOOL SipShowIM(DWORD flags);
// SPI_GETSIPINFO fills info; SPI_SETSIPINFO moves the panel to rcSipRect and shows or
// hides it by fdwFlags. cbSize must be sizeof(SIPINFO).
BOOL SHSipInfo(UINT action, UINT param, void* info, UINT winIni);
// SIP_UP raises the panel, SIP_DOWN and SIP_FORCEDOWN lower it at once.
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);

// ---------------------------------------------------------------------------------
// Input method: one context per window, open or closed.

HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
BOOL ImmGetOpenStatus(HIMC context);
