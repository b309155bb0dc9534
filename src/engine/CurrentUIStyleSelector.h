#pragma once
// The settings store's way to the current UI style of the screens: what it writes is
// the current style's type and skin file, and what it reads makes that style current.

#include "engine/UIStyleChoice.h"

class CCurrentUIStyleSelector : public CUIStyleSelector {
public:
    UIStyleChoice GetCurrentStyle() override;
    void SelectStyle(int type, const WCHAR* skinPath) override;
};

// The one selector, handed to every settings store.
CUIStyleSelector* GetCurrentUIStyleSelector();
