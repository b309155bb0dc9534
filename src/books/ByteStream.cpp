/*
 * Keeps size, position and name for streams, and serves reads from a buffer in memory. Closing
 * clears the size, so a closed memory stream cannot be opened again: Open then returns 0.
 */
#include "books/ByteStream.h"

#include <cstring>

int CStreamBase::Seek(DWORD position) {
    int open = IsOpen();
    if (open && position < size_) position_ = position;
    return open;
}

int CStreamBase::Close() {
    position_ = 0;
    size_ = 0;
    name_.clear();
    return 1;
}

CMemoryStream::CMemoryStream(BYTE* buffer, DWORD size, const std::u16string& name)
    : CStreamBase(size, name), buffer_(buffer) {}

CMemoryStream::~CMemoryStream() {
    delete[] buffer_;
    CStreamBase::Close();
}

int CMemoryStream::Open(const WCHAR*) {
    open_ = 1;
    position_ = 0;
    return IsOpen();
}

DWORD CMemoryStream::Read(void* buffer, DWORD count) {
    if (!IsOpen() || position_ >= size_) return 0;
    // Added in 64 bits, as the sum could wrap a DWORD. Size 10, position 8 and count 5 give 2
    // bytes.
    DWORD n = uint64_t(position_) + count < size_ ? count : size_ - position_;
    if (n == 0) return 0;
    std::memcpy(buffer, buffer_ + position_, n);
    position_ += n;
    return n;
}

int CMemoryStream::Close() {
    if (IsOpen()) {
        delete[] buffer_;
        buffer_ = nullptr;
        open_ = 0;
    }
    return CStreamBase::Close();
}
