#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;

// The settings hubs and the pages of the system, text and picture settings.
int ShowAppSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowTxtSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowPicSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowAppGlobSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowAppStyleSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowAppWorkAreaSettingDlg(CReaderEngine* engine, CWnd* parent);
// The page is given the engine's settings to edit.
int ShowAutoSaveDlg(CReaderEngine* engine, CWnd* parent);
int ShowAutoScrollSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowReadSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowTypesetSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowTxtGestureSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowPicNormalSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowSlidePlaySettingDlg(CReaderEngine* engine, CWnd* parent);
