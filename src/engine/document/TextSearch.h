#pragma once
// Finding a wide string in a book's text from the stream position: the byte position
// and byte length of the first hit, with the stream just behind it.

#include "books/TextStream.h"

// Compares bytes of the text encoded in the book's encoding; in BIG5 books, whose
// trail bytes can equal ASCII bytes, compares decoded characters instead.
BOOL FindInStream(CBufferedTextStream& stream, const WCHAR* text, int count, DWORD& found, DWORD& length);
