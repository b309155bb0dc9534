#pragma once
// The shape of the list pages (bookmarks, chapters): a title drawn by the page above a
// scroll panel holding one list, and a button bar along the bottom. This base builds,
// lays out, paints and snapshots them; the pages fill the list and act on its rows.

#include <string>

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ListBoxItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"

class CListPageDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CListPageDlg)

public:
    CListPageDlg(UINT templateId, CWnd* parent);

    HBITMAP CreateSnapshot() override;
    // The title in its bounds with the title font.
    void PaintExtra(HDC dc) override;
    void Relayout() override;

    CScrollPanel& Panel() { return listPanel; }
    CListBoxItem& List() { return list; }
    CToolbarPanel& Buttons() { return bottomBar; }
    const std::u16string& Title() const { return titleText; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // Full screen without menu bar, the panel with its list (command 2000) and the bar
    // with the id; false when a window cannot be made.
    bool BuildListPage(const WCHAR* title, UINT barId);
    void SetTitle(const std::u16string& text);
    // Repaints only the title's band, without erasing.
    void InvalidateTitle();
    // The selected row when it names an entry of a list of count, else -1.
    int ValidSelection(size_t count) const;
    // Selects the row, gives the list the focus and scrolls the row's top into view.
    void SelectRowAtTop(int index);

    CScrollPanel listPanel;
    CListBoxItem list;
    CCaptionItem title;
    CToolbarPanel bottomBar;
    std::u16string titleText;
};
