#pragma once
// Answers a window's WM_PAINT by filling what needs painting with one colour.

#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

namespace qmtest {

inline void PaintSolid(HWND hwnd, COLORREF colour) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
}

}  // namespace qmtest
