#pragma once
// The font list: every installed family, the one the font page's copy uses selected;
// activating an entry makes it the copy's font and keeps the page open.

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/ListBoxItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"

class ReadingSettings;

class CFontNameListDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CFontNameListDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate204;
    static constexpr int kListCommand = 2000;

    explicit CFontNameListDlg(CWnd* parent);

    // The font page's copy, set before the page runs.
    ReadingSettings* settings = nullptr;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;

    CListBoxItem& GetList() { return list; }

protected:
    afx_msg void OnListCommand();
    DECLARE_MESSAGE_MAP()

    CScrollPanel scroll;
    CCaptionItem title;
    CListBoxItem list;
    CToolbarPanel buttons;
};
