#pragma once
// Screen measures in design units of a 240x320 screen that turns with the device, the
// standard row and bar heights, and the helpers that hide or show the shell's chrome
// and prepare a dialog for full-screen use. Nothing is cached: every call reads the
// screen size, so results follow a rotation at once.

#include "platform/win/WinTypes.h"

RECT* GetScreenRect(RECT* out);
int ScaleX(int v);
int ScaleY(int v);
// Standard heights in pixels by kind: 1 page title row, 2 settings row, 3 bottom button
// bar, 4 list row, 5 list row with a second line, 6 pop-up menu row, 7 user-interface
// font (at most 27), 8 reading toolbar and search bar; 0 for any other kind.
int GetStdHeight(unsigned kind);

void ShowTaskBar(bool show);
void ShowSipWindow(bool show);
void ShowSipButton(bool show);
void ShowInputPanel(bool on);
void SetFullScreenChrome(bool fullScreen);
bool IsOwnProcessWindow(HWND hwnd);
void InitFullScreenDialog(HWND dialog, DWORD flags);
