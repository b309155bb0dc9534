/*
 * Fills the screen with one picture taken from the current UI style. Initialisation stretches the
 * dialog, OnPaint draws the picture into the client rectangle, and leaving hands the next screen's
 * bitmap and a transition record to SetBackground.
 */
#include "pages/WelcomeDlg.h"

#include "controls/ScreenMetrics.h"
#include "graphics/LargeScreen.h"
#include "graphics/TransitionType.h"
#include "graphics/UIStyle.h"
#include "platform/afx/DC.h"
#include "platform/shell/Shell.h"

IMPLEMENT_DYNAMIC(CWelcomeDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CWelcomeDlg, CBaseDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CWelcomeDlg::CWelcomeDlg() : CBaseDialog(kPageTemplate211, nullptr) {}

BOOL CWelcomeDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    return TRUE;
}

void CWelcomeDlg::PlayExitTransition(HBITMAP firstScreen) {
    SetBackground(firstScreen, FXRecord(kTransitionTurn, IsLargeScreen()));
}

void CWelcomeDlg::OnPaint() {
    CPaintDC dc(this);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    GetCurrentUIStyle()->GetWelcomeImage()->Draw(dc.m_hDC, client);
}

// Reports the erase as done, because OnPaint draws over the client rectangle itself.
BOOL CWelcomeDlg::OnEraseBkgnd(CDC*) { return TRUE; }
