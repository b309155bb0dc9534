// The file browser on a headless run: what each mode offers and with which icon, the
// root and ".." rows, the preselected file scrolled into view, choosing with keys and
// pen, the bar and the "操 作" pop-up, the launchers' results, a delete that never acts
// on a bare name, and screenshots at both screen sizes.

#include <gtest/gtest.h>

#include "graphics/UIStyle.h"
#include "pages/ListPageTestSupport.h"
#include "pages/PageLaunchers.h"
#include "pages/QMFCFileDlg.h"
#include "platform/backend/Script.h"
#include "platform/win/InputRouter.h"

namespace {

using qmtest::ListPageState;
using qmtest::ListRow;
using qmtest::RowTexts;

// Expected icons come from the same style lookup by key, so the tests name a kind of file and not
// a number.
int Icon(const WCHAR* key) { return CUIStyle::GetFileTypeIconId(key); }

class FileBrowser : public qmtest::ListPageTest {
protected:
    static CQMFCFileDlg* Browser() { return Current<CQMFCFileDlg>(); }
    // Runs the browser: script, then a look at the page, then the rest of the script.
    int Run(const std::u16string& folder, const std::u16string& name, FileBrowseMode mode,
            const std::string& before, const std::string& after = "key ESCAPE\n") {
        // The page is a member so that it outlives DoModal, and a test can still ask it for the
        // selected path after it has closed.
        page = std::make_unique<CQMFCFileDlg>(nullptr);
        page->Setup(u"", folder, name, mode, nullptr);
        // Steps a test queued before calling Run come ahead of these, which lets a test take an
        // earlier look of its own. The idles let the page settle before the snapshot.
        Play("idle 0\n" + before + "idle 0\n");
        Then([&] {
            seen = qmtest::StateOf(Browser());
            // The script may already have ended the page, in which case there is no browser to ask
            // and the folder stays empty.
            seenFolder = Browser() ? Browser()->GetCurrentFolder() : u"";
        });
        Play(after);
        return int(page->DoModal());
    }
    // A folder of every kind of file the modes tell apart.
    void MixedFolder() {
        // The folder also holds k.xml, p.pdf and noext, which none of the modes below expects, so
        // a filter that lets too much through is noticed.
        FolderOnCard("books/Sub");
        for (const char* name : {"a.txt", "b.UMD", "c.chm", "d.html", "e.zip", "f.jpg", "g.cbz", "h.qmt", "i.qms",
                                 "j.png", "k.xml", "l.xhtml", "m.htm", "n.gif", "o.bmp", "p.pdf", "noext"})
            OnCard(std::string("books/") + name);
    }

    std::unique_ptr<CQMFCFileDlg> page;
    ListPageState seen;
    std::u16string seenFolder;
};

// The rows are compared whole, so a surplus file, a missing one, a wrong icon or a wrong order
// each fails the case.
struct ModeCase {
    FileBrowseMode mode;
    std::vector<ListRow> rows;  // after ".." and "Sub"
};

class FileBrowserModes : public FileBrowser, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileBrowserModes, OfferFoldersAndTheModesFilesWithTheirIcons) {
    MixedFolder();
    const ModeCase& c = GetParam();
    EXPECT_EQ(Run(Device("books"), u"", c.mode, ""), IDCANCEL);
    // The parent row and the subfolder are expected in all five modes, since the mode filters
    // files and not folders.
    std::vector<ListRow> expected{{u"..", Icon(u"DIR_UP")}, {u"Sub", Icon(u"DIR")}};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(seen.rows, expected);
    EXPECT_EQ(seen.title, Device("books"));
    // Nothing preselected: the first row is.
    EXPECT_EQ(seen.selection, 0);
    EXPECT_TRUE(seen.listFocused);
}

// Two entries are easy to miss: g.cbz is offered in the combined mode but in neither the book mode
// nor the picture mode, and .htm, .html and .xhtml share one icon.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileBrowserModes,
    ::testing::Values(
        ModeCase{kBrowseBooks,
                 {{u"a.txt", Icon(u"TXT")}, {u"b.UMD", Icon(u"UMD")}, {u"c.chm", Icon(u"CHM")},
                  {u"d.html", Icon(u"HTML")}, {u"e.zip", Icon(u"ZIP")}, {u"l.xhtml", Icon(u"HTML")},
                  {u"m.htm", Icon(u"HTML")}}},
        ModeCase{kBrowseThemeFiles, {{u"h.qmt", kElementThemeIcon}}},
        ModeCase{kBrowsePictures,
                 {{u"f.jpg", Icon(u"PIC")}, {u"j.png", Icon(u"PIC")}, {u"n.gif", Icon(u"PIC")},
                  {u"o.bmp", Icon(u"PIC")}}},
        ModeCase{kBrowseBooksAndPictures,
                 {{u"a.txt", Icon(u"TXT")}, {u"b.UMD", Icon(u"UMD")}, {u"c.chm", Icon(u"CHM")},
                  {u"d.html", Icon(u"HTML")}, {u"e.zip", Icon(u"ZIP")}, {u"f.jpg", Icon(u"PIC")},
                  {u"g.cbz", Icon(u"PIC")}, {u"j.png", Icon(u"PIC")}, {u"l.xhtml", Icon(u"HTML")},
                  {u"m.htm", Icon(u"HTML")}, {u"n.gif", Icon(u"PIC")}, {u"o.bmp", Icon(u"PIC")}}},
        ModeCase{kBrowseSkinFiles, {{u"i.qms", kElementThemeIcon}}}));

TEST_F(FileBrowser, ListsInNaturalOrderWithFoldersFirst) {
    // The names separate natural order from plain character order: digits compare as numbers, so
    // b9 comes before b10, and case is ignored, so B2 falls between b and b9. The folder Zz still
    // comes before a.txt because folders are placed first.
    for (const char* name : {"b10.txt", "b9.txt", "B2.txt", "a.txt", "b.txt"}) OnCard(std::string("n/") + name);
    FolderOnCard("n/Zz");
    FolderOnCard("n/A");
    Run(Device("n"), u"", kBrowseBooks, "");
    EXPECT_EQ(RowTexts(seen), (std::vector<std::u16string>{u"..", u"A", u"Zz", u"a.txt", u"b.txt", u"B2.txt",
                                                           u"b9.txt", u"b10.txt"}));
}

TEST_F(FileBrowser, TheRootHasNoParentRowAndTheBarsParentButtonDoesNothingThere) {
    // Command 1038 is the bar's parent button; at the root it must leave the folder as it was.
    Run(u"\\", u"", kBrowseBooks, "command 1038\n");
    EXPECT_EQ(seenFolder, u"\\");
    EXPECT_EQ(seen.title, u"\\");
    ASSERT_FALSE(seen.rows.empty());
    for (const ListRow& row : seen.rows) EXPECT_NE(row.text, u"..");
}

TEST_F(FileBrowser, AFolderAtTheRootJoinsWithoutADoubledSeparator) {
    std::u16string first;
    Run(u"\\", u"", kBrowseBooks, "key RETURN\n");
    // The root's first row is a folder: Enter opened it.
    EXPECT_EQ(seenFolder.substr(0, 1), u"\\");
    // The root already ends in a separator, so adding another before the folder's name would start
    // the path with two.
    EXPECT_NE(seenFolder.substr(0, 2), u"\\\\");
    EXPECT_EQ(seen.rows.front().text, u"..");
}

TEST_F(FileBrowser, TheCardsParentRowLeadsToTheRoot) {
    OnCard("x.txt");
    ListPageState atCard;
    Play("idle 0\n");
    // This look is queued ahead of Run's own steps and so sees the card's folder, while seen is
    // filled after Return on the first row has led to the root.
    Then([&] { atCard = qmtest::StateOf(Browser()); });
    EXPECT_EQ(Run(Device(""), u"", kBrowseBooks, "key RETURN\n"), IDCANCEL);
    EXPECT_EQ(RowTexts(atCard), (std::vector<std::u16string>{u"..", u"x.txt"}));
    EXPECT_EQ(seenFolder, u"\\");
    EXPECT_EQ(seen.title, u"\\");
}

TEST_F(FileBrowser, FoldersOpenAndTheParentButtonAndRowGoBack) {
    OnCard("top/inner/deep.txt");
    OnCard("top/up.txt");
    // Down to "inner" (row 1, after ".."), Enter, then the bar's middle button.
    std::u16string inside;
    // These steps run before the script given to Run, so command 1038 below finds the browser
    // already inside "inner".
    Play("idle 0\nkey DOWN\nkey RETURN\nidle 0\n");
    Then([&] { inside = Browser()->GetCurrentFolder(); });
    Run(Device("top"), u"", kBrowseBooks, "command 1038\n");
    EXPECT_EQ(inside, Device("top/inner"));
    EXPECT_EQ(seenFolder, Device("top"));
    EXPECT_EQ(RowTexts(seen), (std::vector<std::u16string>{u"..", u"inner", u"up.txt"}));
}

TEST_F(FileBrowser, AMissingStartFolderFallsBackToTheRoot) {
    Run(Device("no/such/folder"), u"book.txt", kBrowseBooks, "");
    EXPECT_EQ(seenFolder, u"\\");
    // A name was asked for and isn't in the root's listing, so nothing is selected. An empty name
    // behaves differently and selects the first row.
    EXPECT_EQ(seen.selection, -1);
}

TEST_F(FileBrowser, AnEmptyFolderShowsOnlyTheParentRow) {
    FolderOnCard("empty");
    Run(Device("empty"), u"", kBrowseBooks, "");
    EXPECT_EQ(RowTexts(seen), (std::vector<std::u16string>{u".."}));
}

// With natural order and ".." at row 0, book N stands at row N, so the row to expect can be read
// off the file name: book45.txt is row 45.
struct PreselectCase {
    const char* name;  // the preselected name
    int selection;     // its row (".." is row 0), -1 for none
    bool scrolled;
};

class FileBrowserPreselect : public FileBrowser, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(FileBrowserPreselect, SelectsTheNamedFileIgnoringCaseAndScrollsItIntoView) {
    for (int i = 1; i <= 60; ++i) OnCard("many/book" + std::to_string(i) + ".txt");
    const PreselectCase& c = GetParam();
    Run(Device("many"), Utf8ToUtf16(c.name), kBrowseBooks, "");
    EXPECT_EQ(seen.selection, c.selection);
    // The list takes the focus just when a row was found to select.
    EXPECT_EQ(seen.listFocused, c.selection >= 0);
    EXPECT_EQ(seen.scrollOffset > 0, c.scrolled);
    if (c.selection >= 0) {
        EXPECT_TRUE(seen.rowVisible);
    }
}

// book3.txt fits on the first screenful and needs no scrolling, while 45 and 60 do. The last two
// cases show that a missing file and a name lacking its extension match nothing, so a common
// beginning is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, FileBrowserPreselect,
                         ::testing::Values(PreselectCase{"book3.txt", 3, false}, PreselectCase{"BOOK45.TXT", 45, true},
                                           PreselectCase{"book60.txt", 60, true},
                                           PreselectCase{"book61.txt", -1, false},
                                           PreselectCase{"book4", -1, false}));

TEST_F(FileBrowser, TheLastRowPreselectedStaysWithTheListFillingThePanel) {
    for (int i = 1; i <= 60; ++i) OnCard("many/book" + std::to_string(i) + ".txt");
    int maxOffset = -1;
    Play("idle 0\n");
    // The maximum offset depends on the row height and the panel, so it is read from the live page
    // instead of being written down as a number.
    Then([&] { Browser()->GetListPanel().GetScrollRange(&maxOffset, nullptr); });
    Run(Device("many"), u"book60.txt", kBrowseBooks, "");
    EXPECT_EQ(seen.scrollOffset, maxOffset);
}

TEST_F(FileBrowser, EnterOnAFileEndsWithItsFullPath) {
    OnCard("pick/one.txt");
    OnCard("pick/two.txt");
    // The name passed in preselects two.txt, so a single Return with no movement chooses it, and
    // the page ends with IDOK.
    EXPECT_EQ(Run(Device("pick"), u"two.txt", kBrowseBooks, "", "key RETURN\n"), IDOK);
    EXPECT_EQ(page->GetSelectedPath(), Device("pick/two.txt"));
}

TEST_F(FileBrowser, ATapOnAFileRowChoosesIt) {
    OnCard("pick/one.txt");
    OnCard("pick/two.txt");
    Play("idle 0\n");
    Then([&] {
        // Row 1 is one.txt, after "..". Pen down and pen up at the same point make a tap and not a
        // drag.
        POINT p = RowPoint<CQMFCFileDlg>(1);
        InputRouter::PenDown(p.x, p.y);
        InputRouter::PenUp(p.x, p.y);
    });
    // The closing script is a bare idle, because the tap itself ends the page and no key is needed
    // to leave it.
    EXPECT_EQ(Run(Device("pick"), u"", kBrowseBooks, "", "idle 0\n"), IDOK);
    EXPECT_EQ(page->GetSelectedPath(), Device("pick/one.txt"));
}

TEST_F(FileBrowser, OpenBeforeAChoiceKeepsThePageOpen) {
    OnCard("pick/one.txt");
    bool open = false;
    // Command 1035 is Open. Although one.txt is preselected, that does not count as a choice: the
    // page stays up, and it takes the final Escape to end it with IDCANCEL.
    Play("idle 0\ncommand 1035\nidle 0\n");
    Then([&] { open = Browser() != nullptr; });
    EXPECT_EQ(Run(Device("pick"), u"one.txt", kBrowseBooks, ""), IDCANCEL);
    EXPECT_TRUE(open);
}

TEST_F(FileBrowser, DeleteBeforeAChoiceReportsAFailureAndDeletesNothing) {
    std::u16string book = OnCard("keep/one.txt");
    // A file of the same bare name where a bare path would land.
    std::u16string box;
    Play("idle 0\ncommand 1034\nidle 0\n");
    Then([&] {
        // An active window other than the browser is taken as the failure message.
        // FromHandlePermanent finds just windows that already have an object, so anything else
        // gives null and leaves box empty.
        CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
        box = active && active != Browser() ? u"box" : u"";
    });
    // Return dismisses the message first; otherwise the Escape at the end of Run would go to the
    // message and not to the browser.
    Play("key RETURN\nidle 0\n");
    EXPECT_EQ(Run(Device("keep"), u"one.txt", kBrowseBooks, ""), IDCANCEL);
    EXPECT_EQ(box, u"box");
    EXPECT_TRUE(std::filesystem::exists(card.File("keep/one.txt")));
}

TEST_F(FileBrowser, FirstAndLastRowCommandsMoveTheSelectionAndTheOffset) {
    for (int i = 1; i <= 40; ++i) OnCard("many/b" + std::to_string(i) + ".txt");
    ListPageState last;
    int maxOffset = -1;
    // Command 22813 goes to the last row, and 22809, passed to Run below, returns to the first.
    // The earlier look therefore holds the end of the list and seen holds its start.
    Play("idle 0\ncommand 22813\nidle 0\n");
    Then([&] {
        last = qmtest::StateOf(Browser());
        Browser()->GetListPanel().GetScrollRange(&maxOffset, nullptr);
    });
    Run(Device("many"), u"", kBrowseBooks, "command 22809\n");
    // Forty files follow "..", so the last row has index 40.
    EXPECT_EQ(last.selection, 40);
    // If the list fitted the panel, both offsets would be 0 and the comparison below would prove
    // nothing.
    EXPECT_GT(maxOffset, 0);
    EXPECT_EQ(last.scrollOffset, maxOffset);
    EXPECT_EQ(seen.selection, 0);
    EXPECT_EQ(seen.scrollOffset, 0);
}

TEST_F(FileBrowser, TheMorePopupsParentRowGoesUp) {
    OnCard("top/inner/deep.txt");
    // The pop-up opens with its first row ("上级目录") selected.
    Run(Device("top/inner"), u"", kBrowseBooks, "command 32774\nidle 0\nkey RETURN\nidle 0\n");
    // Command 32774 opens the pop-up, so Return acts on its first row and not on the browser's
    // list, and the folder becomes the parent.
    EXPECT_EQ(seenFolder, Device("top"));
}

TEST_F(FileBrowser, TheBarsMiddleButtonGoesUpAndItsOuterButtonsCancelAndOpenThePopup) {
    OnCard("top/inner/deep.txt");
    int commands[3];
    Play("idle 0\n");
    Then([&] {
        // The commands are read while the page is alive and before the tap below is played.
        for (int i = 0; i < 3; ++i) commands[i] = Browser()->GetBottomBar().bar.GetButtonCommand(i);
    });
    int h = GetStdHeight(kStdHeightButtonBar);
    // On the 480 by 640 screen, x = 240 is the middle of the bar, and half a bar's height above
    // 640 is its vertical centre, so the tap lands on the middle button.
    Play(qmtest::Tap(240, 640 - h / 2));
    Run(Device("top/inner"), u"", kBrowseBooks, "");
    EXPECT_EQ(seenFolder, Device("top"));
    EXPECT_EQ(commands[0], IDCANCEL);
    EXPECT_EQ(commands[1], 1038);
    EXPECT_EQ(commands[2], 32774);
}

TEST_F(FileBrowser, ATurnedScreenLaysThePageOutAgain) {
    MixedFolder();
    RECT panel{}, bar{};
    // The turn comes after the page is already laid out at 480 by 640, so the rectangles read next
    // show whether it follows a change to 640 by 480.
    Play("idle 0\nrotate\nidle 0\n");
    Then([&] {
        Browser()->GetListPanel().GetWindowRect(&panel);
        Browser()->GetBottomBar().GetWindowRect(&bar);
        Shot("file-browser-turned");
    });
    Run(Device("books"), u"", kBrowseBooks, "", "rotate\nidle 0\nkey ESCAPE\n");
    int t = GetStdHeight(kStdHeightTitleRow), b = GetStdHeight(kStdHeightButtonBar);
    // The list must fill the space between the title row and the bar over the new width, leaving
    // neither a gap nor an overlap.
    EXPECT_EQ(qmtest::RectText(panel), qmtest::RectText({0, t, 640, 480 - b}));
    EXPECT_EQ(qmtest::RectText(bar), qmtest::RectText({0, 480 - b, 640, 480}));
}

// ---- Launchers -----------------------------------------------------------------------

TEST_F(FileBrowser, LaunchersWriteThePathBackOnlyWhenAFileWasChosen) {
    OnCard("l/a.txt");
    OnCard("l/p.jpg");
    OnCard("l/t.qmt");
    OnCard("l/s.qms");
    // The four launchers share one signature, so a table can drive them. Each file is one that its
    // own launcher lists and preselects, which is why a lone Return chooses it.
    struct Launcher {
        int (*browse)(const WCHAR*, const WCHAR*, std::u16string*, CReaderEngine*);
        const char* file;
    } launchers[] = {{BrowseForBook, "a.txt"}, {BrowseForPicture, "p.jpg"}, {BrowseForThemeFile, "t.qmt"},
                     {BrowseForSkinFile, "s.qms"}};
    for (const Launcher& l : launchers) {
        // A marker value shows that a cancelled launcher leaves the output alone, and not just
        // that it returns 0.
        std::u16string out = u"untouched";
        Play("idle 0\nkey ESCAPE\n");
        EXPECT_EQ(l.browse(Device("l").c_str(), Utf8ToUtf16(l.file).c_str(), &out, nullptr), 0);
        EXPECT_EQ(out, u"untouched");
        // Each launcher call runs a page of its own, so its steps are queued right before it.
        Play("idle 0\nkey RETURN\n");
        EXPECT_EQ(l.browse(Device("l").c_str(), Utf8ToUtf16(l.file).c_str(), &out, nullptr), 1) << l.file;
        EXPECT_EQ(out, Device(std::string("l/") + l.file));
    }
}

TEST_F(FileBrowser, ChoosingABookWithOneOpenStartsAtItsFolderWithItSelected) {
    // The files get text because the engine really opens v42.txt. Natural order puts vN at row N,
    // which gives the expected selection of 42.
    for (int i = 1; i <= 50; ++i) OnCard("shelf/v" + std::to_string(i) + ".txt", "text");
    ASSERT_TRUE(engine.OpenBookAt(Device("shelf/v42.txt").c_str(), nullptr));
    // The engine reaches the browser through this function pointer, so it has to be set before
    // ChooseBookFile is called.
    services->BrowseForBook = BrowseForBook;
    Play("idle 0\n");
    Then([&] {
        seen = qmtest::StateOf(Browser());
        seenFolder = Browser()->GetCurrentFolder();
    });
    // Moving up from the preselected row must give v41.txt, which shows that the keys start from
    // the selected row and not from the top.
    Play("key UP\nkey RETURN\n");
    std::u16string chosen;
    EXPECT_TRUE(engine.ChooseBookFile(chosen));
    EXPECT_EQ(seenFolder, Device("shelf"));
    EXPECT_EQ(seen.selection, 42);
    EXPECT_GT(seen.scrollOffset, 0);
    EXPECT_TRUE(seen.rowVisible);
    EXPECT_EQ(chosen, Device("shelf/v41.txt"));
}

// ---- Screenshots ---------------------------------------------------------------------

TEST_F(FileBrowser, Screenshots) {
    MixedFolder();
    // Thirty more books make the list long enough that the file preselected below has to be
    // scrolled to.
    for (int i = 1; i <= 30; ++i) OnCard("books/卷" + std::to_string(i) + ".txt");
    for (auto size : {std::pair<int, int>{480, 640}, std::pair<int, int>{240, 320}}) {
        // The screen and style change before the page is created, so the page is built at the new
        // size.
        qmtest::UseScreenAndStyle(size.first, size.second);
        std::string suffix = "-" + std::to_string(size.first);
        Play("idle 0\n");
        Then([&] { Shot("file-browser" + suffix); });
        Play("command 32774\nidle 0\n");
        Then([&] { Shot("file-browser-more" + suffix); });
        // This Escape closes the pop-up; the one at the end of Run then closes the browser.
        Play("key ESCAPE\nidle 0\n");
        Run(Device("books"), u"", kBrowseBooksAndPictures, "");
        Play("idle 0\n");
        Then([&] { Shot("file-browser-preselected" + suffix); });
        Run(Device("books"), u"卷25.txt", kBrowseBooksAndPictures, "");
    }
}

}  // namespace
