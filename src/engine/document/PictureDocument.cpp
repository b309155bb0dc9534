/*
 * Shows one picture at a time from a source, which may be a folder or a container with entries.
 * The source decides which picture is current, the viewport which part of it is seen and how
 * large, and the painter, made on demand, draws it. Commands change the source or the viewport and
 * then ask the engine to repaint and refresh the status. The slide show is a timer plus a flag,
 * and its paused state and counters live in the settings.
 */
#include "engine/document/PictureDocument.h"

#include <algorithm>

#include "books/Paths.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/SettingsStore.h"
#include "engine/paint/PagePainter.h"
#include "platform/afx/WideFormat.h"

namespace {

// The only view state there is: set on every attach, move and close.
constexpr int kViewStateShown = 2;
// Each zoom command changes the size by this share of the picture's own size.
constexpr double kZoomStep = 0.05;
// The lower bound for the zoom commands only; a zoom set through GoToProgress does not pass
// through it.
constexpr double kSmallestStepZoom = 0.1;

std::u16string Str(const WCHAR* s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

CPictureDocument::CPictureDocument(CReaderEngine* engine) : CPictureDocumentBase(engine) {}

CPictureDocument::~CPictureDocument() {
    // The device document has closed already, stopping the show with its own timer.
    CPictureDocument::Close();
    // Close shuts the source but keeps the object, and returns early when nothing is open, so all
    // three are released here whatever state the document was in.
    delete source_;
    delete bookmarks_;
    delete painter_;
}

// ---- The document interface --------------------------------------------------------

double CPictureDocument::GetProgress() { return GetZoom(); }

BOOL CPictureDocument::GoToProgress(double zoom) { return ZoomTo(zoom); }

int CPictureDocument::GetPosition() { return IsOpen() ? source_->GetCurrentIndex() : 0; }

// A picture has no reading position to move to; another picture is reached through GoToEntry.
BOOL CPictureDocument::GoToPosition(int) { return 0; }

std::u16string CPictureDocument::GetBookPath() { return IsOpen() ? Str(source_->GetPath()) : std::u16string(); }

std::u16string CPictureDocument::GetFilePath() {
    return IsOpen() ? Str(source_->GetArchivePath()) : std::u16string();
}

BOOL CPictureDocument::IsOpen() { return source_ && source_->IsOpen(); }

BOOL CPictureDocument::Close() {
    // A slide show outlives a source that failed under it; its timer must not.
    if (slideShowOn_) StopAutoPlay();
    if (!IsOpen()) return 1;
    source_->Close();
    // The painter goes with the picture it drew for; GetPainter makes a new one when it is next
    // needed.
    delete painter_;
    painter_ = nullptr;
    GetToolSet().DeleteAll();
    viewState_ = kViewStateShown;
    viewport_ = PictureViewport();
    return 1;
}

std::u16string CPictureDocument::GetFormatName() {
    return IsOpen() ? Str(source_->GetTypeName()) : std::u16string();
}

TocList* CPictureDocument::GetContents() { return IsOpen() ? source_->GetContents() : nullptr; }

const TocEntry* CPictureDocument::GetCurrentTocEntry() { return IsOpen() ? source_->GetCurrentEntry() : nullptr; }

BOOL CPictureDocument::HasEntries() { return IsOpen() && source_->HasContents(); }

BOOL CPictureDocument::OpenNextEntry() {
    const TocEntry* next = IsOpen() ? source_->GetNextEntry() : nullptr;
    if (!next || !GetEngine()) return 0;
    // Goes through the engine with a full archive path, unlike PageDown, which moves the open
    // source to the entry directly.
    return GetEngine()->OpenAtSavedPosition(JoinArchivePath(GetFilePath(), next->path).c_str());
}

BOOL CPictureDocument::OpenPrevEntry() {
    const TocEntry* previous = IsOpen() ? source_->GetPrevEntry() : nullptr;
    if (!previous || !GetEngine()) return 0;
    return GetEngine()->OpenAtSavedPosition(JoinArchivePath(GetFilePath(), previous->path).c_str());
}

// The place within the entry is ignored, since a picture is shown as a whole entry. The source has
// to move first, because LoadPicture takes no path and works from the source's current entry.
BOOL CPictureDocument::GoToEntry(const WCHAR* path, const BookEntry*) {
    if (!path || !HasEntries()) return 0;
    if (!source_->GoToEntry(path) || !LoadPicture()) return 0;
    viewState_ = kViewStateShown;
    return 1;
}

BOOL CPictureDocument::GetCurrentEntry(BookEntry& entry) {
    if (!IsOpen()) return 0;
    int index = source_->GetCurrentIndex();
    entry.position = index;
    const TocList* contents = source_->GetContents();
    if (!contents) return 0;
    if (index >= 0 && size_t(index) < contents->size())
        CopyEntryTitle(entry, (*contents)[size_t(index)].title.c_str());
    else
        CopyEntryTitle(entry, FormatWide(u"图片%ld", LONG(index + 1)).c_str());
    return 1;
}

std::vector<BookEntry>* CPictureDocument::GetBookmarks() {
    // Loaded once and then kept, so later calls return the same list with the bookmarks added
    // since. Without a store or an open book the list starts empty.
    if (!bookmarks_) {
        bookmarks_ = new std::vector<BookEntry>();
        CSettingsStore* store = GetEngine() ? GetEngine()->GetStore() : nullptr;
        if (store && IsOpen()) store->LoadBookEntries(GetBookPath().c_str(), kBookmarks, *bookmarks_);
    }
    return bookmarks_;
}

BOOL CPictureDocument::AddBookmark(const BookEntry& entry) {
    // Added to the list in memory only; nothing is stored here, and duplicates are not looked for.
    GetBookmarks()->push_back(entry);
    return 1;
}

// Pictures keep no chapters, but the caller has given the list away, so it must be freed here;
// null does no harm.
void CPictureDocument::SetChapters(std::vector<BookEntry>* list) { delete list; }

BOOL CPictureDocument::PageUp() {
    const TocEntry* previous = HasEntries() ? source_->GetPrevEntry() : nullptr;
    // With no earlier picture this answers 1 although nothing moves; 0 means that the move itself
    // failed.
    return previous ? GoToEntry(previous->path.c_str(), nullptr) : 1;
}

BOOL CPictureDocument::PageDown() {
    const TocEntry* next = HasEntries() ? source_->GetNextEntry() : nullptr;
    return next ? GoToEntry(next->path.c_str(), nullptr) : 1;
}

void CPictureDocument::Paint(CDCRef& dc, const RECT& view, const RECT* dirty) {
    GetPainter()->Paint(dc, this, view, dirty);
}

CPagePainter* CPictureDocument::GetPainter() {
    if (!painter_) painter_ = CreatePainter();
    return painter_;
}

// The toolbar and the key map point into the settings: callers must not delete them, and changes
// made through them change the settings.
ToolbarList* CPictureDocument::GetToolbarItems() { return &Settings().pictureToolbar; }

KeyMap* CPictureDocument::GetKeyMap() { return &Settings().pictureKeyMap; }

// ---- The slide show -----------------------------------------------------------------

void CPictureDocument::StopAutoPlay() {
    // The timer stops before the scroll state is cleared, and the flag falls before the listeners
    // are told, so they find the show already stopped.
    SetSlideTimer(false);
    ReadingSettings& settings = Settings();
    settings.runningScroll.Clear();
    settings.scrollCounter = 0;
    settings.autoPlayPaused = false;
    slideShowOn_ = false;
    if (GetEngine()) GetEngine()->NotifyAutoPlayChanged(0);
}

void CPictureDocument::StartAutoPlay() {
    // A show whose timer could not be set would never move on, and would hold off the
    // auto-save for as long as it is thought to run.
    slideShowOn_ = SetSlideTimer(true) != 0;
    if (GetEngine()) GetEngine()->NotifyAutoPlayChanged(0);
}

void CPictureDocument::StopAutoPlayIfRunning() {
    if (!IsAutoPlayStopped()) StopAutoPlay();
}

void CPictureDocument::ToggleSlideShow() {
    CReaderEngine* engine = GetEngine();
    if (!engine) return;
    // Paired with the call at the end. Nothing in between may return early, or auto-play would
    // stay paused.
    engine->PauseAutoPlay(true);
    if (engine->HasDocument()) {
        if (slideShowOn_) {
            StopAutoPlay();
            engine->Invalidate(true, nullptr);
        } else {
            // Remembered because full screen is entered before it is known whether the timer
            // starts: a reader in a window returns to the window, one already in full screen stays
            // there.
            bool wasFullScreen = engine->GetSettings().viewLayout.fullScreen;
            engine->SetFullScreen(true);
            StartAutoPlay();
            // Nothing started: the screen goes back to what it was.
            if (!slideShowOn_) engine->SetFullScreen(wasFullScreen);
        }
    }
    engine->PauseAutoPlay(false);
}

// ---- Commands -----------------------------------------------------------------------

BOOL CPictureDocument::ExecuteCommand(int function, int) {
    switch (function) {
        case kFnPreviousFile:
            // In a folder each picture is a file of its own, so the file commands step through the
            // pictures. For other sources they leave the container for the neighbouring file.
            if (!IsFolderSource()) return ExecuteCommonCommand(function);
            ShowPreviousPicture();
            return 1;
        case kFnNextFile:
            if (!IsFolderSource()) return ExecuteCommonCommand(function);
            ShowNextPicture();
            return 1;
        case kFnPreviousPage:
        case kFnPreviousChapter:
            ShowPreviousPicture();
            return 1;
        case kFnNextPage:
        case kFnNextChapter:
            ShowNextPicture();
            return 1;
        case kFnAutoPlay:
            ToggleSlideShow();
            return 1;
        case kFnZoomIn:
            ZoomByStep(kZoomStep);
            return 1;
        case kFnZoomOut:
            ZoomByStep(-kZoomStep);
            return 1;
        case kFnNextFitMode:
            CycleFitMode();
            return 1;
        default:
            return ExecuteCommonCommand(function);
    }
}

void CPictureDocument::ZoomByStep(double step) {
    if (!viewport_.IsValid()) return;
    // A zoom of 1.0 steps to 1.05 or 0.95. At 0.12 a step down would give 0.07, which is raised to
    // 0.1, so repeated steps cannot reach zero or turn negative.
    ZoomTo(std::max(GetZoom() + step, kSmallestStepZoom));
}

void CPictureDocument::ShowPreviousPicture() { ShowNeighbourPicture(false); }

void CPictureDocument::ShowNextPicture() { ShowNeighbourPicture(true); }

void CPictureDocument::ShowNeighbourPicture(bool next) {
    CReaderEngine* engine = GetEngine();
    // At either end of the source nothing happens at all: no transition runs and no listener is
    // told.
    if (!IsOpen() || !engine || (next ? source_->IsLastEntry() : source_->IsFirstEntry())) return;
    // The engine turns to the picture with its transition.
    engine->PageCommand(next ? kFnNextPage : kFnPreviousPage, nullptr);
    engine->RefreshStatusInfo(false, false);
    engine->NotifyStatusChanged(0);
}

void CPictureDocument::CycleFitMode() {
    if (!viewport_.IsValid()) return;
    int align = Settings().AlignMode;
    // The viewport names the mode that comes next and the switch applies it; any value without a
    // case gives the actual size. Only fitting the height and the actual size take the alignment
    // from the settings.
    switch (viewport_.NextFitMode()) {
        case kPictureModeWhole:
            viewport_.SetFitPage();
            break;
        case kPictureModeFitWidth:
            viewport_.SetFitWidth();
            break;
        case kPictureModeFitHeight:
            viewport_.SetFitHeight(align);
            break;
        default:
            viewport_.SetActualSize(align);
            break;
    }
    ViewChanged();
}

// ---- The view -----------------------------------------------------------------------

void CPictureDocument::ViewChanged() {
    if (!GetEngine()) return;
    GetEngine()->Invalidate(false, nullptr);
    GetEngine()->RefreshStatusInfo(false, true);
}

BOOL CPictureDocument::ZoomTo(double zoom) {
    if (!viewport_.IsValid()) return 0;
    viewport_.ZoomTo(zoom);
    ViewChanged();
    return 1;
}

double CPictureDocument::GetZoom() { return viewport_.GetZoom(); }

BOOL CPictureDocument::ScrollBy(POINT drag) {
    if (!viewport_.IsValid()) return 0;
    viewport_.ScrollBy(drag);
    if (GetEngine()) GetEngine()->Invalidate(false, nullptr);
    return 1;
}

BOOL CPictureDocument::OffsetView(double dx, double dy) {
    if (!viewport_.IsValid()) return 0;
    // Shifts the source rectangle itself by fractional amounts, without going through the
    // viewport's ScrollBy.
    DRectOffset(viewport_.sourceRect, dx, dy);
    if (GetEngine()) GetEngine()->Invalidate(false, nullptr);
    return 1;
}

BOOL CPictureDocument::IsWholeVisible() { return viewport_.IsWholeVisible(); }

BOOL CPictureDocument::IsFolderSource() { return source_ && source_->IsFolder() == 1; }

// Hands the new view rectangle to the existing viewport, whereas a change of text direction fits
// the picture to the page anew from its stored width and height.
void CPictureDocument::OnViewRectChanged(int) {
    if (!IsOpen() || !GetEngine()) return;
    RECT view;
    GetEngine()->GetViewRect(view);
    viewport_.SetViewRect(view);
    GetEngine()->RefreshStatusInfo(false, true);
}

void CPictureDocument::OnTextDirectionChanged(int) {
    if (!IsOpen() || !GetEngine()) return;
    RECT view;
    GetEngine()->GetViewRect(view);
    viewport_.FitPage(view, viewport_.pictureWidth, viewport_.pictureHeight);
    GetEngine()->RefreshStatusInfo(false, true);
}

// Takes ownership of the book only when it returns 1; on 0 the caller must still delete it. An
// open document refuses a second source, and the index is not used.
BOOL CPictureDocument::AttachSource(CPictureLayoutBook* book, int) {
    if (IsOpen() || !book || !book->IsOpen()) return 0;
    CPictureLayoutBook* closed = source_;
    // Set before loading because LoadPicture reads from source_. The earlier, closed source is
    // kept until the load succeeds, so a failure can put it back and leave the document as it was.
    source_ = book;
    if (!LoadPicture()) {
        source_ = closed;
        return 0;
    }
    delete closed;
    viewState_ = kViewStateShown;
    return 1;
}
