/*
 * Searches a book's bytes forward for a pattern and counts backward over bytes that pass a test.
 * Both work on one cached block: the search loads and moves it, while the count uses it where it
 * can and otherwise reads small pieces without replacing it.
 */
#include "engine/document/BookScanner.h"

#include <algorithm>
#include <cstring>

CBookScanner::CBookScanner(CTextLayoutBook* book) : book_(book), length_(book ? book->GetLength() : 0) {}

bool CBookScanner::Load(DWORD start) {
    if (block_.empty()) block_.resize(kBlockBytes);
    blockStart_ = start;
    // Emptied before any check, so a failed load leaves no stale bytes that a later call could
    // take for valid ones.
    blockValid_ = 0;
    if (!book_ || start >= length_) return false;
    book_->Seek(start);
    if (book_->Tell() != start) return false;
    DWORD want = std::min<DWORD>(kBlockBytes, length_ - start);
    while (blockValid_ < want) {
        DWORD got = book_->Read(block_.data() + blockValid_, want - blockValid_);
        if (got == 0) break;
        blockValid_ += got;
    }
    return blockValid_ > 0;
}

int64_t CBookScanner::Find(DWORD from, const BYTE* pattern, DWORD count) {
    if (!pattern || count == 0 || count > kBlockBytes) return -1;
    DWORD at = from;
    // The sum is made in 64 bits, since at plus count could wrap around in a DWORD near its upper
    // end.
    while (uint64_t(at) + count <= length_) {
        bool inBlock = at >= blockStart_ && uint64_t(at) + count <= uint64_t(blockStart_) + blockValid_;
        if (!inBlock && !Load(at)) return -1;
        const BYTE* begin = block_.data() + (at - blockStart_);
        const BYTE* end = block_.data() + blockValid_;
        if (end - begin < ptrdiff_t(count)) return -1;  // the book gave less than it is long
        const void* hit = memmem(begin, size_t(end - begin), pattern, count);
        if (hit) return int64_t(blockStart_) + (static_cast<const BYTE*>(hit) - block_.data());
        // The next block starts where a match could still begin.
        if (uint64_t(blockStart_) + blockValid_ >= length_) return -1;
        // Stepping back count - 1 bytes catches a match that straddles two blocks: with a block of
        // 1048576 bytes from 0 and a pattern of 2, the next search starts at 1048575.
        at = blockStart_ + blockValid_ - (count - 1);
    }
    return -1;
}

DWORD CBookScanner::CountBefore(DWORD position, DWORD floor, DWORD limit, const bool* test) {
    DWORD n = 0;
    DWORD p = position;
    while (p > floor && n <= limit) {
        if (p - 1 < blockStart_ || p - 1 >= blockStart_ + blockValid_) {
            // Outside the block: a piece of what lies before, read on its own.
            DWORD piece = std::min<DWORD>(p - floor, std::min<DWORD>(limit + 1 - n, 4096));
            std::vector<BYTE> bytes(piece);
            book_->Seek(p - piece);
            // A failed read answers as if the run were too long, so the caller falls back to
            // reading by character.
            if (book_->Tell() != p - piece || book_->Read(bytes.data(), piece) != piece) return limit + 1;
            for (DWORD i = piece; i > 0; --i) {
                if (!test[bytes[i - 1]]) return n;
                ++n;
            }
            p -= piece;
            continue;
        }
        if (!test[block_[p - 1 - blockStart_]]) return n;
        ++n;
        --p;
    }
    return n;
}
