#pragma once
// Where a window may draw, as the window manager knows it. The window manager stands on
// the drawing layer, so it names its answer here before it makes its first window; a
// window DC asks when it is made and again whenever the screen turns.

#include <vector>

#include "platform/win/WinTypes.h"

// The screen position of the window's client origin and the visible parts of its client
// area in screen coordinates; false for a handle that names no window.
using WindowAreaQuery = bool (*)(HWND hwnd, POINT* clientOrigin, std::vector<RECT>* visible);
void SetWindowAreaQuery(WindowAreaQuery query);
