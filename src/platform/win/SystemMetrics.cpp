#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WinUser.h"

namespace {
// A pen tap lands within a few pixels of the last one; two taps this close in time and
// place make a double tap.
constexpr int kDoubleTapBox = 8;
constexpr UINT kDoubleTapMs = 500;
}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return ScreenBuffer::Instance().Width();
    case SM_CYSCREEN: return ScreenBuffer::Instance().Height();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return kDoubleTapBox;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return kDoubleTapMs; }
