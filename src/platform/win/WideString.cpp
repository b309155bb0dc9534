/*
 * Supplies string routines over 16-bit units: copying, searching, comparing, number parsing, case
 * mapping and UTF-8 conversion. The lstr functions mostly wrap the Wcs helpers, while lstrcmpiW
 * goes through CompareStringOrdinal. WideToLower and WideToUpper answer ASCII directly and read
 * shared tables, built at first need, for other units; the Ascii functions never touch those
 * tables. Copying routines cannot see the size of the destination, so the caller must provide the
 * room.
 */
#include "platform/win/WideString.h"

#include <climits>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace {

// The simple case mapping of every unit beyond ASCII, taken once from the C library's
// Unicode locale (none when that locale is missing).
struct CaseTables {
    std::vector<WCHAR> lower = std::vector<WCHAR>(0x10000);
    std::vector<WCHAR> upper = std::vector<WCHAR>(0x10000);

    CaseTables() {
        locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        for (uint32_t c = 0; c < 0x10000; ++c) {
            // Every unit starts as its own mapping, which is what surrogates, units without a case
            // and a missing locale keep.
            lower[c] = upper[c] = static_cast<WCHAR>(c);
            bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (c >= 0x80 && unicode && !surrogate) {
                wint_t l = towlower_l(c, unicode), u = towupper_l(c, unicode);
                // A mapping that does not fit one 16-bit unit is left out.
                if (l < 0x10000) lower[c] = static_cast<WCHAR>(l);
                if (u < 0x10000) upper[c] = static_cast<WCHAR>(u);
            }
        }
        if (unicode) freelocale(unicode);
    }
};

const CaseTables& Cases() {
    // Built at the first lookup beyond ASCII; the language runs this initialisation once even when
    // threads race for it.
    static const CaseTables tables;
    return tables;
}

template <class Text>
Text LowerEach(Text s) {
    for (auto& c : s) c = AsciiLower(c);
    return s;
}

template <class View>
bool EqualEachNoCase(View a, View b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

int Sign(int d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

int DigitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Larger than any base WcsToL accepts, so a unit that is no digit ends its loop.
    return 99;
}


}  // namespace

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+10437 leaves 0x437 here: the top bits give 0xD801 and the low ten 0xDC37.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

WCHAR WideToLower(WCHAR c) {
    if (c < 0x80) return AsciiLower(c);
    return Cases().lower[c];
}

WCHAR WideToUpper(WCHAR c) {
    if (c < 0x80) return AsciiUpper(c);
    return Cases().upper[c];
}

std::u16string AsciiLowerString(std::u16string_view s) { return LowerEach(std::u16string(s)); }
std::string AsciiLowerString(std::string_view s) { return LowerEach(std::string(s)); }
bool AsciiEqualNoCase(std::u16string_view a, std::u16string_view b) { return EqualEachNoCase(a, b); }
bool AsciiEqualNoCase(std::string_view a, std::string_view b) { return EqualEachNoCase(a, b); }

size_t WcsLen(const WCHAR* s) {
    const WCHAR* p = s;
    while (*p) ++p;
    return static_cast<size_t>(p - s);
}

int WcsCmp(const WCHAR* a, const WCHAR* b) {
    while (*a && *a == *b) ++a, ++b;
    return Sign(int(*a) - int(*b));
}

int WcsNCmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (; n > 0; --n, ++a, ++b) {
        if (*a != *b) return Sign(int(*a) - int(*b));
        // The units are equal here, so both strings end together and reading on would pass their
        // terminators.
        if (!*a) break;
    }
    return 0;
}

WCHAR* WcsCpy(WCHAR* dst, const WCHAR* src) {
    WCHAR* d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

WCHAR* WcsNCpy(WCHAR* dst, const WCHAR* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i) dst[i] = src[i];
    // Pads with zeros up to n, but a source of n or more units leaves the result without a
    // terminator.
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

WCHAR* WcsCat(WCHAR* dst, const WCHAR* src) {
    WcsCpy(dst + WcsLen(dst), src);
    return dst;
}

const WCHAR* WcsChr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        // Tested before the end, so a search for 0 finds the terminator.
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}

const WCHAR* WcsRChr(const WCHAR* s, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (!*s) return found;
    }
}

const WCHAR* WcsStr(const WCHAR* s, const WCHAR* part) {
    // An empty part matches at once, even in an empty string, where the loop would not run.
    if (!*part) return s;
    for (; *s; ++s) {
        const WCHAR* a = s;
        const WCHAR* b = part;
        while (*a && *a == *b) ++a, ++b;
        if (!*b) return s;
    }
    return nullptr;
}

bool IsWideSpace(WCHAR c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

LONG WcsToL(const WCHAR* s, const WCHAR** end, int base) {
    const WCHAR* p = s;
    while (IsWideSpace(*p)) ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    // The prefix counts only when a hex digit follows: "0xg" reads as 0, with the end at the x.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == u'0' ? 8 : 10;
    }
    if (base < 2 || base > 36) {
        if (end) *end = s;
        return 0;
    }
    const WCHAR* digits = p;
    int64_t value = 0;
    // The magnitude is gathered as a positive number, so the negative limit is one larger,
    // 2147483648.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : INT32_MAX;
    bool overflow = false;
    for (int d; (d = DigitValue(*p)) < base; ++p) {
        value = value * base + d;
        if (value > limit) {
            overflow = true;
            // Clamping keeps the next multiplication, by 36 at most, well inside 64 bits; the loop
            // runs on only to step over the remaining digits.
            value = limit;
        }
    }
    // Without digits the end goes back to the very start, before spaces and sign, which tells the
    // caller that nothing was converted.
    if (end) *end = p == digits ? s : p;
    if (overflow) return negative ? INT32_MIN : INT32_MAX;
    return static_cast<LONG>(negative ? -value : value);
}

std::u16string LongToWide(LONG value) {
    std::u16string digits;
    // Widened before negating, as the smallest 32-bit value has no positive counterpart in 32
    // bits.
    int64_t v = value;
    bool negative = v < 0;
    if (negative) v = -v;
    // The body runs at least once, so 0 gives "0".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    return _wcsnicmp(a, b, SIZE_MAX);
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (; n > 0; --n, ++a, ++b) {
        // Folds to lower case, where CompareOrdinalNoCase folds to upper, so the order can differ:
        // '_' (0x5F) sorts before 'a' (0x61) here but after 'A' (0x41) there.
        WCHAR x = WideToLower(*a), y = WideToLower(*b);
        if (x != y) return Sign(int(x) - int(y));
        if (!x) break;
    }
    return 0;
}

int lstrlenW(LPCWSTR s) { return s ? static_cast<int>(WcsLen(s)) : 0; }

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) { return WcsCpy(dst, src); }

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int n) {
    // The count includes the terminator: n of 4 copies at most three units, and n of 0 or less
    // writes nothing.
    if (n <= 0) return dst;
    int i = 0;
    for (; i < n - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) { return WcsCat(dst, src); }

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return WcsCmp(a, b); }

// The CSTR results are 1, 2 and 3, so the subtraction gives -1, 0 or 1.
int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareStringOrdinal(a, -1, b, -1, TRUE) - CSTR_EQUAL; }

int CompareOrdinalNoCase(std::u16string_view a, std::u16string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        WCHAR x = WideToUpper(a[i]), y = WideToUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareStringOrdinal(LPCWSTR a, int countA, LPCWSTR b, int countB, BOOL ignoreCase) {
    if (!a || !b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // Zero is none of the three CSTR results, so a caller can tell failure from an order.
        return 0;
    }
    // A negative count means a terminated string; otherwise exactly that many units are compared,
    // zeros included.
    std::u16string_view x(a, countA < 0 ? WcsLen(a) : size_t(countA));
    std::u16string_view y(b, countB < 0 ? WcsLen(b) : size_t(countB));
    int order = ignoreCase ? CompareOrdinalNoCase(x, y) : x.compare(y);
    return order < 0 ? CSTR_LESS_THAN : (order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL);
}

std::u16string Utf8ToUtf16(std::string_view in, bool escapeBytes) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        uint8_t b = static_cast<uint8_t>(in[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // Continuation bytes (80 to BF), C0, C1 and F5 upward cannot start a character and give
        // -1.
        int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? (b < 0xF0 ? 2 : -1) : b >= 0xC2 ? 1 : -1;
        uint32_t cp = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        int n = 0;
        // Stops at the first byte that is no continuation or at the end of the input, so n tells
        // how much of the sequence is there.
        while (extra > 0 && n < extra && i + 1 + n < in.size() &&
               (static_cast<uint8_t>(in[i + 1 + n]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<uint8_t>(in[i + 1 + n]) & 0x3F);
            ++n;
        }
        // Besides cut sequences this refuses surrogates, values past U+10FFFF and overlong forms:
        // E0 80 AF gathers only 0x2F, below 0x800.
        bool valid = extra > 0 && n == extra && !(extra == 2 && cp < 0x800) &&
                     !(extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) {
            AppendUtf16(out, cp);
            i += 1 + n;
        } else if (escapeBytes) {
            // Byte 0xFF becomes the lone unit 0xDCFF, which Utf16ToUtf8 turns back into the byte
            // when it escapes too. One byte is taken at a time, so none is lost.
            out += static_cast<char16_t>(0xDC00 + b);
            ++i;
        } else {
            out += u'\xFFFD';
            // One U+FFFD stands for the lead and the continuation bytes gathered with it: E2 82 41
            // gives U+FFFD, then 'A'.
            i += n > 0 ? 1 + n : 1;
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in, bool escapeBytes) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t u = in[i];
        // The low half of a proper pair does not get here, because the step below consumes it with
        // its high half.
        if (escapeBytes && u >= 0xDC80 && u <= 0xDCFF) {
            out += static_cast<char>(u - 0xDC00);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (in[++i] - 0xDC00);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}
