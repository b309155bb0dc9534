#include "platform/win/CodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

#include "platform/win/WideString.h"

namespace {

constexpr WCHAR kNone = 0xFFFF;  // a byte or pair that is no character
constexpr uint16_t kNoCode = 0xFFFF;

// One double-byte code page as the C library's converter defines it, tabled once.
class DbcsTable {
public:
    DbcsTable(const char* iconvName) : pairs_(0x10000, kNone), codes_(0x10000, kNoCode) {
        for (int b = 0; b < 256; ++b) single_[b] = b < 0x80 ? WCHAR(b) : kNone;
        iconv_t cd = iconv_open("UTF-16LE", iconvName);
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (int b = 0x80; b < 256; ++b) {
            char in = char(b);
            WCHAR out[2];
            if (ConvertOne(cd, &in, 1, out) == 1) single_[b] = out[0];
        }
        for (int lead = 0x81; lead <= 0xFE; ++lead) TableRow(cd, lead);
        iconv_close(cd);
        for (int b = 0x80; b < 256; ++b) {
            if (single_[b] != kNone && codes_[single_[b]] == kNoCode) codes_[single_[b]] = uint16_t(b);
        }
        for (int code = 0x8100; code < 0x10000; ++code) {
            WCHAR c = Pair(BYTE(code >> 8), BYTE(code));
            if (c != kNone && codes_[c] == kNoCode) codes_[c] = uint16_t(code);
        }
        for (int b = 0; b < 0x80; ++b) codes_[b] = uint16_t(b);
    }

    bool IsLead(BYTE b) const { return b >= 0x81 && b <= 0xFE; }  // as IsDBCSLeadByteEx says
    bool IsTrail(BYTE b) const { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }
    WCHAR Single(BYTE b) const { return single_[b]; }
    WCHAR Pair(BYTE lead, BYTE trail) const { return pairs_[PairIndex(lead, trail)]; }
    // Indexed trail * 256 + lead (the two bytes as a little-endian number), kNone where
    // the pair is no character.
    static int PairIndex(BYTE lead, BYTE trail) { return trail << 8 | lead; }
    const WCHAR* Pairs() const { return pairs_.data(); }
    uint16_t Code(WCHAR c) const { return codes_[c]; }

private:
    // Converts the characters of one input, each as one unit; the count, or -1 when
    // the input is not exactly that.
    static int ConvertOne(iconv_t cd, char* in, size_t inBytes, WCHAR* out) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* outBytes = reinterpret_cast<char*>(out);
        size_t outLeft = 4;
        if (iconv(cd, &in, &inBytes, &outBytes, &outLeft) == size_t(-1) || inBytes != 0) return -1;
        return int((4 - outLeft) / 2);
    }

    // Converts every pair of one lead byte in as few calls as the invalid pairs allow.
    void TableRow(iconv_t cd, int lead) {
        std::string row;
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            row += char(lead);
            row += char(trail);
        }
        size_t done = 0;
        while (done < row.size()) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char* in = row.data() + done;
            size_t inLeft = row.size() - done;
            std::vector<WCHAR> out(inLeft);
            char* outBytes = reinterpret_cast<char*>(out.data());
            size_t outLeft = out.size() * 2;
            size_t r = iconv(cd, &in, &inLeft, &outBytes, &outLeft);
            size_t converted = size_t(in - (row.data() + done));
            size_t units = (out.size() * 2 - outLeft) / 2;
            if (units * 2 == converted) {  // one unit per pair, as for every GBK and BIG5 character
                for (size_t k = 0; k < units; ++k) {
                    BYTE trail = BYTE(row[done + 2 * k + 1]);
                    pairs_[PairIndex(BYTE(lead), trail)] = out[k];
                }
            }
            done += converted;
            if (r == size_t(-1)) done += 2;  // this pair is no character: step over it
        }
    }

    WCHAR single_[256];
    std::vector<WCHAR> pairs_;
    std::vector<uint16_t> codes_;
};

const DbcsTable* TableOf(UINT codePage) {
    if (codePage == 936) {
        static const DbcsTable gbk("CP936");
        return &gbk;
    }
    if (codePage == 950) {
        static const DbcsTable big5("CP950");
        return &big5;
    }
    return nullptr;
}

UINT ActualCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP ? GetACP() : codePage; }

// Writes the result of a conversion: its size when outSize is 0, else the units
// themselves when they fit.
template <class Unit>
int Deliver(const std::basic_string<Unit>& result, Unit* out, int outSize) {
    if (outSize == 0) return int(result.size());
    if (!out || result.size() > size_t(outSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    result.copy(out, result.size());
    return int(result.size());
}

constexpr long kInvalid = -1;

// The common case first: text of single bytes below 80 and valid pairs only, in one
// tight pass (a byte loop whose branch the mostly-Chinese or mostly-Latin runs of real
// text keep predictable). False when it met anything else (a lead byte at the end, a
// pair that is no character, a lone byte above 7F), for the careful pass to redo.
bool DecodeWellFormed(const DbcsTable& table, const BYTE* s, size_t n, WCHAR* out, long& count) {
    const WCHAR* pairs = table.Pairs();
    const BYTE* p = s;
    const BYTE* last = s + n - 1;  // a pair must start before the last byte
    WCHAR* o = out;
    bool missing = false;
    while (p < last) {
        BYTE b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
        } else {
            WCHAR c = pairs[DbcsTable::PairIndex(b, p[1])];  // a lead that leads nothing (80, FF) finds none
            missing |= c == kNone;
            *o++ = c;
            p += 2;
        }
    }
    if (p == last) {
        if (*p >= 0x80) return false;
        *o++ = *p;
    }
    count = long(o - out);
    return !missing;
}

// Decodes n bytes, writing the units to out (room for them all) or only counting
// them: the number of units, or kInvalid for an invalid sequence when strict.
template <bool kWrite>
long DecodeDbcs(const DbcsTable& table, const BYTE* s, size_t n, bool strict, WCHAR* out) {
    const BYTE* p = s;
    const BYTE* end = s + n;
    long count = 0;
    while (p < end) {
        BYTE b = *p;
        WCHAR c = b;
        if (b < 0x80) {
            ++p;
        } else if (table.IsLead(b) && p + 1 < end && table.IsTrail(p[1])) {
            // A pair the code page has no character for is one unknown character.
            if ((c = table.Pair(b, p[1])) == kNone) {
                if (strict) return kInvalid;
                c = u'?';
            }
            p += 2;
        } else {
            if (table.IsLead(b) || (c = table.Single(b)) == kNone) {
                if (strict) return kInvalid;
                c = u'?';
            }
            ++p;
        }
        if (kWrite) out[count] = c;
        ++count;
    }
    return count;
}

}  // namespace

UINT GetACP() { return 936; }

UINT GetOEMCP() { return 936; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
    // Both code pages lead with 81-FE; no table is needed to say so.
    codePage = ActualCodePage(codePage);
    return (codePage == 936 || codePage == 950) && byte >= 0x81 && byte <= 0xFE;
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR out, int outChars) {
    codePage = ActualCodePage(codePage);
    const DbcsTable* table = TableOf(codePage);
    if (!source || sourceBytes == 0 || sourceBytes < -1 || outChars < 0 || (!table && codePage != CP_UTF8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = sourceBytes < 0 ? std::char_traits<char>::length(source) + 1 : size_t(sourceBytes);
    bool strict = flags & MB_ERR_INVALID_CHARS;
    if (table) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(source);
        // A byte gives at most one unit: with room for n units, one pass writes them.
        bool room = outChars && size_t(outChars) >= n;
        long count = 0;
        if (!room || !DecodeWellFormed(*table, bytes, n, out, count))
            count = room ? DecodeDbcs<true>(*table, bytes, n, strict, out)
                         : DecodeDbcs<false>(*table, bytes, n, strict, nullptr);
        if (count == kInvalid) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        if (outChars == 0 || size_t(outChars) >= n) return int(count);
        if (count > outChars || !out) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        return int(DecodeDbcs<true>(*table, bytes, n, strict, out));
    }
    std::string_view bytes(source, n);
    std::u16string result = Utf8ToUtf16(bytes);
    if (strict && Utf16ToUtf8(result) != bytes) {  // only well-formed UTF-8 survives the round trip
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return Deliver(result, out, outChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault) {
    codePage = ActualCodePage(codePage);
    const DbcsTable* table = TableOf(codePage);
    bool utf8 = codePage == CP_UTF8;
    if (!source || sourceChars == 0 || sourceChars < -1 || outBytes < 0 || (!table && !utf8) ||
        (utf8 && (defaultChar || usedDefault))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string_view text(source, sourceChars < 0 ? WcsLen(source) + 1 : size_t(sourceChars));
    std::string result;
    if (utf8) {
        result = Utf16ToUtf8(text);
        if ((flags & WC_ERR_INVALID_CHARS) && Utf8ToUtf16(result) != text) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        return Deliver(result, out, outBytes);
    }
    bool defaulted = false;
    char fallback = defaultChar ? defaultChar[0] : '?';
    for (WCHAR c : text) {
        uint16_t code = table->Code(c);
        if (code == kNoCode) {
            result += fallback;
            defaulted = true;
        } else if (code > 0xFF) {
            result += char(code >> 8);
            result += char(code & 0xFF);
        } else {
            result += char(code);
        }
    }
    if (usedDefault) *usedDefault = defaulted;
    return Deliver(result, out, outBytes);
}
