#pragma once
// A place in a book (a position and the first characters there) and a book with its
// place: the records of bookmarks, chapters, saved positions and the history.

#include <string>

#include "platform/win/WinTypes.h"

struct BookEntry {
    static constexpr int kTitleChars = 40;  // buffer size, with the terminating NUL
    // Text books: byte offset into the decoded text stream; pictures: the picture's index.
    int position = 0;
    WCHAR title[kTitleChars] = {};
};

struct HistoryEntry {
    std::u16string path;  // the book, or the ArchivePath of an archive entry
    BookEntry entry;
};

// Copies at most 39 characters of a NUL-terminated text into the entry's title; control
// characters 1..31 and U+2029 become blanks. A null text gives an empty title.
void CopyEntryTitle(BookEntry& entry, const WCHAR* text);
// Copies min(count, 39) characters whatever they are (a NUL stays a NUL), with the same
// blanking; a null text leaves the entry unchanged.
void CopyEntryTitle(BookEntry& entry, const WCHAR* text, int count);
