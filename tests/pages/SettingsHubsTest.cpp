// The three settings hubs: their rows open their pages and come back fitted to the
// screen, "返 回" closes the hub alone and "主 界 面" the main menu under it too.

#include <gtest/gtest.h>

#include "pages/AppSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/PicSettingDlg.h"
#include "pages/TxtSettingDlg.h"

namespace {

using qmtest::PageTest;

// Runs each hub from a queue of commands, and notes which window is active between them. Commands
// and Then queue their steps in order, and the launcher called last carries them out and returns
// when the hub closes. A row's command opens a page on top of the hub, so that page has to be
// ended by its own command before a hub command can follow.
class SettingsHubs : public PageTest {};

TEST_F(SettingsHubs, BackClosesTheHubAloneAndHomeTheMainMenuToo) {
    // Stands in for the main menu and records the commands it receives.
    qmtest::CCommandPage menu;
    ASSERT_TRUE(menu.Make(480, 640));
    Commands({kHubBackCommand});
    EXPECT_EQ(ShowAppSettingDlg(&engine, &menu), IDOK);
    // Delivers anything still waiting for the menu, so that an unwanted command would be recorded
    // by now.
    Play("idle 0\n");
    EXPECT_TRUE(menu.commands.empty());

    Commands({kHubHomeCommand});
    EXPECT_EQ(ShowTxtSettingDlg(&engine, &menu), IDOK);
    MSG m;
    // Home posts the command instead of sending it, so it is still in the queue. Taking it out
    // here lets its parameters be checked.
    ASSERT_TRUE(PeekMessageW(&m, menu.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(IDOK));
    EXPECT_EQ(m.lParam, 0);
}

struct HubRowCase {
    int (*hub)(CReaderEngine*, CWnd*);
    int command;
    const char* page;  // the page the row opens
    int pageEnd;       // the command that ends that page
};

class HubRows : public PageTest, public ::testing::WithParamInterface<HubRowCase> {};

TEST_P(HubRows, OpenTheirPagesAndReturnToTheHub) {
    const HubRowCase c = GetParam();
    // Class names of the active window, taken while the row's page is up and again after it has
    // closed.
    std::string opened, back;
    Commands({c.command});
    Then([&] { opened = ActiveClass(); });
    Commands({c.pageEnd});
    Then([&] { back = ActiveClass(); });
    Commands({kHubBackCommand});
    EXPECT_EQ(c.hub(&engine, nullptr), IDOK);
    EXPECT_EQ(opened, c.page);
    // The hub's own class name is not compared: it is enough that some page is active and that it
    // is not the one just closed. An empty name fails here too.
    EXPECT_EQ(back.substr(0, 1), "C");
    EXPECT_NE(back, c.page);
}

// A command has its meaning within one hub: 22772 opens the gesture page from the text hub and the
// normal picture page from the picture hub. The last value differs because the toolbar,
// auto-scroll and slide play pages do not end with IDOK here.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, HubRows,
    ::testing::Values(HubRowCase{ShowAppSettingDlg, 21000, "CAppGlobSettingDlg", IDOK},
                      HubRowCase{ShowAppSettingDlg, 21004, "CAppStyleSettingDlg", IDOK},
                      HubRowCase{ShowAppSettingDlg, 21001, "CAppAniSettingDlg", IDOK},
                      HubRowCase{ShowTxtSettingDlg, 21002, "CFontSettingDlg", IDOK},
                      HubRowCase{ShowTxtSettingDlg, 22774, "CKeyboardSettingDlg", IDOK},
                      HubRowCase{ShowTxtSettingDlg, 22776, "CToolbarSettingDlg", 32773},
                      HubRowCase{ShowPicSettingDlg, 22774, "CKeyboardSettingDlg", IDOK},
                      HubRowCase{ShowPicSettingDlg, 22776, "CToolbarSettingDlg", 32773},
                      HubRowCase{ShowTxtSettingDlg, 22782, "CReadSettingDlg", IDOK},
                      HubRowCase{ShowTxtSettingDlg, 22794, "CTypesetSettingDlg", IDOK},
                      HubRowCase{ShowTxtSettingDlg, 22781, "CAutoScrollSettingDlg", 6},
                      HubRowCase{ShowTxtSettingDlg, 22772, "CTxtGestureSettingDlg", IDOK},
                      HubRowCase{ShowTxtSettingDlg, 21005, "CAppWorkAreaSettingDlg", IDOK},
                      HubRowCase{ShowPicSettingDlg, 22772, "CPicNormalSettingDlg", IDOK},
                      HubRowCase{ShowPicSettingDlg, 22773, "CSlidePlaySettingDlg", 6}));

TEST_F(SettingsHubs, AHubFitsTheTurnedScreenWhenItsPageReturns) {
    RECT window{};
    Commands({21000});
    // The screen turns while the page covers the hub, so the hub has to pick up the new size when
    // it comes back.
    Play("rotate\nidle 0\n");
    Commands({IDOK});
    Then([&] { ::GetWindowRect(::GetActiveWindow(), &window); });
    Commands({kHubBackCommand});
    EXPECT_EQ(ShowAppSettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(qmtest::RectText(window), "0,0,640,480");
}

TEST_F(SettingsHubs, TheTextHubScrollsOnALandscapeScreen) {
    qmtest::UseScreenAndStyle(640, 480);
    int maxOffset = -1;
    Play("idle 0\n");
    Then([&] { Page()->GetScrollPanel().GetScrollRange(&maxOffset, nullptr); });
    Commands({kHubBackCommand});
    EXPECT_EQ(ShowTxtSettingDlg(&engine, nullptr), IDOK);
    // Until every row of the hub is in, the landscape screen may hold them all.
    size_t rows = CTxtSettingDlg::PageLayout().rows.size();
    // Both sides below are yes or no, so the check holds however many rows there are. Ten rows of
    // 60 under a title of 50 need 650; with a bar of 50 there is room for 430, so the hub must
    // scroll.
    int needed = GetStdHeight(kStdHeightTitleRow) + int(rows) * GetStdHeight(kStdHeightSettingsRow);
    EXPECT_EQ(maxOffset > 0, needed > 480 - GetStdHeight(kStdHeightButtonBar));
}

}  // namespace
