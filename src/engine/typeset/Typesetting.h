#pragma once
// Typesetting: the decoded text of a book turned into the lines of a page, forward
// from the stream position or backward from it, paragraph by paragraph. Characters are
// measured in the reading font through the page's document; lines break at the page
// width, keep Latin words whole when asked, indent first lines, drop blank lines and
// join hard-wrapped lines as the settings say. Upright and vertical text are laid out
// alike; only the drawing differs.
//
// The end or start of the text is reported by a false result; what was built so far
// stays valid.

#include "books/TextStream.h"
#include "engine/typeset/TypesetLine.h"

class ReadingSettings;

struct PagePoint {
    int x = 0;
    int y = 0;
};

// Bracket a fill: the document's painter holds one drawing context with the reading
// font for all the measuring in between.
void BeginMeasure(TypesetPage& page);
void EndMeasure(TypesetPage& page);

// Adds one character measured in the reading font. A control character becomes a
// space. The first character of a line is always taken, however wide; later ones only
// while the line has room, and a line holds at most 120. A space or ideographic space
// that does not fit is dropped and reported as taken, so that no line begins with one.
bool AppendChar(TypesetLine& line, WCHAR c, int lineWidth, int32_t position);
// Two spaces that take two full character cells whatever the space's width.
void AddIndent(TypesetLine& line, int lineWidth, int32_t position);

// Both ASCII letters, or an ASCII letter beside an apostrophe or an underscore.
bool IsWordPair(WCHAR a, WCHAR b);
// Cuts the Latin word at the end of the line when a blank or a CJK ideograph stands
// before it: the line keeps the boundary character. The position of the first cut
// character and how many were cut; false (nothing cut) when the word runs back to the
// line's start or follows any other character.
bool BackOffWord(TypesetLine& line, int32_t& position, int& removed);
// Whether a line ends a sentence, given the character that follows it (for joining
// hard-wrapped lines).
bool EndsSentence(const TypesetLine& line, WCHAR next);

// One line forward from the stream position; false when the text ended while reading.
bool TypesetNextLine(CTextStreamHolder& holder, int lineWidth, TypesetLine& line);
// The same, passing over blank lines when the settings skip them; the line's start
// then lies before the blank lines.
bool FillLine(CTextStreamHolder& holder, int lineWidth, TypesetLine& line);
// Completes the page downwards; false when the text ended, with the partial (or empty)
// last line on the page.
bool FillPageForward(CTextStreamHolder& holder, TypesetPage& page);
// One line more at the bottom (none at the end of the text), and optionally one less at
// the top.
bool AppendLine(CTextStreamHolder& holder, TypesetPage& page, bool dropFirst);

// The paragraph that ends at the stream position, in reading order; false when the
// start of the text was reached.
bool ReadParagraphBackward(CTextStreamHolder& holder, CLineBuffer& buffer);
// Lays the paragraph out and puts its lines in front of the page while there is room
// (a paragraph's beginning may not fit); position is where the paragraph's reading
// began.
void PrependParagraph(TypesetPage& page, const CLineBuffer& buffer, int32_t position);
// Completes the page upwards from the stream position, which it keeps; lineLimit > 0
// stops once the page holds that many lines. False when the start of the text was
// reached.
bool FillPageBackward(CTextStreamHolder& holder, TypesetPage& page, int lineLimit);

// Empties the lines, clears the highlight and takes the metrics from the settings.
void ResetPage(TypesetPage& page);
// The same without new metrics.
void ClearPage(TypesetPage& page);
void TakePageMetrics(TypesetPage& page);

// Where the first line is drawn (the block of lines is centred in the text area, moved
// by the pixel offset of pixel and fling scrolling) and where the block ends after n
// lines: the lines in use, or all the page holds.
PagePoint PageOrigin(const TypesetPage& page);
PagePoint PageEnd(const TypesetPage& page, bool countLinesInUse);

