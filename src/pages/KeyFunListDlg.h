#pragma once
// The function list: the reader functions a key of the text view (mode 1) or of the
// picture view (mode 3) can run, in groups, with the one-of-many mark on the key's
// function. Choosing a row marks it and keeps the page open.

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReaderFunction.h"

// "无  操  作" has a command of its own, so that cancelling the page (IDCANCEL) is not
// taken as choosing it.
constexpr int kNoFunctionCommand = 1040;
constexpr int kKeyFunListBackCommand = 6;
constexpr int kNamedFunctionCount = kLastReaderFunction - kFirstNamedFunction + 1;

class CKeyFunListDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CKeyFunListDlg)

public:
    static constexpr UINT kTemplate = kPageTemplate202;

    explicit CKeyFunListDlg(CWnd* parent);

    int mode = 1;
    int function = kFnNone;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    void UpdateItems();

    CTextItem& GetNoneRow() { return noneRow; }
    // The row of a named function 114..143 (placed on the page or not).
    CTextItem& GetFunctionRow(int id) { return functionRows[id - kFirstNamedFunction]; }

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    CScrollPanel scroll;
    CTextItem noneRow;
    CTextItem functionRows[kNamedFunctionCount];
    CCaptionItem headings[4];
    CToolbarPanel buttons;
};

// A function row's caption in a mode: the function's display name, but for function 125.
const WCHAR* GetKeyFunctionCaption(int id, int mode);
