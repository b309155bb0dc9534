/*
 * Fills contents rows from wide or 8-bit strings; the 8-bit form goes through NarrowToWide, where
 * one invalid sequence leaves that title or path empty.
 */
#include "books/TocEntry.h"

#include "books/TextCodec.h"
#include "platform/win/WideString.h"

TocEntry::TocEntry(const std::u16string& title_, const std::u16string& path_, BYTE level_, BYTE flag_)
    : title(title_), path(path_), level(level_), flag(flag_) {}

TocEntry::TocEntry(const std::string& title_, const std::string& path_, BYTE level_, BYTE flag_)
    : title(NarrowToWide(title_)), path(NarrowToWide(path_)), level(level_), flag(flag_) {}

void TocEntry::Assign(const std::u16string& title_, const std::u16string& path_, BYTE level_, BYTE flag_) {
    title = title_;
    path = path_;
    level = level_;
    flag = flag_;
}

int TocEntry::IsSameEntryPath(const TocEntry& a, const TocEntry& b) {
    // Sizes are compared first, so paths of different length never reach the case-blind
    // comparison.
    return a.path.size() == b.path.size() && CompareOrdinalNoCase(a.path, b.path) == 0;
}
