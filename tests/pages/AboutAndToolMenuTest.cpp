// The about page and the old tool menu on a headless run.

#include <gtest/gtest.h>

#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/QMAboutDlg.h"
#include "pages/ToolMenuDlg.h"

namespace {

// The about page with its rows in reach and the commands it is sent kept.
class AboutProbe : public CQMAboutDlg {
public:
    AboutProbe() : CQMAboutDlg(nullptr) {}
    // The command is recorded before the base class handles it, so the list keeps arrival order
    // and also holds the IDOK that ends the page.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(int(LOWORD(wParam)));
        return CQMAboutDlg::OnCommand(wParam, lParam);
    }
    // The pointers lead into the page's own rows, so they are good only as long as the probe
    // lives. The test asks for them during the modal run, after an idle step.
    std::vector<IUIItem*> PlacedRows() {
        std::vector<IUIItem*> placed;
        for (CTextItem& row : rows) placed.push_back(&row);
        return placed;
    }
    std::vector<int> commands;
};

using AboutPage = qmtest::PageTest;

TEST_F(AboutPage, FourRowsThatDoNothingAndBack) {
    AboutProbe page;
    SetDialogOwner(&page, &engine);
    std::vector<RECT> rects;
    Play("idle 0\n");
    Then([&] {
        for (IUIItem* row : page.PlacedRows()) {
            RECT r;
            row->GetRect(&r);
            rects.push_back(r);
        }
    });
    // Each row tapped, then "返 回".
    int top = GetStdHeight(kStdHeightTitleRow), height = GetStdHeight(kStdHeightSettingsRow);
    // Each tap lands in the middle of its row: with a top of 50 and a height of 60, row 2 would be
    // tapped at 50 + 120 + 30 = 200. The idle step lets one tap's command arrive before the next
    // tap.
    for (int i = 0; i < CQMAboutDlg::kRowCount; ++i) Play(qmtest::Tap(100, top + i * height + height / 2) + "idle 0\n");
    Play(TapBarButton(0));
    EXPECT_EQ(page.DoModal(), IDOK);
    ASSERT_EQ(rects.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rects[size_t(i)].top, top + i * height);
        EXPECT_EQ(rects[size_t(i)].right, 480);
    }
    EXPECT_EQ(page.commands, (std::vector<int>{CQMAboutDlg::kRowCommand, CQMAboutDlg::kRowCommand,
                                               CQMAboutDlg::kRowCommand, CQMAboutDlg::kRowCommand, IDOK}));
}

TEST_F(AboutPage, TheLauncherTakesTheEnginesWindowTransitions) {
    FXRecord enter = engine.GetSettings().animation.records[kFxWinEnter];
    enter.type = 0;
    // The edited copy goes back into the engine before either launch, so both runs start with an
    // enter record of type 0.
    engine.GetSettings().animation.records[kFxWinEnter] = enter;
    Play("idle 0\n");
    Then([&] { Shot("about-480x640"); });
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowAboutDlg(&engine, nullptr), IDCANCEL);
    Play(qmtest::KeyScript({"RETURN"}) + TapBarButton(0));
    EXPECT_EQ(ShowAboutDlg(&engine, nullptr), IDOK);
}

// The old tool menu hands its commands to its parent.
using ToolMenu = qmtest::PageTest;

TEST_F(ToolMenu, PassesItsCommandsOnAndClosesForTwoOfThem) {
    qmtest::CCommandPage parent;
    ASSERT_TRUE(parent.Make(480, 640));
    CToolMenuDlg page(&parent);
    // 22780 reaches the parent and leaves the menu open, 32771 is not handed on, and 22790 is
    // handed on and ends the run with IDOK.
    Play("idle 0\ncommand 22780\nidle 0\ncommand 32771\nidle 0\ncommand 22790\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(parent.commands, (std::vector<int>{22780, 22790}));
    CToolMenuDlg again(&parent);
    // No further command follows in this script, so 32773 has to close the menu itself as well as
    // reach the parent.
    Play("idle 0\ncommand 32773\n");
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(parent.commands.back(), 32773);
}

}  // namespace
