// The bookmarks page: its rows and numbering, adding, deleting, clearing and opening a
// bookmark, and the history file rewritten only after a change.

#include "pages/BookmarkDlg.h"

#include "pages/BookPageTestSupport.h"

namespace {

using qmtest::BookPageTest;

class BookmarkPage : public BookPageTest {
protected:
    // A book with a bookmark at each of the positions.
    void OpenWithBookmarks(const std::vector<int>& positions) {
        // Bookmarks are made the way a reader makes them: go to the position, then run the add
        // command, which marks the current place. The list therefore follows the order of the
        // given positions.
        book = GbkBook("书.txt", qmtest::ChapterText(6));
        ASSERT_TRUE(Open(book));
        for (int position : positions) {
            BookEntry at;
            at.position = position;
            engine.GoToPosition(at);
            engine.ExecuteCommand(kFnAddBookmark);
        }
        // A default entry brings the book back to its start, so a bookmark that the page adds
        // later gets position 0.
        engine.GoToPosition(BookEntry());
    }
    // The page exists only during the modal run, so this is for use inside the queued steps.
    // Rows() follows the pointer unchecked and needs the page to be up.
    static CBookmarkDlg* Page() { return Current<CBookmarkDlg>(); }
    static std::vector<std::u16string> Rows() {
        std::vector<std::u16string> rows;
        for (int i = 0; i < Page()->GetList().GetCount(); ++i) rows.push_back(Page()->GetList().GetEntry(i)->text);
        return rows;
    }
    // The reference leads into the open document's own list, so it shows the page's changes
    // directly and needs a document that is still open.
    std::vector<BookEntry>& Bookmarks() { return *engine.GetDocument()->GetBookmarks(); }
    // The number is two digits and a colon, so a row starting "02:" gives "02:" whatever its title
    // is.
    static std::u16string Number(const std::u16string& row) { return row.substr(0, 3); }

    std::u16string book;
};

TEST_F(BookmarkPage, RowsAreNumberedTitlesAndAnAddedBookmarkIsTheNextNumber) {
    OpenWithBookmarks({0, 300});
    std::vector<std::u16string> before, after;
    std::u16string title;
    int add = 0;
    bool changedBefore = true, changedAfter = false;
    Play("idle 0\n");
    Then([&] {
        title = Page()->GetTitleText();
        add = Page()->GetBottomBar().bar.GetButtonCommand(2);
        before = Rows();
        changedBefore = Page()->HasChanged();
        // The command is posted, so it is handled only after this step returns. The new row is
        // therefore read in the next step, after another idle.
        Command(Page(), 1033);
    });
    Play("idle 0\n");
    Then([&] {
        after = Rows();
        changedAfter = Page()->HasChanged();
    });
    Play("key ESCAPE\n");
    // The launcher answers 2 when no bookmark was loaded, whether the page was left by cancel or
    // by return, and 1 when one was.
    EXPECT_EQ(ShowBookmarkDlg(&engine, nullptr), 2);
    EXPECT_EQ(title, u"书签管理");
    EXPECT_EQ(add, 1033);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0], u"01:" + std::u16string(Bookmarks()[0].title));
    EXPECT_EQ(Number(before[1]), u"02:");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(Number(after[2]), u"03:");
    EXPECT_EQ(Bookmarks().size(), 3u);
    EXPECT_EQ(Bookmarks()[2].position, 0);  // where the page stood
    EXPECT_FALSE(changedBefore);
    EXPECT_TRUE(changedAfter);
    // Leaving by cancel writes nothing at once.
    EXPECT_EQ(HistoryText().find("Bookmark_Count"), std::string::npos);
}

// Row numbers are given once and stay with their rows: deleting "01:" leaves "02:" and "03:". The
// history file counts afresh from 1, so the bookmark at 300, shown as "02:", is written as
// Bookmark1.
TEST_F(BookmarkPage, DeletingTheFirstRowKeepsTheOtherNumbersAndReturnRewritesTheBookmarks) {
    OpenWithBookmarks({0, 300, 600});
    std::vector<std::u16string> rows;
    Play("idle 0\n");
    Then([&] {
        // Command 2000 opens the menu for the selected row, so the selection has to be set first.
        Page()->GetList().SetSelection(0);
        Command(Page(), 2000);
    });
    Play("idle 0\n");
    Then([&] {
        EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{u"加载书签", u"删除书签", u"清除所有书签", u"放弃返回"}));
        ChooseMenuRow(u"删除书签");
    });
    Play("idle 0\n");
    Then([&] {
        rows = Rows();
        Command(Page(), IDOK);
    });
    EXPECT_EQ(ShowBookmarkDlg(&engine, nullptr), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Number(rows[0]), u"02:");
    EXPECT_EQ(Number(rows[1]), u"03:");
    ASSERT_EQ(Bookmarks().size(), 2u);
    EXPECT_EQ(Bookmarks()[0].position, 300);
    std::string history = HistoryText();
    EXPECT_NE(history.find("Bookmark_Count=2"), std::string::npos) << history;
    EXPECT_NE(history.find("Bookmark1_Pos=300"), std::string::npos) << history;
}

TEST_F(BookmarkPage, ClearingAnEmptyListChangesNothingAndReturnWithoutChangeWritesNothing) {
    OpenWithBookmarks({});
    // The flag starts as true, so the false expected at the end can only come from the step that
    // asks the page.
    bool changed = true;
    Play("idle 0\n");
    // Command 1037 clears the whole list. With no rows there is nothing to clear, so the page must
    // not count as changed, and return then leaves the history file uncreated.
    Then([&] { Command(Page(), 1037); });
    Play("idle 0\n");
    Then([&] {
        changed = Page()->HasChanged();
        Command(Page(), IDOK);
    });
    EXPECT_EQ(ShowBookmarkDlg(&engine, nullptr), 2);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(HistoryFileExists());
}

TEST_F(BookmarkPage, ClearingAllEmptiesTheDocumentsList) {
    OpenWithBookmarks({0, 300});
    Play("idle 0\n");
    Then([&] { Command(Page(), 1037); });
    Play("idle 0\n");
    Then([&] {
        EXPECT_EQ(Page()->GetList().GetCount(), 0);
        Command(Page(), IDOK);
    });
    ShowBookmarkDlg(&engine, nullptr);
    EXPECT_TRUE(Bookmarks().empty());
    // An emptied list is written as a count of 0 rather than left out of the file.
    EXPECT_NE(HistoryText().find("Bookmark_Count=0"), std::string::npos);
}

TEST_F(BookmarkPage, LoadingABookmarkMovesThereAndTellsTheCallerToCloseItsMenu) {
    OpenWithBookmarks({0, 600});
    Play("idle 0\n");
    Then([&] {
        Page()->GetList().SetSelection(1);
        Command(Page(), 2000);
    });
    Play("idle 0\n");
    // No command to close the page follows, because loading a bookmark ends the page itself.
    Then([&] { ChooseMenuRow(u"加载书签"); });
    EXPECT_EQ(ShowBookmarkDlg(&engine, nullptr), 1);
    EXPECT_EQ(Position(), 600);
}

TEST_F(BookmarkPage, AddingWhereTheBookTakesNoBookmarkAddsNoRow) {
    folder.Write("a.png", qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/pictures/tiny.png"));
    ASSERT_TRUE(Open(folder.Device("a.png")));
    ASSERT_EQ(engine.GetDocumentKind(), kPictureDocument);
    BookEntry first;
    // The picture already has this one bookmark when the page opens. The page's own add is then
    // refused, so the list stays at one row and is not marked as changed.
    engine.GetDocument()->AddBookmark(first);
    int rows = -1;
    bool changed = true;
    Play("idle 0\n");
    Then([&] { Command(Page(), 1033); });
    Play("idle 0\n");
    Then([&] {
        rows = Page()->GetList().GetCount();
        changed = Page()->HasChanged();
    });
    Play("key ESCAPE\n");
    ShowBookmarkDlg(&engine, nullptr);
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(changed);
}

TEST_F(BookmarkPage, WithoutABookTheLauncherShowsNothing) {
    bool shown = false;
    Play("idle 0\n");
    // The flag stays false whether this step runs with no page up or does not run at all, so the
    // check holds either way.
    Then([&] { shown = Page() != nullptr; });
    EXPECT_EQ(ShowBookmarkDlg(&engine, nullptr), 2);
    EXPECT_FALSE(shown);
}

}  // namespace
