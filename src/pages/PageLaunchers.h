#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "books/TocEntry.h"
#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;
struct ImageLink;

struct FXRecord;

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

// The picture preview: a picture of the book's text over its place on the page, until
// the reader closes it.
int ShowImagePreview(CReaderEngine* engine, ImageLink* picture, const RECT* source, CWnd* parent);

// Bookmarks, chapters and the CHM contents: 1 when a bookmark or chapter was opened
// (the caller then closes its menu), else 2; without an open book 2 at once.
int ShowBookmarkDlg(CReaderEngine* engine, CWnd* parent);
// A CHM book shows its contents tree instead, and that page's result is returned.
int ShowChapterDlg(CReaderEngine* engine, CWnd* parent);
// IDOK when a topic was opened. The contents belong to the open book; current (may be
// null) is the topic read now; chmPath is the file whose topics they are.
int ShowChmChapterDlg(CReaderEngine* engine, TocList* contents, const std::u16string& chmPath, int flag,
                      const TocEntry* current);

// The search bar and the progress panel over the page being read; both need a book.
int ShowSearchDlg(CReaderEngine* engine, CWnd* parent);
int ShowProgressDlg(CReaderEngine* engine, CWnd* parent);

// The Meizu M8's general page: nothing opens it.
int ShowAppM8GlobSettingDlg(CReaderEngine* engine, CWnd* parent);

// Quick settings: the panel of the most used settings over the page (needs a book).
int ShowQuickSettingDlg(CReaderEngine* engine, CWnd* parent);

// Key mapping (mode 1 text keys, 3 picture keys) and the function list for one key,
// whose function is copied in and back.
int ShowKeyboardSettingDlg(CReaderEngine* engine, int mode, CWnd* parent);
int ShowKeyFunListDlg(CReaderEngine* engine, int mode, int* command, CWnd* parent);
// The hubs' rows: the text keys and the picture keys.
int ShowTextKeyboardSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowPictureKeyboardSettingDlg(CReaderEngine* engine, CWnd* parent);

// The font page; the theme-name page (1 and the name when a name was entered).
int ShowFontSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowSaveThemeDlg(std::u16string* outName, CReaderEngine* engine, CWnd* parent);
// Asks for a theme name and saves the engine's look under it; a save that fails says so.
void SaveThemeAs(CReaderEngine* engine, CWnd* parent);

// The transitions page, and the effect editor of one record (copied in and back).
int ShowAppAniSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowAniFXSettingDlg(CReaderEngine* engine, FXRecord* record, CWnd* parent);

// The toolbar editor (mode 1 the text toolbar, 3 the picture toolbar).
int ShowToolbarSettingDlg(CReaderEngine* engine, int mode, CWnd* parent);
// The hubs' rows: the editor of one toolbar, after which the reading toolbar is told to
// reload its items.
int ShowTextToolbarSettingDlg(CReaderEngine* engine, CWnd* parent);
int ShowPictureToolbarSettingDlg(CReaderEngine* engine, CWnd* parent);

// File associations: the page of switches per book and picture type.
int ShowFileAssDlg(CReaderEngine* engine, CWnd* parent);
