#pragma once
// The please-wait window as the engine uses it: shown with a text while a long
// operation runs, then closed (and, with destroy, deleted) by whoever made it.

#include "platform/win/WinTypes.h"

class CFeedbackWndBase {
public:
    virtual ~CFeedbackWndBase() = default;
    // 0 when the window cannot be shown.
    virtual BOOL Show(const WCHAR* text) = 0;
    // Hides the window; with destroy the object is deleted too.
    virtual void Close(bool destroy) = 0;
};
