// The chapters page: generating chapters in a private engine (the book shown does not
// move and no file is written), the menus of an editable and of a fixed list, the row
// of the reading position, loading a chapter, and the list handed back only on return.

#include "pages/ChapterDlg.h"

#include "books/BookFactory.h"
#include "pages/BookPageTestSupport.h"
#include "support/UmdBuilder.h"

namespace {

using qmtest::BookPageTest;

// These are the rows of the operations menu while an editable list is empty: one for each heading
// word that can be scanned for, then the way back.
const std::vector<std::u16string> kScanRows{u"按 第XX卷 生成", u"按 第XX章 生成", u"按 第XX回 生成",
                                            u"按 第XX集 生成", u"按 第XX节 生成", u"放弃返回"};

class ChapterPage : public BookPageTest {
protected:
    void OpenNovel(int position = 0) {
        book = GbkBook("小说.txt", qmtest::ChapterText(6));
        ASSERT_TRUE(Open(book, position));
    }
    // Gives the open book the chapters its headings make.
    void ScanIntoDocument() {
        // The two characters are what stands before and after the number in a heading, so 第 and 章
        // find "第一章" and the others. The result is collected in a local list and then replaces the
        // document's chapters as a whole.
        std::vector<BookEntry> found;
        // A failed assertion in a helper leaves only the helper, so the calling test would go on
        // with the chapters unset.
        ASSERT_TRUE(engine.GetTextDocument()->ScanChapters(u'第', u'章', found));
        *engine.GetDocument()->GetChapters() = found;
    }
    // The document's list is separate from the rows the page shows: a deletion on the page reaches
    // it only when the page is left by return.
    std::vector<BookEntry>& Chapters() { return *engine.GetDocument()->GetChapters(); }
    static CChapterDlg* Page() { return Current<CChapterDlg>(); }
    static std::vector<std::u16string> Rows() {
        std::vector<std::u16string> rows;
        for (int i = 0; i < Page()->GetList().GetCount(); ++i) rows.push_back(Page()->GetList().GetEntry(i)->text);
        return rows;
    }
    // Opens the "操 作" menu and chooses the row.
    void Operate(const std::u16string& row, std::vector<std::u16string>* menu = nullptr) {
        Play("idle 0\n");
        Then([] { Command(Page(), 1039); });
        Play("idle 0\n");
        // The step runs after this function has returned, so the row text and the pointer are
        // captured by copy; a reference to either parameter would dangle. The list that the
        // pointer names must live until the launcher returns.
        Then([=] {
            if (menu) *menu = MenuTexts();
            ChooseMenuRow(row);
        });
    }

    std::u16string book;
};

TEST_F(ChapterPage, GeneratingFromHeadingsAsksWithTheCountAndFillsTheList) {
    OpenNovel(300);
    // The position is noted after opening at 300, so that scanning the whole text can be shown not
    // to have moved the reader.
    int before = Position();
    std::vector<std::u16string> menu, rows;
    std::u16string question, titleBefore, titleAfter;
    Play("idle 0\n");
    Then([&] { titleBefore = Page()->GetTitleText(); });
    Operate(u"按 第XX章 生成", &menu);
    Play("idle 0\n");
    Then([&] { question = MessageText(); });
    // LEFT moves to the confirming button and RETURN presses it; the declining test uses RIGHT
    // instead.
    Play("key LEFT\nkey RETURN\nidle 0\n");
    Then([&] {
        titleAfter = Page()->GetTitleText();
        rows = Rows();
        Command(Page(), IDOK);
    });
    EXPECT_EQ(ShowChapterDlg(&engine, nullptr), 2);
    EXPECT_EQ(menu, kScanRows);
    EXPECT_EQ(titleBefore, u"书目章节(共0章)");
    EXPECT_EQ(question, u"共找到6个章节，你确认要生成吗？");
    EXPECT_EQ(titleAfter, u"书目章节(共6章)");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], u"第一章 标题一");
    EXPECT_EQ(rows[5], u"第六章 标题六");
    EXPECT_EQ(Chapters().size(), 6u);
    // The private engine moved neither the book shown nor the book factory, and wrote nothing.
    EXPECT_EQ(Position(), before);
    // Generating opens the book a second time in another engine. If the factory were left on that
    // engine's file provider, later opens in this engine would go through the wrong one.
    EXPECT_EQ(GetBookFactory()->GetFileProvider(), engine.GetProvider());
    EXPECT_FALSE(HistoryFileExists());
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(ChapterPage, DecliningTheQuestionChangesNothing) {
    OpenNovel();
    // The list starts with a dummy row, so finding it empty at the end proves that the step ran
    // and read the page.
    std::vector<std::u16string> rows{u"x"};
    Operate(u"按 第XX回 生成");
    Play("idle 0\n");
    // The novel's headings use 章, so a scan for 回 finds none. The question is asked even for a
    // count of 0, and accepting is still the user's choice.
    Then([&] { EXPECT_EQ(MessageText(), u"共找到0个章节，你确认要生成吗？"); });
    Play("key RIGHT\nkey RIGHT\nkey RETURN\nidle 0\n");
    Then([&] {
        rows = Rows();
        EXPECT_FALSE(Page()->HasChanged());
    });
    Play("key ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
    EXPECT_TRUE(rows.empty());
}

TEST_F(ChapterPage, AListOffersClearingAndJumpsAndItsRowsLoadDeleteAndClear) {
    OpenNovel();
    ScanIntoDocument();
    std::vector<std::u16string> operations, rowMenu;
    int lastRow = -1;
    // With chapters in the list, the operations menu offers clearing and jumps in place of the
    // scan rows.
    Operate(u"跳转到末尾", &operations);
    Play("idle 0\n");
    Then([&] {
        // Rows count from 0, so the last of the six chapters is row 5.
        lastRow = Page()->GetList().GetSelection();
        Command(Page(), 2000);
    });
    Play("idle 0\n");
    Then([&] {
        rowMenu = MenuTexts();
        ChooseMenuRow(u"加载章节");
    });
    EXPECT_EQ(ShowChapterDlg(&engine, nullptr), 1);
    EXPECT_EQ(operations,
              (std::vector<std::u16string>{u"清除所有章节", u"跳转到开始", u"跳转到末尾", u"当前阅读章节", u"放弃返回"}));
    EXPECT_EQ(rowMenu, (std::vector<std::u16string>{u"加载章节", u"删除章节", u"清除所有章节", u"放弃返回"}));
    EXPECT_EQ(lastRow, 5);
    EXPECT_EQ(Position(), Chapters()[5].position);
}

struct PlaceCase {
    const char* name;
    int chapter;  // the reading position: that chapter's, -1 the start of the book, 9 past the last
    // The expected selection, counted from 0.
    int row;
};

// One body serves all the places: the fixture brings the novel and its helpers, and the parameter
// says where to stand and which row to expect.
class ChapterPageRow : public ChapterPage, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ChapterPageRow, TheChapterOfTheReadingPositionIsSelected) {
    const PlaceCase c = GetParam();
    OpenNovel();
    ScanIntoDocument();
    BookEntry at;
    // Chapter 2 gives a place 2 past the third heading, so row 2 is expected. Chapter 9 gives 200
    // past the last heading and row 5. Chapter -1 gives position 0, which lies in the preface
    // before the first heading, and the first row is selected all the same.
    at.position = c.chapter < 0 ? 0 : c.chapter >= 6 ? Chapters()[5].position + 200 : Chapters()[size_t(c.chapter)].position + 2;
    engine.GoToPosition(at);
    int selected = -1;
    Play("idle 0\n");
    Then([&] { selected = Page()->GetList().GetSelection(); });
    Play("key ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
    EXPECT_EQ(selected, c.row);
}

INSTANTIATE_TEST_SUITE_P(Places, ChapterPageRow,
                         ::testing::Values(PlaceCase{"BeforeTheFirst", -1, 0}, PlaceCase{"InTheThird", 2, 2},
                                           PlaceCase{"PastTheLast", 9, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    // Either "return" or "cancel". It is compared as a std::string, since comparing the bare
    // pointers would compare addresses and not text.
    const char* leave;
    bool handedBack;
};

class ChapterPageLeave : public ChapterPage, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ChapterPageLeave, ADeletionIsKeptOnlyAfterReturn) {
    const LeaveCase c = GetParam();
    OpenNovel();
    ScanIntoDocument();
    std::u16string title;
    Play("idle 0\n");
    Then([&] {
        Page()->GetList().SetSelection(0);
        Command(Page(), 2000);
    });
    Play("idle 0\n");
    Then([&] { ChooseMenuRow(u"删除章节"); });
    Play("idle 0\n");
    Then([&] {
        title = Page()->GetTitleText();
        // For return the page is closed from here. For cancel this step only reads the title, and
        // the ESCAPE queued below closes the page.
        if (std::string(c.leave) == "return") Command(Page(), IDOK);
    });
    // In the return case the page is already closing, so an empty script is added and no stray key
    // is sent.
    Play(std::string(c.leave) == "return" ? "" : "key ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
    EXPECT_EQ(title, u"书目章节(共5章)");
    // The document writes handed-back chapters when it closes.
    engine.CloseDocument(true);
    // The settings are saved after the document has closed, because only then are the handed-back
    // chapters among what is written to the history file.
    engine.SaveSettings();
    // Both sides are truth values: after return the count of 5 must be in the file, and after
    // cancel it must be missing.
    EXPECT_EQ(HistoryText().find("Chapter_Count=5") != std::string::npos, c.handedBack) << HistoryText();
}

INSTANTIATE_TEST_SUITE_P(Ways, ChapterPageLeave,
                         ::testing::Values(LeaveCase{"Return", "return", true}, LeaveCase{"Cancel", "cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A UMD file brings its own chapter list, which the page treats as fixed. Deleting, clearing and
// generating are missing from both menus, while loading and the jumps remain.
TEST_F(ChapterPage, AUmdBooksOwnChaptersCanOnlyBeLoaded) {
    umdtest::TextBook umd;
    umd.text = qmtest::ChapterText(3);
    umd.chapters = {{0, u"开头"}, {200, u"中间"}, {400, u"后来"}};
    folder.Write("书.umd", umd.Bytes());
    ASSERT_TRUE(Open(folder.Device("书.umd")));
    std::vector<std::u16string> rows, rowMenu, operations;
    Play("idle 0\n");
    Then([&] {
        rows = Rows();
        EXPECT_FALSE(Page()->IsEditable());
        Command(Page(), 2000);
    });
    Play("idle 0\n");
    Then([&] {
        rowMenu = MenuTexts();
        // The last row closes only the menu, so the page is still up for the operations menu
        // opened next.
        ChooseMenuRow(u"放弃返回");
    });
    Play("idle 0\n");
    Then([&] { Command(Page(), 1039); });
    Play("idle 0\n");
    Then([&] {
        operations = MenuTexts();
        ChooseMenuRow(u"放弃返回");
    });
    Play("idle 0\nkey ESCAPE\n");
    ShowChapterDlg(&engine, nullptr);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"开头", u"中间", u"后来"}));
    EXPECT_EQ(rowMenu, (std::vector<std::u16string>{u"加载章节", u"放弃返回"}));
    EXPECT_EQ(operations, (std::vector<std::u16string>{u"跳转到开始", u"跳转到末尾", u"当前阅读章节", u"放弃返回"}));
}

}  // namespace
