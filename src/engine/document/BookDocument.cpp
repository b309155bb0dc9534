/*
 * Gives every kind of document the behaviour they share. A document joins its engine's listeners
 * when built and leaves them when destroyed, reads its settings through the engine, and passes pen
 * and zoom events to its tool set. The previous and next file commands look up the neighbour in
 * the folder and hand it to the engine to open.
 */
#include "engine/document/BookDocument.h"

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "books/Paths.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"

CBookDocument::CBookDocument(CReaderEngine* engine) : engine_(engine), tools_(this) {
    if (engine_) engine_->AddListener(this);
}

CBookDocument::~CBookDocument() {
    if (engine_) engine_->RemoveListener(this);
}

ReadingSettings& CBookDocument::Settings() {
    if (engine_) return engine_->GetSettings();
    // Without an engine the defaults are made on first use and kept, so later calls return the
    // same object and changes made through the reference last as long as the document.
    if (!ownSettings_) ownSettings_.reset(new ReadingSettings());
    return *ownSettings_;
}

namespace {

// The neighbour of the document's file (a container's file, not its entry) among the
// files of its kind in the folder, opened at its saved place. The document may be
// closed by then: nothing of it is touched afterwards.
BOOL OpenNeighbourFile(CBookDocument& document, bool next) {
    CReaderEngine* engine = document.GetEngine();
    if (!document.IsOpen() || !engine || !engine->GetProvider()) return 0;
    // The path and kind are taken from the document before the engine opens anything, because that
    // call may end the document.
    std::u16string file = document.GetFilePath();
    int kind = document.GetKind();
    CFileSystem* fileSystem = engine->GetProvider()->GetFileSystem();
    std::u16string neighbour;
    int found = next ? fileSystem->GetNextFileInFolder(kind, file.c_str(), neighbour)
                     : fileSystem->GetPrevFileInFolder(kind, file.c_str(), neighbour);
    if (!found) return 0;
    return engine->OpenAtSavedPosition(neighbour.c_str());
}

}  // namespace

BOOL CBookDocument::OpenPrevFile() { return OpenNeighbourFile(*this, false); }

BOOL CBookDocument::OpenNextFile() { return OpenNeighbourFile(*this, true); }

BOOL CBookDocument::ExecuteCommonCommand(int function) {
    switch (function) {
        case kFnPreviousFile:
            // The result is dropped: at the last file of a folder the command still counts as
            // handled and is not offered to the engine.
            OpenPrevFile();
            return 1;
        case kFnNextFile:
            OpenNextFile();
            return 1;
        case kFnNextChapter:
            OpenNextEntry();
            return 1;
        case kFnPreviousChapter:
            OpenPrevEntry();
            return 1;
        default:
            return 0;
    }
}

int CBookDocument::ForwardToolEvent(int a, int b, int c) {
    tools_.OnToolEvent(a, b, c);
    return 1;
}

int CBookDocument::OnPenDown(UINT flags, int x, int y) {
    tools_.OnPenDown(flags, x, y);
    return 1;
}

int CBookDocument::OnPenUp(UINT flags, int x, int y) {
    tools_.OnPenUp(flags, x, y);
    return 1;
}

int CBookDocument::OnPenMove(UINT flags, int x, int y) {
    tools_.OnPenMove(flags, x, y);
    return 1;
}

int CBookDocument::OnZoom(int kind) {
    tools_.OnZoom(kind);
    return 1;
}

BOOL CBookDocument::IsOpenPath(const WCHAR* path, std::u16string* inner) {
    if (!path || !HasEntries()) return 0;
    std::u16string outer, entry;
    // The containers are compared without regard to case. On a mismatch inner is left as the
    // caller had it.
    if (!SplitArchivePath(path, outer, entry) || !StrEqualNoCase(outer.c_str(), GetFilePath().c_str())) return 0;
    if (inner) *inner = entry;
    return 1;
}
