#include "engine/document/BookOpeners.h"

// Placeholder until the picture document exists: no path opens as pictures yet.
CBookDocument* OpenPictureBook(CReaderEngine*, const WCHAR*, const BookEntry*) { return nullptr; }
