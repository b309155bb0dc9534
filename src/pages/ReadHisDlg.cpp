#include "pages/ReadHisDlg.h"

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "books/Paths.h"
#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"
#include "platform/afx/WideFormat.h"
#include "platform/shell/Shell.h"

namespace {

const std::vector<PopupMenuItem> kRowMenu{
    {u"加载阅读", kMenuRowNormal, kHistoryLoadEntry},
    {u"删除阅读历史", kMenuRowNormal, kHistoryDeleteEntry},
    {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand},
};

const std::vector<PopupMenuItem> kPageMenu{
    {u"清除所有历史", kMenuRowNormal, kHistoryClearAll},
    {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand},
};

// The file-type icon of a path's extension; -1 without one or for an unknown type.
int IconOfExtension(const WCHAR* extension) {
    int id = extension ? CUIStyle::GetFileTypeIconId(extension) : kElementNone;
    return id == kElementNone ? -1 : id;
}

std::u16string FileNameOf(const std::u16string& path) {
    const WCHAR* name = GetFileName(path.c_str());
    return name ? name : u"";
}

}  // namespace

ListEntry MakeHistoryRow(const HistoryEntry& entry, CFileSystemBase& fileSystem) {
    ListEntry row;
    std::u16string outer, inner;
    if (!SplitArchivePath(entry.path.c_str(), outer, inner)) {
        row.text = FileNameOf(entry.path);
        row.icon = IconOfExtension(GetFileNameExt(entry.path.c_str()));
        return row;
    }
    row.text = FormatWide(u"%s(%s)", FileNameOf(outer).c_str(), FileNameOf(inner).c_str());
    const WCHAR* extension = GetFileNameExt(outer.c_str());
    if (extension)
        row.icon = IconOfExtension(extension);
    else if (fileSystem.IsFolder(outer.c_str()))
        row.icon = IconOfExtension(u"PIC");
    return row;
}

IMPLEMENT_DYNAMIC(CReadHisDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CReadHisDlg, CBaseDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_COMMAND_RANGE(kHistoryDeleteEntry, kHistoryLoadEntry, &CReadHisDlg::OnPageCommand)
    ON_COMMAND_RANGE(kHistoryClearAll, kHistoryClearAll, &CReadHisDlg::OnPageCommand)
    ON_COMMAND_RANGE(kHistoryRowCommand, kHistoryRowCommand, &CReadHisDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CReadHisDlg::OnPageCommand)
END_MESSAGE_MAP()

CReadHisDlg::CReadHisDlg(CWnd* parent) : CBaseDialog(kPageTemplate210, parent) {}

BOOL CReadHisDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    title.SetTitle(u"阅读历史");
    RECT client;
    GetClientRect(&client);
    if (!listPanel.Create(client, CScrollPanel::kControlId, this)) return TRUE;
    list.SetCommand(kHistoryRowCommand);
    listPanel.AddItem(&list);
    if (bottomBar.Create(client, CToolbarPanel::kControlId, this)) {
        bottomBar.bar.SetButton(0, u"返 回", IDOK);
        bottomBar.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    }
    FillList();
    Relayout();
    listPanel.SetFocusItem(&list);
    if (list.GetCount() > 0) list.SetSelection(0);
    PlayEnterEffect();
    listPanel.SetActiveWindow();
    return TRUE;
}

void CReadHisDlg::FillList() {
    list.RemoveAll();
    if (!owner) return;
    CFileSystem own;
    CFileProvider* provider = owner->GetProvider();
    CFileSystemBase* fileSystem = provider && provider->GetFileSystem() ? provider->GetFileSystem() : &own;
    for (const HistoryEntry& entry : owner->GetHistory()) {
        ListEntry row = MakeHistoryRow(entry, *fileSystem);
        list.AddEntry(row.text, row.subText, 0, row.icon);
    }
}

HBITMAP CReadHisDlg::CreateSnapshot() { return RenderSnapshot(&listPanel, &bottomBar, nullptr); }

void CReadHisDlg::PaintExtra(HDC dc) { title.Draw(dc, nullptr, 0); }

void CReadHisDlg::Relayout() {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left, height = client.bottom - client.top;
    int top = GetStdHeight(kStdHeightTitleRow), bar = GetStdHeight(kStdHeightButtonBar);
    title.SetBounds(0, 0, width, top);
    list.SetBounds(0, 0, width, height - bar - top);
    if (listPanel.m_hWnd) listPanel.Move(client.left, top, width, height - bar - top);
    if (bottomBar.m_hWnd) bottomBar.Move(0, height - bar, width, bar);
    if (!listPanel.m_hWnd) return;
    listPanel.SetItemsWidth(width);
    if (bottomBar.m_hWnd) bottomBar.SetBarWidth(width);
    Invalidate(TRUE);
}

void CReadHisDlg::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

void CReadHisDlg::OnPaint() {
    CPaintDC paint(this);
    PaintExtra(paint.m_hDC);
}

int CReadHisDlg::SelectedEntry() {
    int selection = list.GetSelection();
    if (!owner || selection < 0 || selection >= int(owner->GetHistory().size())) return -1;
    return selection;
}

void CReadHisDlg::ShowMenu(const std::vector<PopupMenuItem>& rows) {
    ShowPopupMenu(rows, 0, nullptr, this);
    FitToScreen();
}

void CReadHisDlg::OnPageCommand(UINT id) {
    switch (id) {
        case kHistoryRowCommand:
            if (SelectedEntry() >= 0)
                ShowMenu(kRowMenu);
            else
                FitToScreen();
            return;
        case kMoreMenuCommand:
            ShowMenu(kPageMenu);
            return;
        case kHistoryLoadEntry: {
            int entry = SelectedEntry();
            if (entry < 0) return;
            chosenIndex = entry;
            CBaseDialog::OnOK();
            return;
        }
        case kHistoryDeleteEntry: {
            int entry = SelectedEntry();
            if (entry < 0) return;
            RemoveHistoryEntry(owner->GetHistory(), entry);
            FillList();
            listPanel.Invalidate(TRUE);
            return;
        }
        case kHistoryClearAll:
            if (owner) ClearHistory(owner->GetHistory());
            list.RemoveAll();
            Invalidate(TRUE);
            return;
        default:
            return;
    }
}

// ---- Launcher ------------------------------------------------------------------------

int ShowReadHisDlg(CReaderEngine* engine, CWnd* parent) {
    CReadHisDlg page(parent);
    SetDialogOwner(&page, engine);
    if (page.DoModal() != IDOK) return -1;
    return page.GetChosenIndex();
}
