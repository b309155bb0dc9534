#pragma once
// Screen measures in design units of a 240x320 screen that turns with the device, the
// standard row and bar heights, and the helpers that hide or show the shell's chrome
// and prepare a dialog for full-screen use. Nothing is cached: every call reads the
// screen size, so results follow a rotation at once.

#include "platform/win/WinTypes.h"

RECT* GetScreenRect(RECT* out);
int ScaleX(int v);
int ScaleY(int v);
// The kinds of standard height.
enum StdHeightKind : unsigned {
    kStdHeightTitleRow = 1,  // a page's title row
    kStdHeightSettingsRow = 2,
    kStdHeightButtonBar = 3,  // the bar of buttons at a page's bottom
    kStdHeightListRow = 4,    // a list row without a second line
    kStdHeightListRowTwoLines = 5,
    kStdHeightMenuRow = 6,      // a pop-up menu row
    kStdHeightUIFont = 7,       // the user-interface font, at most 27 pixels
    kStdHeightIconToolbar = 8,  // the reading screen's icon toolbar and the search bar
};

// A standard height in pixels; 0 for a kind not listed above.
int GetStdHeight(unsigned kind);

// A new font like the one selected in dc, with the given pixel height (the DC font's
// height when 0), normal weight, upright and not underlined; the caller deletes it.
HFONT CreateSizedFont(HDC dc, int height);

void ShowTaskBar(bool show);
void ShowSipWindow(bool show);
void ShowSipButton(bool show);
void ShowInputPanel(bool on);
void SetFullScreenChrome(bool fullScreen);
bool IsOwnProcessWindow(HWND hwnd);
void InitFullScreenDialog(HWND dialog, DWORD flags);
