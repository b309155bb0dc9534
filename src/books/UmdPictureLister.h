#pragma once
// The pictures of a UMD comic: one entry per picture block, titled " 图 片 k", and the
// single-picture book of one of them built from the block's bytes.

#include "books/EntryLister.h"
#include "books/UmdBook.h"

class CUmdPictureLister : public CEntryLister {
public:
    // Takes the stream (unopened) and owns it.
    explicit CUmdPictureLister(CByteStream* stream) : stream_(stream) {}
    virtual ~CUmdPictureLister();
    CUmdPictureLister(const CUmdPictureLister&) = delete;
    CUmdPictureLister& operator=(const CUmdPictureLister&) = delete;

    int Open(const WCHAR* containerPath) override;
    CBook* GetEntryBook(int index) override;
    int Close() override;
    const UmdBookInfo& Info() const { return info_; }

private:
    CByteStream* stream_;  // owned
    UmdBookInfo info_;
};

// The title (and path) of picture k of a comic.
std::u16string UmdPictureTitle(long k);
