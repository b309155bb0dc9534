#pragma once
// The contents tree of an open CHM book ("CHM章节目录(共%ld章)"), opened at the topic
// being read; "加 载" or a double tap on a leaf opens that topic. It plays no transition.

#include <string>

#include "books/TocEntry.h"
#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"
#include "pages/ChapterTreeCtrl.h"

constexpr UINT kChmTreeId = 1048;

class CChmChapterDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CChmChapterDlg)

public:
    CChmChapterDlg();
    ~CChmChapterDlg() override;

    BOOL OnInitDialog() override;
    // Opens the selected topic when it is a page; otherwise nothing.
    void OnOK() override;
    void Relayout() override;
    HBITMAP CreateSnapshot() override { return nullptr; }
    // Enter on the tree opens the topic as "加 载" does.
    bool OnKeyUpHook(UINT vk) override;

    // The item the tree was opened at (the current topic), or null.
    HTREEITEM GetMatchedItem() const { return matched; }
    CChapterTreeCtrl& Tree() { return tree; }
    CToolbarPanel& Buttons() { return bottomBar; }
    const std::u16string& Title() const { return titleText; }

    // Set by the launcher.
    CReaderEngine* engine = nullptr;
    TocList* contents = nullptr;  // the book's; null makes an empty page
    std::u16string chmPath;
    const TocEntry* current = nullptr;
    int flag = 0;

protected:
    afx_msg void OnTreeDoubleTap(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    void FillTree();
    // The selected item's entry when it is a leaf of the tree, else null.
    const TocEntry* SelectedLeaf() const;
    void UpdateLoadButton();

    CChapterTreeCtrl tree;
    HFONT treeFont = nullptr;
    CScrollPanel titleStrip;
    CCaptionItem titleRow;
    CToolbarPanel bottomBar;
    std::u16string titleText;
    HTREEITEM matched = nullptr;
};
