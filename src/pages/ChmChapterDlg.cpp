/*
 * Builds a full-screen page with a title strip, a contents tree and a button bar, and opens the
 * topic the user picks. The flat contents list becomes a tree, and each tree item holds the
 * address of its list entry. The load button, Enter and a double tap all end in OnOK, which gets
 * the entry back through SelectedLeaf. Because of those addresses, the contents list must stay in
 * place and unchanged while the page is open.
 */
#include "pages/ChmChapterDlg.h"

#include "books/Paths.h"
#include "controls/FeedbackWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"
#include "platform/afx/DC.h"
#include "platform/afx/WideFormat.h"
#include "platform/shell/Shell.h"

IMPLEMENT_DYNAMIC(CChmChapterDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CChmChapterDlg, CBaseDialog)
    ON_NOTIFY(NM_DBLCLK, kChmTreeId, &CChmChapterDlg::OnTreeDoubleTap)
    ON_NOTIFY(TVN_SELCHANGED, kChmTreeId, &CChmChapterDlg::OnTreeSelChanged)
END_MESSAGE_MAP()

CChmChapterDlg::CChmChapterDlg() : CBaseDialog(kPageTemplate212, nullptr) {}

CChmChapterDlg::~CChmChapterDlg() {
    // WM_SETFONT does not hand the font over to the control, so the page deletes it itself.
    if (treeFont) DeleteObject(treeFont);
}

BOOL CChmChapterDlg::OnInitDialog() {
    // Without contents nothing is built, and the later methods rely on their window checks.
    if (!contents) return TRUE;
    CFeedbackWndBase* wait = CreateFeedbackWnd();
    if (wait && !wait->Show(u"CHM章节装载中....")) {
        delete wait;
        wait = nullptr;
    }
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    SetFullScreenChrome(true);
    FitToScreen();
    tree.Attach(::GetDlgItem(m_hWnd, kChmTreeId));

    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    int titleHeight = GetStdHeight(kStdHeightTitleRow);
    titleText = FormatWide(u"CHM章节目录(共%ld章)", LONG(contents->size()));
    if (titleStrip.Create(RECT{client.left, client.top, client.right, client.top + titleHeight},
                          CScrollPanel::kControlId, this)) {
        titleRow.SetBounds(0, 0, width, titleHeight);
        titleRow.SetTitle(titleText);
        titleStrip.AddItem(&titleRow);
        titleStrip.SetScrollLock(true);
    }
    if (tree.m_hWnd) {
        CClientDC dc(this);
        treeFont = CreateSizedFont(dc.m_hDC, GetStdHeight(kStdHeightUIFont));
        tree.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(treeFont), TRUE);
    }
    if (bottomBar.Create(client, CToolbarPanel::kControlId, this)) {
        bottomBar.bar.SetButton(0, u"返 回", IDCANCEL);
        bottomBar.bar.SetButton(2, u"加 载", IDOK);
    }
    // Runs once the strip, tree and bar exist, since it places all three.
    Relayout();
    FillTree();
    bottomBar.Invalidate(TRUE);
    if (tree.m_hWnd) tree.SetFocus();
    UpdateLoadButton();
    if (wait) wait->Close(true);
    return TRUE;
}

// Turns entry levels into parents while walking the list once. For levels 1, 2, 2, 1 the second
// and third entries go under the first, and the fourth climbs back to the root. A first entry
// deeper than 1 still lands at the root, because last starts there.
void CChmChapterDlg::FillTree() {
    if (!tree.m_hWnd || !contents) return;
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM last = TVI_ROOT;
    HTREEITEM first = nullptr;
    int level = 1;
    for (const TocEntry& entry : *contents) {
        int depth = entry.level;
        if (depth > level) {
            // One step deeper, however far the entry jumps.
            parent = last;
            level = depth;
        } else if (depth < level) {
            for (; level > depth; --level) {
                parent = parent == TVI_ROOT ? nullptr : tree.GetParentItem(parent);
                if (!parent) parent = TVI_ROOT;
            }
        }
        HTREEITEM item = tree.InsertItem(entry.title.c_str(), parent, TVI_LAST);
        // An entry that could not be inserted is skipped, and last keeps naming the previous item
        // as the possible parent.
        if (!item) continue;
        tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&entry));
        last = item;
        if (!first) first = item;
        // When several entries share the current topic's path, the last one wins.
        if (current && StrEqualNoCase(entry.path.c_str(), current->path.c_str())) matched = item;
    }
    // With a match, the item is selected and its ancestors are opened up to the root. With no
    // match, or a list of one entry, only the first item is expanded.
    if (matched && contents->size() > 1) {
        tree.Select(matched, TVGN_CARET);
        for (HTREEITEM up = tree.GetParentItem(matched); up; up = tree.GetParentItem(up)) tree.Expand(up, TVE_EXPAND);
    } else if (first) {
        tree.Expand(first, TVE_EXPAND);
    }
}

const TocEntry* CChmChapterDlg::SelectedLeaf() const {
    if (!tree.m_hWnd) return nullptr;
    HTREEITEM item = tree.GetSelectedItem();
    // An item with children is a branch and yields null, so it never enables the load button or
    // opens a topic.
    if (!item || tree.ItemHasChildren(item)) return nullptr;
    return reinterpret_cast<const TocEntry*>(tree.GetItemData(item));
}

void CChmChapterDlg::UpdateLoadButton() {
    bottomBar.bar.EnableButton(2, engine && SelectedLeaf());
    if (bottomBar.m_hWnd) bottomBar.Invalidate(TRUE);
}

void CChmChapterDlg::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    UpdateLoadButton();
    *result = 0;
}

void CChmChapterDlg::OnTreeDoubleTap(NMHDR*, LRESULT* result) {
    OnOK();
    *result = 0;
}

bool CChmChapterDlg::OnKeyUpHook(UINT vk) {
    // Enter opens a topic only while the tree has the focus; other keys go to the base class.
    if (vk == VK_RETURN && tree.m_hWnd && ::GetFocus() == tree.m_hWnd) {
        OnOK();
        return true;
    }
    return CBaseDialog::OnKeyUpHook(vk);
}

void CChmChapterDlg::OnOK() {
    const TocEntry* entry = SelectedLeaf();
    // An entry whose flag is zero opens nothing, and the page stays up.
    if (!engine || !entry || !entry->flag) return;
    std::u16string topic = JoinArchivePath(chmPath, entry->path);
    BookEntry start;
    engine->OpenBookAt(topic.c_str(), &start);
    ShowTaskBar(false);
    CBaseDialog::OnOK();
}


void CChmChapterDlg::Relayout() {
    if (!tree.m_hWnd) return;
    RECT screen;
    GetScreenRect(&screen);
    int width = screen.right - screen.left;
    int height = screen.bottom - screen.top;
    int titleHeight = GetStdHeight(kStdHeightTitleRow);
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    // Client coordinates: the page covers the screen.
    if (titleStrip.m_hWnd) {
        titleStrip.Move(0, 0, width, titleHeight);
        titleStrip.SetItemsWidth(width);
        titleStrip.Invalidate(TRUE);
    }
    // The tree gets what the title and the bar leave over: on a 320 high screen with a 24 title
    // and a 26 bar it starts at 24 and is 270 high, and the bar starts at 294.
    tree.MoveWindow(0, titleHeight, width, height - barHeight - titleHeight, TRUE);
    if (bottomBar.m_hWnd) {
        bottomBar.Move(0, height - barHeight, width, barHeight);
        bottomBar.SetBarWidth(width);
        bottomBar.Invalidate(TRUE);
    }
}

int ShowChmChapterDlg(CReaderEngine* engine, TocList* contents, const std::u16string& chmPath, int flag,
                      const TocEntry* current) {
    CChmChapterDlg page;
    // The fields are filled before DoModal because OnInitDialog builds the tree from them.
    page.engine = engine;
    page.contents = contents;
    page.chmPath = chmPath;
    page.flag = flag;
    page.current = current;
    return int(page.DoModal());
}
