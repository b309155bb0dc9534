#pragma once
// A device context handed around with the window it belongs to; it is released to
// that window when the holder owns it.

#include "platform/gdi/WinGdi.h"

class CDCRef {
public:
    CDCRef(HWND window, HDC dc, bool owns) : window_(window), dc_(dc), owns_(owns) {}
    ~CDCRef() {
        if (owns_ && dc_) ReleaseDC(window_, dc_);
    }
    CDCRef(const CDCRef&) = delete;
    CDCRef& operator=(const CDCRef&) = delete;

    HWND GetWindow() const { return window_; }
    HDC GetDC() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    bool owns_;
};
