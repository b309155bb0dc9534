#pragma once
// The small entry points that open a page from anywhere: each sets the page up from the
// engine, runs it modally and writes back what it returns (only when it ends with IDOK).
// Each is defined in the .cpp of the page it opens.

#include <string>

#include "books/TocEntry.h"
#include "platform/win/WinTypes.h"

class CReaderEngine;
class CWnd;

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
