#pragma once
// The interface of text documents beyond that of every document: where the page
// stands, chapters, links, search, chapter generation and the highlighted range.

#include <vector>

#include "books/Book.h"
#include "books/LinkRecord.h"
#include "engine/document/BookDocument.h"

class CWinCETextPainter;

class CTextDocumentBase : public CBookDocument {
public:
    using CBookDocument::CBookDocument;

    // The stream stands at the end of the text.
    virtual BOOL IsAtEnd() = 0;
    // The page shows the beginning of the text.
    virtual BOOL IsAtStart() = 0;
    virtual BOOL GoToNextChapter() = 0;
    virtual BOOL GoToPrevChapter() = 0;
    // The link under a point of the view, or null.
    virtual const LinkRecord* LinkAtPoint(int x, int y) = 0;
    virtual BOOL FollowLink(const LinkRecord* link) = 0;
    // Finds the text from a position, or from where the last search stopped: the byte
    // position and byte length of the hit.
    virtual BOOL FindFrom(DWORD position, const WCHAR* text, int count, DWORD& found, DWORD& length) = 0;
    virtual BOOL FindNext(const WCHAR* text, int count, DWORD& found, DWORD& length) = 0;
    // Headings "prefix, number, word, title" of the whole text, appended to list.
    virtual BOOL ScanChapters(WCHAR prefix, WCHAR word, std::vector<BookEntry>& list) = 0;
    virtual CTextLayoutBook* GetBook() = 0;
    // Highlights [start, end) on the page; start >= end clears it.
    virtual void SetHighlight(DWORD start, DWORD end) = 0;
    // Opens the document over a book (which it then owns) at a position.
    virtual BOOL AttachBook(CTextLayoutBook* book, int position) = 0;
    // The painter, made on first use; null when the document has none.
    virtual CWinCETextPainter* GetTextPainter() = 0;
    // One step of the running auto-scroll (the pixels count in the fling mode, positive
    // forward), with the view repainted; nothing while stopped or paused.
    virtual void ScrollStep(int pixels) = 0;
    // Scrolls by a velocity easing out over up to 15 steps, each cut into |velocity| /
    // unit sub-steps (1 to 8) with sleepMs after each; messages are served meanwhile.
    // False when a pen-down stopped it: that tap is left waiting.
    virtual BOOL KineticFling(double velocity, double unit, DWORD sleepMs) = 0;
};
