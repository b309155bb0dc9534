/*
 * Turns the screen through ChangeDisplaySettingsEx and checks the new size, the messages to
 * top-level windows and the refusal of bad requests. It runs on the WindowTest fixture, with
 * Display as another name for it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Display.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using Display = qmtest::WindowTest;

namespace {
// Changing one argument from its default gives a request with just that fault.
LONG Rotate(DWORD orientation, DWORD fields = DM_DISPLAYORIENTATION, WORD size = sizeof(DEVMODEW)) {
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = size;
    mode.dmFields = fields;
    mode.dmDisplayOrientation = orientation;
    return ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr);
}
}  // namespace

TEST_F(Display, TurningSwapsTheScreenAndTellsEveryTopLevelWindow) {
    ScreenBuffer::Instance().Resize(480, 640);
    MakeTop("a", RECT{0, 0, 10, 10});
    MakeTop("b", RECT{0, 0, 10, 10}, WS_POPUP);
    // Pumping and clearing before the first turn keeps creation messages out of the counts.
    Pump();
    Log().clear();
    std::vector<WPARAM> seen;
    EXPECT_EQ(Rotate(DMDO_90), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    Pump();
    EXPECT_EQ(LogWith("settingchange").size(), 2u);
    Log().clear();
    EXPECT_EQ(Rotate(DMDO_90), DISP_CHANGE_SUCCESSFUL);  // already there: nothing happens
    EXPECT_EQ(Rotate(DMDO_270), DISP_CHANGE_SUCCESSFUL);  // still turned: no new size
    // From 90 to 270 degrees the screen stays on its side, so width and height do not swap again.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(Rotate(DMDO_180), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    Pump();
    // Two windows hear of two changes, 270 and 180 degrees.
    EXPECT_EQ(LogWith("settingchange").size(), 4u);
    DEVMODEW query;
    std::memset(&query, 0, sizeof(query));
    query.dmSize = sizeof(query);
    query.dmFields = DM_DISPLAYORIENTATION;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &query, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    // The structure was zeroed, so 180 degrees can only have been written by the query.
    EXPECT_EQ(query.dmDisplayOrientation, static_cast<DWORD>(DMDO_180));
    DisplayOrientation::TurnQuarter();
    EXPECT_EQ(DisplayOrientation::Current(), static_cast<DWORD>(DMDO_270));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

TEST_F(Display, MalformedRequestsChangeNothing) {
    ScreenBuffer::Instance().Resize(480, 640);
    EXPECT_EQ(Rotate(3), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(Rotate(DMDO_90, DM_PELSWIDTH), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(Rotate(DMDO_90, DM_DISPLAYORIENTATION, 100), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, nullptr, nullptr, 0, nullptr), DISP_CHANGE_BADPARAM);
    // Four refused requests later the width is still the one set at the start.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
}
