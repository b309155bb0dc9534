#pragma once
// An older menu page that the program no longer opens: an empty full-screen page that
// hands every command of its ranges on to its parent window, closing first for 32773
// and 22790.

#include "controls/BaseDialog.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"

class CToolMenuDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CToolMenuDlg)

public:
    explicit CToolMenuDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMenuCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    CScrollPanel listPanel;
    CToolbarPanel bottomBar;
};
