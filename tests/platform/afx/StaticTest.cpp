/*
 * Checks how static text controls align, colour, repaint and store their text. The first three
 * tests use a dialog frame with three statics: each sets its handlers on the dialog, then Run
 * shows it and the lambda passed to Run reads pixels back from the screen. The last test needs no
 * dialog and questions a CStatic directly through its members and messages.
 */
#include <gtest/gtest.h>

#include "platform/afx/AfxWin.h"
#include "platform/afx/ControlHost.h"
#include "platform/gdi/GdiTestSupport.h"

using namespace qmtest;

namespace {

constexpr UINT kStaticsFrame = 951;
constexpr UINT kLeft = 1201, kCentre = 1202, kRight = 1203;

// The three controls share a size of 200 by 30 and differ only in id, alignment and height on the
// page, so their ink can be compared in the same client coordinates.
const DialogControl kStatics[] = {{WC_STATIC, kLeft, WS_VISIBLE | SS_LEFT, 10, 10, 200, 30},
                                  {WC_STATIC, kCentre, WS_VISIBLE | SS_CENTER, 10, 50, 200, 30},
                                  {WC_STATIC, kRight, WS_VISIBLE | SS_RIGHT, 10, 90, 200, 30}};
// The last number is the count of entries in kStatics and must change with that table.
const DialogFrame kFrames[] = {{kStaticsFrame, WS_POPUP, 0, 0, 0, 240, 320, u"Statics", kStatics, 3}};

class StaticTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Tests name their dialog by frame number alone, so the frame has to be registered before
        // a test body starts.
        AfxRegisterDialogFrames(kFrames, 1);
    }
};

HWND Item(CControlHostDlg& dlg, UINT id) { return ::GetDlgItem(dlg.m_hWnd, static_cast<int>(id)); }

void SetAllTexts(CControlHostDlg* dlg, const WCHAR* text) {
    for (UINT id : {kLeft, kCentre, kRight}) ::SetWindowTextW(::GetDlgItem(dlg->m_hWnd, static_cast<int>(id)), text);
}

}  // namespace

TEST_F(StaticTest, TextIsAlignedByStyleInTheColoursTheParentSets) {
    CControlHostDlg dlg(kStaticsFrame);
    // The colour handler hands this brush out on each request, so it has to live until Run has
    // returned.
    HBRUSH yellow = CreateSolidBrush(RGB(250, 250, 0));
    std::vector<HWND> asking;
    dlg.onCtlColor = [&](UINT message, HDC dc) -> LRESULT {
        EXPECT_EQ(message, static_cast<UINT>(WM_CTLCOLORSTATIC));
        SetTextColor(dc, RGB(0, 0, 200));
        SetBkColor(dc, RGB(250, 250, 0));
        return reinterpret_cast<LRESULT>(yellow);
    };
    // All three get the same text, which is what makes the width comparison at the end meaningful.
    dlg.onInit = [](CControlHostDlg* self) { SetAllTexts(self, u"一二 A"); };
    Run(dlg, "", [&] {
        RECT ink[3];
        UINT ids[] = {kLeft, kCentre, kRight};
        for (int i = 0; i < 3; ++i) {
            HWND s = Item(dlg, ids[i]);
            EXPECT_EQ(PixelAt(s, 0, 0), Rgb(250, 250, 0)) << i;
            EXPECT_GT(CountOnScreen(s, Rgb(0, 0, 200)), 20) << i;
            ink[i] = InkOnScreen(s, Rgb(250, 250, 0));
        }
        // In a control 200 wide, left-aligned ink must start in columns 0 to 2, right-aligned ink
        // must end past 197, and the middle of centred ink may lie 3 pixels either side of 100.
        EXPECT_LT(ink[0].left, 3);
        EXPECT_GT(ink[2].right, 197);
        EXPECT_NEAR((ink[1].left + ink[1].right) / 2, 100, 3);
        EXPECT_EQ(ink[0].right - ink[0].left, ink[2].right - ink[2].left);
    });
    DeleteObject(yellow);
}

TEST_F(StaticTest, WithoutAnAnswerItUsesTheSystemColoursAndGreyWhenDisabled) {
    CControlHostDlg dlg(kStaticsFrame);
    dlg.onInit = [](CControlHostDlg* self) {
        SetAllTexts(self, u"书");
        ::EnableWindow(::GetDlgItem(self->m_hWnd, kRight), FALSE);
    };
    Run(dlg, "", [&] {
        // Column 199 is the last one, far from a single left-aligned character, so it shows plain
        // background.
        EXPECT_EQ(PixelAt(Item(dlg, kLeft), 199, 0), Rgb(192, 192, 192));
        EXPECT_GT(CountOnScreen(Item(dlg, kLeft), Rgb(0, 0, 0)), 10);
        EXPECT_GT(CountOnScreen(Item(dlg, kRight), Rgb(128, 128, 128)), 10);
        // No black at all shows that grey replaces the normal text colour instead of being drawn
        // beside it.
        EXPECT_EQ(CountOnScreen(Item(dlg, kRight), Rgb(0, 0, 0)), 0);
    });
}

TEST_F(StaticTest, AHollowBrushLeavesWhatIsBeneathAndNewTextRepaints) {
    CControlHostDlg dlg(kStaticsFrame);
    dlg.onCtlColor = [&](UINT, HDC dc) -> LRESULT {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(200, 0, 0));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    };
    // The order matters: the green goes straight onto the screen over the control's area, and only
    // then does the new text make the control repaint. With a hollow brush that repaint draws red
    // glyphs and leaves the green around them.
    Script().Then([&] {
        // Children are clipped out of their parent's painting: beneath the control is
        // whatever the screen held there.
        HDC screen = GetDC(nullptr);
        HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
        RECT r;
        GetWindowRect(Item(dlg, kLeft), &r);
        FillRect(screen, &r, green);
        DeleteObject(green);
        ReleaseDC(nullptr, screen);
        ::SetWindowTextW(Item(dlg, kLeft), u"书");
    });
    Run(dlg, "", [&] {
        HWND s = Item(dlg, kLeft);
        EXPECT_GT(CountOnScreen(s, Rgb(200, 0, 0)), 10);
        // The bottom right corner of the 200 by 30 control is clear of the glyph, so green here
        // means the repaint did not fill the background.
        EXPECT_EQ(PixelAt(s, 199, 29), Rgb(0, 160, 0));
    });
}

TEST_F(StaticTest, ACreatedStaticTakesItsTextAndFont) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr));
    CStatic label;
    ASSERT_TRUE(label.Create(u"标题", WS_VISIBLE | SS_CENTER, RECT{0, 0, 100, 20}, &parent, 7));
    EXPECT_EQ(label.GetDlgCtrlID(), 7);
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(text.Str(), u"标题");
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The control gives back the very handle it was sent; being a stock font, it needs no
    // deletion.
    EXPECT_EQ(label.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(font));
    EXPECT_TRUE(label.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ(label.GetRuntimeClass()->m_lpszClassName, "CStatic");
}
