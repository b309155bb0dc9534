#pragma once
// Chapters generated from the text: every heading "prefix, number, heading word, title"
// (第十二章 …) of one heading word, found by reading the whole text forward.

#include <vector>

#include "books/BookEntry.h"
#include "books/TextStream.h"

// The characters that make up a heading's number: ASCII digits and the common and
// formal Chinese numerals (not full-width digits).
bool IsChapterNumberChar(WCHAR c);

// Scans from the stream position to the end of the text, appending an entry at the
// position of every heading's prefix, titled with the heading as read (the number,
// the word and the rest of its line, without the blanks between the parts, at most 39
// characters). 0 when the stream cannot step back where the scan needs it.
BOOL ScanChapterHeadings(CBufferedTextStream& stream, WCHAR prefix, WCHAR word, std::vector<BookEntry>& list);
// The same, reading every character: what a faster scan must agree with.
BOOL ScanChapterHeadingsByCharacter(CBufferedTextStream& stream, WCHAR prefix, WCHAR word,
                                    std::vector<BookEntry>& list);
