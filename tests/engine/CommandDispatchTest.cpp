/*
 * Sends keys and function numbers into a reader engine and checks who takes them: the engine
 * itself, the open document, or the host window, which gets them as posted WM_COMMAND messages.
 * Pages the engine would show are replaced by small lambdas in the services table, which is put
 * back after each test. The lambdas capture nothing, so they report through the globals declared
 * beside the tests. Reading the posted commands also takes them off the queue, so each check sees
 * just what arrived since the last one.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/FeedbackWindow.h"
#include "engine/ReaderFunction.h"
#include "support/NovelText.h"

using namespace qmtest;

namespace {

TEST(CommandNames, EveryNamedFunctionHasItsFixedName) {
    EXPECT_EQ(std::u16string(GetCommandName(kFnBookmarks)), u"书  签  管  理");
    EXPECT_EQ(std::u16string(GetCommandName(kFnNextPage)), u"显  示  下  屏");
    EXPECT_EQ(std::u16string(GetCommandName(kFnNavigateToNext)), u"向  后  导  航");
    EXPECT_EQ(std::u16string(GetCommandName(kFnNextFitMode)), u"适  应  模  式");
    for (int id = kFirstNamedFunction; id <= kLastReaderFunction; ++id) {
        std::u16string name = GetCommandName(id);
        // This must be an ASSERT: on a name shorter than seven units the substr(7, 2) below would
        // throw.
        ASSERT_EQ(name.size(), 10u) << id;  // four characters, two blanks between each
        EXPECT_EQ(name.substr(1, 2), u"  ");
        EXPECT_EQ(name.substr(4, 2), u"  ");
        EXPECT_EQ(name.substr(7, 2), u"  ");
    }
    // These numbers have no name and give null, which must not be made into a string as the loop
    // above does.
    for (int id : {0, int(kFnDayNight), int(kFnInnerBookList), 144, -1}) EXPECT_EQ(GetCommandName(id), nullptr);
}

// The engine belongs to the base class and outlives the host window declared here. The destructor
// therefore takes the window from the engine before the members are destroyed.
class CommandDispatchTest : public EngineTest {
protected:
    CommandDispatchTest() { engine.SetHostWindow(host.hwnd); }
    ~CommandDispatchTest() override { engine.SetHostWindow(nullptr); }
    std::u16string NovelBook(const std::string& name) {
        NovelOptions options;
        options.units = 3000;
        return GbkBook(name, NovelText(options));
    }

    HostWindow host;
    ScopedEngineServices services;
};

int g_menuCalls = 0;
bool g_timerOffInside = false;
bool g_pausedInside = false;

TEST_F(CommandDispatchTest, KeysWithoutABookGoToTheEngineOrTheHost) {
    g_menuCalls = 0;
    services->ShowMainMenuDlg = [](CReaderEngine* e, CWnd*) {
        ++g_menuCalls;
        // The service is handed the base engine type; the cast reaches the timer and the modal
        // calls of the concrete engine.
        auto* engine = static_cast<CWinCEReaderEngine*>(e);
        g_timerOffInside = engine->GetMinuteTimer() == 0;
        g_pausedInside = engine->GetSettings().autoPlayPaused;
        return 1;
    };
    engine.SetMinuteTimer(true);
    engine.OnKey(VK_UP);  // 131: nothing takes it, the host ignores it
    EXPECT_EQ(host.PostedCommands(), std::vector<int>{kFnPreviousPage});
    engine.OnKey(VK_F1);  // 121: the main menu, around which the engine pauses
    EXPECT_EQ(g_menuCalls, 1);
    EXPECT_TRUE(g_timerOffInside);
    EXPECT_NE(engine.GetMinuteTimer(), 0u);
    engine.OnKey('Z');  // no key of the map
    engine.OnKey(VK_BACK);  // unassigned: reaches the host as 0
    // Only the 0 from VK_BACK is waiting: VK_F1 was taken by the engine and 'Z' posted nothing.
    EXPECT_EQ(host.PostedCommands(), std::vector<int>{kFnNone});
}

TEST_F(CommandDispatchTest, APageOpenedFromAPageKeepsTheTimerOffAndAutoPlayPausedUntilTheOuterOneEnds) {
    // The menu stands for the outer page and BeginModal for one opened inside it. The state is
    // read after the inner EndModal, which must not yet restart the timer or auto-play.
    services->ShowMainMenuDlg = [](CReaderEngine* e, CWnd*) {
        auto* engine = static_cast<CWinCEReaderEngine*>(e);
        engine->BeginModal();  // the history, opened from the menu
        engine->EndModal();
        g_timerOffInside = engine->GetMinuteTimer() == 0;
        g_pausedInside = engine->GetSettings().autoPlayPaused;
        return 1;
    };
    Open(NovelBook("a.txt"));
    engine.SetMinuteTimer(true);
    // Starts unpaused, so that a pause seen inside comes from the menu, and the check afterwards
    // shows that the old value returned.
    engine.GetSettings().autoPlayPaused = false;
    engine.ExecuteCommand(kFnMainMenu);
    EXPECT_TRUE(g_timerOffInside);
    EXPECT_TRUE(g_pausedInside);
    EXPECT_NE(engine.GetMinuteTimer(), 0u);
    EXPECT_FALSE(engine.GetSettings().autoPlayPaused);
    EXPECT_FALSE(engine.IsInModal());
    engine.EndModal();  // an end without its beginning changes nothing
    EXPECT_NE(engine.GetMinuteTimer(), 0u);
}

TEST_F(CommandDispatchTest, TheEngineTheDocumentAndTheHostEachTakeTheirFunctions) {
    Open(NovelBook("a.txt"));
    engine.GetSettings().autoPlayPaused = false;
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextPage));      // the document
    EXPECT_GT(engine.GetDocument()->GetPosition(), 0);
    EXPECT_TRUE(engine.ExecuteCommand(kFnPreviousPage));
    EXPECT_EQ(engine.GetDocument()->GetPosition(), 0);
    EXPECT_TRUE(engine.ExecuteCommand(kFnToggleFullScreen));  // the engine's fallback
    EXPECT_TRUE(engine.GetSettings().viewLayout.fullScreen);
    EXPECT_TRUE(engine.ExecuteCommand(kFnNavigateToNext));
    // The text document opens the search bar itself.
    for (int id : {kFnSearch, kFnExit, kFnQuickSettings, kFnZoomIn}) EXPECT_TRUE(engine.ExecuteCommand(id));
    // kFnSearch is missing here because the document took it. The page, full-screen and navigation
    // commands above posted nothing either.
    EXPECT_EQ(host.PostedCommands(), (std::vector<int>{kFnExit, kFnQuickSettings, kFnZoomIn}));
    // A private engine has no host to post to.
    engine.SetHostWindow(nullptr);
    EXPECT_FALSE(engine.ExecuteCommand(kFnExit));
}

TEST_F(CommandDispatchTest, RotationCyclesTheOrientationsAndEndsVerticalText) {
    Open(NovelBook("a.txt"));
    // Set once, before the loop: the first rotation must clear it and the later ones must not
    // bring it back.
    engine.SetVerticalText(true);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(engine.ExecuteCommand(kFnRotateScreen));
        seen.push_back(engine.GetSettings().orientation);
        EXPECT_FALSE(engine.GetSettings().viewLayout.verticalText);
    }
    // The order wraps from 4 to 1, so the fourth rotation closes the circle at 2.
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 1, 2}));
}

int g_dayNight = 0;

TEST_F(CommandDispatchTest, DayOrNightChangesTheStyleOnlyWhenItDiffers) {
    RecordingListener listener;
    engine.AddListener(&listener);
    services->ShowDayNightMenu = [](CReaderEngine*) { return g_dayNight; };
    // Four menu results bring two settings notifications in all, so two of them change nothing;
    // the style ends as day.
    for (int choice : {1, 1, 0, 2}) {
        g_dayNight = choice;
        engine.ExecuteCommand(kFnDayNight);
    }
    EXPECT_FALSE(engine.GetSettings().textStyle.night);
    EXPECT_EQ(listener.settings, 2);
    // The listener is a local and the engine lives longer, so it is removed before it goes out of
    // scope.
    engine.RemoveListener(&listener);
}

std::u16string g_chosen;
std::u16string g_offeredFolder, g_offeredName;

TEST_F(CommandDispatchTest, ChosenBooksAndHistoryEntriesOpen) {
    std::u16string a = NovelBook("a.txt"), b = NovelBook("b.txt");
    Open(a);
    engine.ExecuteCommand(kFnNextPage);
    g_chosen = b;
    // Records the folder and name offered to the file page, taken from the open book, and hands
    // the choice back through out.
    services->BrowseForBook = [](const WCHAR* folder, const WCHAR* name, std::u16string* out, CReaderEngine*) {
        g_offeredFolder = folder;
        g_offeredName = name;
        *out = g_chosen;
        return 1;
    };
    EXPECT_TRUE(engine.ExecuteCommand(kFnOpenBook));
    EXPECT_EQ(g_offeredFolder, folder.Device());
    EXPECT_EQ(g_offeredName, u"a.txt");
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), b);
    // The history page hands back an index into the engine's history: a, where it was.
    services->ShowReadHisDlg = [](CReaderEngine*, CWnd*) { return 0; };
    // Opening b put a into the history. Both ASSERTs guard the index 0 used here and returned by
    // the history page, where 0 is a valid choice and not a cancel.
    ASSERT_EQ(engine.GetHistory().size(), 1u);
    ASSERT_EQ(engine.GetHistory()[0].path, a);
    // Copied before the command runs, so the last check compares with the position stored when a
    // was left.
    int left = engine.GetHistory()[0].entry.position;
    ASSERT_GT(left, 0);
    EXPECT_TRUE(engine.ExecuteCommand(kFnRecentBooks));
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), a);
    EXPECT_EQ(engine.GetDocument()->GetPosition(), left);
}

struct RecordingFeedback : CFeedbackWndBase {
    BOOL Show(const WCHAR* text) override {
        shown = text;
        return 1;
    }
    void Close(bool destroy) override {
        closed = true;
        // With destroy set the window frees itself, so it must come from new and must not be
        // touched after Close.
        if (destroy) delete this;
    }
    std::u16string shown;
    bool closed = false;
};
std::u16string g_feedbackText;
int g_feedbackWindows = 0;

TEST_F(CommandDispatchTest, NavigatingShowsThePleaseWaitWindow) {
    g_feedbackWindows = 0;
    services->CreateFeedbackWnd = []() -> CFeedbackWndBase* {
        ++g_feedbackWindows;
        struct Window : RecordingFeedback {
            // The engine owns the window and the test keeps no pointer to it, so the text is
            // copied out as it dies; the base's member shown is still alive at this point.
            ~Window() override { g_feedbackText = shown; }
        };
        return new Window();
    };
    Open(NovelBook("a.txt"));
    Open(NovelBook("b.txt"));
    engine.SavePosition(false);
    EXPECT_TRUE(engine.ExecuteCommand(kFnNavigateToPrevious));
    EXPECT_EQ(g_feedbackWindows, 1);
    // The global is filled only by the destructor, so this match also proves that the window was
    // destroyed.
    EXPECT_EQ(g_feedbackText, u"书籍导航中,请等待...");
}

}  // namespace
