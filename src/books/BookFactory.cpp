/*
 * Finds a book class by looking its type up in tables, ignoring letter case, and builds the book
 * over a stream where the format needs one. Creation gives null until a provider is set. Text
 * books and single pictures come back closed, for the caller to open. For a collection,
 * PictureCollectionType first settles both the type and the path to open, and the book is returned
 * only once it has opened.
 */
#include "books/BookFactory.h"

#include "books/ChmBook.h"
#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "books/HtmlBook.h"
#include "books/Paths.h"
#include "books/PictureFolderBook.h"
#include "books/TxtBook.h"
#include "books/UmdBook.h"
#include "books/UmdComicBook.h"
#include "books/ZipBook.h"

namespace {

template <class Book>
CTextLayoutBook* Make(CByteStream* stream) {
    return new Book(stream);
}

// Has the same signature as Make so that both fit the table's function pointer; the stream is
// ignored.
template <class Book>
CTextLayoutBook* MakeWithoutStream(CByteStream*) {
    return new Book();
}

// One row per text format. Formats that open their file themselves take no stream.
struct TextBookFormat {
    const char16_t* type;
    CTextLayoutBook* (*create)(CByteStream* stream);
    bool readsStream;
};

const TextBookFormat kTextBookFormats[] = {
    {u"TXT", Make<CTxtBook>, true},
    {u"UMD", Make<CUmdBook>, true},
    {u"CHM", MakeWithoutStream<CChmBook>, false},
    {u"HTML", Make<CHtmlBook>, true},
    {u"HTM", Make<CHtmlBook>, true},
    {u"XHTML", Make<CHtmlBook>, true},
    {u"XML", Make<CHtmlBook>, true},
    {u"ZIP", MakeWithoutStream<CZipBook>, false},
};

const char16_t* const kPictureBookTypes[] = {u"PIC", u"UMD", u"JPG", u"PNG", u"GIF", u"BMP"};

// One row per kind of picture collection, by the type of its path.
struct PictureCollectionFormat {
    const char16_t* type;
    CPictureLayoutBook* (*create)(CFileProvider& provider);
};

const PictureCollectionFormat kPictureCollections[] = {
    {u"PIC", [](CFileProvider&) -> CPictureLayoutBook* { return new CPictureFolderBook(); }},
    {u"UMD", [](CFileProvider& provider) -> CPictureLayoutBook* { return new CUmdComicBook(provider.CreateStream()); }},
    {u"CBZ", [](CFileProvider&) -> CPictureLayoutBook* { return new CCbzBook(); }},
};

}  // namespace

CBookFactory* GetBookFactory() {
    static CBookFactory factory;
    return &factory;
}

BOOL CBookFactory::SetFileProvider(CFileProvider* provider, const void* owner) {
    // With no owner yet, any non-null owner is accepted; later the same owner may exchange its
    // provider.
    if (!provider || !owner || (owner_ && owner_ != owner)) return FALSE;
    provider_ = provider;
    owner_ = owner;
    return TRUE;
}

void CBookFactory::ClearFileProvider(const void* owner) {
    if (!owner || owner != owner_) return;
    provider_ = nullptr;
    owner_ = nullptr;
}

CByteStream* CBookFactory::StreamFor(CByteStream* given) const {
    // Uses provider_ unchecked, so callers test it first.
    return given ? given : provider_->CreateStream();
}

CTextLayoutBook* CBookFactory::CreateTextBook(const WCHAR* type, CByteStream* stream) {
    if (!provider_ || !type) return nullptr;
    for (const TextBookFormat& format : kTextBookFormats) {
        if (!StrEqualNoCase(type, format.type)) continue;
        if (format.readsStream) return format.create(StreamFor(stream));
        // The caller has handed the stream over and this format has no use for it, so it is freed
        // here; deleting null does nothing.
        delete stream;
        return format.create(nullptr);
    }
    return nullptr;
}

CPictureLayoutBook* CBookFactory::CreatePictureBook(const WCHAR* type, CByteStream* stream) {
    if (!provider_ || !type) return nullptr;
    for (const char16_t* picture : kPictureBookTypes) {
        if (StrEqualNoCase(type, picture)) return new CPicBook(StreamFor(stream));
    }
    return nullptr;
}

// Needs provider_ set, which OpenPictureCollection checks. openPath is filled whenever a type is
// returned and left alone for an empty one.
std::u16string CBookFactory::PictureCollectionType(const WCHAR* path, std::u16string& openPath) const {
    std::u16string outer, inner;
    if (SplitArchivePath(path, outer, inner)) {
        openPath = path;
        // A folder's name may hold a ".": only the last element of a file's path has
        // the type.
        const WCHAR* ext = GetFileNameExt(outer.c_str());
        if (!ext || provider_->GetFileSystem()->IsFolder(outer.c_str())) return u"PIC";
        // For "a.cbz|01.jpg" the outer path decides, giving the CBZ type. An extension without a
        // table row is returned too, and the caller then ends with null.
        return ext;
    }
    if (!provider_->GetFileSystem()->FileExists(path) || !IsPictureBookFile(path)) return std::u16string();
    std::u16string type = GetFileExt(path);
    if (StrEqualNoCase(type.c_str(), u"UMD") || StrEqualNoCase(type.c_str(), u"CBZ")) {
        openPath = path;
        return type;
    }
    // A loose picture is rewritten as its folder joined with its file name, so the folder's book
    // opens on that picture.
    openPath = JoinArchivePath(GetFileDir(path), GetFileName(path));
    return u"PIC";
}

CPictureLayoutBook* CBookFactory::OpenPictureCollection(const WCHAR* path) {
    if (!provider_ || !path) return nullptr;
    std::u16string openPath;
    std::u16string type = PictureCollectionType(path, openPath);
    for (const PictureCollectionFormat& format : kPictureCollections) {
        if (!StrEqualNoCase(type.c_str(), format.type)) continue;
        CPictureLayoutBook* book = format.create(*provider_);
        if (book->Open(openPath.c_str())) return book;
        // A book that fails to open is still owned here; no other row is tried.
        delete book;
        return nullptr;
    }
    return nullptr;
}
