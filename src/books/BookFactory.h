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
    // The picture collection a path names, opened: a picture file opens as its
    // folder's book on that picture, a UMD comic or a CBZ archive as itself, and an
    // archive path "container|entry" as the container on that entry (a container
    // without type, or an existing folder, is a picture folder). Null when the path
    // names no picture collection or it does not open.
    CPictureLayoutBook* OpenPictureCollection(const WCHAR* path);

private:
    CByteStream* StreamFor(CByteStream* given) const;
    // The collection's type ("PIC", "UMD", "CBZ" or another extension), with the path
    // its book opens; empty for a plain path that is no picture book file.
    std::u16string PictureCollectionType(const WCHAR* path, std::u16string& openPath) const;

    CFileProvider* provider_ = nullptr;
    const void* owner_ = nullptr;
};

CBookFactory* GetBookFactory();
