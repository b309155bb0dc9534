#pragma once
// A RAR archive of TXT and UMD books read as a text book, one entry at a time. Nothing
// in the program creates it.

#include "books/ContainerBook.h"
#include "books/RarLister.h"

class CRarBook : public CListerBook<CArchiveBook, CRarLister> {
public:
    CRarBook() = default;
    const WCHAR* GetTypeName() const override { return u"RAR"; }
};
