#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;

// Quick settings: the panel of the most used settings over the page (needs a book).
int ShowQuickSettingDlg(CReaderEngine* engine, CWnd* parent);

// Key mapping (mode 1 text keys, 3 picture keys) and the function list for one key,
// whose function is copied in and back.
int ShowKeyboardSettingDlg(CReaderEngine* engine, int mode, CWnd* parent);
int ShowKeyFunListDlg(CReaderEngine* engine, int mode, int* command, CWnd* parent);

// The font page; the theme-name page (1 and the name when a name was entered).
int ShowFontSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowSaveThemeDlg(std::u16string* outName, CReaderEngine* engine, CWnd* parent);
