/*
 * Opens a small dialog with two push buttons and checks how they answer pen strokes, the space key
 * and the colours given by their parent. Each test queues script lines and readings first; Run
 * then opens the dialog, plays them in order and makes the last checks. Bind has to come before
 * Run, because its callback attaches the two CButton members to the live windows. Readings sit
 * between script lines, since a button's state lasts only until the next input.
 */
#include <gtest/gtest.h>

#include "platform/afx/AfxWin.h"
#include "platform/afx/ControlHost.h"
#include "platform/gdi/GdiTestSupport.h"

using namespace qmtest;

namespace {

constexpr UINT kButtonsFrame = 952;
constexpr UINT kPlain = 1301, kDefault = 1302;

// The plain button comes first, so it is the first tab stop and has the focus when the dialog
// opens.
const DialogControl kButtons[] = {{WC_BUTTON, kPlain, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 100, 40},
                                  {WC_BUTTON, kDefault, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 80, 100, 40}};
// The frame sits at the screen's origin, so a control's place in the table is also its place on
// the screen. The closing 2 is the number of controls.
const DialogFrame kFrames[] = {{kButtonsFrame, WS_POPUP, 0, 0, 0, 240, 320, u"Buttons", kButtons, 2}};

class ButtonTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        AfxRegisterDialogFrames(kFrames, 1);
    }

    // The dialog's buttons, bound while it runs.
    void Bind(CControlHostDlg& dlg) {
        dlg.onInit = [this](CControlHostDlg* self) {
            ASSERT_TRUE(plain.Attach(::GetDlgItem(self->m_hWnd, kPlain)));
            ASSERT_TRUE(byDefault.Attach(::GetDlgItem(self->m_hWnd, kDefault)));
            plain.SetWindowText(u"确定");
        };
    }

    CButton plain, byDefault;
};

}  // namespace

// The first tap gives the one expected click. The second stroke goes down inside, moves to x =
// 170, past the right edge at 120, and lifts there. The pushed look goes, the focus stays and the
// capture is released.
TEST_F(ButtonTest, ATapClicksAndAStrokeThatLeavesTheButtonDoesNot) {
    CControlHostDlg dlg(kButtonsFrame);
    Bind(dlg);
    UINT heldState = 0, outsideState = 0;
    // The plain button covers (20, 20)-(120, 60) of the screen.
    ASSERT_TRUE(Script().Play("tap 70 40\ndown 70 40\n"));
    Script().Then([&] { heldState = plain.GetState(); });
    ASSERT_TRUE(Script().Play("move 170 40\n"));
    Script().Then([&] { outsideState = plain.GetState(); });
    Run(dlg, "up 170 40\n", [&] {
        EXPECT_EQ(dlg.Only({"clicked"}).size(), 1u);
        EXPECT_EQ(heldState, static_cast<UINT>(BST_PUSHED | BST_FOCUS));
        EXPECT_EQ(outsideState, static_cast<UINT>(BST_FOCUS));
        EXPECT_EQ(plain.GetState(), static_cast<UINT>(BST_FOCUS));
        EXPECT_EQ(GetCapture(), nullptr);
    });
}

// Pressing space only pushes the button; the click comes when the key is released.
TEST_F(ButtonTest, SpaceClicksTheFocusedButtonOnItsRelease) {
    CControlHostDlg dlg(kButtonsFrame);
    Bind(dlg);
    UINT downState = 0;
    Script().Then([&] { EXPECT_EQ(GetFocus(), plain.m_hWnd); });  // the first tab stop
    ASSERT_TRUE(Script().Play("keydown SPACE\n"));
    Script().Then([&] {
        downState = plain.GetState();
        EXPECT_TRUE(dlg.Only({"clicked"}).empty());
    });
    Run(dlg, "keyup SPACE\n", [&] {
        EXPECT_EQ(downState & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
        EXPECT_EQ(dlg.Only({"clicked"}).size(), 1u);
        EXPECT_EQ(plain.GetState() & BST_PUSHED, 0u);
    });
}

TEST_F(ButtonTest, TheFaceAndCaptionTakeTheParentsColoursOrTheSystems) {
    CControlHostDlg dlg(kButtonsFrame);
    Bind(dlg);
    Script().Then([&] {
        // The system's face, a one-pixel frame, and a heavier one for the default button.
        EXPECT_EQ(PixelAt(plain, 50, 3), Rgb(192, 192, 192));
        EXPECT_EQ(PixelAt(plain, 50, 0), Rgb(0, 0, 0));
        EXPECT_EQ(PixelAt(plain, 50, 1), Rgb(192, 192, 192));
        EXPECT_EQ(PixelAt(byDefault, 50, 1), Rgb(0, 0, 0));
        // The outline of a 100 by 40 button is about 2 * (100 + 40) = 280 pixels, so a count above
        // 290 means the caption is drawn as well.
        EXPECT_GT(CountOnScreen(plain, Rgb(0, 0, 0)), 2 * 140 + 10);  // frame and caption
        // Changes made at the end of one step are looked at in the next, after the button has had
        // a chance to repaint.
        plain.SetState(TRUE);
    });
    Script().Then([&] {
        EXPECT_EQ(PixelAt(plain, 50, 1), Rgb(128, 128, 128));  // pushed: the face sinks
        plain.SetState(FALSE);
        plain.EnableWindow(FALSE);
    });
    // The handler returns this brush for painting while the dialog runs, so it is deleted only
    // after Run returns.
    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
    Script().Then([&] {
        EXPECT_GT(CountOnScreen(plain, Rgb(128, 128, 128)), 10);  // a disabled caption is grey
        plain.EnableWindow(TRUE);
        dlg.onCtlColor = [&](UINT message, HDC dc) -> LRESULT {
            EXPECT_EQ(message, static_cast<UINT>(WM_CTLCOLORBTN));
            SetTextColor(dc, RGB(255, 255, 0));
            SetBkColor(dc, RGB(0, 128, 128));
            return reinterpret_cast<LRESULT>(teal);
        };
        // Setting the handler paints nothing by itself; the button must be invalidated to ask for
        // its colours again.
        plain.Invalidate(FALSE);
    });
    Run(dlg, "", [&] {
        EXPECT_EQ(PixelAt(plain, 50, 3), Rgb(0, 128, 128));
        EXPECT_GT(CountOnScreen(plain, Rgb(255, 255, 0)), 10);
    });
    DeleteObject(teal);
}
