#pragma once
// What the control tests share: a screen of a chosen size with a fresh style of a chosen
// kind on it (the built-in pictures registered), a host that writes down what its items
// ask of it, and a page window that writes down the commands it is sent.

#include <gtest/gtest.h>

#include <vector>

#include "controls/UIItem.h"
#include "graphics/BuiltInPicturesOnce.h"
#include "graphics/PictureBytes.h"
#include "graphics/StyleTestSupport.h"
#include "graphics/UIStyle.h"
#include "platform/afx/AfxWin.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"

namespace qmtest {

// The screen at a size, with a fresh style made for it: the style chooses its picture
// set by the screen size when it is first used.
inline void UseScreenAndStyle(int width, int height, int styleType = kUIStyleModern) {
    ScreenBuffer::Instance().Resize(width, height);
    CreateUIStyle(styleType == kUIStyleModern ? kUIStyleClassic : kUIStyleModern, nullptr);
    CreateUIStyle(styleType, nullptr);
}

class ControlsTest : public WindowTest {
protected:
    ControlsTest() {
        RegisterBuiltInPicturesOnce();
        UseScreenAndStyle(480, 640);
    }

    ComScope com_;
    CurrentStyleScope style_;
};

class RecordingHost : public IUIItemHost {
public:
    void InvalidateItem(IUIItem*, bool updateNow) override {
        ++invalidations;
        immediate += updateNow;
    }
    void OnItemCommand(IUIItem* item) override { commands.push_back(item->GetCommand()); }
    void ScrollTo(int offset) override { scrolls.push_back(offset); }

    std::vector<int> commands;
    std::vector<int> scrolls;
    int invalidations = 0;
    int immediate = 0;
};

// A top-level window standing in for a page: it keeps the commands it is sent.
class CCommandPage : public CWnd {
public:
    BOOL Make(int width, int height) {
        return CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(static_cast<int>(LOWORD(wParam)));
        lParams.push_back(lParam);
        return TRUE;
    }
    std::vector<int> commands;
    std::vector<LPARAM> lParams;
};

inline LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace qmtest
