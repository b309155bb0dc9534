/*
 * Keeps the entry list and the current position by which container books navigate. A concrete
 * lister's Open can fill the list through the Accept methods, which go by the path alone and never
 * look at content. SetCurrent then selects an entry and stores its joined archive path. The
 * getters hand out pointers into this state, so they must not be kept once the list or the current
 * entry changes.
 */
#include "books/EntryLister.h"

#include "books/Paths.h"

int CEntryLister::Close() {
    containerPath_.clear();
    currentPath_.clear();
    entries_.clear();
    currentIndex_ = -1;
    return 1;
}

const WCHAR* CEntryLister::GetCurrentEntryPath() const { return currentIndex_ < 0 ? nullptr : currentPath_.c_str(); }

const TocEntry* CEntryLister::GetCurrentEntry() const {
    return currentIndex_ < 0 || size_t(currentIndex_) >= entries_.size() ? nullptr : &entries_[size_t(currentIndex_)];
}

const TocEntry* CEntryLister::GetPrevEntry() const {
    // The bound is one looser than in GetCurrentEntry because index - 1 is read: with 3 entries,
    // an index of 3 still yields entry 2.
    return currentIndex_ <= 0 || size_t(currentIndex_) > entries_.size() ? nullptr : &entries_[size_t(currentIndex_) - 1];
}

const TocEntry* CEntryLister::GetNextEntry() const {
    // The negative test has to come first: -1 plus 1 is 0, which would pass the bound and give the
    // first entry.
    return currentIndex_ < 0 || size_t(currentIndex_) + 1 >= entries_.size() ? nullptr
                                                                            : &entries_[size_t(currentIndex_) + 1];
}

int CEntryLister::FindEntry(const WCHAR* path) const {
    if (!path) return -1;
    // An archive may hold "A.txt" beside "a.txt": the name asked for wins over its
    // namesakes in other letter case.
    size_t length = size_t(WideStrLen(path));
    int sameButCase = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::u16string& entry = entries_[i].path;
        if (entry.size() != length) continue;
        // An exact match ends the search even after a namesake was noted: "a.txt" sought among
        // "A.TXT" and "a.txt" gives 1, not 0.
        if (entry.compare(0, length, path, length) == 0) return int(i);
        if (sameButCase < 0 && StrEqualNoCase(entry.c_str(), path)) sameButCase = int(i);
    }
    return sameButCase;
}

namespace {

int IsBookEntryName(const WCHAR* name) {
    const WCHAR* ext = GetFileExt(name);
    return StrEqualNoCase(ext, u"TXT") || StrEqualNoCase(ext, u"UMD");
}

}  // namespace

int CEntryLister::AcceptBookEntry(const std::u16string& entryPath, BYTE level) {
    return AcceptFileEntry(entryPath, level, IsBookEntryName);
}

int CEntryLister::AcceptPictureEntry(const std::u16string& entryPath, BYTE level) {
    return AcceptFileEntry(entryPath, level, IsPictureFile);
}

int CEntryLister::AcceptFileEntry(const std::u16string& entryPath, BYTE level, int (*acceptsName)(const WCHAR*)) {
    if (entryPath.empty() || entryPath.back() == u'/') return 0;
    const WCHAR* name = GetFileName(entryPath.c_str());
    if (!acceptsName(name)) return 0;
    entries_.emplace_back(std::u16string(name), entryPath, level, BYTE(1));
    return 1;
}

// The index must be in range, as it is not checked here, and containerPath_ must already be set,
// since the path is joined once.
void CEntryLister::SetCurrent(int index) {
    currentIndex_ = index;
    currentPath_ = JoinArchivePath(containerPath_, entries_[size_t(index)].path);
}
