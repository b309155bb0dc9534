#pragma once
// Turns a file extension into a book object. One factory serves the whole run; the
// reader engine gives it the file provider that makes the streams of new books.

#include "books/Book.h"

class CFileProvider;

class CBookFactory {
public:
    virtual ~CBookFactory() = default;

    // The provider of new books' streams (not owned). The first engine built gives its
    // own, and the factory keeps it until that same owner takes it back: a private engine
    // built later neither replaces it nor, shutting down, clears it. FALSE, and nothing
    // changes, when another owner's provider is in place or either pointer is null.
    BOOL SetFileProvider(CFileProvider* provider, const void* owner);
    // Clears the provider only for the owner that set it.
    void ClearFileProvider(const void* owner);
    CFileProvider* GetFileProvider() const { return provider_; }

    // A new, closed text book for the type (an extension, any letter case) over the
    // given stream or a new one from the provider; null for a type no text book reads,
    // and then a given stream stays with the caller. Formats that read their file
    // themselves delete a given stream.
    virtual CTextLayoutBook* CreateTextBook(const WCHAR* type, CByteStream* stream);
    // A new single-picture book for "PIC", "UMD", "JPG", "PNG", "GIF" and "BMP".
    CPictureLayoutBook* CreatePictureBook(const WCHAR* type, CByteStream* stream);

private:
    CByteStream* StreamFor(CByteStream* given) const;

    CFileProvider* provider_ = nullptr;
    const void* owner_ = nullptr;
};

CBookFactory* GetBookFactory();
