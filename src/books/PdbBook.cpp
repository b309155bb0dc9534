/*
 * Reads the text of a PalmDOC database as one continuous run of bytes. Open has ReadStructure turn
 * the record list into blocks_, each with its place in the file and in the decoded text; a
 * compressed record is read there just to measure it. Read then finds the block for position_, has
 * LoadBlock fill text_, and copies from it. stored_ is scratch space shared by measuring and
 * loading, so its contents last only until the next record.
 */
#include "books/PdbBook.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t U16(const BYTE* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t U32(const BYTE* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

DWORD DecodePalmDoc(const BYTE* input, DWORD inputLength, BYTE* output, DWORD capacity) {
    DWORD in = 0, out = 0;
    while (in < inputLength && out < capacity) {
        BYTE c = input[in++];
        if (c >= 1 && c <= 8) {
            for (DWORD n = c; n > 0 && in < inputLength && out < capacity; --n) output[out++] = input[in++];
        } else if (c < 0x80) {
            output[out++] = c;
        } else if (c >= 0xC0) {
            // One byte stands for a space and a character: E1 gives a space and 61, the letter a.
            output[out++] = ' ';
            if (out < capacity) output[out++] = BYTE(c & 0x7F);
        } else {
            if (in >= inputLength) break;
            BYTE next = input[in++];
            // Eleven bits of distance and three of length: 80 2B gives distance 5 and length 3 + 3
            // = 6.
            DWORD distance = DWORD((c & 0x3F) << 5 | next >> 3);
            DWORD length = DWORD(next & 7) + 3;
            if (distance == 0 || distance > out) break;
            // Copied byte by byte because the source may overlap the output: with distance 5 and
            // length 6 the last byte repeats the first one just copied.
            for (; length > 0 && out < capacity; --length, ++out) output[out] = output[out - distance];
        }
    }
    return out;
}

// Walks the same codes as DecodePalmDoc but does not check distances, so for damaged input the
// result can exceed what the decoder writes, never fall below it.
DWORD PalmDocDecodedSize(const BYTE* input, DWORD inputLength) {
    uint64_t size = 0;
    for (DWORD in = 0; in < inputLength;) {
        BYTE c = input[in++];
        if (c >= 1 && c <= 8) {
            DWORD literal = std::min<DWORD>(c, inputLength - in);
            size += literal;
            in += literal;
        } else if (c < 0x80) {
            size += 1;
        } else if (c >= 0xC0) {
            size += 2;
        } else {
            if (in >= inputLength) break;
            size += (input[in++] & 7) + 3;
        }
    }
    return DWORD(std::min<uint64_t>(size, UINT32_MAX));
}

int CPdbBook::Open(const WCHAR* path) {
    if (IsOpen()) Close();
    if (!stream_ || !stream_->Open(path)) return 0;
    blocks_.clear();
    totalLength_ = 0;
    if (!ReadStructure()) {
        Close();
        blocks_.clear();
        totalLength_ = 0;
        return 0;
    }
    codec_ = CreateTextCodec(kEncodingCodePage);
    position_ = 0;
    return 1;
}

bool CPdbBook::ReadAt(DWORD offset, void* buffer, DWORD count) {
    if (count == 0) return true;
    // Summed in 64 bits: offset FFFFFFF0 plus 20 hex would wrap to 10 and pass as inside the file.
    if (uint64_t(offset) + count > stream_->GetSize()) return false;
    return stream_->Seek(offset) && stream_->Tell() == offset && stream_->Read(buffer, count) == count;
}

int CPdbBook::ReadStructure() {
    if (!ReadAt(0, header_, kHeaderBytes)) return 0;
    recordCount_ = U16(header_ + 76);
    BYTE entry[kListEntryBytes];
    BYTE palmDoc[16];
    if (!ReadAt(kHeaderBytes, entry, 4) || !ReadAt(U32(entry), palmDoc, 16)) return 0;
    compression_ = U16(palmDoc);
    textLength_ = U32(palmDoc + 4);
    textRecords_ = U16(palmDoc + 8);
    if (compression_ != kStored && compression_ != kPalmDoc && compression_ != kStoredToo) return 0;
    // Record 0 and every text record stand in the record list.
    if (textRecords_ == 0 || textRecords_ >= recordCount_) return 0;

    std::vector<BYTE> list(size_t(textRecords_ + 1) * kListEntryBytes);
    bool more = textRecords_ + 1 < recordCount_;
    // The entry after the last text record is read too when there is one, since its offset marks
    // where that record ends; otherwise the file size does.
    DWORD listBytes = DWORD(textRecords_ + (more ? 1 : 0)) * kListEntryBytes;
    if (!ReadAt(kHeaderBytes + kListEntryBytes, list.data(), listBytes)) return 0;
    DWORD size = stream_->GetSize();
    uint64_t textStart = 0;
    for (size_t i = 0; i < textRecords_; ++i) {
        TextBlock block;
        block.fileOffset = U32(&list[i * kListEntryBytes]);
        uint32_t next = i + 1 < textRecords_ || more ? U32(&list[(i + 1) * kListEntryBytes]) : size;
        // Offsets that go back or past the end belong to a damaged file.
        if (next < block.fileOffset || next > size) return 0;
        block.storedLength = next - block.fileOffset;
        block.textLength = block.storedLength;
        if (compression_ == kPalmDoc) {
            stored_.resize(block.storedLength);
            if (!ReadAt(block.fileOffset, stored_.data(), block.storedLength)) return 0;
            block.textLength = PalmDocDecodedSize(stored_.data(), block.storedLength);
        }
        // The cast loses nothing: the sum was checked against UINT32_MAX after the previous block.
        block.textStart = uint32_t(textStart);
        textStart += block.textLength;
        if (textStart > UINT32_MAX) return 0;
        blocks_.push_back(block);
    }
    totalLength_ = uint32_t(textStart);
    return 1;
}

bool CPdbBook::LoadBlock(const TextBlock& block) {
    stored_.resize(block.storedLength);
    if (!ReadAt(block.fileOffset, stored_.data(), block.storedLength)) return false;
    if (compression_ != kPalmDoc) {
        text_ = stored_;
        return true;
    }
    // A record that decodes short leaves zeros, not stale bytes, in the rest.
    text_.assign(block.textLength, 0);
    DecodePalmDoc(stored_.data(), block.storedLength, text_.data(), block.textLength);
    return true;
}

DWORD CPdbBook::Read(void* buffer, DWORD count) {
    if (!IsOpen() || position_ >= totalLength_) return 0;
    DWORD n = std::min<DWORD>(count, totalLength_ - position_);
    BYTE* out = static_cast<BYTE*>(buffer);
    DWORD copied = 0;
    while (n > 0) {
        const TextBlock* block = FindTextBlock(blocks_, position_);
        // A failed load ends the read short, with position_ just past the bytes copied.
        if (!block || !LoadBlock(*block)) break;
        DWORD offset = position_ - block->textStart;
        // A read may cross blocks: 10 bytes at position 4090 with a block ending at 4096 take 6
        // here and 4 on the next pass.
        DWORD take = std::min<DWORD>(n, block->textLength - offset);
        std::memcpy(out + copied, text_.data() + offset, take);
        copied += take;
        position_ += take;
        n -= take;
    }
    return copied;
}
