/*
 * Shows a full-screen page that forwards its menu commands to the parent window as WM_COMMAND. Two
 * of them end the page first; the others leave it open.
 */
#include "pages/ToolMenuDlg.h"

#include "controls/ScreenMetrics.h"
#include "pages/PageTemplates.h"
#include "platform/shell/Shell.h"

namespace {

// The commands that close the page before they go on.
constexpr UINT kClosingCommands[] = {32773, 22790};

// For example, 22790 and 32773 give true, while 22777 gives false and leaves the page up.
bool ClosesPage(UINT id) {
    for (UINT command : kClosingCommands)
        if (command == id) return true;
    return false;
}

}  // namespace

IMPLEMENT_DYNAMIC(CToolMenuDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CToolMenuDlg, CBaseDialog)
    ON_WM_SIZE()
    ON_COMMAND_RANGE(22777, 22791, &CToolMenuDlg::OnMenuCommand)
    ON_COMMAND_RANGE(32773, 32773, &CToolMenuDlg::OnMenuCommand)
END_MESSAGE_MAP()

CToolMenuDlg::CToolMenuDlg(CWnd* parent) : CBaseDialog(kPageTemplate211, parent) {}

BOOL CToolMenuDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    PlayEnterEffect();
    return TRUE;
}

HBITMAP CToolMenuDlg::CreateSnapshot() { return RenderSnapshot(&listPanel, &bottomBar, nullptr); }

void CToolMenuDlg::Relayout() { RelayoutStandardPage(&listPanel, &bottomBar); }

void CToolMenuDlg::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

// SendMessageW returns only after the parent has handled the command, so FitToScreen runs last and
// puts the page back at full size after whatever the parent did. Without a parent the command is
// dropped.
void CToolMenuDlg::OnMenuCommand(UINT id) {
    if (ClosesPage(id)) OnOK();
    HWND parent = ::GetParent(m_hWnd);
    if (parent) ::SendMessageW(parent, WM_COMMAND, WPARAM(id), 0);
    FitToScreen();
}
