#pragma once
// What the window manager tells the drawing layer when it makes a window's device
// context (see gdi/WindowArea.h).

#include <vector>

#include "platform/win/WinTypes.h"

// Where a window may draw: the screen position of its client origin and the visible
// parts of its client area in screen coordinates: clipped to its ancestors' client
// areas, minus visible windows above it in z-order and its own visible children
// (siblings and children are always clipped, as on the device). False for a stale
// handle; an empty list for a hidden window.
bool QueryWindowDrawArea(HWND hwnd, POINT* clientOrigin, std::vector<RECT>* visible);
