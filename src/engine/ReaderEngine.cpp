/*
 * Runs one open book at a time and mediates between it, the settings store and the listeners. A
 * path arrives through OpenFromCommandLine, OpenAtSavedPosition or OpenBookAt; a different book
 * first closes the current one with its place saved, then OpenBook tries the openers. Pen, key and
 * timer input goes to the open document, and commands it declines fall to a few functions of the
 * engine itself. Painting, input and moves run inside a DocumentCall, so a book replaced from
 * within its own operation outlives that operation. Initialize loads the saved state, and Shutdown
 * writes it back while the provider still exists.
 */
#include "engine/ReaderEngine.h"

#include <algorithm>

#include "books/BookFactory.h"
#include "books/FileProvider.h"
#include "books/Paths.h"
#include "engine/FeedbackWindow.h"
#include "engine/ReaderFunction.h"
#include "engine/SettingsStore.h"
#include "engine/Themes.h"
#include "engine/document/BookDocument.h"
#include "engine/document/BookOpeners.h"
#include "engine/document/TextDocumentBase.h"
#include "engine/paint/DCRef.h"
#include "engine/paint/WinCETextPainter.h"

namespace {

bool IsZeroRect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

const WCHAR kNavigatingText[] = u"书籍导航中,请等待...";

}  // namespace

CReaderEngine::CReaderEngine(CFileProvider* provider) : provider_(provider) {
    // The first engine's provider makes the streams of new books; a later engine's
    // is refused and changes nothing.
    if (provider) GetBookFactory()->SetFileProvider(provider, this);
}

CReaderEngine::~CReaderEngine() {
    // The qualified name shows that an override in a derived engine is not reached from here.
    // After an earlier explicit Shutdown this finds no document and no provider, and does nothing
    // more to either.
    CReaderEngine::Shutdown();
    DeleteRetiredDocuments();
}

// ---- Listeners ---------------------------------------------------------------------

void CReaderEngine::AddListener(CEngineListener* listener) {
    // A listener added twice is kept twice and told twice, so it needs two removals.
    if (listener) listeners_.push_back(listener);
}

void CReaderEngine::RemoveListener(CEngineListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

// By index: a listener that leaves the list meanwhile (a document closed by a
// notification) must not break the walk.
#define QM_NOTIFY(name, method)                                                   \
    void CReaderEngine::name(int value) {                                         \
        for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->method(value); \
    }
QM_NOTIFY(NotifyAutoPlayChanged, OnAutoPlayChanged)
QM_NOTIFY(NotifyFullScreenChanged, OnFullScreenChanged)
QM_NOTIFY(NotifyTextDirectionChanged, OnTextDirectionChanged)
QM_NOTIFY(NotifyDocumentChanged, OnDocumentChanged)
QM_NOTIFY(NotifyStatusChanged, OnStatusChanged)
QM_NOTIFY(NotifyBackgroundChanged, OnBackgroundChanged)
QM_NOTIFY(NotifyViewRectChanged, OnViewRectChanged)
QM_NOTIFY(NotifySettingsChanged, OnSettingsChanged)
QM_NOTIFY(NotifyToolbarChanged, OnToolbarChanged)
#undef QM_NOTIFY

void CReaderEngine::NotifyOpenFailed(const OpenFailure* failure) {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnOpenFailed(failure);
}

// ---- Life --------------------------------------------------------------------------

CSettingsStore* CReaderEngine::GetStore() const { return provider_ ? provider_->GetSettingsStore() : nullptr; }

void CReaderEngine::Initialize() {
    if (CSettingsStore* store = GetStore()) {
        store->LoadSettings(settings_);
        store->LoadRecentFiles(history_);
        // Set only when there was a store to load from; Shutdown writes the settings back on the
        // strength of this flag.
        initialized_ = true;
    }
    // The startup choice replaces whatever full screen state was just loaded. No notification goes
    // out for it.
    settings_.viewLayout.fullScreen = settings_.StartupIsFullScreen;
}

int CReaderEngine::OpenFromCommandLine(const WCHAR* text) {
    if (text && *text) {
        OpenAtSavedPosition(text);
    } else if (settings_.ShowLastRead) {
        std::u16string last;
        CSettingsStore* store = GetStore();
        if (store && store->GetLastReadFile(last)) OpenAtSavedPosition(last.c_str());
    }
    // The result is 1 whether or not a book opened; callers learn of a failure through the
    // listeners.
    return 1;
}

BOOL CReaderEngine::SaveSettings() {
    CSettingsStore* store = GetStore();
    if (!store) return 1;
    store->SaveSettings(settings_);
    store->SaveRecentFiles(history_);
    // The flush comes last so that it follows both the settings and the history handed to the
    // store above.
    store->FlushIniFiles();
    return 1;
}

void CReaderEngine::Shutdown() {
    // Must come first: saving the place needs the store, and the store is reached through the
    // provider deleted below.
    CloseDocument(true);
    // The private engines of pages run on defaults and must never write the files.
    if (initialized_) SaveSettings();
    if (provider_) {
        // The factory is told before the delete, so that it does not keep a provider that is gone.
        // Setting the pointer to null then makes GetStore answer null and a second Shutdown
        // harmless to the provider.
        GetBookFactory()->ClearFileProvider(this);
        delete provider_;
        provider_ = nullptr;
    }
}

// ---- Opening and closing -----------------------------------------------------------

bool CReaderEngine::HasDocument() { return document_ && document_->IsOpen(); }

// The kind is tested before the cast because static_cast checks nothing at run time.
CTextDocumentBase* CReaderEngine::GetTextDocument() const {
    return document_ && document_->IsOpen() && document_->GetKind() == kTextDocument
               ? static_cast<CTextDocumentBase*>(document_)
               : nullptr;
}

bool CReaderEngine::OpenAtSavedPosition(const WCHAR* path) {
    // A null path still goes on to OpenBookAt, which closes the current book and tells the
    // listeners that the open failed.
    if (!path) return OpenBookAt(path, nullptr);
    // The open book's place on disk is older than the page on screen: reopening the
    // same book must come back to the page being read, not to the last save.
    if (HasDocument() && IsSameBookPath(path, document_->GetBookPath().c_str())) SavePosition(false);
    BookEntry entry;
    if (CSettingsStore* store = GetStore()) store->GetBookPosition(path, entry);
    return OpenBookAt(path, &entry);
}

bool CReaderEngine::OpenBookAt(const WCHAR* path, const BookEntry* at) {
    bool hadDocument = HasDocument();
    bool same = false;
    std::u16string inner;
    if (document_) {
        // inner receives the entry within the open container, which GoToEntry needs below. The old
        // book is closed before the new one is tried, so a failed open leaves no document.
        same = path && document_->IsOpen() && document_->IsOpenPath(path, &inner);
        if (!same) CloseDocument(true);
    }
    bool ok;
    if (same) {
        // CloseDocument is skipped for a move inside the container, so the place being left is
        // recorded here instead.
        PushNavigation(false);
        ok = document_->GoToEntry(inner.c_str(), at);
    } else {
        document_ = OpenBook(path, at);
        ok = document_ != nullptr;
    }
    // Runs after success and failure alike. The base PageCommand turns no page for this function
    // and only marks the whole view for repainting.
    PageCommand(kFnOpenBook, nullptr);
    if (!ok) {
        // The record lives on the stack, and its path may point into the caller's string:
        // listeners may use it only during the notification.
        OpenFailure failure;
        failure.engine = this;
        failure.path = path ? path : u"";
        NotifyOpenFailed(&failure);
    } else if (hadDocument) {
        // Sent only when this open replaced or moved an already open document; a first book gives
        // no such notification.
        NotifyDocumentChanged(0);
    }
    return HasDocument();
}

CBookDocument* CReaderEngine::OpenBook(const WCHAR* path, const BookEntry* at) {
    if (!path) return nullptr;
    CBookDocument* document = OpenTextBook(this, path, at);
    return document ? document : OpenPictureBook(this, path, at);
}

BOOL CReaderEngine::CloseDocument(bool savePosition) {
    if (!document_) return 1;
    if (savePosition) SavePosition(false);
    // The member is cleared before Close, so that code called back during the closing finds no
    // current document. The place has to be saved earlier, since SavePosition needs the document
    // to be open.
    CBookDocument* document = document_;
    document_ = nullptr;
    document->Close();
    RetireDocument(document);
    return 1;
}

void CReaderEngine::RetireDocument(CBookDocument* document) {
    // A document may close itself from inside one of its own operations (a link to
    // another book, the next file): it is deleted once that call has returned.
    if (documentCalls_ > 0) {
        // While it waits for deletion the closed document must not receive further notifications.
        RemoveListener(document);
        retired_.push_back(document);
    } else {
        delete document;
    }
}

void CReaderEngine::DeleteRetiredDocuments() {
    // The list is emptied by the swap before any destructor runs, so a nested call of this method
    // cannot delete the same document twice.
    std::vector<CBookDocument*> retired;
    retired.swap(retired_);
    for (CBookDocument* document : retired) delete document;
}

CReaderEngine::DocumentCall::DocumentCall(CReaderEngine* engine) : engine_(engine) { ++engine_->documentCalls_; }

CReaderEngine::DocumentCall::~DocumentCall() {
    // With calls nested two deep the count runs 1, 2, 1, 0, and the retired documents go only at
    // the last step.
    if (--engine_->documentCalls_ == 0) engine_->DeleteRetiredDocuments();
}

void CReaderEngine::SavePosition(bool flush) {
    if (!HasDocument()) return;
    HistoryEntry place;
    place.path = document_->GetBookPath();
    // A document that cannot give its place leaves the history, the store and the back/forward
    // list as they were.
    if (!document_->GetCurrentEntry(place.entry)) return;
    AddHistoryEntry(history_, place, false);
    if (CSettingsStore* store = GetStore()) {
        store->SetBookPosition(place.path.c_str(), place.entry);
        store->SaveRecentFiles(history_);
    }
    if (flush) SaveSettings();
    // Without append this refreshes the current back/forward entry when it is of the same file;
    // for another file it adds a new one.
    PushNavigation(false);
}

bool CReaderEngine::IsChm() { return HasDocument() && StrEqualNoCase(document_->GetFormatName().c_str(), u"CHM"); }

bool CReaderEngine::ScanChapters(const WCHAR* path, const BookEntry& from, WCHAR prefix, WCHAR word,
                                 std::vector<BookEntry>& out) {
    if (!OpenAtSavedPosition(path)) return false;
    // Fetched after the open, which may have replaced the document. A picture book ends the scan
    // here, but stays open.
    CTextDocumentBase* text = GetTextDocument();
    if (!text) return false;
    // The result is not checked: if the move fails, the scan runs from wherever the document
    // stands.
    GoToPosition(from);
    DocumentCall call(this);
    return text->ScanChapters(prefix, word, out);
}

// ---- View --------------------------------------------------------------------------

void CReaderEngine::GetViewRect(RECT& out) const { out = settings_.viewLayout.view; }

void CReaderEngine::SetViewRect(const RECT& view) {
    // Remembered up front, so that the pause flag is cleared again even if a listener closes the
    // document during the notification.
    bool paused = document_ != nullptr;
    if (paused) settings_.autoPlayPaused = true;
    settings_.viewLayout.SetViewRect(view);
    NotifyViewRectChanged(0);
    if (paused) settings_.autoPlayPaused = false;
}

void CReaderEngine::SetFullScreen(bool on) {
    // Setting the present state again returns early, without a notification or a pause of
    // auto-play.
    if (settings_.viewLayout.fullScreen == on) return;
    bool paused = document_ != nullptr;
    if (paused) settings_.autoPlayPaused = true;
    settings_.viewLayout.fullScreen = on;
    NotifyFullScreenChanged(0);
    if (paused) settings_.autoPlayPaused = false;
}

BOOL CReaderEngine::SetVerticalText(bool on) {
    // Text direction changes only while a book is open; otherwise the call does nothing and still
    // returns 1.
    if (!HasDocument() || settings_.viewLayout.verticalText == on) return 1;
    settings_.autoPlayPaused = true;
    if (on)
        settings_.viewLayout.SetTextAngle(270);
    else
        settings_.viewLayout.ClearTextAngle();
    NotifyTextDirectionChanged(0);
    settings_.autoPlayPaused = false;
    return 1;
}

void CReaderEngine::ApplyFontStyle(const FontStyle& font) {
    // A font that gives the same layout is dropped here, which spares the listeners a settings
    // change. Otherwise a full copy is altered, so that the change takes the same path as other
    // settings.
    if (!settings_.textStyle.font.DiffersForLayout(font)) return;
    ReadingSettings copy = settings_;
    copy.textStyle.font = font;
    copy.textStyle.font.SetSize(font.size);
    ApplyReadingSettings(copy);
}

void CReaderEngine::ApplyReadingSettings(const ReadingSettings& settings) {
    settings_.ApplyFrom(settings);
    NotifySettingsChanged(0);
}

void CReaderEngine::Invalidate(bool, const RECT* area) {
    if (!area) {
        dirty_ = RECT{0, 0, 0, 0};
        // An all-zero dirty_ also follows a paint, so this flag tells the two cases apart. After a
        // paint the next area becomes dirty_; after a request for the whole view it must not
        // narrow it. Two separate areas (0,0,10,10) and (20,20,30,30) join to (0,0,30,30).
        wholeViewPending_ = true;
    } else if (!wholeViewPending_) {
        // All zero is the whole view: an area joined to a pending whole view is in it.
        if (IsZeroRect(dirty_))
            dirty_ = *area;
        else
            UnionRect(&dirty_, &dirty_, area);
    }
}

void CReaderEngine::Paint(CDCRef& dc, HDC) {
    if (!HasDocument()) {
        PaintIdleBackground(dc);
        return;
    }
    RECT view;
    GetViewRect(view);
    // With nothing marked dirty the clip is the whole view, so a paint that no Invalidate asked
    // for still covers everything.
    RECT clip = IsZeroRect(dirty_) ? view : dirty_;
    {
        DocumentCall call(this);
        document_->Paint(dc, view, &clip);
    }
    dirty_ = RECT{0, 0, 0, 0};
    wholeViewPending_ = false;
}

// Functions other than the two page turns pass through without effect, which lets PageCommand hand
// over any function it gets.
void CReaderEngine::TurnPage(int function) {
    WithDocument([&](CBookDocument& document) {
        if (function == kFnNextPage) document.PageDown();
        if (function == kFnPreviousPage) document.PageUp();
    });
}

void CReaderEngine::PageCommand(int function, HBITMAP) {
    TurnPage(function);
    Invalidate(false, nullptr);
}

// ---- Moving ------------------------------------------------------------------------

bool CReaderEngine::GoToPosition(const BookEntry& entry) {
    if (!HasDocument()) return false;
    bool ok;
    {
        // The inner block ends the document call before the listeners are told, so an outermost
        // call has already deleted a document retired by the move.
        DocumentCall call(this);
        ok = document_->GoToPosition(entry.position);
    }
    if (!ok) return false;
    NotifyStatusChanged(0);
    Invalidate(false, nullptr);
    return true;
}

bool CReaderEngine::GoToProgress(double fraction) {
    if (!HasDocument()) return false;
    bool ok;
    {
        DocumentCall call(this);
        ok = document_->GoToProgress(fraction);
    }
    // A refused move sends no status change and marks nothing for repainting.
    if (!ok) return false;
    NotifyStatusChanged(0);
    Invalidate(false, nullptr);
    return true;
}

bool CReaderEngine::FollowLink(const LinkRecord* link) {
    CTextDocumentBase* text = GetTextDocument();
    if (!link || !text) return false;
    // The link may open another book and so retire the document behind text. It stays alive until
    // this object is destroyed, after FollowLink has returned.
    DocumentCall call(this);
    return text->FollowLink(link);
}

const LinkRecord* CReaderEngine::LinkAtPoint(int x, int y) {
    CTextDocumentBase* text = GetTextDocument();
    return text ? text->LinkAtPoint(x, y) : nullptr;
}

bool CReaderEngine::PushNavigation(bool append) {
    if (!HasDocument()) return false;
    HistoryEntry place;
    place.path = document_->GetBookPath();
    if (!document_->GetCurrentEntry(place.entry)) return false;
    PushNavigationEntry(navigation_, place, append);
    return true;
}

bool CReaderEngine::NavigateToNext() { return Navigate(+1); }

bool CReaderEngine::NavigateToPrevious() { return Navigate(-1); }

bool CReaderEngine::Navigate(int step) {
    // Opening a book does not list it at once; this push does. If A was left for B, the list holds
    // A at 0; going back adds B at 1, takes A as the target, and current becomes 0. Going forward
    // then finds B.
    if (!PushNavigation(false)) return false;
    // A copy, because opening the target changes the list through SavePosition.
    HistoryEntry target;
    if (!(step < 0 ? navigation_.GetPrevious(target) : navigation_.GetNext(target))) return false;
    CFeedbackWndBase* wait = CreateFeedbackWindow();
    if (wait) wait->Show(kNavigatingText);
    // Opening the target saves the place being left into the current entry first; only
    // then does the current entry move.
    bool ok = OpenBookAt(target.path.c_str(), &target.entry);
    if (ok) navigation_.current += step;
    if (wait) wait->Close(true);
    return ok;
}

// ---- Events ------------------------------------------------------------------------

CTool* CReaderEngine::GetCurrentTool() { return document_ ? document_->GetToolSet().GetCurrentTool() : nullptr; }

ToolbarList* CReaderEngine::GetToolbarItems() {
    // Without a book the text toolbar of the settings stands in, so the result points into
    // settings_ itself.
    return HasDocument() ? document_->GetToolbarItems() : &settings_.textToolbar;
}

KeyMap* CReaderEngine::GetKeyMap() { return HasDocument() ? document_->GetKeyMap() : &settings_.textKeyMap; }

// Like the pen, zoom and timer forwards below, this drops the event when no book is open.
void CReaderEngine::ForwardToolEvent(int a, int b, int c) {
    WithDocument([&](CBookDocument& document) { document.ForwardToolEvent(a, b, c); });
}

void CReaderEngine::OnPenDown(UINT flags, int x, int y) {
    WithDocument([&](CBookDocument& document) { document.OnPenDown(flags, x, y); });
}

void CReaderEngine::OnPenUp(UINT flags, int x, int y) {
    WithDocument([&](CBookDocument& document) { document.OnPenUp(flags, x, y); });
}

void CReaderEngine::OnPenMove(UINT flags, int x, int y) {
    WithDocument([&](CBookDocument& document) { document.OnPenMove(flags, x, y); });
}

void CReaderEngine::OnZoom(int kind) {
    WithDocument([&](CBookDocument& document) { document.OnZoom(kind); });
}

void CReaderEngine::ForwardDocumentEvent(int a) {
    WithDocument([&](CBookDocument& document) { document.ForwardDocumentEvent(a); });
}

void CReaderEngine::OnKey(int virtualKey) {
    if (HasDocument()) {
        DocumentCall call(this);
        // The document has the first say. Its call ends before the key map is consulted, and
        // GetKeyMap looks for the open document afresh, as the key may have closed it.
        if (document_->OnKey(virtualKey)) return;
    }
    int index = KeyMap::IndexOfKey(virtualKey);
    if (index < 0) return;
    ExecuteCommand(GetKeyMap()->functions[index]);
}

void CReaderEngine::OnTimer(UINT_PTR id) {
    WithDocument([&](CBookDocument& document) { document.OnTimer(id); });
}

bool CReaderEngine::ExecuteCommand(int function) {
    if (HasDocument()) {
        DocumentCall call(this);
        if (document_->ExecuteCommand(function, 0)) return true;
    }
    // Reached after the document call has ended, since going back or forward may close the
    // document that declined the function.
    return ExecuteEngineFallback(function);
}

bool CReaderEngine::ExecuteEngineFallback(int function) {
    switch (function) {
        case kFnToggleFullScreen:
            SetFullScreen(!settings_.viewLayout.fullScreen);
            return true;
        case kFnNavigateToNext:
            NavigateToNext();
            // True means the function was recognised, not that it had an effect: with no next
            // place the answer is the same.
            return true;
        case kFnNavigateToPrevious:
            NavigateToPrevious();
            return true;
        default:
            return false;
    }
}

// ---- Auto-play ---------------------------------------------------------------------

int CReaderEngine::GetDocumentKind() { return document_ ? document_->GetKind() : kNoDocument; }

void CReaderEngine::PauseAutoPlay(bool paused) {
    // Without a document the flag stays as it is, even when the caller asks to clear it.
    if (document_) settings_.autoPlayPaused = paused;
}

void CReaderEngine::StopAutoPlayIfRunning() {
    if (document_) document_->StopAutoPlayIfRunning();
}

// No document counts as stopped, which also makes IsAutoPlayActive false.
bool CReaderEngine::IsAutoPlayStopped() { return !document_ || document_->IsAutoPlayStopped(); }

bool CReaderEngine::IsAutoPlayActive() {
    // For text the running scroll in the settings decides; for other kinds the document is asked.
    if (GetDocumentKind() == kTextDocument) return settings_.runningScroll.IsRunning();
    return !IsAutoPlayStopped();
}

bool CReaderEngine::IsAutoPlayPausedRunning() {
    // The pause flag alone is not enough, as it is also raised briefly during view changes when
    // nothing is scrolling.
    return settings_.runningScroll.IsRunning() && settings_.autoPlayPaused;
}

// ---- Themes ------------------------------------------------------------------------

void CReaderEngine::GetThemeFolderPath(std::u16string& path, const WCHAR* name) {
    // Cleared first, so the caller gets an empty path when there is no provider, as after
    // Shutdown.
    path.clear();
    if (provider_) ::GetThemeFolderPath(*provider_->GetFileSystem(), path, name);
}

bool CReaderEngine::SaveTheme(const WCHAR* name) {
    CSettingsStore* store = GetStore();
    // A store exists only through a provider, so this test also covers the use of provider_ below.
    if (!store) return false;
    return ::SaveTheme(*provider_->GetFileSystem(), *store, settings_.textStyle, name);
}

bool CReaderEngine::LoadTheme(const WCHAR* path) {
    CSettingsStore* store = GetStore();
    // The theme is read into a copy, so a failed read leaves the current settings untouched and
    // sends no notification.
    ReadingSettings copy = settings_;
    if (!store || !path || !store->ReadThemeFile(path, copy.textStyle)) return false;
    ApplyReadingSettings(copy);
    if (CTextDocumentBase* text = GetTextDocument()) {
        if (CWinCETextPainter* painter = text->GetTextPainter()) painter->ForgetBackground();
    }
    return true;
}
