#pragma once
// The UI style as the settings file stores it, and the way the settings store reaches
// the current style of the screens.

#include <string>

#include "graphics/UIStyleType.h"
#include "platform/win/WinTypes.h"

struct UIStyleChoice {
    int type = kUIStyleModern;  // the program starts with the modern style
    std::u16string skinPath;    // the skin file of an external style, else empty
};

// Implemented over the current UI style of the screens: the store asks it what to write
// and hands it what it read.
class CUIStyleSelector {
public:
    virtual ~CUIStyleSelector() = default;
    virtual UIStyleChoice GetCurrentStyle() = 0;
    // Makes a style of that type current; the same built-in type again, or an unknown
    // type, changes nothing.
    virtual void SelectStyle(int type, const WCHAR* skinPath) = 0;
};
