/*
 * Lists the books in a RAR archive and hands each out as a text book read from an extracted copy.
 * The constructor binds the module's functions, which Open and Extract call. Open keeps two
 * parallel lists, entries_ with wide paths and names_ with the archive's own bytes; GetEntryBook
 * uses one index into both, extracts through names_ and opens the file through entries_. Close
 * removes files and folders on disk first, then drops the lists.
 */
#include "books/RarLister.h"

#include <algorithm>
#include <cstring>

#include "books/BookFactory.h"
#include "books/FileSystem.h"
#include "books/Paths.h"
#include "platform/device/Library.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WinUser.h"
#include "platform/win/WideString.h"
#include "unrar/EntryNames.h"

namespace {

// A missing export gives null, which the casts keep, so IsUsable can test for it.
template <class Proc>
Proc EntryPoint(HMODULE library, const WCHAR* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddressW(library, name)));
}

// An archive of the module, closed when it goes.
class RarArchive {
public:
    // name is taken by value because ArcName wants writable characters; the copy outlives the call
    // to open.
    RarArchive(RAROpenArchiveProc open, RARCloseArchiveProc close, std::string name, UINT mode) : close_(close) {
        RAROpenArchiveData data = {};
        data.ArcName = name.data();
        data.OpenMode = mode;
        handle_ = open(&data);
        if (data.OpenResult != ERAR_SUCCESS && handle_) {
            close_(handle_);
            handle_ = nullptr;
        }
    }
    ~RarArchive() {
        if (handle_) close_(handle_);
    }
    RarArchive(const RarArchive&) = delete;
    RarArchive& operator=(const RarArchive&) = delete;

    HANDLE Handle() const { return handle_; }

private:
    RARCloseArchiveProc close_;
    HANDLE handle_ = nullptr;
};

std::string HeaderName(const RARHeaderData& header) {
    // Bounded by the field's size, so a name that fills it without a terminating zero ends with
    // the field.
    return std::string(header.FileName, strnlen(header.FileName, sizeof header.FileName));
}

// Compares text only. The separator test keeps siblings apart: T\R-10\a is not inside T\R-1, since
// the character after the prefix is 0. The folder itself does not count as inside.
bool IsInside(const std::u16string& path, const std::u16string& folder) {
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           (path[folder.size()] == u'\\' || path[folder.size()] == u'/');
}

}  // namespace

CRarLister::CRarLister() {
    std::u16string module = CFileSystem().GetAppFolderPath(u"\\UnRAR.dll");
    library_ = LoadLibraryW(module.c_str());
    if (!library_) return;
    openArchive_ = EntryPoint<RAROpenArchiveProc>(library_, u"RAROpenArchive");
    processFile_ = EntryPoint<RARProcessFileProc>(library_, u"RARProcessFile");
    readHeader_ = EntryPoint<RARReadHeaderProc>(library_, u"RARReadHeader");
    closeArchive_ = EntryPoint<RARCloseArchiveProc>(library_, u"RARCloseArchive");
    WCHAR temp[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, temp);
    // A result of MAX_PATH or more is the size needed, not a path written; tempFolder_ then stays
    // empty and MakeExtractFolder fails.
    if (length > 0 && length < MAX_PATH) tempFolder_.assign(temp, length);
}

CRarLister::~CRarLister() {
    Close();
    if (library_) FreeLibrary(library_);
}

int CRarLister::AcceptEntry(const std::u16string& entryPath, BYTE level) {
    return IsRelativeEntryPath(entryPath) && AcceptBookEntry(entryPath, level);
}

int CRarLister::Open(const WCHAR* archivePath) {
    if (!IsUsable() || !archivePath) return 0;
    Close();
    RarArchive archive(openArchive_, closeArchive_, WideToNarrow(archivePath), RAR_OM_LIST);
    if (!archive.Handle()) return 0;
    RARHeaderData header = {};
    while (readHeader_(archive.Handle(), &header) == ERAR_SUCCESS) {
        std::string name = HeaderName(header);
        // The bytes are kept beside the wide path because Extract compares them with the headers;
        // pushing only on acceptance keeps both lists at the same index.
        if (AcceptEntry(NarrowToWide(name), 1)) names_.push_back(name);
    }
    containerPath_ = archivePath;
    return 1;
}

bool CRarLister::MakeExtractFolder() {
    if (!extractFolder_.empty()) return true;
    if (tempFolder_.empty()) return false;
    // A fresh folder of our own: a name that already exists (another lister's, or
    // anybody's) is never used.
    static DWORD serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates running programs and serial, shared by all listers, separates
        // folders within one: process 812 tries 812-1, then 812-2. The temporary path already ends
        // in a backslash.
        std::u16string folder = tempFolder_ + u"QuillmereRar" + LongToWide(LONG(GetCurrentProcessId())) + u"-" +
                                LongToWide(LONG(++serial));
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            extractFolder_ = folder;
            return true;
        }
    }
    return false;
}

int CRarLister::Extract(const std::string& name) {
    RarArchive archive(openArchive_, closeArchive_, WideToNarrow(containerPath_), RAR_OM_EXTRACT);
    if (!archive.Handle()) return 0;
    std::string folder = WideToNarrow(extractFolder_);
    RARHeaderData header = {};
    while (readHeader_(archive.Handle(), &header) == ERAR_SUCCESS) {
        // The names came from this archive's own headers: they match exactly, so a
        // namesake in other letter case is never taken instead.
        if (HeaderName(header) == name) return processFile_(archive.Handle(), RAR_EXTRACT, folder.data(), nullptr) == ERAR_SUCCESS;
    }
    return 0;
}

std::u16string CRarLister::ExtractedFile(const TocEntry& entry) const { return extractFolder_ + u"\\" + entry.path; }

CBook* CRarLister::GetEntryBook(int index) {
    if (index < 0 || size_t(index) >= entries_.size() || !MakeExtractFolder()) return nullptr;
    const TocEntry& entry = entries_[size_t(index)];
    std::u16string target = ExtractedFile(entry);
    // The set is keyed by target path and filled only after success, so reopening an entry skips
    // the archive while a failed extraction is tried again.
    if (!extracted_.count(target)) {
        if (!Extract(names_[size_t(index)])) return nullptr;
        extracted_.insert(target);
    }
    SetCurrent(index);
    CTextLayoutBook* book = GetBookFactory()->CreateTextBook(GetFileExt(entry.path.c_str()), nullptr);
    if (!book) return nullptr;
    if (book->Open(target.c_str())) return book;
    delete book;
    return nullptr;
}

void CRarLister::DeleteExtracted() {
    for (const std::u16string& file : extracted_) {
        if (IsInside(file, extractFolder_)) DeleteFileW(file.c_str());
    }
    // The module makes each entry's folders below ours: they go too, once empty.
    std::set<std::u16string> folders;
    for (const TocEntry& entry : entries_) {
        for (std::u16string folder = GetParentPath(ExtractedFile(entry).c_str()); IsInside(folder, extractFolder_);
             folder = GetParentPath(folder.c_str()))
            folders.insert(folder);
    }
    std::vector<std::u16string> deepestFirst(folders.begin(), folders.end());
    // A folder's path is longer than its parent's, so sorting by length removes a\b before a,
    // which RemoveDirectoryW needs empty.
    std::sort(deepestFirst.begin(), deepestFirst.end(),
              [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
    for (const std::u16string& folder : deepestFirst) RemoveDirectoryW(folder.c_str());
    if (!extractFolder_.empty()) RemoveDirectoryW(extractFolder_.c_str());
    extracted_.clear();
    extractFolder_.clear();
}

int CRarLister::Close() {
    // Must come before the base Close, because it works out the folders to remove from entries_.
    DeleteExtracted();
    names_.clear();
    return CEntryLister::Close();
}
