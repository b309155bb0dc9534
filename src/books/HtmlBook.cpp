/*
 * Open loads the file into a temporary buffer, picks a codec from up to 1024 leading bytes and
 * runs the converter on what follows the byte-order mark. Read then copies from the converter's
 * output, so lengths and positions count converted bytes, not file bytes.
 */
#include "books/HtmlBook.h"

#include <algorithm>
#include <cstring>
#include <new>

CHtmlBook::CHtmlBook(CByteStream* stream) : CHtmlBook(stream, new CHtmlTextConverter) {}

CHtmlBook::CHtmlBook(CByteStream* stream, CHtmlTextConverter* converter) : CTextBook(stream), converter_(converter) {}

CHtmlBook::~CHtmlBook() = default;

int CHtmlBook::Open(const WCHAR* path) {
    if (IsOpen()) Close();
    if (!stream_ || !stream_->Open(path)) return 0;
    DWORD size = stream_->GetSize();
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size ? size : 1]);
    stream_->Seek(0);
    if (!bytes || stream_->Read(bytes.get(), size) != size) {
        stream_->Close();
        return 0;
    }
    const BYTE* head = reinterpret_cast<const BYTE*>(bytes.get());
    codec_ = CreateTextCodec(DetectTextEncoding(head, int(std::min<DWORD>(size, 1024))));
    if (!codec_) {
        stream_->Close();
        return 0;
    }
    DWORD bom = DWORD(codec_->BomLength());
    // Empties the links, pictures and charset of an earlier file; the body of Convert clears just
    // the output.
    converter_->Reset();
    converter_->Convert(bytes.get() + std::min(bom, size), bytes.get() + size);
    converted_ = true;
    position_ = 0;
    return 1;
}

int CHtmlBook::Close() {
    if (!IsOpen()) return 0;
    CTextBook::Close();
    converter_->Reset();
    converted_ = false;
    return 1;
}

DWORD CHtmlBook::Read(void* buffer, DWORD count) {
    DWORD length = GetLength();
    if (position_ >= length) return 0;
    // Cut to what is left: at position 90 of 100, a request for 20 bytes returns 10.
    count = std::min(count, length - position_);
    if (count == 0) return 0;
    std::memcpy(buffer, converter_->Output() + position_, count);
    position_ += count;
    return count;
}
