#include "platform/win/CodePage.h"

#include <cerrno>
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
            WCHAR c = pairs_[code];
            if (c != kNone && codes_[c] == kNoCode) codes_[c] = uint16_t(code);
        }
        for (int b = 0; b < 0x80; ++b) codes_[b] = uint16_t(b);
    }

    bool IsLead(BYTE b) const { return b >= 0x81 && b <= 0xFE; }
    WCHAR Single(BYTE b) const { return single_[b]; }
    WCHAR Pair(BYTE lead, BYTE trail) const { return pairs_[lead << 8 | trail]; }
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
                    pairs_[lead << 8 | trail] = out[k];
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

bool DecodeDbcs(const DbcsTable& table, const BYTE* s, size_t n, bool strict, std::u16string& out) {
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        WCHAR c = table.Single(s[i]);
        if (table.IsLead(s[i]) && i + 1 < n && table.Pair(s[i], s[i + 1]) != kNone) {
            out += table.Pair(s[i], s[i + 1]);
            ++i;
        } else if (c != kNone && !table.IsLead(s[i])) {
            out += c;
        } else {
            if (strict) return false;
            out += u'?';
        }
    }
    return true;
}

}  // namespace

UINT GetACP() { return 936; }

UINT GetOEMCP() { return 936; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
    const DbcsTable* table = TableOf(ActualCodePage(codePage));
    return table && table->IsLead(byte);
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
    std::u16string result;
    bool valid = true;
    if (table) {
        valid = DecodeDbcs(*table, reinterpret_cast<const BYTE*>(source), n, strict, result);
    } else {
        std::string_view bytes(source, n);
        result = Utf8ToUtf16(bytes);
        valid = !strict || Utf16ToUtf8(result) == bytes;  // only well-formed UTF-8 survives the round trip
    }
    if (!valid) {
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
