// The archive entry list on a headless run: its title with the number of entries, the
// icons by entry type and document kind, the current entry preselected and scrolled
// into view, rows without the file flag, the pop-up, and its launchers over the real
// engine with a ZIP of books, a picture folder and a CHM book; screenshots.

#include <gtest/gtest.h>

#include "books/ZipBuilder.h"
#include "engine/ReaderFunction.h"
#include "graphics/PictureBytes.h"
#include "graphics/UIStyle.h"
#include "pages/ListPageTestSupport.h"
#include "pages/PageLaunchers.h"
#include "pages/QMFCInnerFileDlg.h"

namespace {

using qmtest::ListPageState;
using qmtest::ListRow;

int Icon(const WCHAR* key) { return CUIStyle::GetFileTypeIconId(key); }

// Builds entries that all carry the file flag, the last argument. The name is the part of the path
// after its folder, or the whole path when GetFileName finds none. Tests that need a row without
// the flag add it by hand.
TocList Entries(const std::vector<std::u16string>& paths) {
    TocList list;
    for (const std::u16string& path : paths) {
        const WCHAR* name = GetFileName(path.c_str());
        list.emplace_back(name ? name : path, path, BYTE(1), BYTE(1));
    }
    return list;
}

class EntryList : public qmtest::ListPageTest {
protected:
    static CQMFCInnerFileDlg* EntryPage() { return Current<CQMFCInnerFileDlg>(); }
    // Runs the launcher: a look at the page after before, then after.
    const TocEntry* Run(const TocList& entries, const TocEntry* current, const std::string& before,
                        const std::string& after = "key ESCAPE\n", CReaderEngine* engine = nullptr) {
        Play("idle 0\n" + before + "idle 0\n");
        // Taken after the opening steps and before the closing ones, since the page is gone once
        // the launcher returns.
        Then([&] { seen = qmtest::StateOf(EntryPage()); });
        Play(after);
        // The result is an entry of the list passed in, or null when the page was cancelled.
        return ShowInnerFileDlg(u"内部书籍列表", &entries, current, engine);
    }
    // A zip of text books on the card; its device path.
    std::u16string Zip(const std::string& name, const std::vector<std::string>& entries) {
        std::vector<ziptest::Entry> files;
        // The entry's name goes into its text, so the books in one archive differ from each other.
        for (const std::string& entry : entries) files.push_back({entry, "第一章 " + entry + "\r\n正文。\r\n"});
        // EXPECT_ and not ASSERT_, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(ziptest::WriteZip(card.File(name), files));
        return Device(name);
    }

    ListPageState seen;
};

TEST_F(EntryList, AZipOfATextAndAUmdFileShowsBothWithTheCountInTheTitle) {
    TocList entries = Entries({u"ch1.txt", u"ch2.umd"});
    EXPECT_EQ(Run(entries, nullptr, ""), nullptr);
    EXPECT_EQ(seen.title, u"内部书籍列表 (共2个)");
    EXPECT_EQ(seen.rows, (std::vector<ListRow>{{u"ch1.txt", Icon(u"TXT")}, {u"ch2.umd", Icon(u"UMD")}}));
    // With no current entry the first row is selected. There is no parent row in this list, so row
    // 0 is the first entry.
    EXPECT_EQ(seen.selection, 0);
    EXPECT_TRUE(seen.listFocused);
}

TEST_F(EntryList, IconsByTheExtensionOfTheEntrysPath) {
    // The extension is taken without regard to case, as a.TXT shows, and from the last part of the
    // path: the dot in "dir.v2" is not an extension, so that entry falls back to the text icon.
    // Unlike the file browser, this list has no icon for .xhtml.
    TocList entries = Entries({u"a.TXT", u"b.umd", u"c.chm", u"d.zip", u"e.rar", u"f.html", u"g.htm", u"h.jpg",
                               u"i.cbz", u"j.xhtml", u"k.epub", u"dir.v2/noext"});
    // The missing file flag gives the folder icon. The row shows the path "folder/" and not the
    // name "folder".
    entries.emplace_back(u"folder", u"folder/", BYTE(1), BYTE(0));
    Run(entries, nullptr, "");
    EXPECT_EQ(seen.rows, (std::vector<ListRow>{{u"a.TXT", Icon(u"TXT")},
                                               {u"b.umd", Icon(u"UMD")},
                                               {u"c.chm", Icon(u"CHM")},
                                               {u"d.zip", Icon(u"ZIP")},
                                               {u"e.rar", Icon(u"RAR")},
                                               {u"f.html", Icon(u"HTML")},
                                               {u"g.htm", Icon(u"HTML")},
                                               {u"h.jpg", Icon(u"PIC")},
                                               {u"i.cbz", Icon(u"PIC")},
                                               {u"j.xhtml", kElementNone},
                                               {u"k.epub", kElementNone},
                                               {u"dir.v2/noext", Icon(u"TXT")},
                                               {u"folder/", Icon(u"DIR")}}));
}

TEST_F(EntryList, TheCurrentEntryIsPreselectedAndScrolledIntoView) {
    std::vector<std::u16string> paths;
    for (int i = 1; i <= 50; ++i) paths.push_back(u"Vol" + Utf8ToUtf16(std::to_string(i)) + u".txt");
    TocList entries = Entries(paths);
    // The current entry is a separate object with no title and different case, so it can match by
    // its path alone. Vol40 is the fortieth entry and has index 39.
    TocEntry current(u"", u"VOL40.TXT", 1, 1);
    EXPECT_EQ(Run(entries, &current, ""), nullptr);
    EXPECT_EQ(seen.title, u"内部书籍列表 (共50个)");
    EXPECT_EQ(seen.selection, 39);
    EXPECT_TRUE(seen.listFocused);
    EXPECT_GT(seen.scrollOffset, 0);
    EXPECT_TRUE(seen.rowVisible);
}

TEST_F(EntryList, ACurrentEntryThatIsNotListedSelectsNothing) {
    TocList entries = Entries({u"a.txt", u"b.txt"});
    TocEntry current(u"", u"c.txt", 1, 1);
    Run(entries, &current, "");
    // An entry that was given but not found selects nothing, whereas passing null selects the
    // first row.
    EXPECT_EQ(seen.selection, -1);
    EXPECT_FALSE(seen.listFocused);
}

TEST_F(EntryList, ARowWithoutTheFileFlagIsOnlyRememberedAndAFileRowIsChosen) {
    TocList entries;
    entries.emplace_back(u"pics", u"pics/", BYTE(1), BYTE(0));
    entries.emplace_back(u"a.txt", u"a.txt", BYTE(1), BYTE(1));
    bool openAfterFolder = false;
    // Return on the folder row must leave the page open; the look right after it tells whether it
    // did.
    Play("idle 0\nkey RETURN\nidle 0\n");
    Then([&] { openAfterFolder = EntryPage() != nullptr; });
    const TocEntry* chosen = Run(entries, nullptr, "key DOWN\n", "key RETURN\n");
    EXPECT_TRUE(openAfterFolder);
    // The address is compared, not the text: the caller gets a pointer into its own list and must
    // keep that list alive while using it.
    EXPECT_EQ(chosen, &entries[1]);
}

TEST_F(EntryList, AnEmptyListShowsNothingAndCancelChoosesNothing) {
    TocList entries;
    // Return is pressed with no row to act on and must not choose anything; the Escape that
    // follows ends the page with null.
    EXPECT_EQ(Run(entries, nullptr, "key RETURN\n"), nullptr);
    EXPECT_TRUE(seen.rows.empty());
    EXPECT_EQ(seen.title, u"内部书籍列表 (共0个)");
}

TEST_F(EntryList, ThePopupsLastRowRowSelectsTheLastEntry) {
    std::vector<std::u16string> paths;
    for (int i = 1; i <= 30; ++i) paths.push_back(u"p" + Utf8ToUtf16(std::to_string(i)) + u".txt");
    TocList entries = Entries(paths);
    int maxOffset = -1;
    // The pop-up: "跳转到开始", "跳转到末尾", "放弃返回".
    Play("idle 0\ncommand 32774\nidle 0\nkey DOWN\nkey RETURN\nidle 0\n");
    Then([&] { EntryPage()->GetListPanel().GetScrollRange(&maxOffset, nullptr); });
    Run(entries, nullptr, "");
    // Thirty entries counted from 0 put the last at 29. The pop-up opens on its first row, so one
    // step down reaches the jump to the end.
    EXPECT_EQ(seen.selection, 29);
    EXPECT_EQ(seen.scrollOffset, maxOffset);
}

// ---- Over the engine -------------------------------------------------------------------

// The fixture's engine opens the real books of the card.
using EntryListOverEngine = EntryList;

TEST_F(EntryListOverEngine, TheBookListOpensTheChosenEntryOfTheOpenZip) {
    std::u16string zip = Zip("book.zip", {"ch1.txt", "ch2.txt", "ch3.txt"});
    // The book is opened at its second entry, so the list must come up with row 1 selected, and
    // one step down then leads to ch3.txt.
    ASSERT_TRUE(engine.OpenBookAt(JoinArchivePath(zip, u"ch2.txt").c_str(), nullptr));
    Play("idle 0\n");
    Then([&] { seen = qmtest::StateOf(EntryPage()); });
    Play("key DOWN\nkey RETURN\n");
    EXPECT_EQ(ShowInnerBookList(&engine, nullptr), 1);
    EXPECT_EQ(seen.title, u"内部书籍列表 (共3个)");
    EXPECT_EQ(seen.selection, 1);
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), JoinArchivePath(zip, u"ch3.txt"));
    // Cancelled: nothing opens.
    Play("idle 0\nkey ESCAPE\n");
    // A cancelled list returns 2 where a chosen book returned 1, and the book that was open stays
    // open.
    EXPECT_EQ(ShowInnerBookList(&engine, nullptr), 2);
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), JoinArchivePath(zip, u"ch3.txt"));
}

TEST_F(EntryListOverEngine, TheEngineOpensTheListForItsInnerBookFunction) {
    std::u16string zip = Zip("book.zip", {"a.txt", "b.txt"});
    ASSERT_TRUE(engine.OpenBookAt(zip.c_str(), nullptr));
    // The engine calls the list through this pointer, so it is set before the command is executed.
    // The command then runs the modal page itself and uses up the steps queued below.
    services->ShowInnerBookList = ShowInnerBookList;
    Play("idle 0\nkey DOWN\nkey RETURN\n");
    EXPECT_TRUE(engine.ExecuteCommand(kFnInnerBookList));
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), JoinArchivePath(zip, u"b.txt"));
}

TEST_F(EntryListOverEngine, PicturesWithoutExtensionShowThePictureIconInAPictureBook) {
    // The pictures need real bitmap bytes, since the engine has to open the folder as a picture
    // book for the kind check below to hold.
    std::string bmp = qmtest::MakeBmp(4, 4, [](int, int) { return 0x336699u; });
    OnCard("album/a.bmp", bmp);
    OnCard("album/b.bmp", bmp);
    ASSERT_TRUE(engine.OpenBookAt((Device("album") + u"|b.bmp").c_str(), nullptr));
    ASSERT_EQ(engine.GetDocumentKind(), kPictureDocument);
    // page1 has no extension and would get the text icon in a list without an engine. In a picture
    // book it gets the picture icon, while page2.txt keeps the icon of its own extension.
    TocList entries = Entries({u"page1", u"page2.txt"});
    Run(entries, nullptr, "", "key ESCAPE\n", &engine);
    EXPECT_EQ(seen.rows, (std::vector<ListRow>{{u"page1", Icon(u"PIC")}, {u"page2.txt", Icon(u"TXT")}}));
    // The folder's own list, with the picture shown preselected.
    Play("idle 0\n");
    Then([&] { seen = qmtest::StateOf(EntryPage()); });
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowInnerBookList(&engine, nullptr), 2);
    EXPECT_EQ(seen.rows, (std::vector<ListRow>{{u"a.bmp", Icon(u"PIC")}, {u"b.bmp", Icon(u"PIC")}}));
    // The book was opened at b.bmp, the second picture, so its row is 1.
    EXPECT_EQ(seen.selection, 1);
}

TEST_F(EntryListOverEngine, NoBookOrAChmBookShowsNothing) {
    bool shown = false;
    // These steps are queued once for three calls. A call that opened the page would use them up
    // and set shown, so the flag tells which call did.
    Play("idle 0\n");
    Then([&] { shown = EntryPage() != nullptr; });
    Play("key ESCAPE\n");
    // With no book open the launcher returns 2, the same value as for a cancelled list.
    EXPECT_EQ(ShowInnerBookList(&engine, nullptr), 2);
    std::u16string chm = HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/book.chm");
    ASSERT_TRUE(engine.OpenBookAt(chm.c_str(), nullptr));
    ASSERT_TRUE(engine.IsChm());
    EXPECT_EQ(ShowInnerBookList(&engine, nullptr), 2);
    // Neither call showed the page: the steps were left for this one.
    EXPECT_FALSE(shown);
    TocList entries = Entries({u"a.txt"});
    EXPECT_EQ(ShowInnerFileDlg(u"", &entries, nullptr, nullptr), nullptr);
    // The steps were still waiting and are used up here, which proves that shown stayed false
    // because no page had opened and not because the look was broken.
    EXPECT_TRUE(shown);
}

TEST_F(EntryList, Screenshots) {
    // The first four entries bring different icons, one of them inside a subfolder, and the twenty
    // chapters after them make the list longer.
    std::vector<std::u16string> paths{u"序章.txt", u"第一卷.umd", u"附录/插图.jpg", u"说明.html"};
    for (int i = 1; i <= 20; ++i) paths.push_back(u"第" + Utf8ToUtf16(std::to_string(i)) + u"回.txt");
    TocList entries = Entries(paths);
    for (auto size : {std::pair<int, int>{480, 640}, std::pair<int, int>{240, 320}}) {
        qmtest::UseScreenAndStyle(size.first, size.second);
        Play("idle 0\n");
        Then([&] { Shot("entry-list-" + std::to_string(size.first)); });
        // Index 12 is the ninth of the numbered chapters, after the four entries at the front, so
        // the picture shows a selection away from the first row.
        Run(entries, &entries[12], "");
    }
}

}  // namespace
