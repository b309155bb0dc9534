#pragma once
// The toolbar editor: the reading toolbar of text books (mode 1) or of pictures (mode 3)
// as a live preview at the top, and below it the functions that can still be added. An
// activated entry goes onto the toolbar before its last function; a tap on a preview icon
// takes that function off again. At most seven functions fit.

#include <vector>

#include "controls/BaseDialog.h"
#include "controls/ColorToolbar.h"
#include "controls/ListBoxItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReadingSettings.h"
#include "pages/PageTemplates.h"

enum ToolbarSettingCommand {
    kToolbarListCommand = 2000,
    kToolbarAddCommand = 1033,
    kToolbarDefaultsCommand = 1000,
    kToolbarClearCommand = 32772,
    kToolbarBackCommand = 32773,
};

extern const WCHAR kToolbarChangedQuestion[];

class CToolbarSettingDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CToolbarSettingDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate205;
    static constexpr UINT kPreviewId = 1102;

    explicit CToolbarSettingDlg(CWnd* parent);

    int mode = 1;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;

    const ToolbarList& GetWorkingList() const { return working; }
    bool IsChanged() const { return changed; }
    CListBoxItem& GetList() { return list; }
    CColorToolbar& GetPreview() { return preview; }
    // Whether the mode's toolbar may hold a function (116 and 121 are always on it).
    static bool IsOffered(int mode, int function);

protected:
    afx_msg void OnAddCommand(UINT id);
    afx_msg void OnPreviewCommand(UINT id);
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    ToolbarList& ModeList();
    void FillFrom(const ToolbarList& source);
    void AppendEntry(int function);
    void ShowWorkingList();
    void PlaceControls();

    CColorToolbar preview;
    CScrollPanel scroll;
    CListBoxItem list;
    CToolbarPanel buttons;
    ToolbarList working;
    bool changed = false;
};
