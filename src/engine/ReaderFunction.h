#pragma once
// The reader functions: the one vocabulary that keys, toolbar buttons, tap zones,
// gestures, the caption bar and the menus all end in. The values are fixed: key maps
// and toolbars store them in the settings file.

#include "platform/win/WinTypes.h"

enum ReaderFunctionId : int {
    kFnNone = 0,  // an unassigned key
    kFnDayNight = 112,
    kFnInnerBookList = 113,  // the entries of the open container
    kFnBookmarks = 114,
    kFnSearch = 115,
    kFnExit = 116,
    kFnQuickSettings = 117,
    kFnAddBookmark = 118,
    kFnPreviousFile = 119,
    kFnNextFile = 120,
    kFnMainMenu = 121,
    kFnAutoPlay = 122,  // auto-scroll in a text book, the slide show in pictures
    kFnOpenBook = 123,
    kFnRecentBooks = 124,
    kFnChapters = 125,
    kFnLoadTheme = 126,
    kFnShowDesktop = 127,  // minimises the program
    kFnScrollSlower = 128,
    kFnScrollFaster = 129,
    kFnNextPage = 130,
    kFnPreviousPage = 131,
    kFnQuickLocate = 132,  // the progress page
    kFnRotateScreen = 133,
    kFnToggleFullScreen = 134,
    kFnNextChapter = 135,
    kFnPreviousChapter = 136,
    kFnNavigateToNext = 137,
    kFnNavigateToPrevious = 138,
    kFnZoomIn = 139,
    kFnZoomOut = 140,
    kFnRotatePictureLeft = 141,
    kFnRotatePictureRight = 142,
    kFnNextFitMode = 143,
};

constexpr int kFirstReaderFunction = kFnDayNight;
constexpr int kLastReaderFunction = kFnNextFitMode;
// The first function with a display name; 112 and 113 have none.
constexpr int kFirstNamedFunction = kFnBookmarks;

// One of the named functions 114..143.
constexpr bool IsReaderFunctionId(int id) { return id >= kFirstNamedFunction && id <= kLastReaderFunction; }

// The display name of a named function ("书  签  管  理"), null for any other id.
const WCHAR* GetCommandName(int id);
