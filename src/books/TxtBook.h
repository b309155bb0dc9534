#pragma once
// A plain-text file: the whole file less its byte-order mark is the text, in the
// encoding recognised from its first bytes.

#include "books/Book.h"

class CTxtBook : public CTextBook {
public:
    static constexpr DWORD kDetectBytes = 1024;

    using CTextBook::CTextBook;
    // Fails for a file it cannot read, an empty or 1-byte file and UTF-32 text.
    int Open(const WCHAR* path) override;
    const WCHAR* GetTypeName() const override { return u"TXT"; }
    DWORD GetLength() const override;
    DWORD Seek(DWORD position) override;
    DWORD Read(void* buffer, DWORD count) override;
};
