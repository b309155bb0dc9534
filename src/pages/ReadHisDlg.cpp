/*
 * Shows the engine's reading history and ends with the index of the entry to reopen. FillList adds
 * one row per entry in history order, so a row number is also an index into owner->GetHistory(),
 * and loading and deleting both rest on that. The pop-up menus carry the command ids that
 * OnPageCommand handles. Only kHistoryLoadEntry sets chosenIndex, which the launcher passes on to
 * its caller.
 */
#include "pages/ReadHisDlg.h"

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "books/Paths.h"
#include "controls/PopMenuWnd.h"
#include "engine/ReaderEngine.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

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
    // A std::u16string cannot be built from a null pointer, so a path without a file name becomes
    // an empty text.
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
    // Both halves lose their folders: \Books\a.zip with the entry part\ch1.txt becomes
    // "a.zip(ch1.txt)".
    row.text = FormatWide(u"%s(%s)", FileNameOf(outer).c_str(), FileNameOf(inner).c_str());
    // The icon follows the container, not the entry inside it, so a.zip(ch1.txt) is looked up as a
    // ZIP. The file system is asked only when the container has no extension; if it is no folder
    // either, the row keeps its default icon.
    const WCHAR* extension = GetFileNameExt(outer.c_str());
    if (extension)
        row.icon = IconOfExtension(extension);
    else if (fileSystem.IsFolder(outer.c_str()))
        row.icon = IconOfExtension(u"PIC");
    return row;
}

IMPLEMENT_DYNAMIC(CReadHisDlg, CListPageDlg)

BEGIN_MESSAGE_MAP(CReadHisDlg, CListPageDlg)
    ON_COMMAND_RANGE(kHistoryDeleteEntry, kHistoryLoadEntry, &CReadHisDlg::OnPageCommand)
    ON_COMMAND_RANGE(kHistoryClearAll, kHistoryClearAll, &CReadHisDlg::OnPageCommand)
    ON_COMMAND_RANGE(kListRowCommand, kListRowCommand, &CReadHisDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CReadHisDlg::OnPageCommand)
END_MESSAGE_MAP()

CReadHisDlg::CReadHisDlg(CWnd* parent) : CListPageDlg(parent, kPageTemplate210) {}

BOOL CReadHisDlg::OnInitDialog() {
    if (!BuildListPage(CToolbarPanel::kControlId)) return TRUE;
    SetTitleText(u"阅读历史");
    // Ends with IDOK just as loading does. The two differ only in chosenIndex, which is still -1
    // here, so the caller gets -1 as it does for a cancel.
    bottomBar.bar.SetButton(0, u"返 回", IDOK);
    bottomBar.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    FillList();
    Relayout();
    listPanel.SetFocusItem(&list);
    SelectFirstRowIfAny();
    PlayEnterEffect();
    listPanel.SetActiveWindow();
    return TRUE;
}

void CReadHisDlg::FillList() {
    list.RemoveAll();
    if (!owner) return;
    CFileSystem own;
    CFileProvider* provider = owner->GetProvider();
    // The local file system steps in when the engine has no provider or the provider has none, so
    // MakeHistoryRow has one to ask.
    CFileSystemBase* fileSystem = provider && provider->GetFileSystem() ? provider->GetFileSystem() : &own;
    for (const HistoryEntry& entry : owner->GetHistory()) {
        ListEntry row = MakeHistoryRow(entry, *fileSystem);
        list.AddEntry(row.text, row.subText, 0, row.icon);
    }
}

int CReadHisDlg::SelectedEntry() {
    int selection = list.GetSelection();
    // Checked against the history and not the list, because the result is used as an index into
    // the history.
    if (!owner || selection < 0 || selection >= int(owner->GetHistory().size())) return -1;
    return selection;
}

void CReadHisDlg::OnPageCommand(UINT id) {
    switch (id) {
        case kListRowCommand:
            if (SelectedEntry() >= 0)
                ShowMoreMenu(kRowMenu);
            else
                FitToScreen();
            return;
        case kMoreMenuCommand:
            ShowMoreMenu(kPageMenu);
            return;
        case kHistoryLoadEntry: {
            int entry = SelectedEntry();
            if (entry < 0) return;
            // Stored before the page closes, since the launcher reads it once DoModal has
            // returned.
            chosenIndex = entry;
            CBaseDialog::OnOK();
            return;
        }
        case kHistoryDeleteEntry: {
            int entry = SelectedEntry();
            if (entry < 0) return;
            RemoveHistoryEntry(owner->GetHistory(), entry);
            // The whole list is rebuilt so that rows and indexes agree again: after entry 2 is
            // deleted, the former entry 3 is row 2.
            FillList();
            listPanel.Invalidate(TRUE);
            return;
        }
        case kHistoryClearAll:
            if (owner) ClearHistory(owner->GetHistory());
            // Leaves the same empty list that FillList would make from a cleared history, and
            // works without an owner too.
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
