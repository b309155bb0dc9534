// Start-up as the program runs it: the splash while the main window builds, the main
// window as the one loop, the task bar back afterwards, and a second start handing over
// to the first.

#include <sys/stat.h>

#include "app/ReaderApp.h"
#include "app/ReaderFixture.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderFunction.h"
#include "pages/WelcomeDlg.h"
#include "platform/device/Com.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace qmtest {
namespace {

const WCHAR kCaption[] = u"Quillmere";

class ReaderAppTest : public ReaderTest {
protected:
    void TearDown() override {
        ReleaseSingleInstanceMutex(&theApp.mutex);
        ReaderTest::TearDown();
    }
    static bool& splashSeen() {
        static bool seen;
        return seen;
    }
    static bool& splashGoneWhenReading() {
        static bool gone;
        return gone;
    }
    // Once the reading screen is up: notes whether the splash has gone, and exits.
    static void CALLBACK ExitOnceReading(HWND, UINT, UINT_PTR timer, DWORD) {
        if (theApp.splash) splashSeen() = true;
        HWND main = FindWindowW(nullptr, kCaption);
        if (!main || !IsWindowVisible(main)) return;
        KillTimer(nullptr, timer);
        splashGoneWhenReading() = theApp.splash == nullptr;
        PostMessageW(main, WM_COMMAND, kFnExit, 0);
    }

    TempDir runtime;  // the single-instance mutex of these runs only
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.Path()};
};

TEST_F(ReaderAppTest, ARunGoesFromTheSplashToTheMainWindowAndEndsWithTheTaskBarBack) {
    splashSeen() = splashGoneWhenReading() = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 10, ExitOnceReading);
    ASSERT_NE(timer, 0u);
    EXPECT_FALSE(theApp.InitInstance()) << "the class library never runs a loop of its own";
    CoUninitialize();  // start-up's own, beside the fixture's
    EXPECT_TRUE(splashGoneWhenReading());
    EXPECT_EQ(theApp.splash, nullptr);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, kCaption), nullptr) << "the main window is gone with its loop";
    EXPECT_NE(theApp.mutex, nullptr) << "held until the process ends";
    ShowTaskBar(false);  // as full-screen reading leaves it
    theApp.ExitInstance();
    EXPECT_TRUE(IsWindowVisible(FindWindowW(TASKBAR_CLASS, nullptr)));
    struct stat info;
    EXPECT_NE(stat(folder.Host("Registry.dat").c_str(), &info), 0) << "nothing is kept under the registry key";
}

TEST_F(ReaderAppTest, ASecondStartBringsTheFirstToTheFrontAndEndsAtOnce) {
    HANDLE first = nullptr;
    ASSERT_TRUE(CreateSingleInstanceMutex(&first));
    HWND running = MakeTop("first", RECT{0, 0, 100, 100}, WS_POPUP, nullptr, kCaption);
    ASSERT_FALSE(IsWindowVisible(running));
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(IsWindowVisible(running));
    EXPECT_EQ(GetForegroundWindow(), running);
    EXPECT_EQ(theApp.splash, nullptr) << "nothing else starts";
    EXPECT_EQ(FindWindowW(nullptr, kCaption), running) << "no second main window";
    DestroyWindow(running);
    ReleaseSingleInstanceMutex(&first);
}

}  // namespace
}  // namespace qmtest
