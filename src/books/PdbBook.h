#pragma once
// PalmDOC books: a Palm database (big-endian) whose record 0 is the PalmDOC header and
// whose next records hold the text, stored or compressed with the format's LZ77
// variant, in the active multibyte code page.

#include <vector>

#include "books/Book.h"
#include "books/UmdBook.h"

// Decodes PalmDOC compression into output, never writing past capacity; a copy that
// would reach before the start of the output ends the decoding. The bytes written.
DWORD DecodePalmDoc(const BYTE* input, DWORD inputLength, BYTE* output, DWORD capacity);
// The bytes a compressed record decodes to.
DWORD PalmDocDecodedSize(const BYTE* input, DWORD inputLength);

class CPdbBook : public CTextBook {
public:
    static constexpr DWORD kHeaderBytes = 78;
    static constexpr DWORD kListEntryBytes = 8;
    static constexpr uint16_t kStored = 1;
    static constexpr uint16_t kPalmDoc = 2;
    static constexpr uint16_t kStoredToo = 257;

    using CTextBook::CTextBook;
    // Fails for a file that is not a PalmDOC book or whose records are damaged:
    // record offsets that go back or lie beyond the file, records that cannot be read.
    int Open(const WCHAR* path) override;
    const WCHAR* GetTypeName() const override { return u"PDB"; }
    DWORD GetLength() const override { return IsOpen() ? totalLength_ : 0; }
    DWORD Read(void* buffer, DWORD count) override;

private:
    int ReadStructure();
    bool ReadAt(DWORD offset, void* buffer, DWORD count);
    // The text of a block into text_; false when its record cannot be read.
    bool LoadBlock(const TextBlock& block);

    BYTE header_[kHeaderBytes] = {};
    uint16_t recordCount_ = 0;
    uint16_t compression_ = 0;
    uint32_t textLength_ = 0;  // as the header claims; the book counts its own
    uint16_t textRecords_ = 0;
    std::vector<TextBlock> blocks_;
    uint32_t totalLength_ = 0;
    std::vector<BYTE> stored_, text_;
};
