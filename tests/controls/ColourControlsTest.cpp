#include <gtest/gtest.h>

#include "controls/ColourControls.h"
#include "platform/afx/ControlHost.h"
#include "platform/gdi/GdiTestSupport.h"

using namespace qmtest;

namespace {

class ColourControls : public WindowTest {
protected:
    ColourControls() {
        ScreenBuffer::Instance().Resize(240, 320);
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr);
    }

    // One of each, one above the other, with a text and a caption.
    void CreateOneOfEach() {
        ASSERT_TRUE(label.Create(u"书名", WS_VISIBLE, RECT{10, 10, 110, 40}, &parent, 1));
        ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{10, 50, 110, 80}, &parent, 2));
        ASSERT_TRUE(button.Create(u"确定", WS_VISIBLE, RECT{10, 90, 110, 120}, &parent, 3));
        edit.SetWindowText(u"第一章");
    }

    CWnd parent;
    CColorStatic label;
    CColorEdit edit;
    CColorButton button;
};

// The parent's answer to a colour question that control asks with surface's context,
// which starts out in colours no control chooses; the surface is then filled with the
// brush answered.
HBRUSH AskParent(CWnd& parent, const CWnd& control, UINT message, TestSurface& surface) {
    SetTextColor(surface.dc(), RGB(9, 9, 9));
    SetBkColor(surface.dc(), RGB(1, 1, 1));
    SetBkMode(surface.dc(), OPAQUE);
    auto brush = reinterpret_cast<HBRUSH>(parent.SendMessage(message, reinterpret_cast<WPARAM>(surface.dc()),
                                                             reinterpret_cast<LPARAM>(control.m_hWnd)));
    RECT all{0, 0, surface.width(), surface.height()};
    if (brush) FillRect(surface.dc(), &all, brush);
    return brush;
}

// A control answers with its colours, the system's background and black text at first,
// and with a brush of its background colour; a new colour is answered from then on.
template <typename Control>
void ExpectAnswers(CWnd& parent, Control& control, UINT message, COLORREF initialBack) {
    TestSurface surface(4, 4);
    ASSERT_NE(AskParent(parent, control, message, surface), nullptr);
    EXPECT_EQ(surface.At(1, 1), Rgb(GetRValue(initialBack), GetGValue(initialBack), GetBValue(initialBack)));
    EXPECT_EQ(GetBkColor(surface.dc()), initialBack);
    EXPECT_EQ(GetTextColor(surface.dc()), RGB(0, 0, 0));
    control.SetBackColour(RGB(10, 20, 30));
    control.SetTextColour(RGB(200, 100, 0));
    ASSERT_NE(AskParent(parent, control, message, surface), nullptr);
    EXPECT_EQ(surface.At(1, 1), Rgb(10, 20, 30));
    EXPECT_EQ(GetBkColor(surface.dc()), RGB(10, 20, 30));
    EXPECT_EQ(GetTextColor(surface.dc()), RGB(200, 100, 0));
    EXPECT_EQ(GetBkMode(surface.dc()), OPAQUE);
}

}  // namespace

TEST_F(ColourControls, EachAnswersTheReflectedQuestionWithItsColoursAndBrush) {
    CreateOneOfEach();
    ExpectAnswers(parent, label, WM_CTLCOLORSTATIC, RGB(255, 255, 255));
    ExpectAnswers(parent, edit, WM_CTLCOLOREDIT, RGB(255, 255, 255));
    ExpectAnswers(parent, button, WM_CTLCOLORBTN, RGB(192, 192, 192));
}

TEST_F(ColourControls, ATransparentStaticLeavesTheTextCellsAlone) {
    ASSERT_TRUE(label.Create(u"书", WS_VISIBLE, RECT{0, 0, 100, 30}, &parent, 1));
    label.SetBackColour(RGB(0, 90, 0));
    label.SetTransparent(true);
    TestSurface surface(4, 4);
    ASSERT_NE(AskParent(parent, label, WM_CTLCOLORSTATIC, surface), nullptr);
    EXPECT_EQ(GetBkMode(surface.dc()), TRANSPARENT);
    EXPECT_EQ(GetBkColor(surface.dc()), RGB(1, 1, 1));  // not set
    EXPECT_EQ(surface.At(1, 1), Rgb(0, 90, 0));         // the background is still its own
    label.SetTransparent(false);
    AskParent(parent, label, WM_CTLCOLORSTATIC, surface);
    EXPECT_EQ(GetBkMode(surface.dc()), OPAQUE);
    EXPECT_EQ(GetBkColor(surface.dc()), RGB(0, 90, 0));
}

TEST_F(ColourControls, AnEditableEditTurnsWhiteAndAReadOnlyOneKeepsItsBackground) {
    ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 100, 30}, &parent, 1));
    edit.SetBackColour(RGB(0, 0, 120));
    TestSurface surface(4, 4);
    EXPECT_TRUE(edit.SetReadOnly(TRUE));
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    // Read-only, the edit asks as a static text does; the answer is the same.
    AskParent(parent, edit, WM_CTLCOLORSTATIC, surface);
    EXPECT_EQ(surface.At(1, 1), Rgb(0, 0, 120));
    EXPECT_TRUE(edit.SetReadOnly(FALSE));
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
    AskParent(parent, edit, WM_CTLCOLOREDIT, surface);
    EXPECT_EQ(surface.At(1, 1), Rgb(255, 255, 255));
    EXPECT_EQ(GetBkColor(surface.dc()), RGB(255, 255, 255));
    // White is now its background colour, which read-only keeps.
    edit.SetReadOnly(TRUE);
    AskParent(parent, edit, WM_CTLCOLORSTATIC, surface);
    EXPECT_EQ(surface.At(1, 1), Rgb(255, 255, 255));
}

TEST_F(ColourControls, TextAndBackgroundAreDrawnInTheColoursSet) {
    CreateOneOfEach();
    Pump();
    CWnd* controls[] = {&label, &edit, &button};
    for (CWnd* c : controls) EXPECT_EQ(CountOnScreen(c->m_hWnd, Rgb(255, 255, 0)), 0);
    label.SetBackColour(RGB(0, 128, 128));
    label.SetTextColour(RGB(255, 255, 0));
    edit.SetBackColour(RGB(0, 128, 128));
    edit.SetTextColour(RGB(255, 255, 0));
    button.SetBackColour(RGB(0, 128, 128));
    button.SetTextColour(RGB(255, 255, 0));
    Pump();  // each repainted itself
    for (CWnd* c : controls) {
        EXPECT_EQ(PixelAt(c->m_hWnd, 50, 3), Rgb(0, 128, 128)) << c->GetRuntimeClass()->m_lpszClassName;
        EXPECT_GT(CountOnScreen(c->m_hWnd, Rgb(255, 255, 0)), 10) << c->GetRuntimeClass()->m_lpszClassName;
    }
}
