/*
 * Presents a text file without its byte-order mark: Open picks the codec from the first bytes, and
 * GetLength and Seek then shift by its mark length.
 */
#include "books/TxtBook.h"

int CTxtBook::Open(const WCHAR* path) {
    if (IsOpen()) Close();
    if (!stream_ || !stream_->Open(path)) return 0;
    BYTE head[kDetectBytes] = {};
    stream_->Seek(0);
    DWORD read = stream_->Read(head, kDetectBytes);
    if (read == 0) {
        stream_->Close();
        return 0;
    }
    codec_ = CreateTextCodec(DetectTextEncoding(head, int(read)));
    if (!codec_) {
        Close();
        return 0;
    }
    position_ = 0;
    stream_->Seek(DWORD(codec_->BomLength()));
    return 1;
}

DWORD CTxtBook::GetLength() const {
    if (!IsOpen()) return 0;
    DWORD bom = codec_ ? DWORD(codec_->BomLength()) : 0;
    DWORD size = stream_->GetSize();
    return size > bom ? size - bom : 0;
}

DWORD CTxtBook::Seek(DWORD position) {
    DWORD bom = codec_ ? DWORD(codec_->BomLength()) : 0;
    DWORD size = stream_ ? stream_->GetSize() : 0;
    // A position at or past the end moves nothing and returns the file size, mark included: with
    // 10 bytes and a 3-byte mark, 7 is refused.
    if (uint64_t(position) + bom >= size) return size;
    position_ = position;
    return DWORD(stream_->Seek(position + bom));
}

DWORD CTxtBook::Read(void* buffer, DWORD count) {
    if (!IsOpen()) return 0;
    DWORD read = stream_->Read(buffer, count);
    position_ += read;
    return read;
}
