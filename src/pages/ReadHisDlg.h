#pragma once
// "阅读历史": the books of the engine's reading history, most recent first, each with
// the icon of its type. A row's pop-up reopens the book (the page ends with its index)
// or deletes the entry; the page's pop-up clears the whole history. The page opens
// nothing itself: its caller opens the chosen entry.

#include "books/BookEntry.h"
#include "controls/ListBoxItem.h"
#include "pages/ListPageDlg.h"

class CFileSystemBase;

// Page commands.
enum ReadHistoryCommand {
    kHistoryDeleteEntry = 1034,
    kHistoryLoadEntry = 1035,
    kHistoryClearAll = 1037,
};

// A history entry's row: "book.zip(ch1.txt)" for an entry of a container, else the
// file name, with the file-type icon (an element number, -1 for none). A container
// without extension that is a folder (a single picture opened in its folder) gets the
// picture icon; fileSystem answers that question.
ListEntry MakeHistoryRow(const HistoryEntry& entry, CFileSystemBase& fileSystem);

class CReadHisDlg : public CListPageDlg {
    DECLARE_DYNAMIC(CReadHisDlg)

public:
    explicit CReadHisDlg(CWnd* parent);

    BOOL OnInitDialog() override;

    // The history index the page ended with; -1 until a book is chosen.
    int GetChosenIndex() const { return chosenIndex; }

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    // The list emptied and filled again from the engine's history.
    void FillList();
    // The selected row when it names an entry of the history, else -1.
    int SelectedEntry();

    int chosenIndex = -1;
};
