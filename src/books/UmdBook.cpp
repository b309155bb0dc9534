/*
 * Reads a file of "#" records and "$" data blocks: parsing notes where each block lies, and the
 * text is inflated only when asked for. ParseUmdFile walks the records through a RecordReader and
 * hands each to ReadRecord, whose helpers fill the UmdBookInfo and answer whether to go on, stop
 * with what there is, or refuse the file. Chapter offsets have to come before the titles, which
 * fill the entries those made. Afterwards CUmdBook::Read looks up the block that holds position_,
 * has InflateBlock unpack its beginning into inflated_, and copies from there, block after block.
 */
#include "books/UmdBook.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace {

uint16_t U16(const BYTE* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

std::u16string Utf16LE(const BYTE* p, size_t units) {
    std::u16string text(units, u'\0');
    for (size_t i = 0; i < units; ++i) text[i] = char16_t(U16(p + 2 * i));
    return text;
}

// Reads a stream by a position of its own, so that the end of the file is a place
// like any other (a stream cannot be sought to its size), through a buffer: the
// records are small and many.
class RecordReader {
public:
    explicit RecordReader(CByteStream* stream) : stream_(stream), size_(stream->GetSize()) {}

    // A request is cut to what is left of the file, so the count returned may be short. One that
    // does not lie wholly in the buffer refills it from position_, unless it is larger than the
    // buffer and goes straight to the stream.
    DWORD Read(void* buffer, DWORD count) {
        if (position_ >= size_ || count == 0) return 0;
        count = DWORD(std::min<uint64_t>(count, size_ - position_));
        if (position_ < bufferStart_ || position_ + count > bufferStart_ + buffered_) {
            if (count > kBuffer) return ReadDirect(buffer, count);
            Fill();
        }
        DWORD available = DWORD(std::min<uint64_t>(count, bufferStart_ + buffered_ - position_));
        std::memcpy(buffer, buffer_.data() + (position_ - bufferStart_), available);
        position_ += available;
        return available;
    }
    bool ReadExactly(void* buffer, DWORD count) { return Read(buffer, count) == count; }
    void Back(DWORD count) { position_ = count > position_ ? 0 : position_ - count; }
    // Moves over count bytes; false when they run past the end of the file.
    bool Skip(uint64_t count) {
        if (position_ + count > size_) return false;
        position_ += count;
        return true;
    }
    uint64_t Position() const { return position_; }
    uint64_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }

private:
    static constexpr DWORD kBuffer = 0x10000;

    bool SeekStream() {
        if (stream_->Tell() != position_) stream_->Seek(DWORD(position_));
        return stream_->Tell() == position_;
    }
    DWORD ReadDirect(void* buffer, DWORD count) {
        DWORD read = SeekStream() ? stream_->Read(buffer, count) : 0;
        position_ += read;
        return read;
    }
    void Fill() {
        buffer_.resize(kBuffer);
        bufferStart_ = position_;
        buffered_ = SeekStream() ? stream_->Read(buffer_.data(), kBuffer) : 0;
    }

    CByteStream* stream_;
    uint64_t size_;
    uint64_t position_ = 0;
    std::vector<BYTE> buffer_;
    uint64_t bufferStart_ = 0;
    DWORD buffered_ = 0;
};

enum class Parse { Go, Done, Damaged };

// The run of text blocks after the chapter titles, up to the block index record.
Parse ReadTextBlocks(RecordReader& in, UmdBookInfo& info) {
    // Each block is taken to start one piece after the last, whatever its stored size: with pieces
    // of 0x8000 the third starts at 0x10000. InflateBlock checks the real length later.
    uint32_t textOffset = 0;
    for (;;) {
        BYTE head[9];
        if (!in.ReadExactly(head, 9)) return Parse::Damaged;
        if (head[0] == '#') {
            uint16_t id = U16(head + 1);
            if (id == 0x81) return Parse::Done;
            // The 9 bytes already read are the record's 3-byte head and 6 more, so 12 remain of
            // the 18 that ReadRecord takes for this id; a record of id 10 is complete as it is.
            if (id == 0xF1 && !in.Skip(12)) return Parse::Damaged;
            if (id != 0xF1 && id != 10) return Parse::Damaged;
            continue;
        }
        if (head[0] != '$') return Parse::Damaged;
        uint32_t length = U32(head + 5);
        // The length counts its own 9-byte head, so a smaller one would wrap in the subtraction
        // below; the block limit keeps a damaged file from growing the list without end.
        if (length < 9 || info.blocks.size() >= kUmdMaxBlocks) return Parse::Damaged;
        TextBlock block;
        block.textStart = textOffset;
        block.textLength = kUmdTextPiece;
        block.fileOffset = uint32_t(in.Position());
        block.storedLength = length - 9;
        if (!in.Skip(block.storedLength)) return Parse::Damaged;
        AppendTextBlock(info.blocks, block);
        textOffset += kUmdTextPiece;
    }
}

// The run of picture blocks of a comic; the parse goes on after it.
Parse ReadPictureBlocks(RecordReader& in, UmdBookInfo& info) {
    BYTE rest[3];
    if (!in.ReadExactly(rest, 3)) return Parse::Done;
    for (;;) {
        BYTE head[9];
        DWORD read = in.Read(head, 9);
        if (read < 9 || head[0] != '$') {
            in.Back(read);
            return Parse::Go;
        }
        uint32_t length = U32(head + 5);
        if (length < 9 || info.blocks.size() >= kUmdMaxBlocks) return Parse::Damaged;
        TextBlock block;
        // A picture is addressed by its place in the file, so textStart equals fileOffset and both
        // lengths are the stored one.
        block.textStart = block.fileOffset = uint32_t(in.Position());
        block.textLength = block.storedLength = length - 9;
        if (block.storedLength > in.Remaining()) {
            // A picture cut short by the end of the file fails only when it is shown.
            block.textLength = block.storedLength = uint32_t(in.Remaining());
            AppendTextBlock(info.blocks, block);
            return Parse::Done;
        }
        AppendTextBlock(info.blocks, block);
        in.Skip(block.storedLength);
        BYTE next[6];
        DWORD got = in.Read(next, 3);
        if (got == 3 && next[0] == '#' && U16(next + 1) == 10) {
            in.Read(next, 6);
        } else {
            in.Back(got);
        }
    }
}

Parse ReadInfoString(RecordReader& in, std::u16string& out) {
    BYTE flagAndLength[2];
    if (!in.ReadExactly(flagAndLength, 2)) return Parse::Done;
    // The length byte counts the 5 bytes before the string too: 25 leaves 20 bytes, 10 units.
    BYTE count = BYTE(flagAndLength[1] - 5);
    if (count == 0) return Parse::Go;
    BYTE text[256];
    DWORD read = in.Read(text, count);
    out = Utf16LE(text, read / 2);
    return read == count ? Parse::Go : Parse::Done;
}

// Reads the rest of a record that introduces data (rest bytes after its 3-byte head)
// and the "$" block head that follows it: the block's whole length, or -1 (and the
// reader back where it was) when no block head follows.
int64_t ReadDataHead(RecordReader& in, DWORD rest) {
    // Room for the longest use, 7 bytes of record and 9 of block head; a larger rest needs a
    // larger array.
    BYTE head[16];
    DWORD total = rest + 9;
    DWORD read = in.Read(head, total);
    if (read < total || head[rest] != '$') {
        in.Back(read);
        return -1;
    }
    return U32(head + rest + 5);
}

Parse ReadChapterOffsets(RecordReader& in, UmdBookInfo& info) {
    int64_t length = ReadDataHead(in, 6);
    // Unlike titles and cover, offsets without their block fail the parse: -1 falls below 9 as
    // well.
    if (length < 9) return Parse::Damaged;
    uint64_t bytes = length - 9;
    if (bytes > in.Remaining() || bytes / 4 > kUmdMaxChapters) return Parse::Damaged;
    std::vector<BYTE> offsets(size_t(bytes / 4) * 4);
    if (!in.ReadExactly(offsets.data(), DWORD(offsets.size()))) return Parse::Damaged;
    if (!in.Skip(bytes % 4)) return Parse::Damaged;
    info.chapters.assign(offsets.size() / 4, BookEntry());
    for (size_t i = 0; i < info.chapters.size(); ++i) info.chapters[i].position = int(U32(&offsets[4 * i]));
    return Parse::Go;
}

// The titles of the chapters; in a text book the text blocks follow them. A record
// without its block is passed over like any other.
Parse ReadChapterTitles(RecordReader& in, UmdBookInfo& info, BYTE fileType) {
    int64_t length = ReadDataHead(in, 6);
    if (length < 0) return Parse::Go;
    if (length < 9 || uint64_t(length - 9) > in.Remaining() || length - 9 > int64_t(kUmdMaxChapters * 256))
        return Parse::Damaged;
    std::vector<BYTE> titles(length - 9);
    if (!in.ReadExactly(titles.data(), DWORD(titles.size()))) return Parse::Damaged;
    size_t at = 0;
    for (BookEntry& chapter : info.chapters) {
        if (at >= titles.size()) break;  // fewer titles than chapters: the rest stay untitled
        size_t n = titles[at++];
        if (at + n > titles.size()) return Parse::Damaged;  // a title longer than its record
        std::u16string title = Utf16LE(&titles[at], n / 2);
        CopyEntryTitle(chapter, title.data(), int(title.size()));
        at += n;
    }
    return fileType == kUmdTextBook ? ReadTextBlocks(in, info) : Parse::Go;
}

Parse ReadCover(RecordReader& in, UmdBookInfo& info) {
    int64_t length = ReadDataHead(in, 7);
    if (length < 0) return Parse::Go;
    info.coverOffset = uint32_t(in.Position());
    info.coverLength = length < 9 ? 0 : uint32_t(length - 9);
    // Skip does not move when the cover runs past the end, so Remaining is still measured from its
    // start and gives the length that is there.
    if (!in.Skip(info.coverLength)) {
        info.coverLength = uint32_t(in.Remaining());
        return Parse::Done;
    }
    return Parse::Go;
}

Parse ReadRecord(RecordReader& in, UmdBookInfo& info, uint16_t id, BYTE fileType) {
    BYTE body[18];
    switch (id) {
    case 2: return ReadInfoString(in, info.title);
    case 3: return ReadInfoString(in, info.author);
    case 4: return ReadInfoString(in, info.year);
    case 5: return ReadInfoString(in, info.month);
    case 6: return ReadInfoString(in, info.day);
    case 7: return ReadInfoString(in, info.kind);
    case 8: return ReadInfoString(in, info.publisher);
    case 9: return ReadInfoString(in, info.vendor);
    case 11:
        if (!in.ReadExactly(body, 6)) {
            in.Back(6);
            return Parse::Damaged;
        }
        info.contentLength = U32(body + 2);
        return Parse::Go;
    case 12: in.Read(body, 6); return Parse::Done;
    case 14:
    case 15: return ReadPictureBlocks(in, info);
    case 0x81: {
        BYTE head[15];
        if (!in.ReadExactly(head, 15)) return Parse::Done;
        // Six bytes of the record come before the 9-byte block head, which puts the length field
        // at 6 + 5 = 11.
        uint32_t length = U32(head + 11);
        if (length < 9) return Parse::Damaged;
        return in.Skip((length - 9) & ~3u) ? Parse::Go : Parse::Done;
    }
    case 0x82: return ReadCover(in, info);
    case 0x83: return ReadChapterOffsets(in, info);
    case 0x84: return ReadChapterTitles(in, info, fileType);
    case 0xF1: return in.Read(body, 18) == 18 ? Parse::Go : Parse::Done;
    // The body is not skipped here; ParseUmdFile passes over it, three bytes at a time, until a
    // step begins with "#".
    default: return Parse::Go;
    }
}

}  // namespace

int IsUmdMagic(const BYTE* bytes) { return bytes && U32(bytes) == kUmdMagic; }

// Returns the first block in order whose range holds position, its end excluded: with pieces of
// 0x8000, position 0x8000 is in the second. The end is added in 64 bits so that it cannot wrap.
const TextBlock* FindTextBlock(const std::vector<TextBlock>& blocks, uint32_t position) {
    for (const TextBlock& block : blocks) {
        if (position >= block.textStart && uint64_t(position) < uint64_t(block.textStart) + block.textLength)
            return &block;
    }
    return nullptr;
}

void AppendTextBlock(std::vector<TextBlock>& blocks, const TextBlock& block) { blocks.push_back(block); }

// Adds to info without clearing it, and may leave it half filled when it returns 0, so the caller
// passes a fresh one and discards it on failure.
int ParseUmdFile(CByteStream* stream, UmdBookInfo& info, int type) {
    if (!stream || !stream->IsOpen()) return 0;
    RecordReader in(stream);
    BYTE start[12];
    if (!in.ReadExactly(start, 12) || !IsUmdMagic(start)) return 0;
    BYTE fileType = start[9];
    // A type other than these two accepts whatever kind the file states.
    if ((type == kUmdTextBook || type == kUmdPictureBook) && fileType != type) return 0;
    for (;;) {
        BYTE head[3];
        if (!in.ReadExactly(head, 3)) return 1;
        if (head[0] != '#') continue;
        Parse step = ReadRecord(in, info, U16(head + 1), fileType);
        if (step != Parse::Go) return step == Parse::Done;
    }
}

int CUmdBook::Open(const WCHAR* path) {
    if (IsOpen()) Close();
    if (!stream_ || !stream_->Open(path)) return 0;
    info_ = UmdBookInfo();
    if (!ParseUmdFile(stream_, info_, kUmdTextBook)) {
        Close();
        info_ = UmdBookInfo();
        return 0;
    }
    codec_ = CreateTextCodec(kEncodingUtf16LE);
    position_ = 0;
    return 1;
}

// Leaves the block's text, from its start, in inflated_ and returns its length, or -1 when the
// block cannot give the needed bytes. The needed count runs from the block's start, not from the
// read position.
long CUmdBook::InflateBlock(const TextBlock& block, uint32_t needed) {
    // A sound block is at most what zlib makes of a whole piece.
    if (block.storedLength > compressBound(kUmdTextPiece)) return -1;
    stored_.resize(block.storedLength);
    inflated_.resize(kUmdTextPiece);
    if (!stream_->Seek(block.fileOffset) || stream_->Tell() != block.fileOffset ||
        stream_->Read(stored_.data(), block.storedLength) != block.storedLength)
        return -1;
    // Inflates only as far as the read needs: a piece is written from its start.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return -1;
    z.next_in = stored_.data();
    z.avail_in = block.storedLength;
    z.next_out = inflated_.data();
    z.avail_out = std::min(needed, kUmdTextPiece);
    int result = Z_OK;
    while (result == Z_OK && z.avail_out > 0) result = inflate(&z, Z_NO_FLUSH);
    uint32_t length = uint32_t(z.total_out);
    inflateEnd(&z);
    // Z_OK means the output is full and Z_STREAM_END that the block ended; input that runs out
    // with output space left gives Z_BUF_ERROR and fails.
    if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && z.avail_out == 0)) return -1;
    // Every piece but the book's last holds a whole 0x8000 bytes of text.
    if (block.textStart >= info_.contentLength) return -1;
    // With 0x9000 bytes of content the second block owes 0x1000. A block that falls short fails,
    // as the offsets of the later ones count on whole pieces.
    uint64_t expected = std::min<uint64_t>(kUmdTextPiece, uint64_t(info_.contentLength) - block.textStart);
    if (length < std::min<uint64_t>(needed, expected)) return -1;
    return long(length);
}

DWORD CUmdBook::Read(void* buffer, DWORD count) {
    if (!IsOpen() || position_ >= info_.contentLength) return 0;
    DWORD n = std::min<DWORD>(count, info_.contentLength - position_);
    BYTE* out = static_cast<BYTE*>(buffer);
    DWORD copied = 0;
    while (n > 0) {
        const TextBlock* block = FindTextBlock(info_.blocks, position_);
        if (!block) break;
        // Counted from the block's start, as inflating cannot begin in the middle: position 0x8100
        // and n 0x200 in a block at 0x8000 want 0x300. What lies past the piece is left to the
        // next round.
        uint64_t want = uint64_t(position_) + n - block->textStart;
        long length = InflateBlock(*block, uint32_t(std::min<uint64_t>(want, kUmdTextPiece)));
        uint64_t end = uint64_t(block->textStart) + uint64_t(length < 0 ? 0 : length);
        // A failing block, or one that ends at or before position_, stops the loop, which would
        // otherwise make no progress; bytes copied from earlier blocks still count.
        if (length < 0 || end <= position_) break;
        DWORD take = DWORD(std::min<uint64_t>(n, end - position_));
        std::copy_n(inflated_.data() + (position_ - block->textStart), take, out + copied);
        copied += take;
        position_ += take;
        n -= take;
    }
    return copied;
}
