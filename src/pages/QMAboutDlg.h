#pragma once
// The about page: the program's name and version over four rows (author, contact, home
// page and an invitation to write), and "返 回".

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"

class CQMAboutDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CQMAboutDlg)

public:
    // The rows' command, which nothing handles: tapping a row does nothing.
    static constexpr int kRowCommand = 1011;
    static constexpr int kRowCount = 4;

    explicit CQMAboutDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;

protected:
    CScrollPanel listPanel;
    CCaptionItem title;
    CTextItem rows[kRowCount];
    CToolbarPanel bottomBar;
};
