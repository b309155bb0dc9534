#pragma once
// The book controller everything reading goes through. It owns the current document,
// the reading settings, the reading history, the back/forward list and the file
// provider; it opens paths (as text first, then as pictures), saves positions and
// settings, passes painting, pen, key, timer and command events to the document, and
// tells its listeners about every change. This base knows no window system; the
// engine the program runs is CWinCEReaderEngine.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "books/LinkRecord.h"
#include "engine/EngineListener.h"
#include "engine/ReadingHistory.h"
#include "engine/ReadingSettings.h"
#include "platform/gdi/WinGdi.h"

class CBookDocument;
class CDCRef;
class CFeedbackWndBase;
class CFileProvider;
class CSettingsStore;
class CTextDocumentBase;
class CTool;

class CReaderEngine {
public:
    // Takes ownership of the provider. The book factory makes its books' streams
    // through the first engine's provider.
    explicit CReaderEngine(CFileProvider* provider);
    virtual ~CReaderEngine();
    CReaderEngine(const CReaderEngine&) = delete;
    CReaderEngine& operator=(const CReaderEngine&) = delete;

    // Each calls the listener operation of the same name on every listener in order.
    virtual void NotifyAutoPlayChanged(int value);
    virtual void NotifyFullScreenChanged(int value);
    virtual void NotifyTextDirectionChanged(int value);
    virtual void NotifyDocumentChanged(int value);
    virtual void NotifyOpenFailed(const OpenFailure* failure);
    virtual void NotifyStatusChanged(int value);
    virtual void NotifyBackgroundChanged(int value);
    virtual void NotifyViewRectChanged(int value);
    virtual void NotifySettingsChanged(int value);
    virtual void NotifyToolbarChanged(int value);

    virtual void SetViewRect(const RECT& view);
    // The whole text is a path (nothing unquoted or trimmed); without one, the last
    // book read when the settings ask for it.
    virtual int OpenFromCommandLine(const WCHAR* text);
    // Closes the document with its position saved, writes the settings (only an engine
    // that loaded them) and gives up the provider.
    virtual void Shutdown();
    // Loads the settings and the history: the main engine only.
    virtual void Initialize();
    virtual BOOL SaveSettings();
    // Opens the path at the entry's position (at may be null: the start). An entry of
    // the open container moves inside it; any other path closes the document first,
    // saving its place. True when a document is open afterwards.
    virtual bool OpenBookAt(const WCHAR* path, const BookEntry* at);
    virtual bool OpenAtSavedPosition(const WCHAR* path);
    virtual BOOL CloseDocument(bool savePosition);
    virtual bool HasDocument();
    // The place of the page into the history, the history file and the back/forward
    // list; with flush the settings and both files are written too.
    virtual void SavePosition(bool flush);
    virtual bool IsChm();
    // Headings "prefix, number, word, title" of the book at path into out.
    virtual bool ScanChapters(const WCHAR* path, const BookEntry& from, WCHAR prefix, WCHAR word,
                              std::vector<BookEntry>& out);
    virtual CBookDocument* OpenBook(const WCHAR* path, const BookEntry* at);
    // A new closed document of the kind (1 text, 3 pictures) over this engine, or null.
    virtual CBookDocument* CreateDocumentForKind(int kind) = 0;
    virtual void SetFullScreen(bool on);
    virtual BOOL SetVerticalText(bool on);
    // Only what the page layout depends on (size, gap, face, bold) is taken.
    virtual void ApplyFontStyle(const FontStyle& font);
    virtual bool GoToPosition(const BookEntry& entry);
    virtual bool GoToProgress(double fraction);
    virtual bool FollowLink(const LinkRecord* link);
    virtual const LinkRecord* LinkAtPoint(int x, int y);
    virtual CTool* GetCurrentTool();
    virtual ToolbarList* GetToolbarItems();
    virtual KeyMap* GetKeyMap();
    virtual void ForwardToolEvent(int a, int b, int c);
    virtual void OnPenDown(UINT flags, int x, int y);
    virtual void OnPenUp(UINT flags, int x, int y);
    virtual void OnPenMove(UINT flags, int x, int y);
    virtual void OnZoom(int kind);
    virtual void ForwardDocumentEvent(int a);
    // A released key through the current key map.
    virtual void OnKey(int virtualKey);
    // The document paints what is dirty; without one the idle background shows.
    virtual void Paint(CDCRef& dc, HDC hdc);
    // A change of the view the window system may animate: 122 auto-play, 123 another
    // book, 130 and 131 the page turns, 134 full screen (with the caller's picture of
    // the new screen).
    virtual void PageCommand(int function, HBITMAP newScreen);
    // The document's next (130) or previous (131) page, without a transition: the page
    // effects turn the page through it.
    void TurnPage(int function);
    // area joins the part still to repaint; null repaints the whole view.
    virtual void Invalidate(bool updateNow, const RECT* area);
    virtual void RefreshStatusInfo(bool battery, bool notify) = 0;
    // The welcome picture over the screen; false when there is none to paint.
    virtual bool PaintIdleBackground(CDCRef& dc) = 0;
    virtual CFeedbackWndBase* CreateFeedbackWindow() = 0;
    virtual bool SaveTheme(const WCHAR* name);
    virtual bool LoadTheme(const WCHAR* path);
    virtual void ApplyReadingSettings(const ReadingSettings& settings);
    virtual void OnTimer(UINT_PTR id);
    // True when the engine or the document took the function, or it was posted.
    virtual bool ExecuteCommand(int function);
    virtual bool PushNavigation(bool append);
    // The folder of the theme of that name, created when missing.
    virtual void GetThemeFolderPath(std::u16string& path, const WCHAR* name);
    // The window the engine draws into; none here.
    virtual HWND GetHostWindow() const { return nullptr; }

    int GetDocumentKind();
    void GetViewRect(RECT& out) const;
    void PauseAutoPlay(bool paused);
    void StopAutoPlayIfRunning();
    bool IsAutoPlayStopped();
    bool IsAutoPlayActive();
    bool IsAutoPlayPausedRunning();
    // The next and previous places of the back/forward list.
    bool NavigateToNext();
    bool NavigateToPrevious();

    void AddListener(CEngineListener* listener);
    // The first registration of the listener goes.
    void RemoveListener(CEngineListener* listener);
    ReadingSettings& GetSettings() { return settings_; }
    const ReadingSettings& GetSettings() const { return settings_; }
    ReadingHistory& GetHistory() { return history_; }
    NavigationHistory& GetNavigation() { return navigation_; }
    CBookDocument* GetDocument() const { return document_; }
    // The open document when it is a text document, else null.
    CTextDocumentBase* GetTextDocument() const;
    CFileProvider* GetProvider() const { return provider_; }
    // The provider's settings store, null after shutdown.
    CSettingsStore* GetStore() const;
    // The part of the view still to repaint; all zero is the whole view.
    const RECT& GetDirtyRect() const { return dirty_; }

    // Brackets every call into the document: a document closed meanwhile (it opened
    // another book from inside its own operation) is deleted only after the outermost
    // call has returned, so no document operation ever runs on a deleted object. A
    // document's tool that is called from elsewhere (a timer of its own) brackets
    // itself.
    class DocumentCall {
    public:
        explicit DocumentCall(CReaderEngine* engine);
        ~DocumentCall();
        DocumentCall(const DocumentCall&) = delete;
        DocumentCall& operator=(const DocumentCall&) = delete;

    private:
        CReaderEngine* engine_;
    };

protected:
    // Runs f on the open document inside a document call; nothing without one.
    template <class F>
    void WithDocument(F&& f) {
        if (!HasDocument()) return;
        DocumentCall call(this);
        f(*document_);
    }

    // The functions the engine carries out when the document leaves them: full screen
    // (134) and back and forward (137, 138).
    bool ExecuteEngineFallback(int function);
    bool Navigate(int step);
private:
    void RetireDocument(CBookDocument* document);
    void DeleteRetiredDocuments();

    std::vector<CEngineListener*> listeners_;  // not owned
    CFileProvider* provider_;                   // owned
    CBookDocument* document_ = nullptr;         // owned
    ReadingSettings settings_;
    ReadingHistory history_;
    NavigationHistory navigation_;
    RECT dirty_{0, 0, 0, 0};
    // The whole view was asked for since the last paint: areas joined now are in it.
    bool wholeViewPending_ = false;
    int documentCalls_ = 0;
    std::vector<CBookDocument*> retired_;  // closed, deleted after the current call
    // Only the engine that loaded the settings writes them.
    bool initialized_ = false;
};
