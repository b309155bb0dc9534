#pragma once
// Lists the entries of a container (an archive, a UMD comic, a folder of pictures),
// keeps which one is current and builds the opened book of one entry. A lister is a
// member of its container book and is destroyed with it.

#include <string>

#include "books/Book.h"

class CEntryLister {
public:
    virtual int IsOpen() const { return !entries_.empty(); }
    // Lists the container; 1 on success.
    virtual int Open(const WCHAR* containerPath) = 0;
    // The opened book of entry index (owned by the caller), which becomes current;
    // null on failure.
    virtual CBook* GetEntryBook(int index) = 0;
    virtual int Close();
    // Appends the entry found by Open when the lister takes it; 1 when added.
    virtual int AcceptEntry(const std::u16string& entryPath, BYTE level) { return AcceptBookEntry(entryPath, level); }

    // The archive path of the current entry, or null without one.
    const WCHAR* GetCurrentEntryPath() const;
    const TocEntry* GetCurrentEntry() const;
    const TocEntry* GetPrevEntry() const;
    const TocEntry* GetNextEntry() const;
    // The entry whose path is path, else the first whose path equals it ignoring case;
    // -1 when none.
    int FindEntry(const WCHAR* path) const;
    TocList& Entries() { return entries_; }
    const TocList& Entries() const { return entries_; }
    int CurrentIndex() const { return currentIndex_; }
    const std::u16string& ContainerPath() const { return containerPath_; }

protected:
    CEntryLister() = default;
    ~CEntryLister() { CEntryLister::Close(); }
    // Takes TXT and UMD files, leaving out folder entries (paths ending in "/").
    int AcceptBookEntry(const std::u16string& entryPath, BYTE level);
    // Takes JPG, PNG, BMP and GIF files the same way.
    int AcceptPictureEntry(const std::u16string& entryPath, BYTE level);
    // Appends the entry, titled with its file name, when it is no folder entry and the
    // filter takes its file name; 1 when added.
    int AcceptFileEntry(const std::u16string& entryPath, BYTE level, int (*acceptsName)(const WCHAR* name));
    // Makes entry index current.
    void SetCurrent(int index);

    TocList entries_;
    std::u16string containerPath_;
    std::u16string currentPath_;
    int32_t currentIndex_ = -1;
};
