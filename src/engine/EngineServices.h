#pragma once
// What the engine asks of the layers built over it: the pages and pop-ups it opens
// for reader functions, and the please-wait window. The program fills this table at
// start-up with its launchers; an empty entry does nothing, so that the engine runs
// on its own (the private engines of pages, tests) and before a page exists.

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CFeedbackWndBase;
class CReaderEngine;
class CWnd;
struct ImageLink;

// Row styles of a pop-up menu.
enum PopupMenuStyle {
    kMenuRowCancel = 333,  // the cancel row, drawn green
    kMenuRowNormal = 334,
};

// One row of a pop-up menu: its text, how it is drawn and the command it gives.
struct PopupMenuItem {
    std::u16string text;
    int style = kMenuRowNormal;
    int command = 0;
};

struct EngineServices {
    // 1 night, 2 day, 0 cancelled.
    int (*ShowDayNightMenu)(CReaderEngine* engine) = nullptr;
    // What to do at the end of a book: a reader function, or 2 when cancelled.
    int (*ShowEndOfBookMenu)(CReaderEngine* engine) = nullptr;
    int (*ShowInnerBookList)(CReaderEngine* engine, CWnd* parent) = nullptr;
    int (*ShowMainMenuDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    // 1 with the chosen path in out.
    int (*BrowseForBook)(const WCHAR* folder, const WCHAR* name, std::u16string* out, CReaderEngine* engine) = nullptr;
    // The chosen index of the engine's history, or -1.
    int (*ShowReadHisDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    int (*ShowChapterDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    // The caption bar's book menu: the chosen reader function, 2 when cancelled.
    int (*ShowBookNavigationMenu)(CReaderEngine* engine) = nullptr;
    // The pages the reader core opens for functions 115 and 117; both need a book.
    int (*ShowSearchDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    int (*ShowQuickSettingDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    // The picture settings page: fit and alignment, edited in the engine's settings.
    int (*ShowPicNormalSettingDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    // A new please-wait window, or null.
    CFeedbackWndBase* (*CreateFeedbackWnd)() = nullptr;
    // Hides the please-wait window shown last, if any, without deleting it.
    void (*CloseCurrentFeedbackWnd)() = nullptr;

    // What the text view opens.
    // 1 when the page loaded a bookmark, else 2.
    int (*ShowBookmarkDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    int (*ShowProgressDlg)(CReaderEngine* engine, CWnd* parent) = nullptr;
    // As BrowseForBook, offering theme files.
    int (*BrowseForThemeFile)(const WCHAR* folder, const WCHAR* name, std::u16string* out,
                              CReaderEngine* engine) = nullptr;
    // A pop-up menu with the default row selected: the chosen row's command (the
    // cancel row's when cancelled).
    int (*ShowPopupMenu)(const std::vector<PopupMenuItem>& rows, int defaultIndex) = nullptr;
    // A picture of the book's text over area, until the reader closes it.
    int (*ShowImagePreview)(CReaderEngine* engine, ImageLink* picture, const RECT* area, CWnd* parent) = nullptr;
};

// The one table of the process.
EngineServices& GetEngineServices();
