#pragma once
// UMD books: one file of little-endian records after a 4-byte magic. Head records
// are "#", a u16 id, a flag byte, a length byte (of the whole record) and content;
// data blocks are "$", a u32 id, a u32 length (of the whole block) and the data. The
// text is UTF-16LE cut into pieces of 0x8000 bytes, each compressed with zlib into one
// block; comics hold one picture per block.

#include <string>
#include <vector>

#include "books/Book.h"

constexpr uint32_t kUmdMagic = 0xDE9A9B89;
constexpr int kUmdTextBook = 1;
constexpr int kUmdPictureBook = 2;
constexpr uint32_t kUmdTextPiece = 0x8000;
// Limits of sound files: the text length is a u32 (so at most 0x20000 pieces), and no
// book has more chapters than this. A file claiming more is damaged.
constexpr size_t kUmdMaxBlocks = 0x20000;
constexpr size_t kUmdMaxChapters = 0x10000;

// One block of a UMD (or PDB) book: the text it holds and where its stored bytes lie.
struct TextBlock {
    uint32_t textStart = 0;
    uint32_t textLength = 0;
    uint32_t fileOffset = 0;
    uint32_t storedLength = 0;
};

struct UmdBookInfo {
    std::u16string title, author, year, month, day, kind, publisher, vendor;
    uint32_t coverOffset = 0;
    uint32_t coverLength = 0;
    uint32_t contentLength = 0;
    std::vector<BookEntry> chapters;
    std::vector<TextBlock> blocks;
};

int IsUmdMagic(const BYTE* bytes);
// The first block that covers the position, or null.
const TextBlock* FindTextBlock(const std::vector<TextBlock>& blocks, uint32_t position);
void AppendTextBlock(std::vector<TextBlock>& blocks, const TextBlock& block);
// Walks the records of an open stream from its start; type 1 for text books, 2 for
// picture books (the file's type byte must match). 0 for a file that is not a UMD
// book of that type or is damaged: records shorter than they claim, lengths that
// underflow, counts beyond the limits above, data past the end of the file.
int ParseUmdFile(CByteStream* stream, UmdBookInfo& info, int type);

// A UMD text book: its text is inflated block by block as it is read.
class CUmdBook : public CTextBook {
public:
    using CTextBook::CTextBook;
    int Open(const WCHAR* path) override;
    const WCHAR* GetTypeName() const override { return u"UMD"; }
    DWORD GetLength() const override { return IsOpen() ? info_.contentLength : 0; }
    // A block that is damaged (too long, not inflating, inflating short) ends the read
    // where it starts.
    DWORD Read(void* buffer, DWORD count) override;
    int UsesSavedChapters() const override { return 0; }
    const std::vector<BookEntry>* GetChapters() const override { return &info_.chapters; }
    const UmdBookInfo& Info() const { return info_; }

private:
    // Inflates the first needed bytes of a block into inflated_; the text bytes it gave,
    // or -1 when damaged.
    long InflateBlock(const TextBlock& block, uint32_t needed);

    UmdBookInfo info_;
    std::vector<BYTE> stored_;
    std::vector<BYTE> inflated_;
};
