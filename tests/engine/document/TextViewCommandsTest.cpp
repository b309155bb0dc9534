// The text view's own functions: page down at the end of a book, and the pages it opens
// for bookmarks, search, themes and quick positioning.

#include <gtest/gtest.h>

#include <string>

#include "books/Paths.h"
#include "engine/MotionFixture.h"

using namespace qmtest;

namespace {

// These globals outlive a test. The fixture resets g_menuCalls alone; the others keep their last
// value until a test or NoteInside writes them.
int g_menuCalls = 0;
int g_menuChoice = 0;
bool g_pausedInside = false;
bool g_minuteTimerOffInside = false;
bool g_stoppedInside = false;
std::u16string g_folder, g_name, g_theme;

// Runs inside the fake menus and dialogs, so it records the engine's state while a command is
// still waiting for an answer. The tests compare this with the state after the command has
// returned.
void NoteInside(CReaderEngine* e) {
    auto* engine = static_cast<CWinCEReaderEngine*>(e);
    g_pausedInside = engine->GetSettings().autoPlayPaused;
    g_minuteTimerOffInside = engine->GetMinuteTimer() == 0;
    g_stoppedInside = engine->IsAutoPlayStopped();
}

class TextViewCommandsTest : public MotionTest {
protected:
    TextViewCommandsTest() {
        // Type 0 plays no transition, so a page command repaints at once and no frames are waited
        // for.
        for (FXRecord& record : Settings().animation.records) record.type = 0;
        g_menuCalls = 0;
        services->ShowEndOfBookMenu = [](CReaderEngine* engine) {
            ++g_menuCalls;
            NoteInside(engine);
            // The answer goes back to the command: 2 cancels, and a function code such as
            // kFnNextFile is carried out.
            return g_menuChoice;
        };
    }
    void OpenAtEnd(const std::u16string& path) {
        Open(path);
        Doc()->GoToProgress(1);
        // A failed ASSERT leaves this helper but not the test that called it, so the later checks
        // still run.
        ASSERT_TRUE(Doc()->IsAtEnd());
    }
};

TEST_F(TextViewCommandsTest, PageDownAtTheEndAsksWhatComesNext) {
    const std::u16string a = Novel("a.txt", 2000), b = Novel("b.txt", 2000);
    Open(a);
    // Away from the end the same command just turns the page, and the menu count stays 0.
    int position = Doc()->GetPosition();
    engine.ExecuteCommand(kFnNextPage);
    EXPECT_GT(Doc()->GetPosition(), position);
    EXPECT_EQ(g_menuCalls, 0);

    // Cancelled, the book stays.
    OpenAtEnd(a);
    g_menuChoice = 2;
    engine.ExecuteCommand(kFnNextPage);
    EXPECT_EQ(g_menuCalls, 1);
    EXPECT_TRUE(g_pausedInside);
    // The pause lasted for the menu alone: it was seen from inside and is gone once the command
    // returns.
    EXPECT_FALSE(Settings().autoPlayPaused);
    EXPECT_EQ(Doc()->GetBookPath(), a);
    // The next book, as chosen.
    g_menuChoice = kFnNextFile;
    // The cancelled menu left the book at its end, so this second page down asks again and brings
    // the count to 2.
    engine.ExecuteCommand(kFnNextPage);
    EXPECT_EQ(Doc()->GetBookPath(), b);
    // Taken without asking.
    Settings().AutoNextFile = true;
    OpenAtEnd(a);
    engine.ExecuteCommand(kFnNextPage);
    // Still the two earlier calls: with AutoNextFile set, the third page down at the end went on
    // to b.txt without the menu.
    EXPECT_EQ(g_menuCalls, 2);
    EXPECT_EQ(Doc()->GetBookPath(), b);
}

TEST_F(TextViewCommandsTest, AtTheEndOfAnEntryTheNextEntryFollows) {
    Settings().AutoNextFile = true;
    FakeBookSpec zip;
    zip.entries = {{u"one.txt", std::u16string(300, u'甲'), {}}, {u"two.txt", std::u16string(300, u'乙'), {}}};
    const std::u16string path = folder.Device("book.zip");
    engine.fakes[path] = zip;
    OpenAtEnd(path);
    // Opening the archive by its own path lands in the first entry, and the book path then names
    // that entry.
    EXPECT_EQ(Doc()->GetBookPath(), JoinArchivePath(path, u"one.txt"));
    engine.ExecuteCommand(kFnNextPage);
    EXPECT_EQ(Doc()->GetBookPath(), JoinArchivePath(path, u"two.txt"));
    EXPECT_EQ(g_menuCalls, 0);
}

TEST_F(TextViewCommandsTest, ThePagesOpenInsideTheirBracket) {
    Open(Novel("a.txt"));
    services->ShowBookmarkDlg = [](CReaderEngine* engine, CWnd*) {
        NoteInside(engine);
        return 2;
    };
    services->ShowSearchDlg = [](CReaderEngine* engine, CWnd*) {
        NoteInside(engine);
        return 1;
    };
    services->ShowProgressDlg = services->ShowSearchDlg;
    struct Case {
        int function;
        bool bracket;  // minute timer off and auto-play paused meanwhile
        bool stops;    // auto-play stopped first
    };
    // Bookmarks pause auto-play and switch the minute timer off while they are open. Search and
    // quick locate stop auto-play instead, so inside them nothing is paused and the timer still
    // runs.
    for (Case c : {Case{kFnBookmarks, true, false}, Case{kFnSearch, false, true}, Case{kFnQuickLocate, false, true}}) {
        SCOPED_TRACE(c.function);
        // The timer and auto-play must both be running before the command, or the flags noted
        // inside would say nothing about what the command did.
        engine.SetMinuteTimer(true);
        Settings().autoScroll = AutoScrollMode{kScrollLine, 1, 0};
        Doc()->StartAutoPlay();
        g_pausedInside = g_minuteTimerOffInside = g_stoppedInside = false;
        EXPECT_TRUE(engine.ExecuteCommand(c.function));
        EXPECT_EQ(g_pausedInside, c.bracket);
        EXPECT_EQ(g_minuteTimerOffInside, c.bracket);
        EXPECT_EQ(g_stoppedInside, c.stops);
        EXPECT_NE(engine.GetMinuteTimer(), 0u);
        EXPECT_FALSE(Settings().autoPlayPaused);
        // The bookmark page merely paused auto-play, so it is running again here and is ended
        // before the next round.
        Doc()->StopAutoPlay();
    }
}

TEST_F(TextViewCommandsTest, AThemeChosenInTheThemesFolderIsLoaded) {
    Open(Novel("a.txt"));
    FontStyle font = Settings().textStyle.font;
    font.SetSize(20);
    engine.ApplyFontStyle(font);
    ASSERT_TRUE(engine.SaveTheme(u"Mine"));
    std::u16string theme;
    engine.GetThemeFolderPath(theme, u"Mine");
    g_theme = theme + u"\\Theme.qmt";
    // The live size moves away from the saved one: the theme holds 20 and the settings now 12, so
    // a final 20 can come only from loading the theme.
    font.SetSize(12);
    engine.ApplyFontStyle(font);
    services->BrowseForThemeFile = [](const WCHAR* start, const WCHAR* name, std::u16string* out, CReaderEngine* e) {
        NoteInside(e);
        g_folder = start;
        g_name = name;
        *out = g_theme;
        return 1;
    };
    engine.ExecuteCommand(kFnLoadTheme);
    EXPECT_TRUE(g_pausedInside);
    // Browsing starts in the common themes folder, not in the folder of the theme saved above.
    EXPECT_EQ(g_folder, folder.Device() + u"\\Themes");
    EXPECT_EQ(g_name, u"Theme.qmt");
    EXPECT_EQ(Settings().textStyle.font.size, 20);
}

}  // namespace
