#pragma once
// The engine's view of one open book: the reading position, the page on screen, the
// bookmarks and chapters, and the pen tools. The engine holds one current document and
// talks to it only through this interface; every document also hears the engine's
// notifications. Operations that need an open book answer 0, null or an empty string
// when the document is closed.

#include <memory>
#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "books/TocEntry.h"
#include "engine/EngineListener.h"
#include "engine/ReadingSettings.h"
#include "engine/document/ToolSet.h"
#include "platform/win/WinTypes.h"

class CDCRef;
class CPagePainter;
class CReaderEngine;

// The kinds of document; no other value is produced.
enum DocumentKind { kNoDocument = 0, kTextDocument = 1, kPictureDocument = 3 };

class CBookDocument : public CEngineListener {
public:
    // Registers the document as a listener of the engine, when there is one.
    explicit CBookDocument(CReaderEngine* engine);
    ~CBookDocument() override;
    CBookDocument(const CBookDocument&) = delete;
    CBookDocument& operator=(const CBookDocument&) = delete;

    // Text: where the page starts as a fraction of the text; pictures: the zoom.
    virtual double GetProgress() = 0;
    virtual BOOL GoToProgress(double fraction) = 0;
    virtual int GetPosition() = 0;
    virtual BOOL GoToPosition(int position) = 0;
    // The book's own path (an archive path for an entry).
    virtual std::u16string GetBookPath() = 0;
    // The container of an entry or a CHM file, else the book's path.
    virtual std::u16string GetFilePath() = 0;
    virtual BOOL IsOpen() = 0;
    virtual BOOL Close() = 0;
    virtual std::u16string GetFormatName() = 0;
    virtual int GetKind() = 0;
    // The neighbouring book (or picture) file of the folder, opened at its saved place.
    virtual BOOL OpenPrevFile();
    virtual BOOL OpenNextFile();
    virtual TocList* GetContents() = 0;
    virtual const TocEntry* GetCurrentTocEntry() = 0;
    virtual BOOL OpenNextEntry() = 0;
    virtual BOOL OpenPrevEntry() = 0;
    // Moves the open container to another of its entries; at may be null (the start).
    virtual BOOL GoToEntry(const WCHAR* path, const BookEntry* at) = 0;
    // The path names an entry of this document's container; inner, when given, takes
    // the entry part.
    virtual BOOL IsOpenPath(const WCHAR* path, std::u16string* inner);
    virtual BOOL HasEntries() = 0;
    virtual BOOL GetCurrentEntry(BookEntry& entry) = 0;
    // Loaded on first use; owned by the document.
    virtual std::vector<BookEntry>* GetBookmarks() = 0;
    virtual std::vector<BookEntry>* GetChapters() = 0;
    virtual BOOL UsesSavedChapters() = 0;
    // Takes over a list allocated with new; null empties the chapters.
    virtual void SetChapters(std::vector<BookEntry>* list) = 0;
    virtual BOOL AddBookmark(const BookEntry& entry) = 0;
    virtual BOOL PageUp() = 0;
    virtual BOOL PageDown() = 0;
    // dirty: the part of the view to repaint, null for all of it.
    virtual void Paint(CDCRef& dc, const RECT& view, const RECT* dirty) = 0;
    virtual int MeasureText(const WCHAR* text, int count) = 0;
    virtual CPagePainter* GetPainter() = 0;
    CReaderEngine* GetEngine() const { return engine_; }
    CToolSet& GetToolSet() { return tools_; }
    // Pen events go to the current tool; each returns 1.
    virtual int ForwardToolEvent(int a, int b, int c);
    virtual int OnPenDown(UINT flags, int x, int y);
    virtual int OnPenUp(UINT flags, int x, int y);
    virtual int OnPenMove(UINT flags, int x, int y);
    virtual int OnZoom(int kind);
    virtual int ForwardDocumentEvent(int) { return 0; }
    // No document claims a key: keys go on to the key map.
    virtual BOOL OnKey(int) { return 0; }
    virtual void OnTimer(UINT_PTR id) = 0;
    virtual ToolbarList* GetToolbarItems() = 0;
    virtual KeyMap* GetKeyMap() = 0;
    virtual void StopAutoPlay() = 0;
    virtual void StartAutoPlay() = 0;
    virtual void StopAutoPlayIfRunning() = 0;
    virtual BOOL IsAutoPlayStopped() = 0;
    // The document's own functions, then the common ones; 0 leaves the function to
    // the engine.
    virtual BOOL ExecuteCommand(int function, int argument) = 0;

protected:
    // The functions both document families carry out alike: the neighbouring file
    // (119, 120) and entry or chapter (135, 136). 0 for any other function.
    BOOL ExecuteCommonCommand(int function);
    // The engine's settings; a document without an engine reads the defaults.
    ReadingSettings& Settings();

private:
    CReaderEngine* engine_;  // not owned
    CToolSet tools_;
    std::unique_ptr<ReadingSettings> ownSettings_;  // only without an engine
};
