/*
 * Implements a mutable UTF-16 string on top of std::u16string, with int positions and lengths and
 * -1 for "not found". Positions and counts out of range are cut to the text or give a neutral
 * result instead of failing. Editing methods change s_ in place, while the extracting ones return
 * new strings. Code that writes through GetBuffer must call ReleaseBuffer afterwards to set the
 * real length.
 */
#include "platform/afx/String.h"

#include <algorithm>
#include <cstdarg>

#include "platform/afx/WideFormat.h"
#include "platform/win/WideString.h"

namespace {

bool IsWhite(WCHAR c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x3000;
}

// Serves for positions and counts alike: with size 6, -3 becomes 0, 4 stays 4 and 10 becomes 6.
size_t Clamp(int v, size_t size) { return v < 0 ? 0 : std::min(static_cast<size_t>(v), size); }

bool InSet(WCHAR c, const WCHAR* chars) {
    for (; chars && *chars; ++chars) {
        if (*chars == c) return true;
    }
    return false;
}

}  // namespace

WCHAR CString::GetAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < s_.size() ? s_[static_cast<size_t>(index)] : 0;
}

void CString::SetAt(int index, WCHAR ch) {
    if (index >= 0 && static_cast<size_t>(index) < s_.size()) s_[static_cast<size_t>(index)] = ch;
}

// Null compares as empty text, and the result is reduced to exactly -1, 0 or 1.
int CString::Compare(const WCHAR* text) const {
    int c = s_.compare(text ? text : u"");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(const WCHAR* text) const {
    const WCHAR* a = s_.c_str();
    const WCHAR* b = text ? text : u"";
    // Both texts end in 0, so the shorter of two texts with a common start differs at its
    // terminator and sorts first.
    for (;; ++a, ++b) {
        WCHAR x = AsciiLower(*a), y = AsciiLower(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    size_t start = Clamp(first, s_.size());
    // The count is limited to what is left after start: on "abcdef", Mid(4, 10) has start 4 and n
    // 2, giving "ef".
    size_t n = Clamp(count, s_.size() - start);
    return CString(s_.substr(start, n));
}

CString CString::Left(int count) const { return CString(s_.substr(0, Clamp(count, s_.size()))); }

CString CString::Right(int count) const {
    size_t n = Clamp(count, s_.size());
    return CString(s_.substr(s_.size() - n));
}

int CString::Find(WCHAR ch, int start) const {
    if (start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
    size_t at = s_.find(ch, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const WCHAR* text, int start) const {
    // A start equal to the length is allowed: an empty text is found there.
    if (!text || start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
    size_t at = s_.find(text, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const {
    size_t at = s_.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(WCHAR from, WCHAR to) {
    int n = 0;
    for (WCHAR& c : s_) {
        if (c == from) {
            c = to;
            ++n;
        }
    }
    return n;
}

int CString::Replace(const WCHAR* from, const WCHAR* to) {
    if (!from || !*from) return 0;
    // Copies are taken because from and to may point into s_, which the loop rewrites.
    std::u16string f(from), t(to ? to : u"");
    int n = 0;
    // The search resumes after the inserted text, so replacing "a" with "aa" ends: "aba" becomes
    // "aaba", then "aabaa", and returns 2.
    for (size_t at = s_.find(f); at != std::u16string::npos; at = s_.find(f, at + t.size())) {
        s_.replace(at, f.size(), t);
        ++n;
    }
    return n;
}

int CString::Remove(WCHAR ch) {
    size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, WCHAR ch) {
    s_.insert(Clamp(index, s_.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const WCHAR* text) {
    if (text) s_.insert(Clamp(index, s_.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    size_t start = Clamp(index, s_.size());
    s_.erase(start, Clamp(count, s_.size() - start));
    return GetLength();
}

CString& CString::MakeUpper() {
    for (WCHAR& c : s_) c = AsciiUpper(c);
    return *this;
}

CString& CString::MakeLower() {
    for (WCHAR& c : s_) c = AsciiLower(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
    size_t n = 0;
    while (n < s_.size() && IsWhite(s_[n])) ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    while (!s_.empty() && IsWhite(s_.back())) s_.pop_back();
    return *this;
}

// A null or empty set matches nothing and leaves the text as it is.
CString& CString::TrimLeft(const WCHAR* chars) {
    size_t n = 0;
    while (n < s_.size() && InSet(s_[n], chars)) ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const WCHAR* chars) {
    while (!s_.empty() && InSet(s_.back(), chars)) s_.pop_back();
    return *this;
}

void CString::Format(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    // The new text is complete before s_ is assigned, so an argument may point into this string's
    // old text.
    s_ = FormatWideV(format, args);
    va_end(args);
}

void CString::AppendFormat(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    s_ += FormatWideV(format, args);
    va_end(args);
}

WCHAR* CString::GetBuffer(int minLength) {
    // Grows but does not shrink. The added units are 0 and count towards GetLength until
    // ReleaseBuffer cuts them off.
    if (minLength > 0 && static_cast<size_t>(minLength) > s_.size()) s_.resize(static_cast<size_t>(minLength));
    return &s_[0];
}

WCHAR* CString::GetBufferSetLength(int length) {
    s_.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return &s_[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        size_t end = s_.find(u'\0');
        if (end != std::u16string::npos) s_.resize(end);
        return;
    }
    // A given length can shorten the text but not extend it.
    s_.resize(std::min(static_cast<size_t>(newLength), s_.size()));
}

CString operator+(const CString& a, const CString& b) { return CString(a.Str() + b.Str()); }
CString operator+(const CString& a, const WCHAR* b) { return CString(a.Str() + (b ? b : u"")); }
CString operator+(const WCHAR* a, const CString& b) { return CString((a ? std::u16string(a) : u"") + b.Str()); }
CString operator+(const CString& a, WCHAR b) { return CString(a.Str() + b); }
CString operator+(WCHAR a, const CString& b) { return CString(std::u16string(1, a) + b.Str()); }
