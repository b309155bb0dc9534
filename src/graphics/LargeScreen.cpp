/*
 * Compares the longer screen side with a fixed limit, so turning the screen changes nothing.
 */
#include "graphics/LargeScreen.h"

#include "platform/win/WinUser.h"

namespace {
constexpr int kLargeScreenSide = 640;
}

bool IsLargeScreen() {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    return (width > height ? width : height) >= kLargeScreenSide;
}
