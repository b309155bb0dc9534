// The splash page: the welcome picture over the screen, and its leave into the first
// reading screen with the turn at the screen's own frame count, after which it is gone.

#include "app/ReaderApp.h"
#include "app/ReaderFixture.h"
#include "controls/ScreenMetrics.h"
#include "graphics/LargeScreen.h"
#include "graphics/TransitionType.h"
#include "pages/WelcomeDlg.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"

namespace qmtest {
namespace {

// A splash page that notes how it was asked to leave (kept beyond the page, which the
// hand-off deletes).
class RecordingWelcomeDlg : public CWelcomeDlg {
public:
    void SetBackground(HBITMAP background, const FXRecord& leave) override {
        Left() = leave;
        CWelcomeDlg::SetBackground(background, leave);
    }
    static FXRecord& Left() {
        static FXRecord left;
        return left;
    }
};

class WelcomeDlgTest : public ReaderTest {
protected:
    static int& sleeps() {
        static int count;
        return count;
    }
    // The program's splash, as start-up makes it (with the input panel's button gone).
    RecordingWelcomeDlg* ShowSplash() {
        ShowSipButton(false);
        auto* splash = new RecordingWelcomeDlg();
        EXPECT_TRUE(splash->Create(kPageTemplate211, nullptr));
        splash->ShowWindow(SW_SHOW);
        splash->UpdateWindow();
        theApp.splash = splash;
        return splash;
    }
    void TearDown() override {
        DestroySplash();
        ReaderTest::TearDown();
    }
};

TEST_F(WelcomeDlgTest, TheSplashShowsTheWelcomePictureOverTheWholeScreen) {
    ShowSplash();
    Pump();
    CSkinElement* welcome = GetCurrentUIStyle()->GetWelcomeImage();
    ASSERT_TRUE(welcome->IsLoaded());
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    CMemoryDC expected;
    ASSERT_TRUE(expected.Create(nullptr, width, height, true));
    welcome->Draw(expected.dc, RECT{0, 0, width, height});
    HDC screen = GetDC(nullptr);
    int same = 0, all = 0;
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 7, ++all) same += GetPixel(screen, x, y) == GetPixel(expected.dc, x, y);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(same, all);
}

TEST_F(WelcomeDlgTest, TheSplashLeavesIntoTheFirstScreenWithTheTurnAndIsGone) {
    struct {
        int width, height;
        bool large;
    } screens[] = {{480, 640, true}, {240, 320, false}, {640, 480, true}};
    ASSERT_NE(FXRecord(kTransitionTurn, true).frames, FXRecord(kTransitionTurn, false).frames);
    for (const auto& s : screens) {
        ScreenBuffer::Instance().Resize(s.width, s.height);
        ASSERT_EQ(IsLargeScreen(), s.large);
        HWND window = ShowSplash()->m_hWnd;
        RecordingWelcomeDlg::Left() = FXRecord();
        sleeps() = 0;
        PlatformClock::SleepObserver before = PlatformClock::SetSleepObserver([] { ++sleeps(); });
        auto dialog = Start(WriteBook());  // its first loop turn hands over from the splash
        PlatformClock::SetSleepObserver(before);
        const FXRecord& left = RecordingWelcomeDlg::Left();
        EXPECT_EQ(left.type, kTransitionTurn) << s.width;
        EXPECT_EQ(left.frames, FXRecord(kTransitionTurn, s.large).frames) << s.width;
        EXPECT_GE(sleeps(), left.frames) << "the frames were played, one sleep each";
        EXPECT_EQ(theApp.splash, nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(WelcomeDlgTest, WithoutASplashTheFirstScreenSimplyShows) {
    ASSERT_EQ(theApp.splash, nullptr);
    auto dialog = Start(WriteBook());
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(theApp.splash, nullptr);
}

}  // namespace
}  // namespace qmtest
