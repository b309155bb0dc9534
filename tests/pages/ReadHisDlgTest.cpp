// The reading history page on a headless run: its rows and icons, what the launcher
// returns for each way of leaving, and deleting and clearing entries.

#include <gtest/gtest.h>

#include "books/FileSystem.h"
#include "engine/ReadingHistory.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/ReadHisDlg.h"

namespace {

// Seeds a history of three entries, runs the page from a script of keys, commands and taps, and
// compares the rows, the launcher's result and the history left behind. Play and Then queue steps
// in order, and they run while ShowReadHisDlg is up, so the launcher call comes after them. A
// result of 0 or more is the index of the loaded entry and -1 means that nothing was loaded.
// HistoryRows skips the page and checks the row builder alone.
HistoryEntry At(const std::u16string& path, int position = 0) {
    HistoryEntry entry;
    entry.path = path;
    entry.entry.position = position;
    return entry;
}

class ReadHistory : public qmtest::PageTest {
protected:
    ReadHistory() {
        // Puts a real picture in the pics folder, because the icon of a folder entry depends on
        // what is on the card.
        OnCard("pics/a.bmp", qmtest::MakeBmp(4, 4, [](int, int) { return 0u; }));
        for (const std::u16string& path : {std::u16string(u"\\Storage Card\\book.zip|novel/ch1.txt"),
                                           std::u16string(u"\\Storage Card\\pics|a.bmp"),
                                           std::u16string(u"\\Storage Card\\book.txt")})
            AddHistoryEntry(engine.GetHistory(), At(path), true);
    }
    // Runs the page; the rows' texts while it was up.
    int Run(const std::string& script) {
        // Lets the page come up before its rows are read; the caller's script follows, so texts
        // holds the rows as they were before any of its keys.
        Play("idle 0\n");
        Then([&] { texts = Texts(); });
        Play(script);
        return ShowReadHisDlg(&engine, nullptr);
    }
    // Gives an empty list both when there are no rows and when another window, such as a pop-up,
    // is the current page.
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        if (CReadHisDlg* page = Current<CReadHisDlg>())
            for (int i = 0; i < page->GetList().GetCount(); ++i) out.push_back(Utf16ToUtf8(page->GetList().GetEntry(i)->text));
        return out;
    }
    std::vector<std::u16string> Paths() {
        std::vector<std::u16string> out;
        for (const HistoryEntry& entry : engine.GetHistory()) out.push_back(entry.path);
        return out;
    }

    std::vector<std::string> texts;
};

// An icon of -1 stands for a row without an icon.
struct RowCase {
    const char* path;
    const char* text;
    int icon;
};

class HistoryRows : public ReadHistory, public ::testing::WithParamInterface<RowCase> {};

TEST_P(HistoryRows, NameTheBookAndItsEntryWithTheIconOfItsType) {
    // The row builder gets the file system so that it can look at the card.
    CFileSystem fileSystem;
    ListEntry row = MakeHistoryRow(At(Utf8ToUtf16(GetParam().path)), fileSystem);
    EXPECT_EQ(Utf16ToUtf8(row.text), GetParam().text);
    EXPECT_EQ(row.icon, GetParam().icon);
}

// The text keeps the last part of the book path and of the entry, so novel/ch1.txt becomes
// ch1.txt. The folder pics exists and gets the picture icon, while gone does not and gets -1. The
// extension is matched ignoring case, as Help.TXT shows, and a missing or unknown one gives -1.
INSTANTIATE_TEST_SUITE_P(
    Entries, HistoryRows,
    ::testing::Values(RowCase{"\\Storage Card\\book.zip|novel/ch1.txt", "book.zip(ch1.txt)", kElementZipIcon},
                      RowCase{"\\Storage Card\\pics|a.bmp", "pics(a.bmp)", kElementPictureIcon},
                      RowCase{"\\Storage Card\\gone|a.bmp", "gone(a.bmp)", -1},
                      RowCase{"\\Storage Card\\book.txt", "book.txt", kElementTxtIcon},
                      RowCase{"\\Storage Card\\Help\\Help.TXT", "Help.TXT", kElementTxtIcon},
                      RowCase{"\\Storage Card\\notes", "notes", -1},
                      RowCase{"\\Storage Card\\a.odd", "a.odd", -1}));

TEST_F(ReadHistory, ShowsTheHistoryInItsOrder) {
    EXPECT_EQ(Run("key ESCAPE\n"), -1);
    EXPECT_EQ(texts, (std::vector<std::string>{"book.zip(ch1.txt)", "pics(a.bmp)", "book.txt"}));
}

struct ResultCase {
    const char* script;
    int result;
};

class HistoryResults : public ReadHistory, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(HistoryResults, TheChosenIndexOnlyWhenABookWasLoaded) {
    EXPECT_EQ(Run(GetParam().script), GetParam().result) << GetParam().script;
    // Loading an entry or leaving the page must not add or drop any.
    EXPECT_EQ(engine.GetHistory().size(), 3u);
}

// The first Enter opens the row's pop-up and the second takes its first item, which loads the
// book. Two Downs move from row 0 to row 2, hence the result 2. Command 1 is IDOK, yet it still
// gives -1 because no book was loaded.
INSTANTIATE_TEST_SUITE_P(
    Ways, HistoryResults,
    ::testing::Values(ResultCase{"key RETURN\nidle 0\nkey RETURN\n", 0},
                      ResultCase{"key DOWN\nkey DOWN\nkey RETURN\nidle 0\nkey RETURN\n", 2},
                      // The row pop-up cancelled, then the page.
                      ResultCase{"key RETURN\nidle 0\nkey UP\nkey RETURN\nidle 0\nkey ESCAPE\n", -1},
                      ResultCase{"key ESCAPE\n", -1}, ResultCase{"command 1\n", -1},
                      // The first row starts selected.
                      ResultCase{"command 1035\n", 0}));

TEST_F(ReadHistory, ATapOnARowOffersToLoadIt) {
    RECT second{};
    Play("idle 0\n");
    // Measured in one step and used in a later one, since the list exists only while the page is
    // up.
    Then([&] { Current<CReadHisDlg>()->GetList().GetEntryRect(1, &second); });
    Play("idle 0\n");
    // The list starts below the title row.
    Then([&] {
        // The rectangle is relative to the list, so the title height is added. With a title 50
        // high and a row from 60 to 120, the tap lands at 50 + 90 = 140.
        int top = GetStdHeight(kStdHeightTitleRow);
        InputRouter::PenDown(second.left + 20, top + (second.top + second.bottom) / 2);
        InputRouter::PenUp(second.left + 20, top + (second.top + second.bottom) / 2);
    });
    Play("idle 0\nkey RETURN\n");
    EXPECT_EQ(ShowReadHisDlg(&engine, nullptr), 1);
}

TEST_F(ReadHistory, DeletingTheSecondOfThreeLeavesTheThirdSecond) {
    std::vector<std::string> after;
    // Down selects the second row and Enter opens its pop-up; the next Down moves from loading to
    // deleting and Enter takes it.
    Play("idle 0\nkey DOWN\nkey RETURN\nidle 0\nkey DOWN\nkey RETURN\nidle 0\n");
    Then([&] { after = Texts(); });
    // The rebuilt list has no selection: the first Down selects the first row.
    Play("key DOWN\nkey DOWN\nkey RETURN\nidle 0\nkey RETURN\n");
    EXPECT_EQ(ShowReadHisDlg(&engine, nullptr), 1);
    EXPECT_EQ(after, (std::vector<std::string>{"book.zip(ch1.txt)", "book.txt"}));
    // The entry must be gone from the engine's history as well as from the rows, and the index 1
    // returned above refers to this shortened history.
    EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"\\Storage Card\\book.zip|novel/ch1.txt",
                                                   u"\\Storage Card\\book.txt"}));
}

TEST_F(ReadHistory, BackReturnsNothingEvenAfterADeletion) {
    // Deletes the first entry, then leaves by the first button of the bar. The result must stay -1
    // although a row's pop-up was used.
    EXPECT_EQ(Run("key RETURN\nidle 0\nkey DOWN\nkey RETURN\nidle 0\n" + TapBarButton(0)), -1);
    EXPECT_EQ(engine.GetHistory().size(), 2u);
}

TEST_F(ReadHistory, ClearingEmptiesTheHistoryAndTheRowsOfferNothing) {
    // The placeholder shows whether the reading step ran: if it did not, the list would not be
    // empty at the end.
    std::vector<std::string> after{"-"};
    // The command asks for clearing and the Enter after it confirms.
    Play("idle 0\ncommand 32774\nidle 0\nkey RETURN\nidle 0\n");
    Then([&] { after = Texts(); });
    // Enter on the empty list shows no pop-up: the Escape then leaves the page.
    Play("key RETURN\nidle 0\nkey ESCAPE\n");
    EXPECT_EQ(ShowReadHisDlg(&engine, nullptr), -1);
    EXPECT_TRUE(after.empty());
    EXPECT_TRUE(engine.GetHistory().empty());
}

TEST_F(ReadHistory, LooksRight) {
    Play("idle 0\n");
    Then([&] { Shot("read-history-480x640"); });
    Play("key RETURN\nidle 0\n");
    Then([&] { Shot("read-history-row-menu-480x640"); });
    // These steps queue behind the two shots, so the first Escape closes the row's pop-up that is
    // still open and the second leaves the page.
    EXPECT_EQ(Run("key ESCAPE\nidle 0\nkey ESCAPE\n"), -1);
    // Changed between the two runs, so that the next page is laid out for the small screen from
    // the start.
    qmtest::UseScreenAndStyle(240, 320);
    Play("idle 0\n");
    Then([&] { Shot("read-history-240x320"); });
    EXPECT_EQ(Run("key ESCAPE\n"), -1);
}

}  // namespace
