#pragma once
// One row of a contents tree or an entry list: the title shown, the link target (the
// entry's path inside its container, or a page inside a CHM file), the depth (1 at
// the top) and whether it is a leaf (a page or file without children).

#include <deque>
#include <string>

#include "platform/win/WinTypes.h"

struct TocEntry {
    TocEntry() = default;
    TocEntry(const std::u16string& title, const std::u16string& path, BYTE level, BYTE flag);
    // 8-bit title and path, converted with the active code page.
    TocEntry(const std::string& title, const std::string& path, BYTE level, BYTE flag);

    void Assign(const std::u16string& title, const std::u16string& path, BYTE level, BYTE flag);
    // The paths of two entries equal ignoring case.
    static int IsSameEntryPath(const TocEntry& a, const TocEntry& b);
    // Entries sort by path, code unit by code unit.
    bool operator<(const TocEntry& other) const { return path < other.path; }

    std::u16string title;
    std::u16string path;
    BYTE level = 1;
    BYTE flag = 0;
};

typedef std::deque<TocEntry> TocList;
