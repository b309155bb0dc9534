#pragma once
// A ZIP archive of TXT and UMD books read as a text book, and a CBZ archive of
// pictures read as a picture book: one entry at a time, inflated into memory.

#include "books/ContainerBook.h"
#include "books/ZipLister.h"

class CZipBook : public CListerBook<CArchiveBook, CZipLister> {
public:
    CZipBook() = default;
    const WCHAR* GetTypeName() const override { return u"ZIP"; }
};

class CCbzBook : public CListerBook<CPictureArchiveBook, CZipPictureLister> {
public:
    CCbzBook() = default;
    const WCHAR* GetTypeName() const override { return u"CBZ"; }
};
