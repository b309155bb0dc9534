/*
 * Shared workings of the books: entry tests, closing and seeking in text books, and the
 * single-picture book with its buffer. The picture book needs its stream only while opening; after
 * that the stream is closed and a non-empty path marks the book as open.
 */
#include "books/Book.h"

#include <new>

int CBook::IsFirstEntry() {
    TocList* contents = HasContents() ? GetContents() : nullptr;
    // Compared by address, so the current entry must point into this very list.
    return contents && !contents->empty() && &contents->front() == GetCurrentEntry();
}

int CBook::IsLastEntry() {
    TocList* contents = HasContents() ? GetContents() : nullptr;
    return contents && !contents->empty() && &contents->back() == GetCurrentEntry();
}

int CTextBook::Close() {
    if (!IsOpen()) return 0;
    stream_->Close();
    delete codec_;
    codec_ = nullptr;
    position_ = 0;
    return 1;
}

DWORD CTextBook::Seek(DWORD position) {
    DWORD length = GetLength();
    if (position < length) position_ = position;
    return length;
}

const BYTE* CImageBuffer::GetData(DWORD& size) const {
    if (!data_) return nullptr;
    size = size_;
    return data_;
}

void CImageBuffer::Clear() {
    if (ownsData_) delete[] data_;
    data_ = nullptr;
    size_ = 0;
    name_.clear();
}

int CPicBook::Open(const WCHAR* path) {
    if (IsOpen() || !stream_ || !path || !stream_->Open(path)) return 0;
    CImageBuffer* image = nullptr;
    if (stream_->IsMemoryStream()) {
        DWORD size = stream_->GetSize();
        BYTE* data = new (std::nothrow) BYTE[size];
        if (!data) {
            stream_->Close();
            return 0;
        }
        stream_->Seek(0);
        DWORD read = stream_->Read(data, size);
        // The image takes the count really read, which may be less than the size allocated. It
        // needs its own copy because closing a CMemoryStream frees that stream's buffer.
        image = new CImageBuffer(path, read, data, true);
    } else {
        image = new CImageBuffer(path, 0, nullptr, false);
    }
    delete image_;
    image_ = image;
    path_ = path;
    stream_->Close();
    return 1;
}

int CPicBook::Close() {
    path_.clear();
    delete image_;
    image_ = nullptr;
    return 0;
}
