/*
 * Shows the open book's chapters as list rows, jumps to the chosen one, and edits or regenerates
 * the list. The page works directly on the document's vector: row n of the list and element n of
 * the vector are the same chapter, so delete, clear and generate change both. Each of these edits
 * also sets a flag, and OnOK calls the document's SetChapters only when it is set. A scan fills a
 * separate vector first and replaces the chapters only after the user agrees. CHM books go to the
 * tree page instead.
 */
#include "pages/ChapterDlg.h"

#include "controls/FeedbackWnd.h"
#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "graphics/UIStyle.h"
#include "pages/PageCommands.h"
#include "pages/PageSupport.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

namespace {

struct ScanUnit {
    UINT command;
    WCHAR word;
    const WCHAR* menuText;
};

// In the order the menus offer them.
const ScanUnit kScanUnits[] = {
    {kCmdScanVolume, u'卷', u"按 第XX卷 生成"},  {kCmdScanChapter, u'章', u"按 第XX章 生成"},
    {kCmdScanEpisode, u'回', u"按 第XX回 生成"}, {kCmdScanCollection, u'集', u"按 第XX集 生成"},
    {kCmdScanSection, u'节', u"按 第XX节 生成"},
};

constexpr WCHAR kHeadingMarker = u'第';

const PopupMenuItem kCancelRow{u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand};

// Each row carries its unit's command, so a choice arrives in ExtractChapters through the command
// range of the message map.
std::vector<PopupMenuItem> ScanRows() {
    std::vector<PopupMenuItem> rows;
    for (const ScanUnit& unit : kScanUnits) rows.push_back({unit.menuText, kMenuRowNormal, int(unit.command)});
    return rows;
}

}  // namespace

IMPLEMENT_DYNAMIC(CChapterDlg, CListPageDlg)

BEGIN_MESSAGE_MAP(CChapterDlg, CListPageDlg)
    ON_COMMAND(kCmdAdd, &CChapterDlg::OnScanMenu)
    ON_COMMAND(kCmdDelete, &CChapterDlg::OnDeleteChapter)
    ON_COMMAND(kCmdLoad, &CChapterDlg::OnLoadChapter)
    ON_COMMAND(kCmdClear, &CChapterDlg::OnClearChapters)
    ON_COMMAND(kCmdOperations, &CChapterDlg::OnOperations)
    ON_COMMAND(kListRowCommand, &CChapterDlg::OnRowActivated)
    ON_COMMAND_RANGE(kCmdScanVolume, kCmdScanCollection, &CChapterDlg::ExtractChapters)
    ON_COMMAND_RANGE(kGoToFirstRowCommand, kGoToLastRowCommand, &CChapterDlg::OnJump)
END_MESSAGE_MAP()

CChapterDlg::CChapterDlg(CWnd* parent) : CListPageDlg(parent) {}

BOOL CChapterDlg::OnInitDialog() {
    if (!BuildListPage()) return TRUE;
    // Back sends IDOK, not IDCANCEL, so leaving this way runs OnOK and an edited list reaches the
    // document.
    bottomBar.bar.SetButton(0, u"返 回", IDOK);
    bottomBar.bar.SetButton(2, u"操 作", kCmdOperations);
    listPanel.SetFocusItem(&list);
    if (CBookDocument* document = OpenDocumentOf(GetOwnerView())) {
        editable = document->UsesSavedChapters() != 0;
        chapters = document->GetChapters();
        if (chapters)
            for (BookEntry& chapter : *chapters) AppendRow(chapter);
        if (list.GetCount() > 0) SelectRowAndReveal(CurrentChapterRow());
    }
    RefreshTitle();
    PlayEnterEffect();
    return TRUE;
}

// Takes the record by reference because the closing zero is written into the stored title itself,
// not into a copy.
void CChapterDlg::AppendRow(BookEntry& chapter) {
    // A title always ends inside its buffer, whatever the stored list held.
    chapter.title[BookEntry::kTitleChars - 1] = 0;
    // The title is passed as an argument, so a percent sign in it is not read as a format.
    list.AddEntry(FormatWide(u"%s", chapter.title), u"", 0, kElementBookmarkIcon);
}

void CChapterDlg::RefreshTitle() {
    LONG count = chapters ? LONG(chapters->size()) : 0;
    SetTitleText(FormatWide(u"书目章节(共%ld章)", count));
    // The text is set even without a window; only the repaint of the title band needs one.
    if (!m_hWnd) return;
    RECT band;
    title.GetRect(&band);
    InvalidateRect(&band, FALSE);
}

// Counts the leading chapters that start at or before the reading position and returns the last of
// them. With chapters at 0, 500 and 900 and the reader at 600, the count stops at 2 and the result
// is row 1. A position before the first chapter gives row 0. The loop stops at the first later
// chapter, so the list must be in ascending order of position.
int CChapterDlg::CurrentChapterRow() {
    if (!chapters) return 0;
    BookEntry current;
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    // With no document or no current entry the position counts as 0, the start of the book.
    if (!document || !document->GetCurrentEntry(current)) current.position = 0;
    size_t i = 0;
    while (i < chapters->size() && DWORD((*chapters)[i].position) <= DWORD(current.position)) ++i;
    return i == 0 ? 0 : int(i) - 1;
}

void CChapterDlg::OnOperations() {
    std::vector<PopupMenuItem> rows;
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    // A filled list offers clearing and jumps; the scan rows appear here only while the list is
    // empty and the book is an editable text document. Otherwise the menu holds just the cancel
    // row.
    if (chapters && !chapters->empty()) {
        if (editable) rows.push_back({u"清除所有章节", kMenuRowNormal, kCmdClear});
        rows.push_back({u"跳转到开始", kMenuRowNormal, kGoToFirstRowCommand});
        rows.push_back({u"跳转到末尾", kMenuRowNormal, kGoToLastRowCommand});
        rows.push_back({u"当前阅读章节", kMenuRowNormal, kCmdCurrentRow});
    } else if (editable && document && document->GetKind() == kTextDocument) {
        rows = ScanRows();
    }
    rows.push_back(kCancelRow);
    ShowMoreMenu(rows);
    UpdateWindow();
}

void CChapterDlg::OnRowActivated() {
    // A null chapter list is passed as zero records, and a negative row means there is no chapter
    // to act on.
    if (SelectedRecord(list, chapters ? chapters->size() : 0) < 0) return;
    std::vector<PopupMenuItem> rows{{u"加载章节", kMenuRowNormal, kCmdLoad}};
    if (editable) {
        rows.push_back({u"删除章节", kMenuRowNormal, kCmdDelete});
        rows.push_back({u"清除所有章节", kMenuRowNormal, kCmdClear});
    }
    rows.push_back(kCancelRow);
    ShowMoreMenu(rows);
}

void CChapterDlg::OnScanMenu() {
    std::vector<PopupMenuItem> rows = ScanRows();
    rows.push_back(kCancelRow);
    ShowPopupMenu(rows, 1, nullptr, this);
    FitToScreen();
}

void CChapterDlg::OnLoadChapter() {
    CReaderEngine* engine = GetOwnerView();
    int row = SelectedRecord(list, chapters ? chapters->size() : 0);
    if (!engine || row < 0) return;
    // The engine moves before the page closes, while the chapter record is still at hand.
    engine->GoToPosition((*chapters)[size_t(row)]);
    OnOK();
    // The page object lives in ShowChapterDlg until DoModal has returned, so the flag can still be
    // set after OnOK and is read there.
    loaded = true;
}

void CChapterDlg::OnDeleteChapter() {
    int row = SelectedRecord(list, chapters ? chapters->size() : 0);
    if (row < 0) return;
    // The same index is removed from the list and the vector; dropping only one would make every
    // later row open the wrong chapter.
    list.RemoveEntry(row);
    chapters->erase(chapters->begin() + row);
    changed = true;
    RefreshTitle();
    listPanel.Invalidate(TRUE);
    listPanel.UpdateWindow();
}

void CChapterDlg::OnClearChapters() {
    if (!GetOwnerView() || !chapters || chapters->empty()) return;
    list.RemoveAll();
    chapters->clear();
    changed = true;
    listPanel.Invalidate(TRUE);
    RefreshTitle();
}

void CChapterDlg::OnJump(UINT command) {
    if (list.GetCount() == 0) return;
    switch (command) {
        case kGoToFirstRowCommand:
            GoToFirstRow();
            break;
        case kGoToLastRowCommand:
            GoToLastRow();
            break;
        case kCmdCurrentRow:
            SelectRowAndReveal(CurrentChapterRow());
            listPanel.Invalidate(TRUE);
            return;
        default:
            return;
    }
    listPanel.UpdateWindow();
}

void CChapterDlg::ExtractChapters(UINT command) {
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    if (!document || !editable) return;
    const ScanUnit* unit = nullptr;
    // Looked up by command because the table is in menu order, not number order: 32793 is 节, the
    // last entry, although it follows 卷 in the enum.
    for (const ScanUnit& u : kScanUnits)
        if (u.command == command) unit = &u;
    if (!unit) return;
    CFeedbackWndBase* wait = CreateFeedbackWnd();
    // If the wait window cannot be shown it is dropped, and the scan runs without it.
    if (wait && !wait->Show(u"章节提取中，请稍等.....")) {
        delete wait;
        wait = nullptr;
    }
    std::vector<BookEntry> found;
    bool scanned = ScanChaptersPrivately(document->GetBookPath(), unit->word, found);
    if (wait) wait->Close(true);
    // A failed scan leaves before the list is touched, so the old chapters stay.
    if (!scanned) return;
    std::u16string question = FormatWide(u"共找到%ld个章节，你确认要生成吗？", LONG(found.size()));
    if (ShowMessageBox(GetOwnerView(), question.c_str(), kMessageBoxYesNo) == IDYES && chapters) {
        list.RemoveAll();
        chapters->clear();
        for (BookEntry& chapter : found) {
            chapters->push_back(chapter);
            // The row is built from the element just stored, so the closing zero lands in the
            // document's copy rather than in the scan's.
            AppendRow(chapters->back());
        }
        RefreshTitle();
        changed = true;
        listPanel.Invalidate(TRUE);
    }
    FitToScreen();
}

void CChapterDlg::OnOK() {
    CBookDocument* document = OpenDocumentOf(GetOwnerView());
    if (GetOwnerView() && document && changed) document->SetChapters(chapters);
    CListPageDlg::OnOK();
}

bool ScanChaptersPrivately(const std::u16string& path, WCHAR word, std::vector<BookEntry>& found) {
    // Its own provider and settings: it reads the same book and writes no file.
    CWinCEReaderEngine scanner(new CLocalFileProvider());
    bool scanned = scanner.ScanChapters(path.c_str(), BookEntry(), kHeadingMarker, word, found);
    // Closed after a failed scan too; the result is kept first so it can be returned afterwards.
    scanner.CloseDocument(false);
    return scanned;
}

// Returns 1 when a chapter was loaded, and 2 when there is no document or the page was left
// without loading one. A CHM book returns the tree page's own result.
int ShowChapterDlg(CReaderEngine* engine, CWnd* parent) {
    if (!engine || !engine->HasDocument()) return 2;
    if (engine->IsChm()) {
        CBookDocument* document = engine->GetDocument();
        return ShowChmChapterDlg(engine, document->GetContents(), document->GetFilePath(), 1,
                                 document->GetCurrentTocEntry());
    }
    CChapterDlg page(parent);
    // The owner must be set before DoModal, because OnInitDialog reaches the document through it.
    SetDialogOwner(&page, engine);
    return page.DoModal() == IDOK && page.WasChapterLoaded() ? 1 : 2;
}
