#pragma once
// The class library's string: UTF-16 text with value semantics. Format and
// AppendFormat use our own formatter (WideFormat.h): pass strings to %s as
// const WCHAR* (GetString() or a cast), never a CString object itself.

#include <string>

#include "platform/win/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const WCHAR* text) : s_(text ? text : u"") {}
    CString(const WCHAR* text, int length) : s_(text ? std::u16string(text, length > 0 ? length : 0) : u"") {}
    CString(WCHAR ch, int repeat = 1) : s_(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
    CString(const std::u16string& text) : s_(text) {}
    CString(std::u16string&& text) : s_(std::move(text)) {}

    operator const WCHAR*() const { return s_.c_str(); }
    const WCHAR* GetString() const { return s_.c_str(); }
    const std::u16string& Str() const { return s_; }
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }

    // Out-of-range reads give 0 and out-of-range writes change nothing.
    WCHAR GetAt(int index) const;
    void SetAt(int index, WCHAR ch);
    WCHAR operator[](int index) const { return GetAt(index); }

    CString& operator=(const WCHAR* text) {
        s_ = text ? text : u"";
        return *this;
    }
    CString& operator=(WCHAR ch) {
        s_.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& other) {
        s_ += other.s_;
        return *this;
    }
    CString& operator+=(const WCHAR* text) {
        if (text) s_ += text;
        return *this;
    }
    CString& operator+=(WCHAR ch) {
        s_ += ch;
        return *this;
    }

    int Compare(const WCHAR* text) const;
    // Ordinal comparison with ASCII letters folded.
    int CompareNoCase(const WCHAR* text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    int Find(WCHAR ch, int start = 0) const;
    int Find(const WCHAR* text, int start = 0) const;
    int ReverseFind(WCHAR ch) const;
    int Replace(WCHAR from, WCHAR to);
    int Replace(const WCHAR* from, const WCHAR* to);
    int Remove(WCHAR ch);
    int Insert(int index, WCHAR ch);
    int Insert(int index, const WCHAR* text);
    int Delete(int index, int count = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // White space: blanks, tabs, line ends and the ideographic space.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(const WCHAR* chars);
    CString& TrimRight(const WCHAR* chars);

    void Format(const WCHAR* format, ...);
    void AppendFormat(const WCHAR* format, ...);

    // A writable buffer of at least minLength units plus the terminator; ReleaseBuffer
    // takes the length up to the first NUL (or newLength).
    WCHAR* GetBuffer(int minLength = 0);
    WCHAR* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::u16string s_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const WCHAR* b);
CString operator+(const WCHAR* a, const CString& b);
CString operator+(const CString& a, WCHAR b);
CString operator+(WCHAR a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
inline bool operator==(const CString& a, const WCHAR* b) { return a.Compare(b) == 0; }
inline bool operator==(const WCHAR* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const WCHAR* b) { return !(a == b); }
inline bool operator!=(const WCHAR* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }
inline bool operator>(const CString& a, const CString& b) { return b < a; }
inline bool operator<=(const CString& a, const CString& b) { return !(b < a); }
inline bool operator>=(const CString& a, const CString& b) { return !(a < b); }
