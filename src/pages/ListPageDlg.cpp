#include "pages/ListPageDlg.h"

#include <algorithm>

#include "controls/ScreenMetrics.h"
#include "platform/afx/DC.h"
#include "platform/shell/Shell.h"

IMPLEMENT_DYNAMIC(CListPageDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CListPageDlg, CBaseDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CListPageDlg::CListPageDlg(UINT templateId, CWnd* parent) : CBaseDialog(templateId, parent) {}

bool CListPageDlg::BuildListPage(const WCHAR* text, UINT barId) {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    RECT client;
    GetClientRect(&client);
    if (!listPanel.Create(client, CScrollPanel::kControlId, this)) return false;
    list.SetCommand(2000);
    listPanel.AddItem(&list);
    if (!bottomBar.Create(client, barId, this)) return false;
    SetTitle(text ? text : u"");
    Relayout();
    return true;
}

void CListPageDlg::Relayout() {
    if (!m_hWnd || !listPanel.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    int titleHeight = GetStdHeight(kStdHeightTitleRow);
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    int listHeight = height - barHeight - titleHeight;
    title.SetBounds(0, 0, width, titleHeight);
    listPanel.Move(client.left, titleHeight, width, listHeight);
    list.SetBounds(0, 0, width, listHeight);
    if (bottomBar.m_hWnd) {
        bottomBar.Move(0, height - barHeight, width, barHeight);
        bottomBar.SetBarWidth(width);
    }
    Invalidate(FALSE);
}

void CListPageDlg::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

void CListPageDlg::OnPaint() {
    CPaintDC paint(this);
    PaintExtra(paint.m_hDC);
}

HBITMAP CListPageDlg::CreateSnapshot() { return RenderSnapshot(&listPanel, &bottomBar, nullptr); }

void CListPageDlg::PaintExtra(HDC dc) {
    HFONT font = CreateTitleFont(dc);
    HGDIOBJ old = SelectObject(dc, font);
    title.Draw(dc, nullptr, 0);
    SelectObject(dc, old);
    DeleteObject(font);
}

void CListPageDlg::SetTitle(const std::u16string& text) {
    titleText = text;
    title.SetTitle(text);
}

void CListPageDlg::InvalidateTitle() {
    if (!m_hWnd) return;
    RECT band;
    title.GetRect(&band);
    InvalidateRect(&band, FALSE);
}

int CListPageDlg::ValidSelection(size_t count) const {
    int row = list.GetSelection();
    return row >= 0 && size_t(row) < count ? row : -1;
}

void CListPageDlg::SelectRowAtTop(int index) {
    list.SetSelection(index);
    listPanel.SetFocusItem(&list);
    RECT row;
    if (list.GetEntryRect(index, &row)) {
        int most = 0;
        listPanel.GetScrollRange(&most, nullptr);
        listPanel.SetScrollPos(std::min(row.top, std::max(most, 0)));
    }
}
