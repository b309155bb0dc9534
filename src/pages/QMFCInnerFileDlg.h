#pragma once
// The archive entry list: the entries of the open container (a ZIP of books, a picture
// folder, a CBZ archive, a UMD comic), of which the reader picks one. The page only
// chooses; its launcher opens the entry.

#include <string>

#include "books/TocEntry.h"
#include "pages/ListPageDlg.h"

class CReaderEngine;

class CQMFCInnerFileDlg : public CListPageDlg {
    DECLARE_DYNAMIC(CQMFCInnerFileDlg)

public:
    explicit CQMFCInnerFileDlg(CWnd* parent);

    // Called before the dialog runs. The contents belong to the book and must outlive
    // the page; current (may be null) is the entry to preselect.
    void Setup(const std::u16string& title, const TocList* contents, const TocEntry* current,
               CReaderEngine* engine);
    // The chosen entry, inside the contents, after the dialog returned IDOK.
    const TocEntry* GetSelectedEntry() const { return currentEntry; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    void FillList();
    void ActivateSelectedRow();
    int IconOfEntry(const TocEntry& entry) const;

    const TocList* contents = nullptr;
    const TocEntry* currentEntry = nullptr;
    std::u16string pageTitle;
    CReaderEngine* engine = nullptr;
};
