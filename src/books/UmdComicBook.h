#pragma once
// A UMD file of pictures read as a picture book, one picture block at a time.

#include "books/ContainerBook.h"
#include "books/UmdPictureLister.h"

class CUmdComicBook : public CListerBook<CPictureArchiveBook, CUmdPictureLister> {
public:
    // Takes a new, unopened stream for the file and owns it.
    explicit CUmdComicBook(CByteStream* stream) : CListerBook(stream) {}
    const WCHAR* GetTypeName() const override { return u"UMD"; }
};
