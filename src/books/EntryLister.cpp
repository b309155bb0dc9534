#include "books/EntryLister.h"

#include "books/Paths.h"
#include "platform/win/WideString.h"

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
    return currentIndex_ <= 0 || size_t(currentIndex_) > entries_.size() ? nullptr : &entries_[size_t(currentIndex_) - 1];
}

const TocEntry* CEntryLister::GetNextEntry() const {
    return currentIndex_ < 0 || size_t(currentIndex_) + 1 >= entries_.size() ? nullptr
                                                                            : &entries_[size_t(currentIndex_) + 1];
}

int CEntryLister::FindEntry(const WCHAR* path) const {
    if (!path) return -1;
    size_t length = size_t(WideStrLen(path));
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].path.size() == length && StrEqualNoCase(entries_[i].path.c_str(), path)) return int(i);
    }
    return -1;
}

int CEntryLister::AcceptBookEntry(const std::u16string& entryPath, BYTE level) {
    if (entryPath.empty() || entryPath.back() == u'/') return 0;
    const WCHAR* name = GetFileName(entryPath.c_str());
    const WCHAR* dot = WcsRChr(name, u'.');
    if (!dot || !(StrEqualNoCase(dot + 1, u"TXT") || StrEqualNoCase(dot + 1, u"UMD"))) return 0;
    entries_.emplace_back(std::u16string(name), entryPath, level, BYTE(1));
    return 1;
}

void CEntryLister::SetCurrent(int index) {
    currentIndex_ = index;
    currentPath_ = JoinArchivePath(containerPath_, entries_[size_t(index)].path);
}
