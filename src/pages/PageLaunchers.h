#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "books/TocEntry.h"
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

// The file browser: 1 with the chosen file's full path in *outPath, 0 (*outPath as it
// was) when cancelled. Books and picture books, pictures, theme files, skin files.
int BrowseForBook(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine);
int BrowseForPicture(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine);
int BrowseForThemeFile(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine);
int BrowseForSkinFile(const WCHAR* folder, const WCHAR* name, std::u16string* outPath, CReaderEngine* engine);

// The archive entry list: the chosen entry of entries, or null when cancelled; the open
// container's entries, the chosen one opened at its saved place (1, else 2).
const TocEntry* ShowInnerFileDlg(const WCHAR* title, const TocList* entries, const TocEntry* current,
                                 CReaderEngine* engine);
int ShowInnerBookList(CReaderEngine* engine, CWnd* parent);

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

// File associations: the page of switches per book and picture type.
int ShowFileAssDlg(CReaderEngine* engine, CWnd* parent);
