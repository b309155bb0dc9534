#pragma once
// The on-screen input panel and input method of a page with a text box.

#include "platform/shell/Shell.h"

// Raises the input panel for window with its bottom on the top of a bar of barHeight at
// the foot of the screen; where the panel already shows, it stays where it is.
void RaiseInputPanelAboveBar(HWND window, int barHeight);

// Opens the input method of window while it is active; when it is not, closes the method
// and lets the context go. context keeps the window's context in between.
void SetInputMethodActive(HWND window, HIMC& context, bool active);
