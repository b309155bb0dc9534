#pragma once
// The theme-name page: an edit box for the name a theme is saved under, with the input
// panel raised while it has the focus. Names that cannot be a theme's folder are refused
// with a message, and the page stays open for another name.

#include <string>

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"

class CFileSystem;

class CSaveThemeDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CSaveThemeDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate209;
    static constexpr UINT kNameEditId = 1042;

    explicit CSaveThemeDlg(CWnd* parent);
    ~CSaveThemeDlg() override;

    // The name entered, trailing white space removed (after IDOK).
    std::u16string name;
    // Where names are checked against the length a theme's files may have; none: only
    // the folder-name rules.
    CFileSystem* fileSystem = nullptr;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    bool OnActivateHook(bool active) override;
    void OnOK() override;
    void OnCancel() override;

    CEdit& GetEdit() { return edit; }

protected:
    afx_msg void OnEditSetFocus();
    afx_msg void OnEditKillFocus();
    DECLARE_MESSAGE_MAP()

    void PlaceEdit();

    CEdit edit;
    HFONT editFont = nullptr;
    HIMC inputContext = nullptr;
    CScrollPanel scroll;
    CCaptionItem title;
    CToolbarPanel buttons;
};

// The name less its trailing white space.
std::u16string TrimTrailingSpace(const std::u16string& text);
// The message shown for a name that cannot be a theme.
extern const WCHAR kBadThemeNameMessage[];
