/*
 * Lays out and drives a full-screen page made of a title, a scrolling list and a button bar. A
 * derived page calls BuildListPage once, then fills the list and picks the selected row with the
 * helpers here. PlaceParts is the single place where positions are worked out, and both building
 * and resizing go through it. Selection and scroll offset are separate states, held by the list
 * and its panel, so the selection helpers set them together where needed.
 */
#include "pages/ListPageDlg.h"

#include "books/Paths.h"
#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "platform/shell/Shell.h"
#include "graphics/UIStyle.h"

// The first matching table entry wins. A name without an extension, or with one missing from the
// table, still gets the picture-book test.
int ListIconOfFileName(const WCHAR* name, const FileTypeIconKey* table, size_t count) {
    if (const WCHAR* extension = GetFileNameExt(name)) {
        for (size_t i = 0; i < count; ++i)
            if (StrEqualNoCase(extension, table[i].extension)) return CUIStyle::GetFileTypeIconId(table[i].key);
    }
    return IsPictureBookFile(name) ? CUIStyle::GetFileTypeIconId(u"PIC") : kElementNone;
}

IMPLEMENT_DYNAMIC(CListPageDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CListPageDlg, CBaseDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CListPageDlg::CListPageDlg(CWnd* parent, UINT templateId) : CBaseDialog(templateId, parent) {}

bool CListPageDlg::BuildListPage(UINT barId) {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    RECT client;
    GetClientRect(&client);
    // The client rectangle is only a starting size for the panel and the bar; PlaceParts gives
    // them their real places once both exist.
    if (!listPanel.Create(client, CScrollPanel::kControlId, this)) return false;
    list.SetCommand(kListRowCommand);
    listPanel.AddItem(&list);
    if (!bottomBar.Create(client, barId, this)) return false;
    PlaceParts();
    return true;
}

void CListPageDlg::PlaceParts() {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left, height = client.bottom - client.top;
    int titleHeight = GetStdHeight(kStdHeightTitleRow), barHeight = GetStdHeight(kStdHeightButtonBar);
    // The list gets what the title and bar leave: with a client height of 320, a title of 24 and a
    // bar of 26, the panel is 270 high, from 24 to 294, where the bar starts.
    int listHeight = height - barHeight - titleHeight;
    title.SetBounds(0, 0, width, titleHeight);
    // A resize can arrive before the panel or the bar has been created, so each is moved only if
    // it has a window.
    if (listPanel.m_hWnd) {
        listPanel.Move(client.left, titleHeight, width, listHeight);
        list.SetBounds(0, 0, width, listHeight);
        listPanel.Invalidate(TRUE);
    }
    if (bottomBar.m_hWnd) {
        bottomBar.Move(0, height - barHeight, width, barHeight);
        bottomBar.SetBarWidth(width);
    }
}

void CListPageDlg::Relayout() {
    PlaceParts();
    if (m_hWnd) Invalidate(FALSE);
}

void CListPageDlg::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

HBITMAP CListPageDlg::CreateSnapshot() { return RenderSnapshot(&listPanel, &bottomBar, nullptr); }

void CListPageDlg::PaintExtra(HDC dc) {
    HFONT font = CreateTitleFont(dc);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    title.Draw(dc, nullptr, 0);
    // The font must be out of the device context before it is deleted, as GDI does not delete a
    // selected font properly.
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
}

void CListPageDlg::OnPaint() {
    RECT client;
    GetClientRect(&client);
    // Only the title lies outside the panels.
    PaintThroughSurface(client.right - client.left, GetStdHeight(kStdHeightTitleRow),
                        [&](HDC dc) { PaintExtra(dc); });
}

void CListPageDlg::SetTitleText(const std::u16string& text) {
    titleText = text;
    title.SetTitle(text);
}

void CListPageDlg::ClearList() {
    list.RemoveAll();
    listPanel.SetScrollPos(0);
}

void CListPageDlg::SelectRowAndReveal(int index) {
    list.SetSelection(index);
    listPanel.SetFocusItem(&list);
    RECT row;
    // Only the row's top is tested, so a row cut off at the bottom does not scroll. An index
    // without an entry stops here too.
    if (!list.GetEntryRect(index, &row) || listPanel.IsContentYVisible(row.top)) return;
    // The row at the top of the view, unless that would scroll past the last row.
    int maxOffset = 0;
    listPanel.GetScrollRange(&maxOffset, nullptr);
    // With 50 rows of 20 in a view of 200, maxOffset is 800: row 10 (top 200) scrolls to 200,
    // while row 45 (top 900) stops at 800.
    listPanel.SetScrollPos(row.top < maxOffset ? row.top : maxOffset);
}

void CListPageDlg::SelectFirstRowIfAny() {
    if (list.GetCount() == 0) return;
    listPanel.SetFocusItem(&list);
    list.SetSelection(0);
}

void CListPageDlg::GoToRow(int index, int offset) {
    listPanel.SetFocusItem(&list);
    list.SetSelection(index);
    listPanel.SetScrollPos(offset);
    InvalidatePage();
}

void CListPageDlg::GoToFirstRow() { GoToRow(0, 0); }

void CListPageDlg::GoToLastRow() {
    int maxOffset = 0;
    listPanel.GetScrollRange(&maxOffset, nullptr);
    GoToRow(list.GetCount() - 1, maxOffset);
}

void CListPageDlg::ShowMoreMenu(const std::vector<PopupMenuItem>& rows) {
    ShowPopupMenu(rows, 0, nullptr, this);
    FitToScreen();
}

void CListPageDlg::InvalidatePage() {
    if (!m_hWnd) return;
    Invalidate(FALSE);
    if (listPanel.m_hWnd) listPanel.Invalidate(FALSE);
}
