/*
 * Feeds the window messages of the full-screen reading dialog into the reader core. Keys are
 * caught in PreTranslateMessage, before dispatch; gaining and losing focus become the core's
 * activation and deactivation; command ids in the reader-function range go to OnCommand.
 * Activating the window only moves the focus to it, which leads to OnSetFocus and from there to
 * the core.
 */
#include "app/ViewerDlg.h"

#include "controls/ScreenMetrics.h"
#include "engine/ReaderFunction.h"
#include "platform/afx/DC.h"
#include "platform/shell/Shell.h"
#include "resources/DialogFrames.h"

IMPLEMENT_DYNAMIC(CViewerDlg, CReaderHostDlg)

BEGIN_MESSAGE_MAP(CViewerDlg, CReaderHostDlg)
    ON_WM_PAINT()
    ON_WM_SETTINGCHANGE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_COMMAND_RANGE(kFnBookmarks, kLastReaderFunction, &CViewerDlg::OnReaderFunction)
END_MESSAGE_MAP()

CViewerDlg::CViewerDlg(CWnd* parent) : CReaderHostDlg(IDD_READER_MAIN, parent) {}

BOOL CViewerDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    InitReaderWindow(nullptr);
    ::SetForegroundWindow(m_hWnd);
    return TRUE;
}

BOOL CViewerDlg::PreTranslateMessage(MSG* msg) {
    // Only keys meant for the reading screen: a page of the program above it keeps its
    // own.
    bool mine = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    // TRUE ends the message's handling before translation and dispatch, so Enter or Escape cannot
    // set off the dialog's default buttons.
    if (mine && msg->message == WM_KEYDOWN) return TRUE;
    if (mine && msg->message == WM_KEYUP) {
        OnKeyUp(UINT(msg->wParam), UINT(msg->lParam));
        return TRUE;
    }
    return CReaderHostDlg::PreTranslateMessage(msg);
}

void CViewerDlg::OnActivate() {
    // Read before the base call, which may change the flag; the layout is done here only when the
    // flag was clear.
    bool wasDeactivated = deactivated;
    CReaderHostDlg::OnActivate();
    if (!wasDeactivated) LayoutBars();
}

void CViewerDlg::Exit() {
    CReaderHostDlg::Exit();
    OnOK();
}

void CViewerDlg::OnPaint() {
    CPaintDC dc(this);
    Paint(dc.m_hDC);
}

void CViewerDlg::OnSettingChange(UINT flags, LPCWSTR section) {
    // The input panel coming and going leaves the reading screen as it is.
    if (flags == SPI_SETSIPINFO) return;
    if (flags == SETTINGCHANGE_RESET) Relayout();
    CReaderHostDlg::OnSettingChange(flags, section);
}

void CViewerDlg::OnSetFocus(CWnd*) {
    Default();
    OnActivate();
}

void CViewerDlg::OnKillFocus(CWnd*) {
    Default();
    OnDeactivate();
}

// TRUE reports the background as erased, so no brush fill shows before OnPaint draws.
BOOL CViewerDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CViewerDlg::OnActivate(UINT state, CWnd*, BOOL) {
    Default();
    if (state != WA_INACTIVE) SetFocus();
}

void CViewerDlg::OnReaderFunction(UINT id) { OnCommand(int(id)); }
