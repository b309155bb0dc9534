#pragma once
// The records of typesetting: a laid-out line, the page of lines on the screen, and a
// paragraph read for backward layout. Lines are fixed-size records copied by value, so
// that laying out a page allocates nothing per character.

#include <cstdint>
#include <list>

#include "books/LinkRecord.h"
#include "platform/win/WinTypes.h"

class CTextDocument;
class ReadingSettings;

struct TypesetLine {
    static constexpr int kMaxChars = 120;

    WCHAR chars[kMaxChars] = {};
    int32_t positions[kMaxChars] = {};  // stream position of each character
    uint8_t widths[kMaxChars] = {};     // advance in pixels
    int32_t count = 0;
    // Where reading for this line began, kept even when the line stays empty.
    int32_t start = 0;
    // The sum of the widths in use, except after a word back-off, which shortens the
    // line but keeps the total and gap of the line that overflowed.
    int32_t total = 0;
    // Extra space after every character of a justified line.
    float gap = 0;
    // The reader stood at the start of a paragraph where this line began, so that the
    // line is laid out again exactly when reading restarts there.
    bool paragraphStart = false;
    CTextDocument* document = nullptr;  // measures the characters; not owned
    const ReadingSettings* settings = nullptr;

    // No characters, start 0, no justification.
    void Clear() {
        count = start = total = 0;
        gap = 0;
        paragraphStart = false;
    }
    // Empty or only spaces and ideographic spaces.
    bool IsBlank() const;
};

struct TypesetPage {
    std::list<TypesetLine> lines;  // reading order
    int maxLines = 16;
    int lineWidth = 50;
    CTextDocument* document = nullptr;
    const ReadingSettings* settings = nullptr;
    // The links that fall on the page, rebuilt by every paint.
    LinkMap links;
    // The highlighted range [start, end); start equal to end is none.
    LinkRecord highlight;

    bool IsFull() const { return int(lines.size()) >= maxLines; }
    int LineCount() const { return int(lines.size()); }
    // A new empty line at the bottom that measures with this page's document.
    TypesetLine& AddLine();
};

// A paragraph read for backward layout: characters with their stream positions.
class CLineBuffer {
public:
    static constexpr int kPageCapacity = 2000;

    explicit CLineBuffer(int capacity = kPageCapacity);
    ~CLineBuffer();
    CLineBuffer(const CLineBuffer&) = delete;
    CLineBuffer& operator=(const CLineBuffer&) = delete;

    // Fails when the buffer is full.
    bool Append(WCHAR c, int32_t position);
    void Clear() { count_ = 0; }
    void Reverse();
    bool IsBlank() const;
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    WCHAR CharAt(int i) const { return chars_[i]; }
    int32_t PositionAt(int i) const { return positions_[i]; }

private:
    int capacity_;
    int count_ = 0;
    WCHAR* chars_;
    int32_t* positions_;
};

inline bool IsBlankChar(WCHAR c) { return c == u' ' || c == 0x3000; }
inline bool IsLineBreakChar(WCHAR c) { return c == u'\n' || c == u'\r'; }
constexpr WCHAR kParagraphSeparator = 0x2029;
