// The engine reaching this layer's pop-ups through the table the program fills at
// start-up: the day or night menu for reader function 112, the please-wait window.

#include <gtest/gtest.h>

#include "controls/ControlServices.h"
#include "controls/DialogTestSupport.h"
#include "controls/FeedbackWnd.h"
#include "engine/EngineFixture.h"
#include "engine/ReaderFunction.h"

namespace {

// Both tests act only through the engine's own calls, so they pass only if the filled table leads
// back to this layer's windows. The first runs the menu with scripted keys and checks the setting
// and the change notifications; the second follows one wait window from creation through hiding to
// closing.
class ControlServices : public qmtest::DialogTest {
protected:
    ControlServices() { FillControlServices(GetEngineServices()); }
    qmtest::ScopedEngineServices services;
    qmtest::ProgramFolder folder;
    qmtest::TestEngine engine;
    qmtest::RecordingListener listener;
};

struct DayNightCase {
    bool nightBefore;
    const char* keys;
    bool nightAfter;
    int notifications;
};

class ControlServicesDayNight : public ControlServices, public ::testing::WithParamInterface<DayNightCase> {};

TEST_P(ControlServicesDayNight, TheMenuSetsTheNightColoursAndCancellingKeepsThem) {
    const DayNightCase c = GetParam();
    engine.GetSettings().textStyle.night = c.nightBefore;
    engine.AddListener(&listener);
    // The keys are queued before the command runs, because the outcome is checked as soon as
    // ExecuteCommand returns.
    Play(c.keys);
    EXPECT_TRUE(engine.ExecuteCommand(kFnDayNight));
    EXPECT_EQ(engine.GetSettings().textStyle.night, c.nightAfter);
    EXPECT_EQ(listener.settings, c.notifications);
    engine.RemoveListener(&listener);
}

// From night, RETURN alone gives day, so the highlight does not start on the current setting. UP
// then RETURN picks night again: a choice that changes nothing sends 0 notifications, just like
// cancelling.
INSTANTIATE_TEST_SUITE_P(Choices, ControlServicesDayNight,
                         ::testing::Values(DayNightCase{false, "key DOWN\nkey RETURN\n", true, 1},
                                           DayNightCase{true, "key RETURN\n", false, 1},
                                           DayNightCase{true, "key UP\nkey RETURN\n", true, 0},
                                           // Cancelled at night: it stays night.
                                           DayNightCase{true, "key ESCAPE\n", true, 0}));

TEST_F(ControlServices, TheEngineMakesPleaseWaitWindowsAndHidesTheCurrentOneForANewBook) {
    qmtest::HostWindow host;
    engine.SetHostWindow(host.hwnd);
    CFeedbackWndBase* wait = engine.CreateFeedbackWindow();
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait->Show(u"装载中....."));
    // The engine hands back only the base type; the cast proves which class was made and gives
    // access to its visibility.
    auto* window = dynamic_cast<CUIFeedBackMsgWnd*>(wait);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    engine.PageCommand(kFnOpenBook, nullptr);
    EXPECT_FALSE(window->IsWindowVisible());
    // Opening a book only hides the window: it stays the current one until Close.
    EXPECT_EQ(GetCurrentFeedbackWnd(), wait);
    wait->Close(true);
    EXPECT_EQ(GetCurrentFeedbackWnd(), nullptr);
}

}  // namespace
