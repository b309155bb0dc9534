/*
 * Lists the table of contents of an open container and hands back the entry the reader picks.
 * Setup stores the pointers it is given, OnInitDialog builds the page and calls FillList, which
 * puts each entry's address on its row, and ActivateSelectedRow turns that address back into
 * currentEntry. That field is first the entry to preselect and later the result, so it stands for
 * a choice only after IDOK. ShowInnerBookList joins the pick to the book's own path and has the
 * engine open it.
 */
#include "pages/QMFCInnerFileDlg.h"

#include "books/Paths.h"
#include "controls/PopMenuWnd.h"
#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

namespace {

// HTM shares the icon of HTML. IconOfEntry passes the table's length by sizeof, so a new pair
// needs no other change here.
const FileTypeIconKey kEntryIcons[] = {
    {u"TXT", u"TXT"}, {u"UMD", u"UMD"},   {u"CHM", u"CHM"},  {u"ZIP", u"ZIP"},
    {u"RAR", u"RAR"}, {u"HTML", u"HTML"}, {u"HTM", u"HTML"},
};

const std::vector<PopupMenuItem> kMoreMenu{{u"跳转到开始", kMenuRowNormal, kGoToFirstRowCommand},
                                           {u"跳转到末尾", kMenuRowNormal, kGoToLastRowCommand},
                                           {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}};

}  // namespace

IMPLEMENT_DYNAMIC(CQMFCInnerFileDlg, CListPageDlg)

BEGIN_MESSAGE_MAP(CQMFCInnerFileDlg, CListPageDlg)
    ON_COMMAND_RANGE(kListRowCommand, kListRowCommand, &CQMFCInnerFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(1038, 1039, &CQMFCInnerFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(kGoToFirstRowCommand, kGoToLastRowCommand, &CQMFCInnerFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(1034, 1035, &CQMFCInnerFileDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CQMFCInnerFileDlg::OnPageCommand)
END_MESSAGE_MAP()

CQMFCInnerFileDlg::CQMFCInnerFileDlg(CWnd* parent) : CListPageDlg(parent) {}

void CQMFCInnerFileDlg::Setup(const std::u16string& titleText, const TocList* entries, const TocEntry* current,
                              CReaderEngine* owner) {
    pageTitle = titleText;
    contents = entries;
    currentEntry = current;
    engine = owner;
}

BOOL CQMFCInnerFileDlg::OnInitDialog() {
    CListPageDlg::OnInitDialog();
    if (!BuildListPage()) return TRUE;
    bottomBar.bar.SetButton(0, u"返 回", IDCANCEL);
    bottomBar.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    FillList();
    PlayEnterEffect();
    return TRUE;
}

int CQMFCInnerFileDlg::IconOfEntry(const TocEntry& entry) const {
    // An entry with a clear flag looks like a folder, is not preselected and does not end the page
    // when activated.
    if (!entry.flag) return CUIStyle::GetFileTypeIconId(u"DIR");
    // A picture of a UMD comic is named without an extension.
    if (!GetFileNameExt(entry.path.c_str())) {
        bool pictures = engine && engine->GetDocumentKind() == kPictureDocument;
        return CUIStyle::GetFileTypeIconId(pictures ? u"PIC" : u"TXT");
    }
    return ListIconOfFileName(entry.path.c_str(), kEntryIcons, sizeof kEntryIcons / sizeof kEntryIcons[0]);
}

void CQMFCInnerFileDlg::FillList() {
    ClearList();
    int preselected = -1;
    if (contents) {
        for (const TocEntry& entry : *contents) {
            // The row carries the address of the entry itself, so the TocList must not be changed
            // or reallocated while the page runs.
            list.AddEntry(entry.path, u"", reinterpret_cast<DWORD_PTR>(&entry), IconOfEntry(entry));
            // The lengths are compared first, which spares most rows the case-blind comparison.
            // The loop does not stop at a match, so among equal paths the last one is selected.
            if (currentEntry && entry.flag && entry.path.size() == currentEntry->path.size() &&
                StrEqualNoCase(entry.path.c_str(), currentEntry->path.c_str()))
                preselected = list.GetCount() - 1;
        }
    }
    // Revealed once every row is in, so that the scroll range is the whole list's.
    if (preselected >= 0) SelectRowAndReveal(preselected);
    // The first row is the fallback only when no current entry was given, not when the given one
    // matches no row.
    if (!currentEntry) SelectFirstRowIfAny();
    // With a title "ABC" and 12 rows the caption reads "ABC (共12个)". The cast gives %ld the LONG
    // it expects.
    if (!pageTitle.empty()) SetTitleText(FormatWide(u"%s (共%ld个)", pageTitle.c_str(), static_cast<LONG>(list.GetCount())));
    InvalidatePage();
}

void CQMFCInnerFileDlg::ActivateSelectedRow() {
    const ListEntry* row = list.GetEntry(list.GetSelection());
    if (!row) return;
    // Set even for an entry that does not end the page; the launcher reads it only after IDOK.
    currentEntry = reinterpret_cast<const TocEntry*>(row->data);
    if (currentEntry->flag) OnOK();
}

void CQMFCInnerFileDlg::OnPageCommand(UINT id) {
    switch (id) {
    case kListRowCommand: ActivateSelectedRow(); break;
    case kGoToFirstRowCommand: GoToFirstRow(); break;
    case kGoToLastRowCommand: GoToLastRow(); break;
    case kMoreMenuCommand: ShowMoreMenu(kMoreMenu); break;
    default: break;
    }
}

// ---- Launchers -----------------------------------------------------------------------

const TocEntry* ShowInnerFileDlg(const WCHAR* title, const TocList* entries, const TocEntry* current,
                                 CReaderEngine* engine) {
    CQMFCInnerFileDlg page(nullptr);
    page.Setup(title ? title : u"", entries, current, engine);
    SetDialogOwner(&page, engine);
    return page.DoModal() == IDOK ? page.GetSelectedEntry() : nullptr;
}

int ShowInnerBookList(CReaderEngine* engine, CWnd*) {
    // The result is 2 whenever nothing was picked to open, and 1 once a path has gone to the
    // engine.
    if (!engine || !engine->HasDocument() || engine->IsChm()) return 2;
    CBookDocument* document = engine->GetDocument();
    if (!document->HasEntries()) return 2;
    const TocEntry* chosen =
        ShowInnerFileDlg(u"内部书籍列表", document->GetContents(), document->GetCurrentTocEntry(), engine);
    if (!chosen) return 2;
    // The entry belongs to the open book, which opening another entry may replace.
    std::u16string path = JoinArchivePath(document->GetFilePath(), chosen->path);
    engine->OpenAtSavedPosition(path.c_str());
    return 1;
}
