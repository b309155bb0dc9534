#include "books/UmdPictureLister.h"

#include <new>

#include "books/BookFactory.h"
#include "platform/win/WideString.h"

std::u16string UmdPictureTitle(long k) { return u" 图 片 " + LongToWide(LONG(k)); }

CUmdPictureLister::~CUmdPictureLister() {
    if (stream_ && stream_->IsOpen()) stream_->Close();
    delete stream_;
}

int CUmdPictureLister::Open(const WCHAR* containerPath) {
    Close();
    if (!stream_ || !containerPath || !stream_->Open(containerPath)) return 0;
    if (!ParseUmdFile(stream_, info_, kUmdPictureBook)) {
        stream_->Close();
        info_ = UmdBookInfo();
        return 0;
    }
    for (size_t k = 1; k <= info_.blocks.size(); ++k) {
        std::u16string title = UmdPictureTitle(long(k));
        entries_.emplace_back(title, title, BYTE(1), BYTE(1));
    }
    containerPath_ = containerPath;
    return 1;
}

CBook* CUmdPictureLister::GetEntryBook(int index) {
    if (index < 0 || size_t(index) >= entries_.size() || size_t(index) >= info_.blocks.size()) return nullptr;
    const TextBlock& block = info_.blocks[size_t(index)];
    BYTE* bytes = new (std::nothrow) BYTE[block.storedLength];
    if (!bytes) return nullptr;
    bool read = stream_->Seek(block.fileOffset) && stream_->Tell() == block.fileOffset &&
                stream_->Read(bytes, block.storedLength) == block.storedLength;
    if (!read) {
        delete[] bytes;
        return nullptr;
    }
    SetCurrent(index);
    auto* picture = new CMemoryStream(bytes, block.storedLength, currentPath_);
    CPictureLayoutBook* book = GetBookFactory()->CreatePictureBook(u"UMD", picture);
    if (!book) {
        delete picture;
        return nullptr;
    }
    if (!book->Open(currentPath_.c_str())) {
        delete book;
        return nullptr;
    }
    return book;
}

int CUmdPictureLister::Close() {
    if (stream_ && stream_->IsOpen()) stream_->Close();
    info_ = UmdBookInfo();
    return CEntryLister::Close();
}
