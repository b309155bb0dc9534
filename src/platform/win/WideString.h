#pragma once
// The wide-character string library of the device platform, over UTF-16 units
// (char16_t). Case mapping is the platform's simple, unit-by-unit mapping: a unit
// with a one-unit upper or lower case form maps to it, every other unit to itself.

#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

// Lower and upper case of one UTF-16 unit.
WCHAR WideToLower(WCHAR c);
WCHAR WideToUpper(WCHAR c);

// ASCII case: only A-Z and a-z change, every other unit or byte stays as it is. The
// platform's own names (window classes and captions, also across processes; module,
// device and font family names) and file types compare this way, whatever the locale.
constexpr WCHAR AsciiLower(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + (u'a' - u'A')) : c; }
constexpr WCHAR AsciiUpper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - (u'a' - u'A')) : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }
std::u16string AsciiLowerString(std::u16string_view s);
std::string AsciiLowerString(std::string_view s);
bool AsciiEqualNoCase(std::u16string_view a, std::u16string_view b);
bool AsciiEqualNoCase(std::string_view a, std::string_view b);

// The C library's wide string functions, with UTF-16 signatures.
size_t WcsLen(const WCHAR* s);
int WcsCmp(const WCHAR* a, const WCHAR* b);
int WcsNCmp(const WCHAR* a, const WCHAR* b, size_t n);
WCHAR* WcsCpy(WCHAR* dst, const WCHAR* src);
// Copies at most n units; pads with zeros, and leaves dst unterminated when src is
// n units or longer (as the C library does).
WCHAR* WcsNCpy(WCHAR* dst, const WCHAR* src, size_t n);
WCHAR* WcsCat(WCHAR* dst, const WCHAR* src);
const WCHAR* WcsChr(const WCHAR* s, WCHAR c);
const WCHAR* WcsRChr(const WCHAR* s, WCHAR c);
const WCHAR* WcsStr(const WCHAR* s, const WCHAR* part);
// Conversion to a 32-bit long: leading white space, an optional sign, digits of the
// base (2..36, or 0 for the C prefixes); stops at the first other unit and saturates
// at the limits of a 32-bit long. end receives the first unconverted unit.
LONG WcsToL(const WCHAR* s, const WCHAR** end, int base);
// The decimal text of a 32-bit value (the C library's _ltow with base 10).
std::u16string LongToWide(LONG value);
bool IsWideSpace(WCHAR c);

// Case-insensitive comparison as the C runtime does it: both units lower-cased.
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);

// The kernel's string calls. lstrcmpiW compares ordinally, ignoring case.
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
// Copies at most n - 1 units and always terminates (n > 0).
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int n);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);

// Ordinal comparison of two counted strings (count -1: up to the terminating zero);
// with ignoreCase both units are upper-cased first, as the platform's ordinal
// case-insensitive comparison does. Returns CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN, 0 for a null string.
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
int CompareStringOrdinal(LPCWSTR a, int countA, LPCWSTR b, int countB, BOOL ignoreCase);
// The same ordinal case-insensitive order on string views: < 0, 0 or > 0.
int CompareOrdinalNoCase(std::u16string_view a, std::u16string_view b);

// UTF-8 and UTF-16. Malformed UTF-8 and unpaired surrogates become U+FFFD. With
// escapeBytes each byte of malformed UTF-8 becomes the lone surrogate U+DC00 + byte
// and such surrogates become their byte again, so that any host file name survives
// the round trip.
std::u16string Utf8ToUtf16(std::string_view utf8, bool escapeBytes = false);
std::string Utf16ToUtf8(std::u16string_view utf16, bool escapeBytes = false);
// One code point appended in each form (a supplementary one as a surrogate pair).
void AppendUtf8(std::string& out, uint32_t codePoint);
void AppendUtf16(std::u16string& out, uint32_t codePoint);
