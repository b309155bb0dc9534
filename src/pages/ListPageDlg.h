#pragma once
// The frame of the pages that choose one row of a list (the file browser, the archive
// entry list): a title drawn above a scroll panel that holds one list filling it, and
// the button bar along the bottom. The page fills the list and acts on its commands;
// this class lays the parts out, draws the title and moves the selection to either end.

#include <string>
#include <vector>

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ListBoxItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"
#include "engine/EngineServices.h"
#include "pages/PageTemplates.h"

// Commands the list pages share with the other pages.
enum ListPageCommand {
    kListRowCommand = 2000,  // a row tapped, or Enter on the selection
    kGoToFirstRowCommand = 22809,
    kGoToLastRowCommand = 22813,
};

// One row of a page's table of file-type icons: an extension and the icon key it shows.
struct FileTypeIconKey {
    const WCHAR* extension;
    const WCHAR* key;
};

// The element number of the icon of a file name: the key of its extension in the table
// (ignoring case), else "PIC" for a picture book, else kElementNone.
int ListIconOfFileName(const WCHAR* name, const FileTypeIconKey* table, size_t count);

class CListPageDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CListPageDlg)

public:
    explicit CListPageDlg(CWnd* parent, UINT templateId = kPageTemplate211);

    HBITMAP CreateSnapshot() override;
    // The title in its bounds.
    void PaintExtra(HDC dc) override;
    void Relayout() override;

    // For tests and the pages' own use.
    CListBoxItem& GetList() { return list; }
    CScrollPanel& GetListPanel() { return listPanel; }
    CToolbarPanel& GetBottomBar() { return bottomBar; }
    const std::u16string& GetTitleText() const { return titleText; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // Full screen, the title, the panel with its list and the bottom bar (2002 unless
    // told) in place; false when a panel cannot be made.
    bool BuildListPage(UINT barId = CToolbarPanel::kSecondControlId);
    void SetTitleText(const std::u16string& text);
    // Before a refill: no rows, the panel at the top.
    void ClearList();
    // The row becomes the selection and the list the panel's focus; the panel scrolls to
    // the row when its top is out of view.
    void SelectRowAndReveal(int index);
    // After a refill without a row to reveal: the first row selected, when there is one.
    void SelectFirstRowIfAny();
    // 22809 and 22813.
    void GoToFirstRow();
    void GoToLastRow();
    // The page's "操 作" pop-up, its choice posted back to the page.
    void ShowMoreMenu(const std::vector<PopupMenuItem>& rows);
    void InvalidatePage();

    CScrollPanel listPanel;
    CListBoxItem list;
    CCaptionItem title;
    CToolbarPanel bottomBar;

private:
    // The title, panel, list and bar at their places for the client area as it is now.
    void PlaceParts();
    void GoToRow(int index, int offset);

    std::u16string titleText;
};
