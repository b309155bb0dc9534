/*
 * Opens a path as a picture collection and joins it to a new picture document.
 */
#include "books/BookFactory.h"
#include "engine/ReaderEngine.h"
#include "engine/document/BookOpeners.h"
#include "engine/document/PictureDocumentBase.h"

CBookDocument* OpenPictureBook(CReaderEngine* engine, const WCHAR* path, const BookEntry* at) {
    if (!engine || !path) return nullptr;
    CPictureLayoutBook* book = GetBookFactory()->OpenPictureCollection(path);
    if (!book) return nullptr;
    CBookDocument* made = engine->CreateDocumentForKind(kPictureDocument);
    auto* document = dynamic_cast<CPictureDocumentBase*>(made);
    // Success gives the book to the document; after a refusal it still belongs here, so both are
    // deleted.
    if (document && document->AttachSource(book, at ? at->position : 0)) return document;
    delete made;
    delete book;
    return nullptr;
}
