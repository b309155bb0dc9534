#pragma once
// The document of every text book. It reads the book through a buffered text stream,
// keeps the typeset page on screen, turns pages forward and back (page up after page
// down returns the very page that was left), goes to positions, fractions, container
// entries and chapters, keeps the book's bookmarks and chapters and writes them back,
// finds and follows links, searches and generates chapters, and relays the page when
// the view or the settings change.

#include <memory>
#include <vector>

#include "books/TextStream.h"
#include "engine/document/TextDocumentBase.h"
#include "engine/typeset/TypesetLine.h"

class CSettingsStore;

class CTextDocument : public CTextDocumentBase {
public:
    explicit CTextDocument(CReaderEngine* engine);
    ~CTextDocument() override;

    // ---- The document interface ----
    double GetProgress() override;
    BOOL GoToProgress(double fraction) override;
    int GetPosition() override;
    // True when the page shows text from there.
    BOOL GoToPosition(int position) override;
    std::u16string GetBookPath() override;
    std::u16string GetFilePath() override;
    BOOL IsOpen() override;
    BOOL Close() override;
    std::u16string GetFormatName() override;
    int GetKind() override { return kTextDocument; }
    TocList* GetContents() override;
    const TocEntry* GetCurrentTocEntry() override;
    BOOL OpenNextEntry() override;
    BOOL OpenPrevEntry() override;
    BOOL GoToEntry(const WCHAR* path, const BookEntry* at) override;
    BOOL HasEntries() override;
    // Where the page starts and its first characters.
    BOOL GetCurrentEntry(BookEntry& entry) override;
    std::vector<BookEntry>* GetBookmarks() override;
    std::vector<BookEntry>* GetChapters() override;
    BOOL UsesSavedChapters() override;
    void SetChapters(std::vector<BookEntry>* list) override;
    BOOL AddBookmark(const BookEntry& entry) override;
    BOOL PageUp() override;
    BOOL PageDown() override;
    void Paint(CDCRef& dc, const RECT& view, const RECT* dirty) override;
    int MeasureText(const WCHAR* text, int count) override;
    CPagePainter* GetPainter() override;
    int OnPenDown(UINT flags, int x, int y) override;
    ToolbarList* GetToolbarItems() override;
    KeyMap* GetKeyMap() override;
    // Stops the timer and any moving of the text; a page that holds more lines than a
    // page loses those at the bottom, and page down goes on right after the page.
    void StopAutoPlay() override;
    void StopAutoPlayIfRunning() override { StopAutoPlay(); }
    BOOL IsAutoPlayStopped() override;
    BOOL ExecuteCommand(int function, int argument) override;

    // ---- Text documents ----
    BOOL IsAtEnd() override;
    BOOL IsAtStart() override;
    BOOL GoToNextChapter() override;
    BOOL GoToPrevChapter() override;
    const LinkRecord* LinkAtPoint(int x, int y) override;
    BOOL FollowLink(const LinkRecord* link) override;
    BOOL FindFrom(DWORD position, const WCHAR* text, int count, DWORD& found, DWORD& length) override;
    BOOL FindNext(const WCHAR* text, int count, DWORD& found, DWORD& length) override;
    BOOL ScanChapters(WCHAR prefix, WCHAR word, std::vector<BookEntry>& list) override;
    CTextLayoutBook* GetBook() override;
    void SetHighlight(DWORD start, DWORD end) override;
    // Takes over the book in every case: it is deleted when the document refuses it.
    BOOL AttachBook(CTextLayoutBook* book, int position) override;
    CWinCETextPainter* GetTextPainter() override;
    // One step of the running scroll mode, the whole view then repainted.
    void ScrollStep(int pixels) override;

    // ---- Text in motion ----
    // The auto-scroll timer on (with the running mode's period) or off.
    virtual void SetAutoScrollTimer(bool on) = 0;
    // Moves the page by the running mode: a page, a line, the pixel speed, the endless
    // ring, or by pixels (positive forward) in the fling mode. dirty takes what must be
    // repainted; true when the text moved.
    BOOL AutoScrollStep(int pixels, RECT& dirty);
    // The pixels a pixel or endless step moves: the running speed, kept within 1 and
    // the font size (a stored speed of 0 would never move, a larger one skip lines).
    int PixelStepSpeed();

    // ---- Listener ----
    void OnTextDirectionChanged(int) override { Relayout(); }
    void OnViewRectChanged(int) override { Relayout(); }
    void OnSettingsChanged(int) override;
    void OnStatusChanged(int) override;

    // The measuring bracket of typesetting, through the painter.
    void BeginMeasure();
    void EndMeasure();

    const TypesetPage& GetPage() const { return page_; }
    CTextStreamHolder& GetHolder() { return holder_; }

protected:
    // No painter here; the window-facing document makes the text painter.
    virtual CWinCETextPainter* CreatePainter() { return nullptr; }

private:
    // The start of a page left by page down, with the reader's paragraph state there.
    struct PageStart {
        int32_t position;
        bool paragraphStart;
    };

    CBufferedTextStream* Stream() const { return holder_.stream; }
    CSettingsStore* Store();
    // Builds the page again from its start with the current metrics.
    void Relayout();
    // Typesetting continues at position as it did when the page there was built.
    void RestartReadingAt(int32_t position, bool paragraphStart);
    // The position for a fraction of the text: the next paragraph break (or the one
    // before), else the next line break, else the character there; the stream position
    // is kept.
    bool AlignProgressPosition(DWORD& position);
    // A new empty page with the metrics and highlight of the page on screen.
    TypesetPage NewPageLikeCurrent() const;
    // Sets the speed of pixel scrolling by one step (128 slower, 129 faster).
    void ChangeScrollSpeed(int step);
    // Removes the lines a moving page holds beyond a page.
    void TrimSurplusLines();
    // The stream then stands where the last line removed began.
    void RemoveLinesFromBottom(int count);
    // Function 122: auto-scroll on (in full screen) or off.
    void ToggleAutoPlay();
    // The scroll modes, each moving the page; the dirty band is in text-area terms.
    BOOL ScrollPageStep();
    BOOL ScrollLineStep();
    BOOL ScrollPixelStep(RECT& dirty);
    BOOL ScrollEndlessStep(RECT& dirty);
    BOOL ScrollByPixels(int pixels, RECT& dirty);
    // The fling's two directions: lines leave at one end and come in at the other.
    void FlingForward(int leaving, int needed);
    bool FlingBackward(int needed, int leaving);
    // Bookmarks (always) and chapters (when the reader keeps them) to the store.
    void WriteBackLists();
    // Where a point of the view falls in the text, or -1.
    int64_t PositionAtPoint(int x, int y) const;
    const LinkRecord* LinkAtPosition(DWORD position);
    // The links from the page's first character to its last.
    void CollectLinksOnPage();

    CTextStreamHolder holder_;
    TypesetPage page_;
    std::vector<PageStart> pageStarts_;
    CWinCETextPainter* painter_ = nullptr;      // owned
    std::vector<BookEntry>* bookmarks_ = nullptr;  // owned
    std::vector<BookEntry>* chapters_ = nullptr;   // owned
    bool chaptersChanged_ = false;
};
