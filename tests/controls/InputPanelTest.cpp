/*
 * Tests the on-screen input panel's place above a bar, and the input context a page holds while
 * its input method is active. Results are read back from the system through SHSipInfo and the Imm
 * calls, beside the handle the caller keeps.
 */
#include "controls/InputPanel.h"

#include <gtest/gtest.h>

#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using InputPanel = qmtest::WindowTest;

namespace {

SIPINFO PanelInfo() {
    SIPINFO info{};
    // SHSipInfo expects the structure's size to be filled in before the call.
    info.cbSize = sizeof info;
    SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
    return info;
}

}  // namespace

TEST_F(InputPanel, RisesAboveTheBarUnlessItAlreadyShows) {
    ScreenBuffer::Instance().Resize(240, 320);
    ShellStartup();
    HWND page = MakeTop("page", RECT{0, 0, 240, 320});
    SHSipPreference(page, SIP_FORCEDOWN);
    // Measured while the panel is down, to show later that raising moves it without resizing it.
    int height = PanelInfo().rcSipRect.bottom - PanelInfo().rcSipRect.top;

    RaiseInputPanelAboveBar(page, 25);
    SIPINFO raised = PanelInfo();
    EXPECT_TRUE(raised.fdwFlags & SIPF_ON);
    EXPECT_EQ(raised.rcSipRect.bottom, 320 - 25);
    EXPECT_EQ(raised.rcSipRect.bottom - raised.rcSipRect.top, height);

    // Already up: a text box of another page taking the focus leaves it where it is.
    RaiseInputPanelAboveBar(page, 60);
    // Still 295; a second move would have put the bottom at 320 - 60 = 260.
    EXPECT_EQ(PanelInfo().rcSipRect.bottom, 320 - 25);
    SHSipPreference(page, SIP_FORCEDOWN);
}

TEST_F(InputPanel, InputMethodOpensWhileActiveAndIsLetGoAfter) {
    HWND page = MakeTop("page", RECT{0, 0, 10, 10});
    HIMC context = nullptr;
    SetInputMethodActive(page, context, true);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(ImmGetOpenStatus(context));
    HIMC first = context;
    SetInputMethodActive(page, context, true);
    EXPECT_EQ(context, first);

    SetInputMethodActive(page, context, false);
    EXPECT_EQ(context, nullptr);
    // The caller's handle is null by now, so the page is asked for its context again to see that
    // it was really closed.
    EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(page)));
    SetInputMethodActive(page, context, false);  // twice is harmless
    EXPECT_EQ(context, nullptr);

    // A window without a context (gone already) opens nothing.
    DestroyWindow(page);
    SetInputMethodActive(page, context, true);
    EXPECT_EQ(context, nullptr);
}
