#pragma once
// A text book's bytes read straight from the book in large blocks, for the byte searches
// of text search and chapter generation, which would be slow through the text stream a
// character at a time. The stream is not disturbed: it loads its windows itself.

#include <cstdint>
#include <vector>

#include "books/Book.h"

class CBookScanner {
public:
    static constexpr DWORD kBlockBytes = 1 << 20;

    explicit CBookScanner(CTextLayoutBook* book);

    DWORD Length() const { return length_; }
    // The first place at or after from where the bytes occur, or -1.
    int64_t Find(DWORD from, const BYTE* pattern, DWORD count);
    // How many bytes right before position take the lead test, looking back no further
    // than floor and no more than limit bytes; limit + 1 when there are more.
    DWORD CountBefore(DWORD position, DWORD floor, DWORD limit, const bool* test);

private:
    // The block holds the bytes from start; false when the book gives none there.
    bool Load(DWORD start);

    CTextLayoutBook* book_;
    DWORD length_;
    std::vector<BYTE> block_;
    DWORD blockStart_ = 0;
    DWORD blockValid_ = 0;
};
