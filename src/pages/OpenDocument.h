#pragma once
// The engine's open document, which the pages act on: null without an engine or a book.

#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"

inline CBookDocument* OpenDocumentOf(CReaderEngine* engine) {
    return engine && engine->HasDocument() ? engine->GetDocument() : nullptr;
}
