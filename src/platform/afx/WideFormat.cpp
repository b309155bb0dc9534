/*
 * Expands printf-style UTF-16 format strings in the Windows dialect, where wchar_t is 16 bits and
 * plain %s and %c take wide arguments. The variadic entry point hands its argument list to the
 * va_list one, which copies plain text through and parses each % sequence into a Spec. Numeric
 * conversions are rebuilt as a narrow format for snprintf, while text and characters are padded
 * here. Arguments are read strictly in format order, so each conversion must read exactly the type
 * its size and letter call for, or later ones go astray.
 */
#include "platform/afx/WideFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// One parsed conversion. A width or precision of -1 means none was given, which differs from an
// explicit 0. Long and Default read the same 32-bit integers; Long matters only for %C and %S,
// which it makes wide.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;
    int precision = -1;
    enum class Size { Default, Short, Long, LongLong, SizeT } size = Size::Default;
};

// Width is a minimum counted in UTF-16 units, so a longer body is never cut. The fill is always
// spaces; the zero flag has no effect here.
void Pad(std::u16string* out, const std::u16string& body, const Spec& s) {
    size_t width = s.width > 0 ? static_cast<size_t>(s.width) : 0;
    if (body.size() >= width) {
        *out += body;
        return;
    }
    std::u16string fill(width - body.size(), u' ');
    if (s.left) *out += body + fill;
    else *out += fill + body;
}

// Each byte becomes one unit of the same value. Going through unsigned char keeps byte 0xE9 as
// 0x00E9 instead of sign-extending it to 0xFFE9.
std::u16string Widen(const char* s, size_t n) {
    std::u16string out;
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(s[i]));
    return out;
}

// Numbers go through the host's narrow printf with a rebuilt, fully known format.
std::u16string Number(const Spec& s, char conversion, long long value, unsigned long long uvalue, double dvalue,
                      int kind) {
    // The longest format has 12 characters plus the terminator: the percent sign, five flags,
    // "*.*", "ll" and the conversion letter.
    char fmt[32];
    char* p = fmt;
    *p++ = '%';
    if (s.left) *p++ = '-';
    if (s.plus) *p++ = '+';
    if (s.space) *p++ = ' ';
    if (s.alt) *p++ = '#';
    if (s.zero) *p++ = '0';
    *p++ = '*';
    *p++ = '.';
    *p++ = '*';
    if (kind != 2) {
        *p++ = 'l';
        *p++ = 'l';
    }
    *p++ = conversion;
    *p = 0;
    // An absent width must become 0, since printf would read -1 as left-align in width 1. A
    // negative precision can pass unchanged because printf treats it as omitted.
    int width = s.width < 0 ? 0 : s.width;
    int precision = s.precision;
    char buffer[512];
    int n = 0;
    if (kind == 0) n = std::snprintf(buffer, sizeof(buffer), fmt, width, precision, value);
    else if (kind == 1) n = std::snprintf(buffer, sizeof(buffer), fmt, width, precision, uvalue);
    else n = std::snprintf(buffer, sizeof(buffer), fmt, width, precision, dvalue);
    if (n < 0) return u"";
    // snprintf returns the length it wanted to write, so the count is capped at the 511 characters
    // the buffer can hold.
    return Widen(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof(buffer) - 1));
}

}  // namespace

std::u16string FormatWideV(const WCHAR* format, va_list args) {
    std::u16string out;
    if (!format) return out;
    va_list ap;
    // Reading from a copy leaves the caller's list where it was.
    va_copy(ap, args);
    for (const WCHAR* f = format; *f;) {
        if (*f != u'%') {
            out.push_back(*f++);
            continue;
        }
        const WCHAR* start = f++;
        if (*f == u'%') {
            out.push_back(u'%');
            ++f;
            continue;
        }
        Spec s;
        // Zeros here are flags, so "%08x" sets zero and leaves 8 to be read as the width.
        for (;; ++f) {
            if (*f == u'-') s.left = true;
            else if (*f == u'+') s.plus = true;
            else if (*f == u' ') s.space = true;
            else if (*f == u'#') s.alt = true;
            else if (*f == u'0') s.zero = true;
            else break;
        }
        if (*f == u'*') {
            s.width = va_arg(ap, int);
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
            ++f;
        } else {
            // The first digit replaces the -1 marker: "12" goes from -1 to 1 to 12.
            for (; *f >= u'0' && *f <= u'9'; ++f) s.width = (s.width < 0 ? 0 : s.width * 10) + (*f - u'0');
        }
        if (*f == u'.') {
            ++f;
            // A dot without digits means precision 0, so "%.s" yields no text.
            s.precision = 0;
            if (*f == u'*') {
                s.precision = va_arg(ap, int);
                ++f;
            } else {
                for (; *f >= u'0' && *f <= u'9'; ++f) s.precision = s.precision * 10 + (*f - u'0');
            }
        }
        if (*f == u'h') {
            s.size = Spec::Size::Short;
            ++f;
        } else if (*f == u'l') {
            ++f;
            s.size = Spec::Size::Long;
            if (*f == u'l') {
                s.size = Spec::Size::LongLong;
                ++f;
            }
        } else if (*f == u'I' && f[1] == u'6' && f[2] == u'4') {
            s.size = Spec::Size::LongLong;
            f += 3;
        } else if (*f == u'z') {
            s.size = Spec::Size::SizeT;
            ++f;
        }
        WCHAR c = *f;
        // The format ended inside a conversion; what was read is output as it stands, so "50%"
        // stays "50%".
        if (!c) {
            out.append(start, f);
            break;
        }
        ++f;
        switch (c) {
        case u'd':
        case u'i': {
            long long v;
            if (s.size == Spec::Size::LongLong) v = va_arg(ap, long long);
            else if (s.size == Spec::Size::SizeT) v = static_cast<long long>(va_arg(ap, size_t));
            else v = va_arg(ap, int);  // LONG is 32 bits
            // Short arguments arrive promoted to int; narrowing makes 65535 print as -1 under %hd.
            if (s.size == Spec::Size::Short) v = static_cast<short>(v);
            out += Number(s, 'd', v, 0, 0, 0);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            unsigned long long v;
            if (s.size == Spec::Size::LongLong) v = va_arg(ap, unsigned long long);
            else if (s.size == Spec::Size::SizeT) v = va_arg(ap, size_t);
            else v = va_arg(ap, unsigned int);
            if (s.size == Spec::Size::Short) v = static_cast<unsigned short>(v);
            out += Number(s, static_cast<char>(c), 0, v, 0, 1);
            break;
        }
        case u'p': {
            Spec p = s;
            // The alternate form adds the 0x prefix, except for a null pointer, which prints as 0.
            p.alt = true;
            out += Number(p, 'x', 0, reinterpret_cast<uintptr_t>(va_arg(ap, void*)), 0, 1);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            out += Number(s, static_cast<char>(c), 0, 0, va_arg(ap, double), 2);
            break;
        case u'c':
        case u'C': {
            int v = va_arg(ap, int);
            // Lowercase is wide unless marked h; uppercase is narrow unless marked l. The same
            // rule serves the string conversions.
            bool narrow = s.size == Spec::Size::Short || (c == u'C' && s.size != Spec::Size::Long);
            WCHAR unit = narrow ? static_cast<WCHAR>(static_cast<unsigned char>(v)) : static_cast<WCHAR>(v);
            Pad(&out, std::u16string(1, unit), s);
            break;
        }
        case u's':
        case u'S': {
            bool narrow = s.size == Spec::Size::Short || (c == u'S' && s.size != Spec::Size::Long);
            std::u16string body;
            if (narrow) {
                const char* text = va_arg(ap, const char*);
                if (!text) text = "(null)";
                size_t n = std::strlen(text);
                // Precision is an upper limit: "%.3s" turns "abcdef" into "abc", while shorter
                // text is kept whole.
                if (s.precision >= 0) n = std::min(n, static_cast<size_t>(s.precision));
                body = Widen(text, n);
            } else {
                const WCHAR* text = va_arg(ap, const WCHAR*);
                if (!text) text = u"(null)";
                size_t n = 0;
                while (text[n] && (s.precision < 0 || n < static_cast<size_t>(s.precision))) ++n;
                body.assign(text, n);
            }
            Pad(&out, body, s);
            break;
        }
        // Unknown conversions are echoed from the percent sign on and take no argument of their
        // own, though a * before them has already taken one.
        default: out.append(start, f); break;
        }
    }
    va_end(ap);
    return out;
}

std::u16string FormatWide(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    std::u16string out = FormatWideV(format, args);
    va_end(args);
    return out;
}
