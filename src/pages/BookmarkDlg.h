#pragma once
// The bookmarks of the open book ("书签管理"): adds one at the reading position, opens,
// deletes or clears them, and writes a changed list to the history file on leaving.

#include <vector>

#include "books/BookEntry.h"
#include "pages/ListPageDlg.h"

class CBookmarkDlg : public CListPageDlg {
    DECLARE_DYNAMIC(CBookmarkDlg)

public:
    explicit CBookmarkDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    // A changed list goes to the history file at once, then the page leaves.
    void OnOK() override;

    bool WasBookmarkLoaded() const { return loaded; }
    bool HasChanged() const { return changed; }

protected:
    afx_msg void OnAddBookmark();
    afx_msg void OnRowActivated();
    afx_msg void OnLoadBookmark();
    afx_msg void OnDeleteBookmark();
    afx_msg void OnClearBookmarks();
    DECLARE_MESSAGE_MAP()

    void AppendRow(int number, const BookEntry& bookmark);

    std::vector<BookEntry>* bookmarks = nullptr;  // the document's, edited in place
    bool changed = false;
    bool loaded = false;
};
