#pragma once
// How the engine turns a path into a document: as a text book, and failing that as a
// picture collection. Each returns an open document of its kind, or null.

#include "books/BookEntry.h"
#include "platform/win/WinTypes.h"

class CBookDocument;
class CReaderEngine;

// at may be null: the start.
CBookDocument* OpenTextBook(CReaderEngine* engine, const WCHAR* path, const BookEntry* at);
CBookDocument* OpenPictureBook(CReaderEngine* engine, const WCHAR* path, const BookEntry* at);
