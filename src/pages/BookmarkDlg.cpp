/*
 * Lists the open document's bookmarks and edits that list directly. Row i of the list stands for
 * element i of the vector, so adding, deleting and clearing change both together. A tapped row
 * opens a menu whose commands come back through the message map. Edits only set a flag; OnOK
 * writes the list to the store if the flag is set.
 */
#include "pages/BookmarkDlg.h"

#include "controls/PopMenuWnd.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/SettingsStore.h"
#include "engine/document/BookDocument.h"
#include "graphics/UIStyle.h"
#include "pages/PageCommands.h"
#include "pages/PageSupport.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

IMPLEMENT_DYNAMIC(CBookmarkDlg, CListPageDlg)

BEGIN_MESSAGE_MAP(CBookmarkDlg, CListPageDlg)
    ON_COMMAND(kCmdAdd, &CBookmarkDlg::OnAddBookmark)
    ON_COMMAND(kCmdDelete, &CBookmarkDlg::OnDeleteBookmark)
    ON_COMMAND(kCmdLoad, &CBookmarkDlg::OnLoadBookmark)
    ON_COMMAND(kCmdClear, &CBookmarkDlg::OnClearBookmarks)
    ON_COMMAND(kListRowCommand, &CBookmarkDlg::OnRowActivated)
END_MESSAGE_MAP()

CBookmarkDlg::CBookmarkDlg(CWnd* parent) : CListPageDlg(parent) {}

BOOL CBookmarkDlg::OnInitDialog() {
    if (!BuildListPage()) return TRUE;
    SetTitleText(u"书签管理");
    bottomBar.bar.SetButton(0, u"返 回", IDOK);
    bottomBar.bar.SetButton(2, u"添加书签", kCmdAdd);
    if (CBookDocument* document = OpenDocumentOf(GetOwnerView())) {
        bookmarks = document->GetBookmarks();
        if (bookmarks)
            for (size_t i = 0; i < bookmarks->size(); ++i) AppendRow(int(i) + 1, (*bookmarks)[i]);
    }
    listPanel.SetFocusItem(&list);
    listPanel.Invalidate(TRUE);
    PlayEnterEffect();
    return TRUE;
}

// Numbers count from 1 and have at least two digits: 3 gives "03:" before the title.
void CBookmarkDlg::AppendRow(int number, const BookEntry& bookmark) {
    list.AddEntry(FormatWide(u"%02ld:%s", LONG(number), bookmark.title), u"", 0, kElementBookmarkIcon);
}

void CBookmarkDlg::OnAddBookmark() {
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    if (!document) return;
    std::vector<BookEntry>* before = document->GetBookmarks();
    // Counted before the command runs, since a larger size afterwards is the only sign that a
    // bookmark was added.
    size_t count = before ? before->size() : 0;
    GetOwnerView()->ExecuteCommand(kFnAddBookmark);
    // Fetched again because the document may have had no list before the command.
    bookmarks = document->GetBookmarks();
    // A document that took no bookmark (a picture book leaves the function to others)
    // gets no row for it.
    if (!bookmarks || bookmarks->size() <= count) return;
    AppendRow(int(bookmarks->size()), bookmarks->back());
    changed = true;
    listPanel.Invalidate(TRUE);
}

void CBookmarkDlg::OnRowActivated() {
    if (!bookmarks || bookmarks->empty() || SelectedRecord(list, size_t(list.GetCount())) < 0) return;
    ShowMoreMenu({{u"加载书签", kMenuRowNormal, kCmdLoad},
                  {u"删除书签", kMenuRowNormal, kCmdDelete},
                  {u"清除所有书签", kMenuRowNormal, kCmdClear},
                  {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}});
}

void CBookmarkDlg::OnLoadBookmark() {
    CReaderEngine* engine = GetOwnerView();
    // A row at or past the vector's size gives no record, which keeps the index below valid.
    int row = bookmarks ? SelectedRecord(list, bookmarks->size()) : -1;
    if (!engine || row < 0) return;
    engine->GoToPosition((*bookmarks)[size_t(row)]);
    // OnOK saves pending edits before the page goes. The flag can be set afterwards because
    // ShowBookmarkDlg reads it once DoModal has returned.
    OnOK();
    loaded = true;
}

void CBookmarkDlg::OnDeleteBookmark() {
    int row = bookmarks ? SelectedRecord(list, bookmarks->size()) : -1;
    if (row < 0) return;
    list.RemoveEntry(row);
    // Uses the same index as the list's removal; leaving out either one would make later rows open
    // the wrong bookmark.
    bookmarks->erase(bookmarks->begin() + row);
    changed = true;
    Invalidate(TRUE);
}

void CBookmarkDlg::OnClearBookmarks() {
    if (!GetOwnerView() || !bookmarks || bookmarks->empty()) return;
    list.RemoveAll();
    bookmarks->clear();
    changed = true;
    Invalidate(TRUE);
}

void CBookmarkDlg::OnOK() {
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    CSettingsStore* store = GetOwnerView() ? GetOwnerView()->GetStore() : nullptr;
    // An emptied list is saved as well, so cleared bookmarks do not return from the store. If
    // there is nothing to write, the page still closes.
    if (document && store && changed && bookmarks) {
        store->SaveBookEntries(document->GetBookPath().c_str(), kBookmarks, *bookmarks);
        // At once, not with the next save: a crash meanwhile keeps them.
        store->FlushIniFiles();
    }
    CListPageDlg::OnOK();
}

// Returns 1 only when a bookmark was loaded; leaving after mere edits, or having no document,
// gives 2.
int ShowBookmarkDlg(CReaderEngine* engine, CWnd* parent) {
    if (!engine || !engine->HasDocument()) return 2;
    CBookmarkDlg page(parent);
    SetDialogOwner(&page, engine);
    return page.DoModal() == IDOK && page.WasBookmarkLoaded() ? 1 : 2;
}
