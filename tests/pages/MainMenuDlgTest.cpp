// The main menu on a headless run: its rows for each kind of open book, which commands
// close it (and where they go), the "操 作" pop-up, opening a book from the file
// browser and from the history, and the banner above the list.

#include <gtest/gtest.h>

#include "engine/ReaderFunction.h"
#include "graphics/GifAnimation.h"
#include "graphics/UIStyle.h"
#include "pages/MainMenuDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PageServices.h"
#include "pages/PagesTestSupport.h"
#include "pages/ReadHisDlg.h"

namespace {

using qmtest::OpenKind;

// The rows as one line: headings marked "#", disabled rows "-".
std::string RowsText(const std::vector<MainMenuRow>& rows) {
    // Joins the captions with "|", so a heading, an enabled row and a disabled row captioned a, b
    // and c read "#a|b|-c". The separator waits until some text exists, which keeps the line from
    // starting with one.
    std::string text;
    for (const MainMenuRow& row : rows) {
        if (!text.empty()) text += "|";
        // The heading test comes first, so a heading gets "#" whatever its enabled flag says.
        text += row.heading ? "#" : row.enabled ? "" : "-";
        text += Utf16ToUtf8(row.caption);
    }
    return text;
}

// Fixture that runs the real menu from a queued script. Run records what the menu looks like while
// it is up, since the dialog is gone by the time a test can check anything; the results stay in
// the fields below.
class MainMenu : public qmtest::PageTest {
protected:
    // Runs the menu over the parent; script plays while it is up.
    int Run(const std::string& script) {
        // Queued ahead of the caller's script, so the fields describe the menu before any of that
        // script's commands reach it. Steps a test queued before calling Run come earlier still.
        Play("idle 0\n");
        Then([&] {
            // When such earlier steps have put another page in front, the cast gives null and the
            // fields keep their initial values.
            if (auto* menu = Current<CMainMenuDlg>()) {
                rows = menu->GetRows();
                bannerTimer = menu->GetBannerTimer();
                RECT r;
                menu->GetDlgItem(CScrollPanel::kControlId)->GetWindowRect(&r);
                listTop = r.top;
            }
        });
        Play(script);
        // Returns once the menu has closed, so the whole script must be queued by now. Commands
        // posted to the parent may still wait in the message queue; without the loop below,
        // parent.commands would be read too early.
        int result = ShowMainMenuDlg(&engine, &parent);
        // What the menu posted to the main window.
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        return result;
    }
    MainMenu() { parent.Make(480, 640); }

    qmtest::CCommandPage parent;
    std::vector<MainMenuRow> rows;
    UINT_PTR bannerTimer = 0;
    // No list starts at -1 here, so this value shows that the capture did not run; the timer's 0
    // cannot, as it also means that no timer is set.
    int listTop = -1;
};

// ---- Rows ----------------------------------------------------------------------------

struct RowsCase {
    OpenKind kind;
    // The expected line in the form RowsText gives.
    const char* rows;
};

class MainMenuRows : public MainMenu, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(MainMenuRows, FollowWhatIsOpen) {
    Open(GetParam().kind);
    // ESCAPE leaves the menu without a command. The rows checked next were copied before that key
    // was played.
    EXPECT_EQ(Run("key ESCAPE\n"), IDCANCEL);
    EXPECT_EQ(RowsText(rows), GetParam().rows);
}

// Adjacent literals join into one string, so a "-" that ends one source line marks the row that
// begins the next. Text and CHM books get chapter steps, a container gets inner books and pictures
// get inner pictures. With nothing open, rows that need a book are either disabled or left out.
// The kind's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MainMenuRows,
    ::testing::Values(
        RowsCase{OpenKind::kNothing,
                 "打开书籍|阅读历史|#设    置|系统设置|小说设置|图片设置|-快捷设置|日夜模式设置|#导航定位|-上一书籍|-下一书籍|-上一内部书籍|-"
                 "下一内部书籍|-前进至后一阅读书籍或页面|-回溯至前一阅读书籍或页面|#常用操作|-开始滚屏|书籍关联|窗口最小化"},
        RowsCase{OpenKind::kText,
                 "打开书籍|阅读历史|书签管理|书目章节|#设    置|系统设置|小说设置|图片设置|快捷设置|日夜模式设置|#导航定位|上一书籍|下一书籍|"
                 "上一章节|下一章节|前进至后一阅读书籍或页面|回溯至前一阅读书籍或页面|#常用操作|开始滚屏|全文查找|"
                 "快速定位|书籍关联|窗口最小化"},
        RowsCase{OpenKind::kContainer,
                 "打开书籍|阅读历史|书签管理|书目章节|内部书籍列表|#设    置|系统设置|小说设置|图片设置|快捷设置|日夜模式设置|#导航定位|上一书籍|"
                 "下一书籍|上一内部书籍|下一内部书籍|前进至后一阅读书籍或页面|回溯至前一阅读书籍或页面|#常用操作|"
                 "开始滚屏|全文查找|快速定位|书籍关联|窗口最小化"},
        RowsCase{OpenKind::kChm,
                 "打开书籍|阅读历史|书签管理|书目章节|#设    置|系统设置|小说设置|图片设置|快捷设置|日夜模式设置|#导航定位|上一书籍|下一书籍|"
                 "上一章节|下一章节|前进至后一阅读书籍或页面|回溯至前一阅读书籍或页面|#常用操作|开始滚屏|全文查找|"
                 "快速定位|书籍关联|窗口最小化"},
        RowsCase{OpenKind::kPictures,
                 "打开书籍|阅读历史|内部图片|#设    置|系统设置|小说设置|图片设置|快捷设置|日夜模式设置|#导航定位|上一书籍|下一书籍|上一内部图片|"
                 "下一内部图片|前进至后一阅读书籍或页面|回溯至前一阅读书籍或页面|#常用操作|开始滚屏|书籍关联|窗口最小化"}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(qmtest::KindName(info.param.kind)); });

// Builds the rows straight from a state, with no dialog or engine.
TEST(MainMenuRowCaptions, TheScrollRowOffersToStopOnlyWhileScrolling) {
    MainMenuState state;
    state.kind = 1;
    state.open = true;
    // Finds the row by its command, not its place. If there is no such row the empty string comes
    // back and fails either comparison.
    auto scrollCaption = [](const MainMenuState& s) {
        for (const MainMenuRow& row : BuildMainMenuRows(s))
            if (row.command == kFnAutoPlay) return Utf16ToUtf8(row.caption);
        return std::string();
    };
    state.scrollStopped = false;
    EXPECT_EQ(scrollCaption(state), "停止滚屏");
    state.scrollStopped = true;
    EXPECT_EQ(scrollCaption(state), "开始滚屏");
}

// A fling moves the page too, but the menu state must report the scroll as stopped, so that the
// row offers to start scrolling.
TEST_F(MainMenu, AFlingCountsAsNotScrolling) {
    Open(OpenKind::kText);
    engine.GetSettings().runningScroll.SetFling();
    EXPECT_TRUE(ReadMainMenuState(&engine).scrollStopped);
}

// ---- Which commands close the menu ---------------------------------------------------

struct CloseCase {
    const char* script;      // played with the menu up, a text book open
    // IDOK when the command itself closed the menu, IDCANCEL when the menu stayed and the script's
    // last ESCAPE ended it.
    int result;              // what the launcher returns
    std::vector<int> posted;  // what reached the main window
};

class MainMenuClosing : public MainMenu, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainMenuClosing, CommandsThatLeaveTheReaderCloseTheMenuAndGoToTheMainWindow) {
    Open(OpenKind::kText);
    const CloseCase c = GetParam();
    // The pages the menu may open, answering "nothing done".
    services->ShowBookmarkDlg = [](CReaderEngine*, CWnd*) { return 2; };
    // The value for "nothing done" differs by page: 2 from the bookmark, chapter and inner book
    // pages, 0 from the file browser and -1 from the history.
    services->ShowChapterDlg = [](CReaderEngine*, CWnd*) { return 2; };
    services->ShowInnerBookList = [](CReaderEngine*, CWnd*) { return 2; };
    services->BrowseForBook = [](const WCHAR*, const WCHAR*, std::u16string*, CReaderEngine*) { return 0; };
    services->ShowReadHisDlg = [](CReaderEngine*, CWnd*) { return -1; };
    EXPECT_EQ(Run(c.script), c.result) << c.script;
    EXPECT_EQ(parent.commands, c.posted) << c.script;
}

// A case that expects IDCANCEL needs one ESCAPE for each window still open: command 32772 puts a
// page over the menu, so it has two. The "idle 0" between a command and the next key lets the new
// window come up first, or the key would go to the old one.
INSTANTIATE_TEST_SUITE_P(
    Commands, MainMenuClosing,
    ::testing::Values(
        // The main window's functions and the help books.
        CloseCase{"command 115\n", IDOK, {115}}, CloseCase{"command 116\n", IDOK, {116}},
        CloseCase{"command 127\n", IDOK, {127}}, CloseCase{"command 22804\n", IDOK, {22804}},
        CloseCase{"command 22805\n", IDOK, {22805}},
        // "返 回" and "退 出" on the bar, "退出系统" in the pop-up.
        CloseCase{"command 1\n", IDOK, {}},
        CloseCase{"command 32774\nidle 0\nkey RETURN\n", IDOK, {116}},
        // Sub-pages that did nothing, the pop-up's "放弃返回", an unmapped id: the menu
        // stays until it is cancelled.
        CloseCase{"command 114\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 125\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 113\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 123\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 124\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 32774\nidle 0\nkey UP\nkey RETURN\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 22790\nidle 0\nkey ESCAPE\n", IDCANCEL, {}},
        CloseCase{"command 32772\nidle 0\nkey ESCAPE\nidle 0\nkey ESCAPE\n", IDCANCEL, {}}));

// Taps the bar itself instead of posting a command. Button 1 is the middle one: on a screen 480
// wide the tap lands at 480 * 3 / 6 = 240, halfway up the bar.
TEST_F(MainMenu, TheExitButtonClosesTheMenuAndExits) {
    EXPECT_EQ(Run(TapBarButton(1)), IDOK);
    EXPECT_EQ(parent.commands, std::vector<int>{kFnExit});
}

TEST_F(MainMenu, AReaderFunctionRunsInTheEngineOnceTheMenuIsGone) {
    Open(OpenKind::kText);
    // Kept from before the run, so the check holds whichever way the setting starts: command 134
    // has to flip it.
    bool fullScreen = engine.GetSettings().viewLayout.fullScreen;
    EXPECT_EQ(Run("command 134\n"), IDOK);
    EXPECT_NE(engine.GetSettings().viewLayout.fullScreen, fullScreen);
    // The function ran in the engine, so nothing may have been posted to the main window.
    EXPECT_TRUE(parent.commands.empty());
}

// The counterpart of the closing cases: the same command 114 leaves the menu up when the bookmark
// page returns 2, and closes it when the page returns 1.
TEST_F(MainMenu, ASubPageThatActedClosesTheMenu) {
    Open(OpenKind::kText);
    services->ShowBookmarkDlg = [](CReaderEngine*, CWnd*) { return 1; };
    EXPECT_EQ(Run("command 114\n"), IDOK);
}

struct HubCase {
    const char* script;
    int result;
};

class MainMenuHubs : public MainMenu, public ::testing::WithParamInterface<HubCase> {};

// "返 回" on a hub goes back to the menu; "主 界 面" closes the menu too.
TEST_P(MainMenuHubs, OpenOverTheMenu) {
    Open(OpenKind::kText);
    EXPECT_EQ(Run(GetParam().script), GetParam().result) << GetParam().script;
    EXPECT_TRUE(parent.commands.empty());
}

// LEFT presses "返 回", and the menu is still there for ESCAPE to cancel. RIGHT presses "主 界 面", and
// the run ends with IDOK without a further key.
INSTANTIATE_TEST_SUITE_P(Hubs, MainMenuHubs,
                         ::testing::Values(HubCase{"command 22782\nidle 0\nkey LEFT\nidle 0\nkey ESCAPE\n", IDCANCEL},
                                           HubCase{"command 22783\nidle 0\nkey LEFT\nidle 0\nkey ESCAPE\n", IDCANCEL},
                                           HubCase{"command 22784\nidle 0\nkey LEFT\nidle 0\nkey ESCAPE\n", IDCANCEL},
                                           HubCase{"command 22782\nidle 0\nkey RIGHT\n", IDOK},
                                           HubCase{"command 22784\nidle 0\nkey RIGHT\n", IDOK},
                                           // The file associations, and back.
                                           HubCase{"command 22775\nidle 0\nkey LEFT\nidle 0\nkey ESCAPE\n", IDCANCEL}));

TEST_F(MainMenu, TheAboutPageOpensOverTheMenu) {
    bool aboutShown = false;
    // Queued before Run, so the page is already over the menu when Run's own capture step comes;
    // this test uses none of the captured fields.
    Play("idle 0\ncommand 32772\nidle 0\n");
    // Some window is active and it is not the menu. The first ESCAPE below closes that window, the
    // second the menu.
    Then([&] { aboutShown = Current<CMainMenuDlg>() == nullptr && GetActiveWindow() != nullptr; });
    EXPECT_EQ(Run("key ESCAPE\nidle 0\nkey ESCAPE\n"), IDCANCEL);
    EXPECT_TRUE(aboutShown);
}

// ---- Opening books -------------------------------------------------------------------

std::u16string g_chosenBook;

TEST_F(MainMenu, ABookChosenInTheFileBrowserOpensWithTheMenuGone) {
    // Kept in a global because the browser function below captures nothing and still has to hand
    // this path back.
    g_chosenBook = OnCard("other.txt", "");
    // The file on the card is empty; the engine takes the book's text from this entry, found by
    // path, so it must be in place before the menu opens the book.
    engine.fakes[g_chosenBook] = qmtest::FakeBookSpec{{{u"", u"另一本。", {}}}, u"TXT"};
    services->BrowseForBook = [](const WCHAR*, const WCHAR*, std::u16string* out, CReaderEngine*) {
        *out = g_chosenBook;
        // 1 reports a choice, with the path in out; the closing cases return 0 for none.
        return 1;
    };
    EXPECT_EQ(Run("command 123\n"), IDOK);
    ASSERT_TRUE(engine.HasDocument());
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), g_chosenBook);
}

TEST_F(MainMenu, ABookChosenInTheHistoryOpensAtItsPlace) {
    // The history page itself runs here, so the program's own pages go into the table first.
    InstallPageServices();
    std::u16string text = Open(OpenKind::kText);
    std::u16string zip = Open(OpenKind::kContainer);
    // The zip's second entry read last, the text book before it, read past its start.
    ClearHistory(engine.GetHistory());
    // Entries are added in the order of the rows, the zip first and the text book second, so one
    // DOWN reaches the text book.
    AddHistoryEntry(engine.GetHistory(), HistoryEntry{zip + u"|ch2.txt", BookEntry{}}, true);
    BookEntry place;
    // Any place but the start would do: a book opened at its beginning would fail the last check.
    place.position = 6;
    AddHistoryEntry(engine.GetHistory(), HistoryEntry{text, place}, true);
    // The history page: the second row, its pop-up's "加载阅读".
    EXPECT_EQ(Run("command 124\nidle 0\nkey DOWN\nkey RETURN\nidle 0\nkey RETURN\n"), IDOK);
    // The zip was open before the menu came up, so a document alone proves little; the path and
    // position show that the chosen entry was loaded.
    ASSERT_TRUE(engine.HasDocument());
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), text);
    EXPECT_EQ(engine.GetDocument()->GetPosition(), 6);
}

// ---- The banner ----------------------------------------------------------------------

TEST_F(MainMenu, WithoutABannerNoTimerRunsAndTheListStartsAtTheTop) {
    EXPECT_EQ(Run("key ESCAPE\n"), IDCANCEL);
    EXPECT_EQ(bannerTimer, 0u);
    // Also proves that the capture ran, as listTop starts at -1.
    EXPECT_EQ(listTop, 0);
    EXPECT_EQ(CMainMenuDlg::GetBannerHeight(), 0);
}

TEST_F(MainMenu, TheBannerPlaysAboveTheList) {
    InstallBanner();
    CGifAnimation* banner = GetCurrentUIStyle()->GetMenuAnimation();
    // With a single frame the current frame could not change, and the last check would mean
    // nothing.
    ASSERT_GE(banner->frameCount, 2);
    int height = CMainMenuDlg::GetBannerHeight();
    // The banner is scaled to the screen's width of 480 and keeps its proportions, with the
    // fraction dropped: a picture of 240 by 60 would give 0.25 * 480 = 120. Dividing as integers
    // would give 0 for any banner wider than high.
    EXPECT_EQ(height, int(float(banner->height) / float(banner->width) * 480.0f));
    int before = banner->currentFrame, after = before;
    // Two seconds with the menu up give the timer time to move the animation on. The menu stays in
    // front, so Run's capture still finds it afterwards.
    Play("idle 0\nwait 2000\nidle 0\n");
    Then([&] { after = banner->currentFrame; });
    EXPECT_EQ(Run("key ESCAPE\n"), IDCANCEL);
    EXPECT_NE(bannerTimer, 0u);
    EXPECT_EQ(listTop, height);
    EXPECT_NE(after, before);
}

TEST_F(MainMenu, ATurnedScreenKeepsTheListBelowTheBannerAcrossTheWholeWidth) {
    InstallBanner();
    RECT list{}, bar{};
    // Turns the screen from 480 by 640 to 640 by 480 while the menu is up, so the panels must be
    // laid out again.
    Play("idle 0\nrotate\nidle 0\n");
    Then([&] {
        CMainMenuDlg* menu = Current<CMainMenuDlg>();
        menu->GetDlgItem(CScrollPanel::kControlId)->GetWindowRect(&list);
        menu->GetDlgItem(CToolbarPanel::kControlId)->GetWindowRect(&bar);
    });
    EXPECT_EQ(Run("key ESCAPE\n"), IDCANCEL);
    int bannerHeight = CMainMenuDlg::GetBannerHeight();
    // The list fills what the banner and the bar leave. With a bar 60 high, say, it would end at
    // 420 and the bar would run from 420 to 480.
    EXPECT_EQ(qmtest::RectText(list), qmtest::RectText({0, bannerHeight, 640, 480 - GetStdHeight(kStdHeightButtonBar)}));
    EXPECT_EQ(qmtest::RectText(bar), qmtest::RectText({0, 480 - GetStdHeight(kStdHeightButtonBar), 640, 480}));
}

// ---- Screenshots ---------------------------------------------------------------------

struct ShotCase {
    int width, height;
    OpenKind kind;
};

class MainMenuShots : public MainMenu, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(MainMenuShots, LookRight) {
    const ShotCase c = GetParam();
    // The size has to be set before the menu is laid out, and before its banner is scaled to the
    // width.
    qmtest::UseScreenAndStyle(c.width, c.height);
    InstallBanner();
    Open(c.kind);
    // Gives names such as "main-menu-text-480x640"; the second picture adds "-operations".
    std::string name = std::string("main-menu-") + qmtest::KindName(c.kind) + "-" + std::to_string(c.width) + "x" +
                       std::to_string(c.height);
    Play("idle 0\n");
    Then([&] { Shot(name); });
    // Opens the pop-up over the menu for the second picture, which is why the script below needs
    // two ESCAPEs.
    Play("command 32774\nidle 0\n");
    Then([&] { Shot(name + "-operations"); });
    EXPECT_EQ(Run("key ESCAPE\nidle 0\nkey ESCAPE\n"), IDCANCEL);
}

// Test names in a suite must be unique. Kind and width together are enough: text480, nothing480
// and pictures240.
INSTANTIATE_TEST_SUITE_P(Screens, MainMenuShots,
                         ::testing::Values(ShotCase{480, 640, OpenKind::kText}, ShotCase{480, 640, OpenKind::kNothing},
                                           ShotCase{240, 320, OpenKind::kPictures}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             return std::string(qmtest::KindName(info.param.kind)) +
                                    std::to_string(info.param.width);
                         });

}  // namespace
