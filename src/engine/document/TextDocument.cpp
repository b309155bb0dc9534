/*
 * Shows a book as pages of laid-out lines and moves through it by page, position, progress,
 * chapter, entry and link. Pages are filled from one buffered character stream over the book,
 * which page down reads on from; page up replays the starts recorded in pageStarts_ or lays lines
 * out backward when none is recorded. Code that moves the stream must therefore keep it in step
 * with page_ and with the reading state in holder_. Chapters and bookmarks load at first use and
 * go back to the store before the book closes or changes entry. The auto-scroll state lives in the
 * engine's settings, which this document shares.
 */
#include "engine/document/TextDocument.h"

#include <algorithm>
#include <cmath>

#include "books/BookFactory.h"
#include "books/Paths.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/SettingsStore.h"
#include "engine/document/BookOpeners.h"
#include "engine/document/ChapterScan.h"
#include "engine/document/TextSearch.h"
#include "engine/paint/WinCETextPainter.h"
#include "engine/typeset/Typesetting.h"

namespace {

constexpr DWORD kStreamWindow = CBufferedTextStream::kDocumentWindow;
// How far the position for a fraction of the text looks for a paragraph break in
// either direction: a book without breaks must not be read whole for one jump.
constexpr int kAlignSearchChars = 64 * 1024;

// What must follow a line break for the break to end a paragraph: another break, a separator, or a
// blank that indents the next paragraph. A break followed by ordinary text may be mere wrapping
// inside a paragraph.
bool IsParagraphFollower(WCHAR c) {
    return IsLineBreakChar(c) || c == kParagraphSeparator || IsBlankChar(c);
}

}  // namespace

// ---- Opening -----------------------------------------------------------------------

CBookDocument* OpenTextBook(CReaderEngine* engine, const WCHAR* path, const BookEntry* at) {
    // Returns a document with its first page laid out, or null with the document freed. A null at
    // starts the book at position 0.
    if (!engine || !path) return nullptr;
    std::u16string outer = path;
    if (HasArchiveSeparator(path)) {
        std::u16string inner;
        if (!SplitArchivePath(path, outer, inner)) return nullptr;
    }
    // The type comes from the outer file, so for a path into an archive the container chooses the
    // kind of book, while Open below still gets the full path.
    const WCHAR* type = GetFileExt(outer.c_str());
    if (!type) return nullptr;
    CTextLayoutBook* book = GetBookFactory()->CreateTextBook(type, nullptr);
    if (!book) return nullptr;
    if (!book->Open(path)) {
        delete book;
        return nullptr;
    }
    CBookDocument* document = engine->CreateDocumentForKind(kTextDocument);
    // The cast is made only after the kind is checked; a document of another kind, or none, ends
    // up as null and is freed with the book.
    CTextDocumentBase* text = document && document->GetKind() == kTextDocument
                                  ? static_cast<CTextDocumentBase*>(document)
                                  : nullptr;
    if (!text) {
        delete document;
        delete book;
        return nullptr;
    }
    // From here on the book must not be deleted in this function: AttachBook itself frees a book
    // it refuses at its first check, and a second delete would free it twice.
    if (!text->AttachBook(book, at ? at->position : 0)) {
        delete document;
        return nullptr;
    }
    // These settings belong to the engine and outlive a document, so scrolling left over from an
    // earlier one is reset here.
    ReadingSettings& settings = engine->GetSettings();
    settings.runningScroll.Clear();
    settings.scrollCounter = 0;
    settings.autoPlayPaused = false;
    return document;
}

CTextDocument::CTextDocument(CReaderEngine* engine) : CTextDocumentBase(engine) {
    page_.document = this;
    page_.settings = &Settings();
}

// Close comes first because it stores the lists while the book can still give its path. The
// deletes after it catch lists made while no stream existed, when Close returns at once.
CTextDocument::~CTextDocument() {
    Close();
    delete painter_;
    delete bookmarks_;
    delete chapters_;
}

// Takes over an open book and lays out its first page. It succeeds only if that page has lines, so
// a book with nothing to read fails: PageDown refuses at the end of the text and leaves the page
// empty.
BOOL CTextDocument::AttachBook(CTextLayoutBook* book, int position) {
    if (IsOpen() || !book || !book->IsOpen()) {
        delete book;
        return 0;
    }
    CBufferedTextStream* stream = new CBufferedTextStream();
    if (!stream->Open(book, kStreamWindow)) {
        delete stream;
        return 0;
    }
    delete holder_.stream;
    holder_.stream = stream;
    holder_.paragraphStart = false;
    holder_.lastLineEnd = 0;
    // A negative or invalid position, such as one saved for a text that has since become shorter,
    // starts the book at 0 instead of failing.
    DWORD at = DWORD(position);
    if (position < 0 || !stream->IsValidPosition(at)) at = 0;
    stream->Seek(at);
    // The page is emptied before PageDown so that it neither repeats an old last line nor records
    // an old page start.
    ResetPage(page_);
    pageStarts_.clear();
    PageDown();
    return !page_.lines.empty();
}

BOOL CTextDocument::IsOpen() { return Stream() && Stream()->IsOpen(); }

// Returns 0 when there is no stream, so a second call does no harm. Auto-play stops first, while
// the lines and the stream its trimming works on still exist.
BOOL CTextDocument::Close() {
    if (!Stream()) return 0;
    if (!IsAutoPlayStopped()) StopAutoPlay();
    page_.lines.clear();
    pageStarts_.clear();
    delete painter_;
    painter_ = nullptr;
    // This must precede the deletion of the stream: the path the lists are stored under comes from
    // the book behind it, and with an empty path they would be freed without being stored.
    WriteBackLists();
    delete holder_.stream;
    holder_.stream = nullptr;
    holder_.paragraphStart = false;
    holder_.lastLineEnd = 0;
    return 1;
}

CTextLayoutBook* CTextDocument::GetBook() { return Stream() ? Stream()->GetSource() : nullptr; }

CSettingsStore* CTextDocument::Store() { return GetEngine() ? GetEngine()->GetStore() : nullptr; }

// ---- What the document shows -------------------------------------------------------

std::u16string CTextDocument::GetBookPath() {
    const WCHAR* path = IsOpen() ? GetBook()->GetPath() : nullptr;
    return path ? path : u"";
}

std::u16string CTextDocument::GetFilePath() {
    if (!IsOpen()) return u"";
    // For a book inside an archive this is the container, for others the book itself. The entry
    // paths below are joined onto it.
    const WCHAR* container = GetBook()->GetArchivePath();
    return container ? std::u16string(container) : GetBookPath();
}

std::u16string CTextDocument::GetFormatName() {
    const WCHAR* type = IsOpen() ? GetBook()->GetTypeName() : nullptr;
    return type ? type : u"";
}

TocList* CTextDocument::GetContents() { return IsOpen() ? GetBook()->GetContents() : nullptr; }

const TocEntry* CTextDocument::GetCurrentTocEntry() { return IsOpen() ? GetBook()->GetCurrentEntry() : nullptr; }

BOOL CTextDocument::HasEntries() { return IsOpen() && GetBook()->HasContents(); }

// The position is the start of the first line on screen, not the stream's, which has already moved
// past the page.
int CTextDocument::GetPosition() {
    if (!IsOpen() || page_.lines.empty()) return 0;
    return page_.lines.front().start;
}

double CTextDocument::GetProgress() {
    if (!IsOpen() || page_.lines.empty()) return 0;
    DWORD length = GetBook()->GetLength();
    // A page starting at 250 in a text of length 1000 gives 0.25. Since the page's start is
    // measured, the last page normally stays below 1. An empty text gives 0 instead of a division
    // by zero.
    return length ? double(page_.lines.front().start) / double(length) : 0;
}

BOOL CTextDocument::GetCurrentEntry(BookEntry& entry) {
    if (!IsOpen() || page_.lines.empty()) return 0;
    WCHAR title[BookEntry::kTitleChars];
    int n = 0;
    for (const TypesetLine& line : page_.lines) {
        // The title is the page's opening text, run on across lines and cut at kTitleChars - 1
        // characters, which leaves one place free in the buffer.
        for (int i = 0; i < line.count && n < BookEntry::kTitleChars - 1; ++i) title[n++] = line.chars[i];
        if (n >= BookEntry::kTitleChars - 1) break;
    }
    entry.position = page_.lines.front().start;
    CopyEntryTitle(entry, title, n);
    return 1;
}

BOOL CTextDocument::IsAtEnd() {
    // This asks about the stream, not the page: while the last page is on screen the stream is
    // already beyond it and the answer is yes. A closed document answers no.
    if (!IsOpen()) return 0;
    CBufferedTextStream* stream = Stream();
    if (stream->AtEnd()) return 1;
    // A book that gives less than its length has nothing more to read either: page
    // down there would show the same page for ever.
    DWORD here = stream->Tell();
    WCHAR c = 0;
    if (stream->ReadChar(c)) {
        stream->Seek(here);
        return 0;
    }
    return 1;
}

BOOL CTextDocument::IsAtStart() { return IsOpen() && !page_.lines.empty() && page_.lines.front().start == 0; }

ToolbarList* CTextDocument::GetToolbarItems() { return &Settings().textToolbar; }

KeyMap* CTextDocument::GetKeyMap() { return &Settings().textKeyMap; }

// ---- Pages -------------------------------------------------------------------------

TypesetPage CTextDocument::NewPageLikeCurrent() const {
    // Copies the geometry, owner and highlight but not the lines or links. A new page is built
    // beside the old one because page down still needs the old lines.
    TypesetPage page;
    page.document = page_.document;
    page.settings = page_.settings;
    page.maxLines = page_.maxLines;
    page.lineWidth = page_.lineWidth;
    page.highlight = page_.highlight;
    return page;
}

// Sets only the layout state for the next line, including whether it opens a paragraph and gets
// its indent. It does not move the stream; callers seek for themselves.
void CTextDocument::RestartReadingAt(int32_t position, bool paragraphStart) {
    holder_.lastLineEnd = position;
    holder_.paragraphStart = paragraphStart;
}

BOOL CTextDocument::PageDown() {
    if (!IsOpen() || IsAtEnd()) return 0;
    TypesetPage next = NewPageLikeCurrent();
    // With SaveLastLine the old bottom line is copied to the top of the new page. It is not read
    // again, so the stream simply goes on after it.
    if (Settings().SaveLastLine && !page_.lines.empty()) next.lines.push_back(page_.lines.back());
    bool ok = FillPageForward(holder_, next);
    if (!page_.lines.empty()) {
        const TypesetLine& first = page_.lines.front();
        // Records the top of the page being left, so that page up can restore it exactly. Going
        // from a page at 0 to one at 900 leaves 0 on the stack. An empty page, as after a jump,
        // records nothing.
        pageStarts_.push_back(PageStart{first.start, first.paragraphStart});
    }
    page_ = std::move(next);
    if (GetEngine()) GetEngine()->RefreshStatusInfo(false, true);
    return ok;
}

BOOL CTextDocument::PageUp() {
    if (!IsOpen()) return 0;
    CBufferedTextStream* stream = Stream();
    // With a recorded start the page is laid out forward from it and looks as it did before. The
    // start is popped only after the seek succeeds, so a failure leaves the history whole.
    if (!pageStarts_.empty()) {
        PageStart top = pageStarts_.back();
        if (!stream->Seek(DWORD(top.position))) return 0;
        pageStarts_.pop_back();
        RestartReadingAt(top.position, top.paragraphStart);
        page_.lines.clear();
        bool ok = FillPageForward(holder_, page_);
        if (GetEngine()) GetEngine()->RefreshStatusInfo(false, true);
        return ok;
    }
    // Without history, as after a jump, lines are laid out backward from the top of the page. An
    // empty page has no top, so the stream's position serves; GoToProgress relies on this to show
    // the last page.
    bool empty = page_.lines.empty();
    int32_t p = empty ? int32_t(stream->Tell()) : page_.lines.front().start;
    bool pStartsParagraph = !empty && page_.lines.front().paragraphStart;
    if (p == 0) return 1;
    if (!stream->Seek(DWORD(p))) return 0;
    TypesetPage next = NewPageLikeCurrent();
    bool ok = FillPageBackward(holder_, next, 0);
    if (!ok && !next.IsFull()) {
        // Near the beginning the first page looks as it does when reading from there.
        stream->Seek(0);
        RestartReadingAt(0, false);
        next.lines.clear();
        FillPageForward(holder_, next);
    } else {
        // Page down from here lays out the page that was on screen exactly again.
        RestartReadingAt(p, pStartsParagraph);
    }
    page_ = std::move(next);
    if (GetEngine()) GetEngine()->RefreshStatusInfo(false, true);
    return ok;
}

// Clearing the lines and the history makes PageDown start afresh at the new place. A jump to the
// very end leaves the page empty and returns 0, yet the stream stays there.
BOOL CTextDocument::GoToPosition(int position) {
    if (!IsOpen() || position < 0 || !Stream()->Seek(DWORD(position))) return 0;
    page_.lines.clear();
    pageStarts_.clear();
    PageDown();
    return !page_.lines.empty();
}

// Moves a position computed from a fraction to a better place to start a page, preferably a
// paragraph break. It returns false only when the book has no codec.
bool CTextDocument::AlignProgressPosition(DWORD& position) {
    CBufferedTextStream* stream = Stream();
    const CTextCodec* codec = GetBook()->GetCodec();
    if (!codec) return false;
    if (!stream->IsValidPosition(position)) position = 0;
    if (codec->IsWideUnit()) {
        // With two-byte units it is enough not to start in the middle of one: 1001 becomes 1000,
        // and no search is made.
        position -= position % 2;
        return true;
    }
    // The search moves the stream, so its place is kept here and restored at the end.
    const DWORD keep = stream->Tell();
    const DWORD from = position;
    bool found = false;
    DWORD firstBreak = 0;
    bool haveBreak = false;
    stream->Seek(from);
    // Forward: a break followed by another break or a blank, or a paragraph separator.
    WCHAR c = 0;
    DWORD at = stream->Tell();
    bool more = stream->ReadChar(c);
    // Here c is the character at position at. Take one-byte characters x y B z B B from 0, B being
    // a line break: the B at 2 is followed by z and becomes only firstBreak; the B at 4 is
    // followed by another B, so the result is 4. The limit counts steps from the starting place.
    for (int n = 0; more && n < kAlignSearchChars && !found; ++n) {
        if (c == kParagraphSeparator) {
            position = at;
            found = true;
        } else if (IsLineBreakChar(c)) {
            if (!haveBreak) firstBreak = at, haveBreak = true;
            DWORD next = stream->Tell();
            WCHAR d = 0;
            more = stream->ReadChar(d);
            if (more && IsParagraphFollower(d)) {
                position = at;
                found = true;
            } else {
                // The character read ahead becomes the current one with its own position, so it is
                // examined in turn and not skipped.
                at = next;
                c = d;
            }
            continue;
        }
        at = stream->Tell();
        more = stream->ReadChar(c);
    }
    // The backward search runs only when the text ended, not when the forward limit was reached.
    // In it, after holds the character following the one being examined, starting with the
    // character at the original place.
    if (!found && !more) {
        // The end of the text came first: the break before.
        stream->Seek(from);
        WCHAR after = 0;
        bool haveAfter = stream->ReadChar(after);
        stream->Seek(from);
        for (int n = 0; n < kAlignSearchChars && stream->ReadCharBackward(c); ++n) {
            DWORD here = stream->Tell();
            if (c == kParagraphSeparator || (IsLineBreakChar(c) && haveAfter && IsParagraphFollower(after))) {
                position = here;
                found = true;
                break;
            }
            after = c;
            haveAfter = true;
        }
    }
    if (!found) {
        // A text without paragraph breaks near the place: the next line break, else the
        // character there.
        if (haveBreak) {
            position = firstBreak;
        } else {
            stream->Seek(from);
            WCHAR d = 0;
            // One character back and one forward again lands on a character boundary, in case the
            // computed position fell inside a character of several bytes. If either read fails,
            // the position stays as it is.
            if (stream->ReadCharBackward(d) && stream->ReadChar(d)) position = stream->Tell();
        }
    }
    stream->Seek(keep);
    return true;
}

BOOL CTextDocument::GoToProgress(double fraction) {
    if (!IsOpen()) return 0;
    // The place already shown is left alone, which also keeps the page history that GoToPosition
    // would clear.
    if (fraction == GetProgress()) return 1;
    // Written as a negation so that a fraction that is not a number goes to the start too, along
    // with zero and negative ones.
    if (!(fraction > 0)) return GoToPosition(0);
    DWORD length = GetBook()->GetLength();
    if (fraction >= 1) {
        // The last page filled to its end, not a page that starts at the end.
        GoToPosition(int(length));
        // The jump to the end left an empty page and no history, so this lays out lines backward
        // from the end. Its result is ignored, since the lines themselves tell whether it worked.
        PageUp();
        return !page_.lines.empty();
    }
    // Rounded down: half of a text of length 1001 gives 500, which is then aligned.
    DWORD position = DWORD(std::floor(double(length) * fraction));
    if (!AlignProgressPosition(position)) return 0;
    return GoToPosition(int(position));
}

// Lays the page out again with the current settings, keeping its first line's start so that the
// reader stays at the same text. The recorded page starts are dropped because they belong to the
// old line and page sizes.
void CTextDocument::Relayout() {
    if (!IsOpen()) return;
    bool hadLines = !page_.lines.empty();
    int32_t start = hadLines ? page_.lines.front().start : 0;
    bool startsParagraph = hadLines && page_.lines.front().paragraphStart;
    TakePageMetrics(page_);
    pageStarts_.clear();
    // The seek back must come before PageDown, which would otherwise refuse on the last page,
    // where the stream is at the end.
    if (hadLines && Stream()->Seek(DWORD(start))) {
        RestartReadingAt(start, startsParagraph);
        page_.lines.clear();
        PageDown();
    }
    const AutoScrollMode& running = Settings().runningScroll;
    if (running.IsEndless() || running.IsFling()) Settings().scrollCounter = 0;
}

void CTextDocument::OnSettingsChanged(int) {
    if (painter_) painter_->ForgetBackground();
    Relayout();
}

void CTextDocument::OnStatusChanged(int) {
    const ReadingSettings& settings = Settings();
    if (!IsOpen() || !GetEngine() || !settings.viewLayout.fullScreen || !settings.ShowFullScreenInfo) return;
    RECT area;
    GetTextAreaRect(settings, &area, false);
    int info = settings.statusInfo.GetInfoHeight();
    RECT band;
    // Only the status band is repainted, not the whole page. Vertical text has it at the left
    // edge; otherwise it lies at the bottom: with area.bottom 300, an info height of 12 and a gap
    // of 4 it starts at 284.
    if (settings.viewLayout.verticalText) {
        band = RECT{0, area.top, info + settings.viewLayout.PageVGap1, area.bottom};
    } else {
        band = RECT{area.left, area.bottom - info - settings.viewLayout.PageVGap2, area.right,
                    settings.viewLayout.view.bottom};
    }
    GetEngine()->Invalidate(false, &band);
}

// ---- Auto-play ---------------------------------------------------------------------

BOOL CTextDocument::IsAutoPlayStopped() { return Settings().runningScroll.IsOff(); }

// Does nothing when scrolling is off, so the engine is notified only of a real stop. The surplus
// lines are trimmed last, leaving a normal page from which page down can continue.
void CTextDocument::StopAutoPlay() {
    ReadingSettings& settings = Settings();
    if (settings.runningScroll.IsOff()) return;
    SetAutoScrollTimer(false);
    settings.runningScroll.Clear();
    settings.scrollCounter = 0;
    settings.autoPlayPaused = false;
    TrimSurplusLines();
    if (GetEngine()) GetEngine()->NotifyAutoPlayChanged(0);
}

void CTextDocument::TrimSurplusLines() {
    if (page_.LineCount() <= page_.maxLines) return;
    RemoveLinesFromBottom(page_.LineCount() - page_.maxLines);
}

// Removes lines and takes the stream back to the topmost one removed. With 22 lines and room for
// 20, StopAutoPlay removes two and reading resumes at the start of the 21st. A count beyond the
// page empties it and resumes at its first line.
void CTextDocument::RemoveLinesFromBottom(int count) {
    if (count <= 0 || page_.lines.empty()) return;
    PageStart resume{0, false};
    for (int i = 0; i < count && !page_.lines.empty(); ++i) {
        resume = PageStart{page_.lines.back().start, page_.lines.back().paragraphStart};
        page_.lines.pop_back();
    }
    // Page down continues right after the page, laying out the first line removed as it
    // was laid out (indent included).
    if (IsOpen() && Stream()->Seek(DWORD(resume.position))) RestartReadingAt(resume.position, resume.paragraphStart);
}

void CTextDocument::ToggleAutoPlay() {
    ReadingSettings& settings = Settings();
    CReaderEngine* engine = GetEngine();
    // While this is set ScrollStep does nothing, so a timer step during the change to full screen
    // cannot scroll a page that is being rearranged.
    settings.autoPlayPaused = true;
    // A fling does not count as playing: the command then starts auto-play instead of stopping the
    // fling.
    if (settings.runningScroll.IsOff() || settings.runningScroll.IsFling()) {
        if (engine) engine->SetFullScreen(true);
        StartAutoPlay();
    } else {
        StopAutoPlay();
    }
    settings.autoPlayPaused = false;
    if (engine) engine->Invalidate(false, nullptr);
}

void CTextDocument::ScrollStep(int pixels) {
    const ReadingSettings& settings = Settings();
    if (!IsOpen() || settings.runningScroll.IsOff() || settings.autoPlayPaused) return;
    RECT dirty;
    AutoScrollStep(pixels, dirty);
    if (GetEngine()) GetEngine()->Invalidate(false, nullptr);
}

void CTextDocument::ChangeScrollSpeed(int step) {
    ReadingSettings& settings = Settings();
    if (!settings.runningScroll.IsPixelStep()) return;
    // The speed stays between 1 and the font size: at size 16, a step up from 16 stays 16. The
    // lower bound on most keeps the range valid for std::clamp even if the size is not positive.
    int most = std::max(1, settings.textStyle.font.size);
    int speed = std::clamp(settings.runningScroll.speed + step, 1, most);
    settings.runningScroll.speed = speed;
    // Stored here as well because stopping clears runningScroll, and the chosen speed would go
    // with it.
    settings.autoScroll.speed = speed;
}

// ---- Commands ----------------------------------------------------------------------

BOOL CTextDocument::ExecuteCommand(int function, int) {
    CReaderEngine* engine = GetEngine();
    switch (function) {
        case kFnAddBookmark: {
            BookEntry entry;
            if (GetCurrentEntry(entry)) AddBookmark(entry);
            return 1;
        }
        case kFnAutoPlay:
            ToggleAutoPlay();
            return 1;
        case kFnScrollSlower:
            ChangeScrollSpeed(-1);
            return 1;
        case kFnScrollFaster:
            ChangeScrollSpeed(+1);
            return 1;
        case kFnNextPage:
            // While the text scrolls by pixels the page commands change its speed instead: next
            // slows it down, previous speeds it up. In other modes auto-play stops first, so that
            // the page turn starts from a trimmed page.
            if (Settings().runningScroll.IsPixelStep()) {
                ChangeScrollSpeed(-1);
                return 1;
            }
            StopAutoPlay();
            if (!IsAtEnd() && engine) engine->PageCommand(kFnNextPage, nullptr);
            return 1;
        case kFnPreviousPage:
            if (Settings().runningScroll.IsPixelStep()) {
                ChangeScrollSpeed(+1);
                return 1;
            }
            StopAutoPlay();
            if (!IsAtStart() && engine) engine->PageCommand(kFnPreviousPage, nullptr);
            return 1;
        default:
            return ExecuteCommonCommand(function);
    }
}

// ---- Entries and chapters ----------------------------------------------------------

BOOL CTextDocument::OpenNextEntry() {
    CReaderEngine* engine = GetEngine();
    if (!IsOpen() || !engine) return 0;
    // Without entries, next means the next chapter of the same text. The first chapter beyond the
    // page's start is taken, so the list has to be in ascending order: from 500, chapters at 100,
    // 500 and 900 lead to 900.
    if (!HasEntries()) {
        BookEntry here;
        if (!GetCurrentEntry(here)) return 0;
        for (const BookEntry& chapter : *GetChapters()) {
            if (chapter.position > here.position) return engine->GoToPosition(chapter);
        }
        return 0;
    }
    const TocEntry* next = GetBook()->GetNextEntry();
    if (!next) return 0;
    std::u16string path = JoinArchivePath(GetFilePath(), next->path);
    // In a CHM book the entry opens at its beginning; in others the reader returns to the place
    // saved for it.
    if (engine->IsChm()) {
        BookEntry start;
        return engine->OpenBookAt(path.c_str(), &start);
    }
    return engine->OpenAtSavedPosition(path.c_str());
}

BOOL CTextDocument::OpenPrevEntry() {
    CReaderEngine* engine = GetEngine();
    if (!IsOpen() || !engine) return 0;
    const TocEntry* previous = HasEntries() ? GetBook()->GetPrevEntry() : nullptr;
    // The previous chapter is also tried when the book has entries but none before this one,
    // whereas OpenNextEntry simply returns 0 after the last entry.
    if (!previous) return GoToPrevChapter();
    std::u16string path = JoinArchivePath(GetFilePath(), previous->path);
    if (engine->IsChm()) {
        BookEntry start;
        return engine->OpenBookAt(path.c_str(), &start);
    }
    return engine->OpenAtSavedPosition(path.c_str());
}

BOOL CTextDocument::GoToEntry(const WCHAR* path, const BookEntry* at) {
    if (!IsOpen() || !path || !HasEntries()) return 0;
    CReaderEngine* engine = GetEngine();
    // The position and the lists are stored before the book moves, since their path is taken from
    // the current entry. The lists are then loaded again on demand for the new one.
    if (engine) engine->SavePosition(false);
    WriteBackLists();
    CTextLayoutBook* book = GetBook();
    if (!book->HasEntry(path) || !book->GoToEntry(path)) return 0;
    CBufferedTextStream* stream = Stream();
    RestartReadingAt(0, false);
    stream->Reset();
    DWORD position = at && at->position > 0 ? DWORD(at->position) : 0;
    // Checked only after the book has moved and the stream was reset, because the position counts
    // within the new entry.
    if (!stream->IsValidPosition(position)) position = 0;
    stream->Seek(position);
    StopAutoPlay();
    ResetPage(page_);
    pageStarts_.clear();
    PageDown();
    if (engine) {
        engine->NotifyDocumentChanged(0);
        engine->Invalidate(false, nullptr);
    }
    return 1;
}

BOOL CTextDocument::GoToNextChapter() {
    if (!IsOpen() || !GetEngine() || page_.lines.empty()) return 0;
    int start = page_.lines.front().start;
    for (const BookEntry& chapter : *GetChapters()) {
        if (chapter.position > start) return GetEngine()->GoToPosition(chapter);
    }
    return 0;
}

BOOL CTextDocument::GoToPrevChapter() {
    if (!IsOpen() || !GetEngine()) return 0;
    const std::vector<BookEntry>& chapters = *GetChapters();
    if (chapters.empty()) return 0;
    int start = GetPosition();
    // Takes the last chapter that starts before the page, or the first chapter if none does. With
    // chapters at 100, 500 and 900, a page at 500 goes to 100, and a page at 50 also goes to 100,
    // which is forward.
    const BookEntry* target = &chapters.front();
    for (const BookEntry& chapter : chapters) {
        if (chapter.position < start) target = &chapter;
    }
    // Copied so that the target stays valid even if the chapter list is replaced during the jump.
    BookEntry copy = *target;
    return GetEngine()->GoToPosition(copy);
}

BOOL CTextDocument::UsesSavedChapters() { return IsOpen() && GetBook()->UsesSavedChapters(); }

// Does not return null, so callers use the list directly. The book's own chapters come first, then
// the stored ones if the book uses them. A freshly loaded list counts as unchanged and is not
// written back.
std::vector<BookEntry>* CTextDocument::GetChapters() {
    if (!chapters_) {
        chapters_ = new std::vector<BookEntry>();
        const std::vector<BookEntry>* own = IsOpen() ? GetBook()->GetChapters() : nullptr;
        if (own) {
            *chapters_ = *own;
        } else if (UsesSavedChapters()) {
            if (CSettingsStore* store = Store()) store->LoadBookEntries(GetBookPath().c_str(), kChapters, *chapters_);
        }
        chaptersChanged_ = false;
    }
    return chapters_;
}

// Takes ownership of the list. The document's own list may be passed back after editing in place,
// hence the comparison before the delete; null empties the list. Each case marks it changed so
// that it can be stored.
void CTextDocument::SetChapters(std::vector<BookEntry>* list) {
    if (list) {
        if (list != chapters_) {
            delete chapters_;
            chapters_ = list;
        }
    } else if (chapters_) {
        chapters_->clear();
    } else {
        chapters_ = new std::vector<BookEntry>();
    }
    chaptersChanged_ = true;
}

std::vector<BookEntry>* CTextDocument::GetBookmarks() {
    if (!bookmarks_) {
        bookmarks_ = new std::vector<BookEntry>();
        if (CSettingsStore* store = Store(); store && IsOpen())
            store->LoadBookEntries(GetBookPath().c_str(), kBookmarks, *bookmarks_);
    }
    return bookmarks_;
}

BOOL CTextDocument::AddBookmark(const BookEntry& entry) {
    // The bookmark is only in memory until WriteBackLists stores the list.
    GetBookmarks()->push_back(entry);
    return 1;
}

void CTextDocument::WriteBackLists() {
    CSettingsStore* store = Store();
    std::u16string path = GetBookPath();
    if (bookmarks_) {
        // An emptied list is written too: it removes the stored bookmarks.
        if (store && !path.empty()) store->SaveBookEntries(path.c_str(), kBookmarks, *bookmarks_);
        delete bookmarks_;
        bookmarks_ = nullptr;
    }
    if (chapters_) {
        // Chapters are stored only if they changed, the book uses stored ones and it supplies none
        // itself. They are freed in either case, so the next GetChapters starts from the sources
        // again.
        bool ownChapters = IsOpen() && GetBook()->GetChapters();
        if (store && !path.empty() && chaptersChanged_ && UsesSavedChapters() && !ownChapters)
            store->SaveBookEntries(path.c_str(), kChapters, *chapters_);
        delete chapters_;
        chapters_ = nullptr;
        chaptersChanged_ = false;
    }
}

// ---- Search and chapter generation -------------------------------------------------

BOOL CTextDocument::FindFrom(DWORD position, const WCHAR* text, int count, DWORD& found, DWORD& length) {
    if (!IsOpen()) return 0;
    // Moves the stream that page down also reads from and does not put it back here. FindNext
    // searches on from wherever the stream stands.
    Stream()->Seek(position);
    return FindInStream(*Stream(), text, count, found, length);
}

BOOL CTextDocument::FindNext(const WCHAR* text, int count, DWORD& found, DWORD& length) {
    if (!IsOpen() || Stream()->AtEnd()) return 0;
    return FindInStream(*Stream(), text, count, found, length);
}

BOOL CTextDocument::ScanChapters(WCHAR prefix, WCHAR word, std::vector<BookEntry>& list) {
    // The scan reads from the start whatever the page: a book whose page reaches the
    // end of the text has headings too.
    if (!IsOpen()) return 0;
    if (!Stream()->Seek(0)) return 0;
    return ScanChapterHeadings(*Stream(), prefix, word, list);
}

void CTextDocument::SetHighlight(DWORD start, DWORD end) {
    if (!IsOpen()) return;
    // An empty or reversed range, such as 40 to 40, clears the highlight. New pages inherit it
    // through NewPageLikeCurrent.
    page_.highlight = start < end ? LinkRecord(start, end) : LinkRecord();
}

// ---- Painting and measuring --------------------------------------------------------

CWinCETextPainter* CTextDocument::GetTextPainter() {
    // The painter is made at first use, and again after Close has deleted it. Creation may give
    // null, so callers check.
    if (!painter_) {
        painter_ = CreatePainter();
        if (painter_) painter_->SetBuffered(TRUE);
    }
    return painter_;
}

CPagePainter* CTextDocument::GetPainter() { return GetTextPainter(); }

int CTextDocument::MeasureText(const WCHAR* text, int count) {
    CWinCETextPainter* painter = GetTextPainter();
    return painter ? painter->GetCharWidth(text, count) : 0;
}

void CTextDocument::BeginMeasure() {
    if (CWinCETextPainter* painter = GetTextPainter()) painter->BeginMeasure(GetEngine());
}

void CTextDocument::EndMeasure() {
    if (CWinCETextPainter* painter = GetTextPainter()) painter->EndMeasure(GetEngine());
}

void CTextDocument::Paint(CDCRef& dc, const RECT& view, const RECT* dirty) {
    if (!IsOpen()) return;
    // Page changes do not update the page's links, so they are collected here before the painter
    // uses the page.
    CollectLinksOnPage();
    if (CWinCETextPainter* painter = GetTextPainter()) painter->Paint(dc, this, view, dirty);
}

// ---- Links -------------------------------------------------------------------------

int64_t CTextDocument::PositionAtPoint(int x, int y) const {
    const ReadingSettings& settings = *page_.settings;
    const int size = settings.textStyle.font.size;
    const int pitch = settings.textStyle.font.GetLinePitch();
    const bool vertical = settings.viewLayout.verticalText;
    PagePoint origin = PageOrigin(page_);
    int index = 0;
    for (const TypesetLine& line : page_.lines) {
        // Finds the line's band across the text. With origin.y 20, size 16 and pitch 20, the
        // second line covers y 40 to 55, and 57 lies between lines and gives -1. Vertical lines
        // run from right to left, so their bands move down in x.
        int across = vertical ? origin.x - index * pitch : origin.y + index * pitch;
        ++index;
        bool inBand = vertical ? (x >= across - size && x < across) : (y >= across && y < across + size);
        if (!inBand) continue;
        float along = float(vertical ? origin.y : origin.x);
        float point = float(vertical ? y : x);
        for (int i = 0; i < line.count; ++i) {
            // A character's area includes the line's extra gap after it, so a tap between two
            // characters still hits the first.
            float next = along + line.widths[i] + line.gap;
            if (point >= along && point < next) return line.positions[i];
            along = next;
        }
        return -1;
    }
    return -1;
}

const LinkRecord* CTextDocument::LinkAtPosition(DWORD position) {
    LinkMap* links = IsOpen() ? GetBook()->GetLinkMap() : nullptr;
    if (!links || links->empty()) return nullptr;
    // Steps back from the first record beyond the position to the last one before it. With links
    // at 100 to 120 and 300 to 310, position 110 finds the first; 150 reaches the same record but
    // lies past its end and gives null.
    auto it = links->upper_bound(LinkRecord(position, position));
    if (it == links->begin()) return nullptr;
    --it;
    return position >= it->start && position < it->end ? &*it : nullptr;
}

const LinkRecord* CTextDocument::LinkAtPoint(int x, int y) {
    if (!IsOpen() || !GetBook()->GetLinkMap()) return nullptr;
    int64_t position = PositionAtPoint(x, y);
    return position < 0 ? nullptr : LinkAtPosition(DWORD(position));
}

// Only marks the link as visited and repaints; it does not follow it. A link already visited
// causes no repaint.
int CTextDocument::OnPenDown(UINT flags, int x, int y) {
    CTextDocumentBase::OnPenDown(flags, x, y);
    const LinkRecord* link = LinkAtPoint(x, y);
    if (link && !link->visited) {
        link->visited = 1;
        if (GetEngine()) GetEngine()->Invalidate(false, nullptr);
    }
    return 1;
}

void CTextDocument::CollectLinksOnPage() {
    LinkMap* links = GetBook()->GetLinkMap();
    if (!links || page_.lines.empty()) {
        page_.links.clear();
        return;
    }
    const TypesetLine& last = page_.lines.back();
    TextRange range;
    range.start = uint32_t(page_.lines.front().start);
    // The range ends at the position of the last character on the page, or at the line's start if
    // the last line has no characters.
    range.end = uint32_t(last.count > 0 ? last.positions[last.count - 1] : last.start);
    CollectPageLinks(*links, page_.links, range);
}

BOOL CTextDocument::FollowLink(const LinkRecord* link) {
    CReaderEngine* engine = GetEngine();
    if (!IsOpen() || !engine || !link || link->target.empty() || IsExternalLink(*link)) return 0;
    // "ch2.html#n5" splits into the path "ch2.html" and the anchor "n5"; "#n5" has an empty path
    // and stays in this book. Both parts are copies, since the link may belong to the book that is
    // about to close.
    size_t hash = link->target.find('#');
    std::string pathPart = link->target.substr(0, hash);
    std::string anchor = hash == std::string::npos ? std::string() : link->target.substr(hash + 1);

    // Opening another book closes this document: from then on only the engine is used.
    bool otherBook = false;
    if (!pathPart.empty()) {
        std::u16string resolved;
        GetBook()->ResolveLink(resolved, *link);
        if (resolved.empty()) return 0;
        // A link that spells out this book's own path is treated as a jump inside it, without
        // reopening the book.
        if (!StrEqualNoCase(resolved.c_str(), GetBookPath().c_str())) {
            BookEntry start;
            if (!engine->OpenBookAt(resolved.c_str(), &start)) return 0;
            otherBook = true;
        }
    }
    if (anchor.empty()) return otherBook;
    // The newly opened book may not be a text, in which case there is no target to search; opening
    // it still counts as success.
    CTextDocumentBase* target = otherBook ? engine->GetTextDocument() : this;
    LinkMap* links = target ? target->GetBook()->GetLinkMap() : nullptr;
    if (!links) return otherBook;
    for (const LinkRecord& record : *links) {
        if (!StrEqualNoCaseA(record.name.c_str(), anchor.c_str())) continue;
        BookEntry place;
        place.position = int(record.start);
        // A jump inside the book is recorded in the navigation on both sides of the move, before
        // and after. For another book nothing is recorded here.
        if (!otherBook) engine->PushNavigation(false);
        engine->GoToPosition(place);
        if (!otherBook) engine->PushNavigation(true);
        engine->Invalidate(false, nullptr);
        return 1;
    }
    return otherBook;
}
