/*
 * Gives new page lines their measuring context and keeps a paragraph's characters and stream
 * positions in step, in two parallel arrays that the buffer owns.
 */
#include "engine/typeset/TypesetLine.h"

#include <algorithm>

bool TypesetLine::IsBlank() const { return std::all_of(chars, chars + count, IsBlankChar); }

TypesetLine& TypesetPage::AddLine() {
    // A list never moves its elements, so the returned reference survives later additions.
    lines.emplace_back();
    TypesetLine& line = lines.back();
    line.document = document;
    line.settings = settings;
    return line;
}

// A capacity below 1 becomes 1. capacity_ is declared first, so both arrays get the raised size.
CLineBuffer::CLineBuffer(int capacity)
    : capacity_(std::max(1, capacity)), chars_(new WCHAR[capacity_]), positions_(new int32_t[capacity_]) {}

CLineBuffer::~CLineBuffer() {
    delete[] chars_;
    delete[] positions_;
}

bool CLineBuffer::Append(WCHAR c, int32_t position) {
    if (count_ >= capacity_) return false;
    chars_[count_] = c;
    positions_[count_] = position;
    ++count_;
    return true;
}

void CLineBuffer::Reverse() {
    std::reverse(chars_, chars_ + count_);
    std::reverse(positions_, positions_ + count_);
}

bool CLineBuffer::IsBlank() const { return std::all_of(chars_, chars_ + count_, IsBlankChar); }
