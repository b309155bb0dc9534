#include "books/BookFactory.h"

#include "books/FileProvider.h"
#include "books/Paths.h"
#include "books/TxtBook.h"
#include "books/UmdBook.h"

namespace {

template <class Book>
CTextLayoutBook* Make(CByteStream* stream) {
    return new Book(stream);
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
};

const char16_t* const kPictureBookTypes[] = {u"PIC", u"UMD", u"JPG", u"PNG", u"GIF", u"BMP"};

}  // namespace

CBookFactory* GetBookFactory() {
    static CBookFactory factory;
    return &factory;
}

BOOL CBookFactory::SetFileProvider(CFileProvider* provider, const void* owner) {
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
    return given ? given : provider_->CreateStream();
}

CTextLayoutBook* CBookFactory::CreateTextBook(const WCHAR* type, CByteStream* stream) {
    if (!provider_ || !type) return nullptr;
    for (const TextBookFormat& format : kTextBookFormats) {
        if (!StrEqualNoCase(type, format.type)) continue;
        if (format.readsStream) return format.create(StreamFor(stream));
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
