#include "graphics/LargeScreen.h"

#include "platform/backend/ScreenBuffer.h"

namespace {
constexpr int kLargeScreenSide = 640;
}

bool IsLargeScreen() {
    const ScreenBuffer& screen = ScreenBuffer::Instance();
    int longer = screen.Width() > screen.Height() ? screen.Width() : screen.Height();
    return longer >= kLargeScreenSide;
}
