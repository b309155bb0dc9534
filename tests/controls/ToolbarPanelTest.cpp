// The toolbar panel: taps and keys on its buttons become commands to the page, with the
// pen followed out of the panel; disabled buttons and buttonless keys send nothing.

#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"
#include "controls/RangeItems.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "platform/win/InputRouter.h"

using qmtest::At;

namespace {

// 480 x 640: a bar 50 high at the bottom, thirds of 160; a tap moves less than 20.
class ToolbarPanelTest : public qmtest::ControlsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.Make(480, 640));
        ASSERT_TRUE(toolbar.Create(RECT{0, 0, 10, 10}, CToolbarPanel::kControlId, &page));
        toolbar.Move(0, 590, 480, 50);
        toolbar.bar.SetButton(0, u"返 回", 1);
        toolbar.bar.SetButton(2, u"操 作", 32774);
        qmtest::Pump();
    }
    void TearDown() override { toolbar.DestroyWindow(); }

    void Tap(int x1, int y1, int x2, int y2) {
        toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x1, y1));
        toolbar.SendMessage(WM_LBUTTONUP, 0, At(x2, y2));
    }
    std::vector<int> Commands() {
        qmtest::Pump();
        return page.commands;
    }
    // The screen at a point of the bar.
    uint32_t Screen(int x, int y) { return ScreenBuffer::Instance().Row(590 + y)[x]; }

    qmtest::CCommandPage page;
    CToolbarPanel toolbar;
};

TEST_F(ToolbarPanelTest, ATapOnAButtonSendsItsCommandAndMovingTenPixelsCancelsIt) {
    Tap(40, 25, 59, 44);
    Tap(470, 25, 470, 25);
    EXPECT_EQ(Commands(), (std::vector<int>{1, 32774}));
    EXPECT_EQ(page.lParams, (std::vector<LPARAM>{0, 0}));
    Tap(40, 25, 60, 25);  // exactly 20 = ScaleX(10): cancelled
    Tap(40, 5, 40, 25);
    Tap(240, 25, 240, 25);  // no middle button
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(ToolbarPanelTest, ThePressedHighlightFollowsThePenOutOfThePanel) {
    uint32_t rest = Screen(400, 25);
    InputRouter::PenDown(400, 590 + 25);
    qmtest::Pump();
    EXPECT_EQ(toolbar.bar.GetPressedButton(), 2);
    EXPECT_NE(Screen(400, 25), rest);
    EXPECT_EQ(CWnd::GetCapture(), &toolbar);
    // Released over the page: the capture brings the release here.
    POINT outside{400, 100};
    page.ClientToScreen(&outside);
    InputRouter::PenUp(outside.x, outside.y);
    qmtest::Pump();
    EXPECT_EQ(toolbar.bar.GetPressedButton(), -1);
    EXPECT_EQ(Screen(400, 25), rest);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarPanelTest, DisabledButtonsNeitherLightUpNorSendByPenOrKey) {
    toolbar.bar.EnableButton(2, false);
    uint32_t rest = Screen(400, 25);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(400, 25));
    EXPECT_EQ(Screen(400, 25), rest);
    toolbar.SendMessage(WM_LBUTTONUP, 0, At(400, 25));
    EXPECT_TRUE(toolbar.OnKeyDown(VK_RIGHT));
    EXPECT_TRUE(toolbar.OnKeyUp(VK_RIGHT));
    EXPECT_EQ(toolbar.bar.GetPressedButton(), -1);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarPanelTest, LeftAndRightAndTheSoftKeysPressTheOuterButtons) {
    EXPECT_TRUE(toolbar.OnKeyDown(VK_LEFT));
    EXPECT_EQ(toolbar.bar.GetPressedButton(), 0);
    EXPECT_TRUE(toolbar.OnKeyUp(VK_LEFT));
    EXPECT_EQ(toolbar.bar.GetPressedButton(), -1);
    EXPECT_TRUE(toolbar.OnKeyUp(VK_F2));
    EXPECT_TRUE(toolbar.OnKeyUp(VK_F1));
    EXPECT_FALSE(toolbar.OnKeyUp(VK_UP));
    EXPECT_FALSE(toolbar.OnKeyDown(VK_RETURN));
    EXPECT_EQ(Commands(), (std::vector<int>{1, 32774, 1}));
    // A page with only a middle button: Left and Right are not its.
    toolbar.bar.SetButton(0, u"", 0);
    toolbar.bar.SetButton(2, u"", 0);
    toolbar.bar.SetButton(1, u"返 回", 1);
    EXPECT_FALSE(toolbar.OnKeyDown(VK_LEFT));
    EXPECT_FALSE(toolbar.OnKeyUp(VK_RIGHT));
    Tap(10, 25, 10, 25);
    Tap(240, 25, 240, 25);
    EXPECT_EQ(Commands(), (std::vector<int>{1, 32774, 1, 1}));
}

// The page hands keys to the scroll panel first, then to the buttons.
TEST_F(ToolbarPanelTest, ASliderRowTakesLeftAndRightBeforeTheButtonsDo) {
    CScrollPanel panel;
    ASSERT_TRUE(panel.Create(RECT{0, 0, 480, 590}, CScrollPanel::kControlId, &page));
    CTextItem row;
    CSliderItem slider;
    row.SetBounds(0, 0, 480, 76);
    slider.SetBounds(0, 76, 480, 76);
    slider.SetCommand(1028);
    slider.SetValue(50);
    panel.AddItem(&row);
    panel.AddItem(&slider);
    auto key = [&](UINT vk) {
        if (!panel.OnKeyDown(vk)) toolbar.OnKeyDown(vk);
        if (!panel.OnKeyUp(vk)) toolbar.OnKeyUp(vk);
    };
    panel.SetFocusItem(&slider);
    key(VK_RIGHT);
    EXPECT_EQ(slider.GetValue(), 51);
    panel.SetFocusItem(&row);
    key(VK_RIGHT);
    key(VK_LEFT);
    EXPECT_EQ(Commands(), (std::vector<int>{1028, 32774, 1}));
    panel.DestroyWindow();
}

TEST_F(ToolbarPanelTest, PaintingIntoASnapshotLeavesTheBarInItsPlace) {
    qmtest::TestSurface snapshot(480, 640);
    snapshot.Fill(0xC0C0C0);
    toolbar.PaintTo(snapshot.dc(), RECT{0, 590, 480, 640});
    EXPECT_EQ(snapshot.At(240, 100), 0xC0C0C0u);
    for (int x : {5, 240, 475}) EXPECT_EQ(snapshot.At(x, 620), Screen(x, 30)) << x;
    RECT r;
    toolbar.bar.GetRect(&r);
    EXPECT_EQ(r.top, 0);
    toolbar.SetBarWidth(300);
    toolbar.bar.GetRect(&r);
    EXPECT_EQ(r.right, 300);
}

}  // namespace
