#pragma once
// The chapters of the open text book ("书目章节(共%ld章)"): opens a chapter, deletes
// them and, for books whose chapters the program keeps itself, generates the list from
// the headings 第…卷, 第…章, 第…回, 第…集 or 第…节 of the whole text. The scan runs in a
// private engine of its own over the same book, so the book shown does not move.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "engine/EngineServices.h"
#include "pages/ListPageDlg.h"

// The scan commands, one per heading word.
enum ChapterScanCommand {
    kCmdScanVolume = 32792,    // 卷
    kCmdScanSection = 32793,   // 节
    kCmdScanChapter = 32794,   // 章
    kCmdScanEpisode = 32795,   // 回
    kCmdScanCollection = 32796,  // 集
};

// The headings "第…word" of the book at path, found by a private engine of its own over
// the same book (the engine showing it does not move); false when it is no text book.
bool ScanChaptersPrivately(const std::u16string& path, WCHAR word, std::vector<BookEntry>& found);

class CChapterDlg : public CListPageDlg {
    DECLARE_DYNAMIC(CChapterDlg)

public:
    explicit CChapterDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    // A changed list goes to the document, which keeps it when it closes.
    void OnOK() override;
    // Scans the book for the heading word of the command and, confirmed, replaces the
    // chapters with what was found.
    void ExtractChapters(UINT command);

    bool WasChapterLoaded() const { return loaded; }
    bool HasChanged() const { return changed; }
    bool IsEditable() const { return editable; }
    // The row of the chapter the reading position lies in.
    int CurrentChapterRow();

protected:
    afx_msg void OnOperations();
    afx_msg void OnRowActivated();
    afx_msg void OnScanMenu();
    afx_msg void OnLoadChapter();
    afx_msg void OnDeleteChapter();
    afx_msg void OnClearChapters();
    afx_msg void OnJump(UINT command);
    DECLARE_MESSAGE_MAP()

    void AppendRow(BookEntry& chapter);
    void RefreshTitle();

    std::vector<BookEntry>* chapters = nullptr;  // the document's, edited in place
    bool changed = false;
    bool editable = false;
    bool loaded = false;
};
