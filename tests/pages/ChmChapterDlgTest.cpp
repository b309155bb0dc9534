// The CHM contents page: the tree built from the levels of the contents, opened at the
// topic being read, the "加 载" button only for pages, opening a topic, and a tap that
// selects a row where a drag does not.

#include "pages/ChmChapterDlg.h"

#include "pages/BookPageTestSupport.h"

namespace {

using qmtest::BookPageTest;

class ChmContentsPage : public BookPageTest {
protected:
    static CChmChapterDlg* Page() { return Current<CChmChapterDlg>(); }
    // Builds a contents list from levels alone: entry i is titled with the letter 'A' + i and
    // points at a page of that name, so levels {1, 2} give A with "/A.htm" and B with "/B.htm".
    // Each entry starts with flag 1, for a page.
    static TocList Contents(const std::vector<int>& levels) {
        TocList list;
        for (size_t i = 0; i < levels.size(); ++i) {
            std::u16string n = std::u16string(1, char16_t(u'A' + i));
            list.emplace_back(n, u"/" + n + u".htm", BYTE(levels[i]), BYTE(1));
        }
        // An entry with a child is a branch.
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i + 1].level > list[i].level) list[i].flag = 0;
        return list;
    }
    // Each item as "title(children...)", in tree order.
    static std::string Shape(CTreeCtrl& tree, HTREEITEM parent = TVI_ROOT) {
        // Siblings are walked in order and the function calls itself for each item's children.
        // Levels {1, 2, 3, 2, 1} come out as "A(B(C)D)E": B and D are under A, and C is under B.
        std::string out;
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
            out += Utf16ToUtf8(std::u16string(tree.GetItemText(item).GetString()));
            if (tree.GetChildItem(item)) out += "(" + Shape(tree, item) + ")";
        }
        return out;
    }
    // The state is masked again after the call, so that only the expanded bit decides the result.
    static bool Expanded(CTreeCtrl& tree, HTREEITEM item) { return tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED; }
    static std::u16string Fixture(const std::string& name) {
        return HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/" + name);
    }
};

struct ShapeCase {
    std::vector<int> levels;
    const char* shape;
};

class ChmContentsShape : public ChmContentsPage, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ChmContentsShape, EachLevelGoesOneStepDeeperOrBackUp) {
    // The list is handed to the launcher by address, so it has to outlive the modal run.
    TocList list = Contents(GetParam().levels);
    std::string shape;
    Play("idle 0\n");
    Then([&] {
        shape = Shape(Page()->Tree());
        Command(Page(), IDCANCEL);
    });
    EXPECT_EQ(ShowChmChapterDlg(&engine, &list, u"\\书.chm", 1, nullptr), IDCANCEL);
    EXPECT_EQ(shape, GetParam().shape);
}

// Jumps in level are evened out. In {1, 3, 1} B goes just one step below A, in {2, 2, 1} the first
// level met counts as the top so all three are roots, and in {1, 2, 3, 1, 3} the drop from 3 to 1
// climbs two steps at once.
INSTANTIATE_TEST_SUITE_P(Levels, ChmContentsShape,
                         ::testing::Values(ShapeCase{{1, 2, 3, 2, 1}, "A(B(C)D)E"}, ShapeCase{{1, 3, 1}, "A(B)C"},
                                           ShapeCase{{2, 2, 1}, "ABC"},
                                           ShapeCase{{1, 2, 3, 1, 3}, "A(B(C))D(E)"}));

TEST_F(ChmContentsPage, TheTopicReadIsSelectedWithItsBranchesOpenElseOnlyTheFirstItemOpens) {
    TocList list = Contents({1, 2, 3, 2, 1});
    // The first round reads topic C, which lies under B under A; the second has no current topic.
    // The pointer leads into the same list that is passed to the launcher.
    for (const TocEntry* current : std::vector<const TocEntry*>{&list[2], nullptr}) {
        HTREEITEM selected = nullptr, matched = nullptr;
        bool firstOpen = false, secondOpen = false, lastOpen = true;
        std::u16string title;
        Play("idle 0\n");
        Then([&] {
            CTreeCtrl& tree = Page()->Tree();
            HTREEITEM a = tree.GetChildItem(TVI_ROOT);
            selected = tree.GetSelectedItem();
            matched = Page()->GetMatchedItem();
            firstOpen = Expanded(tree, a);
            // The first child of A is B, the inner branch on the way to C. It must be open in the
            // first round and closed in the second.
            secondOpen = Expanded(tree, tree.GetChildItem(a));
            // The next item after A on the top level is E, which has no children and so is never
            // open.
            lastOpen = Expanded(tree, tree.GetNextSiblingItem(a));
            title = Page()->Title();
            Command(Page(), IDCANCEL);
        });
        ShowChmChapterDlg(&engine, &list, u"\\书.chm", 1, current);
        SCOPED_TRACE(current ? "with a match" : "without");
        EXPECT_EQ(title, u"CHM章节目录(共5章)");
        EXPECT_TRUE(firstOpen);
        EXPECT_EQ(secondOpen, current != nullptr);
        EXPECT_FALSE(lastOpen);
        EXPECT_EQ(selected != nullptr, current != nullptr);
        // Without a match both are null, so this check holds in both rounds.
        EXPECT_EQ(selected, matched);
    }
}

TEST_F(ChmContentsPage, OpensTheChosenPageOfTheBookAndLoadIsOnlyForPages) {
    std::u16string chm = Fixture("book.chm");
    ASSERT_TRUE(Open(chm));
    std::u16string current;
    bool loadOnBranch = true, loadOnPage = false;
    Play("idle 0\n");
    Then([&] {
        CChmChapterDlg* page = Page();
        ASSERT_NE(page, nullptr);
        CTreeCtrl& tree = page->Tree();
        // The page opens with the topic being read selected, so the selected title names it before
        // the test touches the tree.
        current = std::u16string(tree.GetItemText(tree.GetSelectedItem()).GetString());
        HTREEITEM intro = tree.GetChildItem(TVI_ROOT);
        HTREEITEM part = tree.GetNextSiblingItem(intro);
        tree.SelectItem(part);
        // The load button follows the selection at once, so its state can be read straight after
        // SelectItem in the same step.
        loadOnBranch = page->Buttons().bar.IsButtonEnabled(2);
        Command(page, IDOK);  // a branch opens nothing
        tree.SelectItem(intro);
        loadOnPage = page->Buttons().bar.IsButtonEnabled(2);
    });
    Play("idle 0\n");
    Then([&] { Command(Page(), IDOK); });
    EXPECT_EQ(ShowChapterDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(current, u"C");
    EXPECT_FALSE(loadOnBranch);
    EXPECT_TRUE(loadOnPage);
    // A page inside a CHM is named by the book's path, a bar and the path within the book.
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), chm + u"|/intro.htm");
}

TEST_F(ChmContentsPage, ATapAnywhereOnARowSelectsItAndADragSelectsNothing) {
    TocList list = Contents({1, 1, 1, 1});
    HTREEITEM afterTap = nullptr, afterDrag = nullptr, third = nullptr;
    // A point far right on a row, past its short title: the tree alone would not select there.
    auto rowPoint = [](HTREEITEM item) {
        // Asking for the item rectangle with FALSE gives the full width of the row and not just
        // its text. The window's origin turns it into screen coordinates for the pen: a window at
        // left 20 with a row ending at 400 gives x = 20 + 400 - 10 = 410.
        CTreeCtrl& tree = Page()->Tree();
        RECT row, window;
        tree.GetItemRect(item, &row, FALSE);
        tree.GetWindowRect(&window);
        return POINT{window.left + row.right - 10, window.top + (row.top + row.bottom) / 2};
    };
    Play("idle 0\n");
    Then([&] {
        CTreeCtrl& tree = Page()->Tree();
        third = tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetChildItem(TVI_ROOT)));
        POINT at = rowPoint(third);
        InputRouter::PenDown(at.x, at.y);
        // The pen is lifted 2 pixels away from where it went down, so a slightly unsteady tap must
        // still count as a tap.
        InputRouter::PenUp(at.x + 2, at.y + 2);
    });
    Play("idle 0\n");
    Then([&] {
        afterTap = Page()->Tree().GetSelectedItem();
        // The drag starts on the first row while the third is selected. If it selected anything,
        // the selection would leave the third row and the last check would notice.
        POINT from = rowPoint(Page()->Tree().GetChildItem(TVI_ROOT));
        InputRouter::PenDown(from.x, from.y);
        // The distance is scaled to the screen, so that the movement stays long enough to count as
        // a drag at a higher resolution.
        InputRouter::PenMove(from.x, from.y + ScaleY(20));
        InputRouter::PenUp(from.x, from.y + ScaleY(20));
    });
    Play("idle 0\n");
    Then([&] {
        afterDrag = Page()->Tree().GetSelectedItem();
        Command(Page(), IDCANCEL);
    });
    ShowChmChapterDlg(&engine, &list, u"\\书.chm", 1, nullptr);
    EXPECT_EQ(afterTap, third);
    EXPECT_EQ(afterDrag, third);
}

TEST_F(ChmContentsPage, WithoutContentsThePageIsEmpty) {
    bool tree = true;
    Play("idle 0\n");
    Then([&] {
        // The flag records whether the title has any text. It starts as true, so the false
        // expected below must come from this step, with the page open on a null list.
        tree = Page()->Title().size() > 0;
        Command(Page(), IDCANCEL);
    });
    EXPECT_EQ(ShowChmChapterDlg(&engine, nullptr, u"", 1, nullptr), IDCANCEL);
    EXPECT_FALSE(tree);
}

}  // namespace
