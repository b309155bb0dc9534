#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;

// The main menu (reader function 121).
int ShowMainMenuDlg(CReaderEngine* engine, CWnd* parent);
// The reading history (reader function 124): the chosen index of the engine's history
// when the page ended with IDOK, else -1.
int ShowReadHisDlg(CReaderEngine* engine, CWnd* parent);
// The about page, from the main menu's "操 作" pop-up.
int ShowAboutDlg(CReaderEngine* engine, CWnd* parent);
