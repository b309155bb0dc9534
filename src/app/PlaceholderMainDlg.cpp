/*
 * Shows a dialog over the whole screen, sizing it to the current screen rectangle at start and
 * again when a settings change reports a reset.
 */
#include "app/PlaceholderMainDlg.h"

#include "controls/ScreenMetrics.h"
#include "platform/shell/Shell.h"
#include "resources/DialogFrames.h"

IMPLEMENT_DYNAMIC(CPlaceholderMainDlg, CDialog)

BEGIN_MESSAGE_MAP(CPlaceholderMainDlg, CDialog)
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CPlaceholderMainDlg::CPlaceholderMainDlg() : CDialog(IDD_READER_MAIN) {}

BOOL CPlaceholderMainDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    ::SetForegroundWindow(m_hWnd);
    // TRUE lets the dialog manager set the initial keyboard focus itself.
    return TRUE;
}

void CPlaceholderMainDlg::OnSettingChange(UINT uFlags, LPCWSTR lpszSection) {
    CDialog::OnSettingChange(uFlags, lpszSection);
    if (uFlags == SETTINGCHANGE_RESET) FitToScreen();
}

void CPlaceholderMainDlg::FitToScreen() {
    RECT screen;
    GetScreenRect(&screen);
    MoveWindow(&screen, TRUE);
}
