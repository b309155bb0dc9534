/*
 * Checks the tree control from its handles and structure up to its painted pixels. The fixture
 * shows a modeless dialog with one tree and binds a CTreeCtrl to it; the tests fill it from
 * level-numbered entries, then act through the wrapper's methods or send pen and key messages to
 * the window. Results are read from the tree itself, from the notifications the host logs in its
 * events list, and from the screen. Notifications add to that log until it is cleared, so tests
 * clear it between steps. A separate test at the end plays a script against a larger page with an
 * edit box and saves a picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/afx/AfxWin.h"
#include "platform/afx/ControlHost.h"
#include "platform/backend/Script.h"
#include "platform/gdi/GdiTestSupport.h"

using namespace qmtest;

namespace {

constexpr UINT kTreeFrame = 951;
constexpr UINT kTreeId = 1048;
// The contents page's styles.
constexpr DWORD kTreeStyle = WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                             TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;
const DialogControl kTree[] = {{WC_TREEVIEW, kTreeId, kTreeStyle, 0, 0, 240, 280}};
// The last number is the count of entries in kTree.
const DialogFrame kFrames[] = {{kTreeFrame, WS_POPUP | WS_VISIBLE, 0, 0, 0, 240, 320, u"Tree", kTree, 1}};

using Entry = std::pair<int, const char16_t*>;

// Fills the tree from contents entries by level, as the contents page does: one step
// deeper at most, back up as many levels as the entry rises.
std::vector<HTREEITEM> FillByLevels(CTreeCtrl& tree, const std::vector<Entry>& entries) {
    std::vector<HTREEITEM> made;
    // The next entry goes under parent, while last is the item made most recently; level 1 stands
    // for the top of the tree.
    HTREEITEM parent = TVI_ROOT, last = TVI_ROOT;
    int level = 1;
    for (const Entry& e : entries) {
        if (e.first > level) {
            // Only the latest item can become the new parent, so an entry that jumps from 1 to 3
            // still lands just one step below it, although level is set to 3.
            parent = last;
            level = e.first;
        } else if (e.first < level) {
            // Climbs one parent for each level the entry rises. For levels 1, 2, 3, 2 the parent
            // goes from the second item back to the first, so the fourth entry becomes a sibling
            // of the second.
            for (int i = 0; i < level - e.first; ++i) parent = parent == TVI_ROOT ? TVI_ROOT : tree.GetParentItem(parent);
            // A top-level item has a null parent, which is turned back into the root handle that
            // inserting expects.
            if (!parent) parent = TVI_ROOT;
            level = e.first;
        }
        last = tree.InsertItem(e.second, parent);
        // The data is the item's index plus 100, so the fourth item carries 103; tests use this to
        // tell which item a notification is about.
        tree.SetItemData(last, made.size() + 100);
        made.push_back(last);
    }
    return made;
}

// Leaves refuse to expand, and that result is deliberately ignored here.
void ExpandAll(CTreeCtrl& tree, const std::vector<HTREEITEM>& items) {
    for (HTREEITEM h : items) tree.Expand(h, TVE_EXPAND);
}

// A modeless host shown on the screen, with its tree bound.
class TreeCtrlTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        AfxRegisterDialogFrames(kFrames, 1);
        // The tree's window exists only once the host has been created, so finding and attaching
        // it must come after this.
        ASSERT_TRUE(host.Create(kTreeFrame));
        window = ::GetDlgItem(host.m_hWnd, kTreeId);
        ASSERT_TRUE(tree.Attach(window));
    }
    void TearDown() override {
        // The wrapper lets go of the window before the host destroys it.
        tree.Detach();
        host.DestroyWindow();
    }

    // Messages go to the raw window, in client coordinates, so they also reach whatever wrapper is
    // attached in place of the fixture's. The button flag is set while the pen is down and dropped
    // on release.
    void Send(UINT message, POINT at) {
        ::SendMessageW(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    void Tap(POINT at) {
        Send(WM_LBUTTONDOWN, at);
        Send(WM_LBUTTONUP, at);
    }
    // Gives a point 3 pixels into the item's text at mid-row. The item must not be hidden in a
    // closed branch, since such an item has no rectangle and the expectation fails.
    POINT LabelPoint(HTREEITEM h) {
        RECT r{};
        EXPECT_TRUE(tree.GetItemRect(h, &r, TRUE));
        return POINT{r.left + 3, (r.top + r.bottom) / 2};
    }
    // One level of indent is as wide as a row is high, which the tests use to find buttons and
    // text edges.
    int Indent() { return tree.GetItemHeight(); }

    CControlHostDlg host{kTreeFrame};
    CTreeCtrl tree;
    // Kept apart from the wrapper so that messages can still be sent while the tree is detached.
    HWND window = nullptr;
};

}  // namespace

TEST_F(TreeCtrlTest, LevelsOneTwoThreeTwoOneLandUnderTheRightParentsAndIndent) {
    auto items = FillByLevels(tree, {{1, u"第一卷"}, {2, u"第一章"}, {3, u"第一节"}, {2, u"第二章"}, {1, u"第二卷"}});
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetParentItem(items[0]), nullptr);
    EXPECT_EQ(tree.GetParentItem(items[1]), items[0]);
    EXPECT_EQ(tree.GetParentItem(items[2]), items[1]);
    EXPECT_EQ(tree.GetParentItem(items[3]), items[0]);
    EXPECT_EQ(tree.GetParentItem(items[4]), nullptr);
    EXPECT_EQ(tree.GetRootItem(), items[0]);
    EXPECT_EQ(tree.GetNextSiblingItem(items[0]), items[4]);
    EXPECT_EQ(tree.GetChildItem(items[0]), items[1]);
    EXPECT_EQ(tree.GetNextSiblingItem(items[1]), items[3]);
    EXPECT_EQ(tree.GetPrevSiblingItem(items[3]), items[1]);
    EXPECT_TRUE(tree.ItemHasChildren(items[1]));
    EXPECT_FALSE(tree.ItemHasChildren(items[2]));
    EXPECT_EQ(tree.GetItemText(items[2]), CString(u"第一节"));
    EXPECT_EQ(tree.GetItemData(items[3]), 103u);

    // Collapsed, only the top level shows; expanded, every row in document order, one
    // indent deeper per level (top-level items too, with lines at the root).
    EXPECT_EQ(tree.GetNextVisibleItem(items[0]), items[4]);
    RECT r{};
    // An item inside a closed branch has no rectangle to give.
    EXPECT_FALSE(tree.GetItemRect(items[1], &r, FALSE));
    ExpandAll(tree, items);
    int h = tree.GetItemHeight();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(tree.GetItemRect(items[i], &r, TRUE));
        // The depth of each of the five items, counted from 0. The third is at depth 2, so its
        // text starts three indents in.
        int level = i == 0 || i == 4 ? 0 : i == 2 ? 2 : 1;
        EXPECT_EQ(r.top, static_cast<int>(i) * h);
        EXPECT_EQ(r.left, (level + 1) * Indent());
    }

    // A jump from level 1 to level 3 goes one level deeper only.
    tree.DeleteAllItems();
    auto jump = FillByLevels(tree, {{1, u"甲"}, {3, u"乙"}});
    EXPECT_EQ(tree.GetParentItem(jump[1]), jump[0]);

    // Other places to insert: first, sorted, after a given sibling.
    HTREEITEM front = tree.InsertItem(u"前", TVI_ROOT, TVI_FIRST);
    HTREEITEM after = tree.InsertItem(u"后", TVI_ROOT, front);
    // TVI_SORT places by text, not by time: "b" goes before the existing child, and "a", inserted
    // later, goes before "b".
    HTREEITEM sorted = tree.InsertItem(u"b", jump[0], TVI_SORT);
    HTREEITEM sortedFirst = tree.InsertItem(u"a", jump[0], TVI_SORT);
    EXPECT_EQ(tree.GetRootItem(), front);
    EXPECT_EQ(tree.GetNextSiblingItem(front), after);
    EXPECT_EQ(tree.GetNextSiblingItem(after), jump[0]);
    EXPECT_EQ(tree.GetChildItem(jump[0]), sortedFirst);
    EXPECT_EQ(tree.GetNextSiblingItem(sortedFirst), sorted);
    EXPECT_EQ(tree.GetNextSiblingItem(sorted), jump[1]);  // "乙" sorts after the letters

    // An item may claim children it does not have yet: it gets a button.
    TVINSERTSTRUCT in{};
    in.hParent = TVI_ROOT;
    in.hInsertAfter = TVI_LAST;
    // The mask says which fields of the item are filled in; the child count would not be looked at
    // without its flag.
    in.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    in.item.pszText = const_cast<LPWSTR>(u"待展开");
    in.item.cChildren = 1;
    in.item.lParam = 7;
    HTREEITEM claims = tree.InsertItem(&in);
    EXPECT_TRUE(tree.ItemHasChildren(claims));
    EXPECT_EQ(tree.GetChildItem(claims), nullptr);
    EXPECT_EQ(tree.GetItemData(claims), 7u);
    RECT label{};
    ASSERT_TRUE(tree.GetItemRect(claims, &label, TRUE));
    UINT flags = 0;
    // Half an indent left of the text is the middle of the button's cell, and 2 pixels down is
    // inside the row.
    EXPECT_EQ(tree.HitTest(CPoint(label.left - Indent() / 2, label.top + 2), &flags), claims);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMBUTTON));
}

TEST_F(TreeCtrlTest, ExpandingByMessageTellsNobodyAndCollapsingMovesTheCaretUp) {
    auto items = FillByLevels(tree, {{1, u"一"}, {2, u"二"}, {3, u"三"}, {1, u"四"}});
    EXPECT_TRUE(tree.Expand(items[0], TVE_EXPAND));
    EXPECT_FALSE(tree.Expand(items[2], TVE_EXPAND));  // a leaf has nothing to show
    // The second item is still closed, so its own child is skipped and the next row is the
    // top-level item.
    EXPECT_EQ(tree.GetNextVisibleItem(items[1]), items[3]);
    EXPECT_EQ(tree.GetItemState(items[0], TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_TRUE(host.events.empty());

    // Selecting a hidden item opens its branches.
    EXPECT_TRUE(tree.SelectItem(items[2]));
    EXPECT_EQ(tree.GetItemState(items[1], TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_EQ(tree.GetItemState(items[2], TVIS_SELECTED), static_cast<UINT>(TVIS_SELECTED));
    // Only the selection is reported, even though a branch was opened on the way to the hidden
    // item.
    EXPECT_EQ(host.events, (std::vector<std::string>{"selchanging", "selchanged"}));

    // Collapsing a branch over the caret brings the caret to the branch.
    host.events.clear();
    // The branch is open, so the toggle closes it; the caret sat two levels below and cannot stay
    // on a hidden row.
    EXPECT_TRUE(tree.Expand(items[0], TVE_TOGGLE));
    EXPECT_EQ(tree.GetSelectedItem(), items[0]);
    EXPECT_EQ(tree.GetItemState(items[0], TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetNextVisibleItem(items[0]), items[3]);
    EXPECT_EQ(host.events, (std::vector<std::string>{"selchanging", "selchanged"}));

    // The expanded state may also be set through the item's state bits.
    EXPECT_TRUE(tree.SetItemState(items[0], TVIS_EXPANDED, TVIS_EXPANDED));
    EXPECT_EQ(tree.GetNextVisibleItem(items[0]), items[1]);
}

TEST_F(TreeCtrlTest, SelectionNotificationsCarryBothItemsAndTheParentMayRefuse) {
    auto items = FillByLevels(tree, {{1, u"一"}, {1, u"二"}});
    std::vector<NMTREEVIEW> seen;
    bool refuse = false;
    host.onNotify = [&](NMHDR* h) -> LRESULT {
        EXPECT_EQ(h->hwndFrom, tree.m_hWnd);
        EXPECT_EQ(h->idFrom, kTreeId);
        // NMHDR is the first member of NMTREEVIEW, so the pointer may be cast. The struct is
        // copied because the checks run after the notification has returned.
        seen.push_back(*reinterpret_cast<NMTREEVIEW*>(h));
        // A nonzero answer to the changing notice refuses the selection; the answer to other
        // notices is zero.
        return refuse && h->code == TVN_SELCHANGING;
    };
    EXPECT_TRUE(tree.SelectItem(items[0]));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].hdr.code, static_cast<UINT>(TVN_SELCHANGED));
    // A selection made by the program carries neither the mouse nor the keyboard as its cause.
    EXPECT_EQ(seen[1].action, static_cast<UINT>(TVC_UNKNOWN));
    EXPECT_EQ(seen[1].itemOld.hItem, nullptr);
    EXPECT_EQ(seen[1].itemNew.hItem, items[0]);
    EXPECT_EQ(seen[1].itemNew.lParam, 100);
    EXPECT_TRUE(seen[1].itemNew.state & TVIS_SELECTED);

    EXPECT_TRUE(tree.SelectItem(items[0]));  // already the caret: nothing is sent
    EXPECT_EQ(seen.size(), 2u);

    refuse = true;
    // The refused call reports failure and the caret stays on the first item.
    EXPECT_FALSE(tree.SelectItem(items[1]));
    EXPECT_EQ(tree.GetSelectedItem(), items[0]);
    refuse = false;
    EXPECT_TRUE(tree.SelectItem(items[1]));
    EXPECT_EQ(seen.back().itemOld.hItem, items[0]);
    EXPECT_EQ(seen.back().itemOld.lParam, 100);
    EXPECT_TRUE(tree.SelectItem(nullptr));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeCtrlTest, TapsSelectAndToggleAndAStrokeScrollsWithoutSelecting) {
    std::vector<Entry> entries{{1, u"有子目录"}, {2, u"子项"}};
    // Thirty further top-level rows make the content taller than the window, so that the later
    // stroke has room to scroll.
    for (int i = 0; i < 30; ++i) entries.push_back({1, u"章节"});
    auto items = FillByLevels(tree, entries);
    std::vector<UINT> actions;
    host.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_SELCHANGED || h->code == TVN_ITEMEXPANDED) actions.push_back(reinterpret_cast<NMTREEVIEW*>(h)->action);
        return 0;
    };

    Tap(LabelPoint(items[3]));
    EXPECT_EQ(tree.GetSelectedItem(), items[3]);
    EXPECT_EQ(GetFocus(), tree.m_hWnd);
    // The pen's release must also give up the capture, or later pen input would keep going to the
    // tree.
    EXPECT_EQ(GetCapture(), nullptr);
    // The button sits in the indent left of the text.
    RECT r{};
    tree.GetItemRect(items[0], &r, TRUE);
    Tap(POINT{r.left - Indent() / 2, (r.top + r.bottom) / 2});
    EXPECT_EQ(tree.GetNextVisibleItem(items[0]), items[1]);
    // A tap on the button opens the branch without moving the caret.
    EXPECT_EQ(tree.GetSelectedItem(), items[3]);
    EXPECT_EQ(host.events, (std::vector<std::string>{"click", "selchanging", "selchanged", "click", "expanding",
                                                      "expanded"}));
    // The action field has two meanings: the cause of the change in a selection notice, and the
    // expand code in an expansion notice.
    EXPECT_EQ(actions, (std::vector<UINT>{TVC_BYMOUSE, TVE_EXPAND}));

    // A stroke moves the rows with the pen and selects nothing.
    host.events.clear();
    HTREEITEM top = tree.GetFirstVisibleItem();
    POINT from = LabelPoint(items[10]);
    Send(WM_LBUTTONDOWN, from);
    // With the first branch open, row numbers equal item indexes, so moving the pen up by five
    // rows brings the sixth item to the top.
    Send(WM_MOUSEMOVE, POINT{from.x, from.y - 5 * tree.GetItemHeight()});
    Send(WM_LBUTTONUP, POINT{from.x, from.y - 5 * tree.GetItemHeight()});
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[5]);
    EXPECT_NE(tree.GetFirstVisibleItem(), top);
    EXPECT_EQ(tree.GetSelectedItem(), items[3]);
    // The stroke does not even count as a click.
    EXPECT_TRUE(host.events.empty());

    // A double tap on a branch's text: NM_DBLCLK, then the branch is selected and closes.
    tree.EnsureVisible(items[0]);
    POINT branch = LabelPoint(items[0]);
    // The first tap already selects the branch, so after the log is cleared the double tap adds no
    // selection notices, only the closing.
    Tap(branch);
    host.events.clear();
    Send(WM_LBUTTONDBLCLK, branch);
    Send(WM_LBUTTONUP, branch);
    EXPECT_EQ(host.events, (std::vector<std::string>{"dblclk", "expanding", "expanded"}));
    EXPECT_EQ(tree.GetItemState(items[0], TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), items[0]);
}

namespace {
// The contents page's tree: a tap that travels less than a threshold selects the item
// under the release point, wherever on its row; its handlers run the tree's own first.
class CTapSelectTree : public CTreeCtrl {
public:
    // A negative x marks that no press is pending.
    POINT pressed{-1, -1};
    int threshold = 10;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point) {
        CTreeCtrl::OnLButtonDown(flags, point);
        pressed = point;
    }
    afx_msg void OnLButtonUp(UINT flags, CPoint point) {
        // The tree finishes its own handling of the release first, so the hit test below sees the
        // rows where that handling left them.
        CTreeCtrl::OnLButtonUp(flags, point);
        // Both distances must be below the threshold: a release 6 pixels off each way still
        // selects, one 40 pixels down does not.
        if (pressed.x != -1 && std::abs(point.x - pressed.x) < threshold && std::abs(point.y - pressed.y) < threshold) {
            TVHITTESTINFO info{};
            info.pt = point;
            HTREEITEM hit = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
            // The hit test also names an item when the point is beside its text, which is what
            // makes the whole row selectable.
            if (hit) SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hit));
        }
        // Without this reset, a release with no press before it could be measured against an old
        // point.
        pressed = POINT{-1, -1};
    }
    DECLARE_MESSAGE_MAP()
};

// The handlers are not virtual; the window's messages reach them through these entries, and
// unlisted messages go on to CTreeCtrl.
BEGIN_MESSAGE_MAP(CTapSelectTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()
}  // namespace

TEST_F(TreeCtrlTest, ASubclassSeesThePenAfterTheTreeAndSelectsAcrossTheRow) {
    // The fixture's wrapper gives up the window so the subclass can take it, and is attached again
    // at the end for TearDown to detach.
    tree.Detach();
    CTapSelectTree chapters;
    ASSERT_TRUE(chapters.Attach(window));
    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({1, u"一章"});
    auto items = FillByLevels(chapters, entries);
    RECT row{};
    chapters.GetItemRect(items[2], &row, FALSE);
    // Twenty pixels from the row's right edge is well past the short text, where the tree alone
    // selects nothing.
    POINT right{row.right - 20, (row.top + row.bottom) / 2};
    Send(WM_LBUTTONDOWN, right);
    Send(WM_LBUTTONUP, POINT{right.x + 6, right.y + 6});
    EXPECT_EQ(chapters.GetSelectedItem(), items[2]);  // right of the text: the subclass's doing
    Send(WM_LBUTTONDOWN, right);
    Send(WM_MOUSEMOVE, POINT{right.x, right.y + 40});
    Send(WM_LBUTTONUP, POINT{right.x, right.y + 40});
    EXPECT_EQ(chapters.GetSelectedItem(), items[2]);
    chapters.Detach();
    ASSERT_TRUE(tree.Attach(window));
}

TEST_F(TreeCtrlTest, KeysWalkTheRowsOpenAndCloseBranchesAndEnterTellsTheParent) {
    auto items = FillByLevels(tree, {{1, u"一"}, {2, u"二"}, {1, u"三"}, {1, u"四"}});
    std::vector<UINT> actions;
    host.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_SELCHANGED) actions.push_back(reinterpret_cast<NMTREEVIEW*>(h)->action);
        return 0;
    };
    // The steps run in order on one tree, and each starts from the selection and branch state the
    // one before it left.
    struct Step {
        UINT vk;
        int selected;  // index into items
        bool open;     // whether the first item is expanded afterwards
    } steps[] = {
        {VK_DOWN, 0, false},  // nothing selected: the first row
        {VK_RIGHT, 0, true},  // opens the branch
        {VK_RIGHT, 1, true},  // into it
        {VK_DOWN, 2, true},   {VK_UP, 1, true},
        {VK_LEFT, 0, true},   // a leaf goes to its parent
        {VK_LEFT, 0, false},  // an open branch closes
        {VK_END, 3, false},   {VK_HOME, 0, false}, {VK_UP, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.vk);
        ::SendMessageW(tree.m_hWnd, WM_KEYDOWN, s.vk, 1);
        EXPECT_EQ(tree.GetSelectedItem(), items[static_cast<size_t>(s.selected)]);
        EXPECT_EQ(tree.GetItemState(items[0], TVIS_EXPANDED) != 0, s.open);
    }
    // Ten keys give seven selection changes: the Right that opens the branch, the Left that closes
    // it and the final Up on the first row move nothing.
    EXPECT_EQ(actions, std::vector<UINT>(7, TVC_BYKEYBOARD));
    host.events.clear();
    ::SendMessageW(tree.m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(host.events, std::vector<std::string>{"return"});
    EXPECT_EQ(::SendMessageW(tree.m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(TreeCtrlTest, RowsScrollIntoViewAndHitTestsNameEveryPart) {
    std::vector<Entry> entries{{1, u"分卷"}, {2, u"章"}};
    for (int i = 0; i < 40; ++i) entries.push_back({1, u"章节名称"});
    auto items = FillByLevels(tree, entries);
    RECT client{};
    tree.GetClientRect(&client);
    int h = tree.GetItemHeight();
    // Only rows that fit completely are counted, hence the integer division.
    EXPECT_EQ(tree.GetVisibleCount(), static_cast<UINT>(client.bottom / h));

    HTREEITEM last = items.back();
    EXPECT_TRUE(tree.EnsureVisible(last));
    RECT r{};
    ASSERT_TRUE(tree.GetItemRect(last, &r, FALSE));
    // Scrolling down stops as soon as the item fits, so the last row ends exactly at the window's
    // bottom.
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_NE(tree.GetFirstVisibleItem(), items[0]);
    // Showing an item in a closed branch opens the branch and tells the parent.
    host.events.clear();
    // The result is false although the item does come into view, because a branch had to be opened
    // for it.
    EXPECT_FALSE(tree.EnsureVisible(items[1]));
    EXPECT_EQ(host.events, (std::vector<std::string>{"expanding", "expanded"}));
    // The view was at the end, and scrolling up goes no further than needed, so the item becomes
    // the top row.
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[1]);
    EXPECT_TRUE(tree.SelectSetFirstVisible(items[0]));
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[0]);

    ASSERT_TRUE(tree.GetItemRect(items[0], &r, TRUE));
    int mid = (r.top + r.bottom) / 2;
    // Expected flags and item for a point in each part of the control. The first branch is still
    // open here, so two rows below it lies the third item.
    struct Case {
        POINT at;
        UINT flags;
        HTREEITEM item;
    } cases[] = {
        {{r.left + 2, mid}, TVHT_ONITEMLABEL, items[0]},
        {{r.right + 2, mid}, TVHT_ONITEMRIGHT, items[0]},
        {{r.left - h / 2, mid}, TVHT_ONITEMBUTTON, items[0]},
        {{2, mid + 2 * h}, TVHT_ONITEMINDENT, items[2]},  // a leaf at the top level: no button
        {{-1, -1}, TVHT_ABOVE | TVHT_TOLEFT, nullptr},
        {{client.right, client.bottom}, TVHT_BELOW | TVHT_TORIGHT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        UINT flags = 0;
        EXPECT_EQ(tree.HitTest(CPoint(c.at), &flags), c.item);
        EXPECT_EQ(flags, c.flags);
    }
    tree.DeleteAllItems();
    tree.InsertItem(u"独");
    UINT flags = 0;
    // Inside the window but below the only row, which is neither an item nor outside the control.
    EXPECT_EQ(tree.HitTest(CPoint(5, client.bottom - 2), &flags), nullptr);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_NOWHERE));
}

TEST_F(TreeCtrlTest, TheScrollBarShowsWhereTheViewIsAndItsThumbDrags) {
    std::vector<Entry> entries;
    for (int i = 0; i < 60; ++i) entries.push_back({1, u"章节"});
    auto items = FillByLevels(tree, entries);
    // Painting must be forced before pixels are read, here and after every later change in this
    // test.
    host.UpdateWindow();
    RECT client{};
    tree.GetClientRect(&client);
    int x = client.right - 2;
    EXPECT_EQ(PixelAt(tree.m_hWnd, x, 2), Rgb(128, 128, 128));  // the thumb, at the top
    EXPECT_EQ(PixelAt(tree.m_hWnd, x, client.bottom - 2), Rgb(223, 223, 223));
    Send(WM_LBUTTONDOWN, POINT{x, 2});
    // The pen goes 30 pixels past the window's end; the view must stop at the last row and not
    // scroll beyond it.
    Send(WM_MOUSEMOVE, POINT{x, client.bottom + 30});
    Send(WM_LBUTTONUP, POINT{x, client.bottom + 30});
    RECT r{};
    ASSERT_TRUE(tree.GetItemRect(items.back(), &r, FALSE));
    EXPECT_EQ(r.bottom, client.bottom);
    host.UpdateWindow();
    EXPECT_EQ(PixelAt(tree.m_hWnd, x, client.bottom - 2), Rgb(128, 128, 128));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // With every row in view there is no bar.
    for (size_t i = 5; i < items.size(); ++i) tree.DeleteItem(items[i]);
    host.UpdateWindow();
    // The place where the thumb was must be repainted as plain background.
    EXPECT_EQ(PixelAt(tree.m_hWnd, x, 2), Rgb(255, 255, 255));
}

TEST_F(TreeCtrlTest, StaleAndForeignHandlesFailAndDeletingMovesTheCaret) {
    auto items = FillByLevels(tree, {{1, u"一"}, {2, u"二"}, {1, u"三"}, {1, u"四"}});
    CTreeCtrl other;
    ASSERT_TRUE(other.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &host, 9));
    HTREEITEM foreign = other.InsertItem(u"外");
    // A value that no insert returned. The tree has to turn it down without reading memory through
    // it.
    HTREEITEM madeUp = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(0x7654321));

    ASSERT_TRUE(tree.SelectItem(items[2]));
    EXPECT_TRUE(tree.DeleteItem(items[2]));
    // The caret moves before the item is gone, so it never names a deleted item.
    EXPECT_EQ(tree.GetSelectedItem(), items[3]);  // the next sibling
    EXPECT_TRUE(tree.DeleteItem(items[0]));       // and its child with it
    EXPECT_EQ(tree.GetCount(), 1u);
    // Covers a handle deleted directly, one deleted along with its parent, one deleted while it
    // was the caret, a live handle from another tree and an invented value.
    for (HTREEITEM bad : {items[0], items[1], items[2], foreign, madeUp}) {
        RECT r{};
        TVITEM item{};
        item.mask = TVIF_TEXT | TVIF_PARAM;
        item.hItem = bad;
        EXPECT_FALSE(tree.GetItem(&item));
        EXPECT_EQ(tree.GetItemText(bad), CString());
        EXPECT_FALSE(tree.SetItemData(bad, 1));
        EXPECT_FALSE(tree.Expand(bad, TVE_EXPAND));
        EXPECT_FALSE(tree.SelectItem(bad));
        EXPECT_FALSE(tree.EnsureVisible(bad));
        EXPECT_FALSE(tree.GetItemRect(bad, &r, FALSE));
        EXPECT_FALSE(tree.DeleteItem(bad));
        EXPECT_EQ(tree.GetParentItem(bad), nullptr);
        EXPECT_EQ(tree.GetNextItem(bad, TVGN_NEXTVISIBLE), nullptr);
        EXPECT_EQ(tree.GetItemState(bad, 0xFFFF), 0u);
        EXPECT_EQ(tree.InsertItem(u"x", bad), nullptr);
        // A bad handle is refused both as the parent and as the sibling to insert after, and
        // nothing is added in either case.
        EXPECT_EQ(tree.InsertItem(u"x", TVI_ROOT, bad), nullptr);
    }
    // None of the failed calls may have moved the caret.
    EXPECT_EQ(tree.GetSelectedItem(), items[3]);
    EXPECT_EQ(tree.InsertItem(static_cast<LPTVINSERTSTRUCT>(nullptr)), nullptr);
    // A null pointer in place of the hit-test or rectangle struct gives a zero result.
    EXPECT_EQ(::SendMessageW(tree.m_hWnd, TVM_HITTEST, 0, 0), 0);
    EXPECT_FALSE(::SendMessageW(tree.m_hWnd, TVM_GETITEMRECT, 0, 0));

    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // Emptying one tree leaves the items of the other alone.
    EXPECT_EQ(other.GetCount(), 1u);

    // A chain thousands of levels deep is built, shown, drawn and removed without harm.
    HTREEITEM parent = TVI_ROOT;
    // Each item becomes the parent of the next, giving 20000 levels. Work that recursed once per
    // level could run out of stack, and selecting the deepest item forces every branch above it
    // open.
    for (int i = 0; i < 20000; ++i) parent = tree.InsertItem(u"深", parent);
    EXPECT_TRUE(tree.SelectItem(parent));
    host.UpdateWindow();
    EXPECT_TRUE(tree.DeleteAllItems());
}

TEST_F(TreeCtrlTest, RowsFollowTheFontUntilTheItemHeightIsSet) {
    auto items = FillByLevels(tree, {{1, u"一"}, {1, u"二"}});
    SHORT small = tree.GetItemHeight();
    LOGFONTW lf{};
    lf.lfHeight = -27;
    HFONT big = CreateFontIndirectW(&lf);
    tree.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(tree.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(big));
    SHORT large = tree.GetItemHeight();
    EXPECT_GT(large, small);
    // The height taken from the font is even.
    EXPECT_EQ(large % 2, 0);
    // Setting a height returns the one in force before, here still the font's.
    EXPECT_EQ(tree.SetItemHeight(40), large);
    RECT r{};
    tree.GetItemRect(items[1], &r, FALSE);
    // At 40 pixels a row, the second one spans 40 to 80.
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 80);
    // Minus one drops the fixed height, and the rows follow the font again.
    tree.SetItemHeight(-1);
    EXPECT_EQ(tree.GetItemHeight(), large);
    // The control gives up the font before it is deleted, so it is not left holding a dead handle.
    tree.SendMessage(WM_SETFONT, 0, FALSE);
    DeleteObject(big);
}

// A page of the kind the search bar and the contents page make, at the handheld's large
// size: an edit box holding typed Chinese above a contents tree with a selected topic.
TEST(EditAndTreeScreen, AnEditWithTypedChineseAboveAContentsTree) {
    // This test does not use the fixture, so it makes its own screen, window and script scopes;
    // they are undone in reverse order at the end.
    ScopedScreen screen;
    ScopedWindows windows;
    HeadlessRun headless;
    ScreenBuffer::Instance().Resize(480, 640);
    const DialogControl controls[] = {
        {WC_EDIT, 1046, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 12, 12, 456, 44},
        {WC_TREEVIEW, kTreeId, kTreeStyle & ~WS_TABSTOP, 0, 70, 480, 570},
    };
    const DialogFrame frame[] = {{961, WS_POPUP, 0, 0, 0, 480, 640, u"Page", controls, 2}};
    AfxRegisterDialogFrames(frame, 1);
    LOGFONTW lf{};
    lf.lfHeight = -27;
    lf.lfQuality = ANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirectW(&lf);

    CControlHostDlg page(961);
    CEdit edit;
    CTreeCtrl contents;
    // The child windows exist only once the dialog is being created, so attaching, fonts and
    // contents are all set up here.
    page.onInit = [&](CControlHostDlg* self) {
        ASSERT_TRUE(edit.Attach(::GetDlgItem(self->m_hWnd, 1046)));
        ASSERT_TRUE(contents.Attach(::GetDlgItem(self->m_hWnd, kTreeId)));
        edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        contents.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        auto items = FillByLevels(contents, {{1, u"第一卷 风起"},
                                             {2, u"第一章 山雨欲来"},
                                             {2, u"第二章 夜行"},
                                             {3, u"第一节 渡口"},
                                             {3, u"第二节 灯火"},
                                             {2, u"第三章 一个很长很长的章节标题会在右边被省略"},
                                             {1, u"第二卷 云涌"},
                                             {2, u"第四章 归来"},
                                             {1, u"第三卷 尘定"},
                                             {1, u"附录"}});
        contents.Expand(items[0], TVE_EXPAND);
        contents.Expand(items[6], TVE_EXPAND);
        // This item's own branch was not opened above; selecting it does that, so the selected row
        // is visible in the picture.
        contents.SelectItem(items[4]);
    };
    std::string shot = std::string(QM_BINARY_DIR) + "/edit-and-tree.png";
    std::string error;
    // The script is queued before DoModal, because that call does not return until the dialog
    // ends. The picture is written to the build directory and is not compared with anything.
    ASSERT_TRUE(headless.Script().Play("text 搜索：山雨\nkey LEFT\nwait 100\nshot " + shot + "\n", &error)) << error;
    headless.Script().Then([&] {
        CString typed;
        edit.GetWindowText(typed);
        EXPECT_EQ(typed, CString(u"搜索：山雨"));
        EXPECT_TRUE(IsWindowVisible(contents.m_hWnd));
        // Without this the modal loop would not end and the test would hang.
        page.EndDialog(IDOK);
    });
    page.DoModal();
    // Both controls used the font, so it is deleted only after the page has closed.
    DeleteObject(font);
    std::printf("edit and tree screen written to %s\n", shot.c_str());
}
