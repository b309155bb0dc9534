#include "books/TextCodec.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/win/CodePage.h"

UINT MultiByteCodePage = 936;

namespace {

constexpr WCHAR kReplacement = 0xFFFD;

bool IsGbkLead(BYTE b) { return b >= 0x81 && b <= 0xFE; }
// A lead byte of the code page (both Chinese code pages lead with 81-FE).
bool IsCodePageLead(UINT codePage, BYTE b) {
    return codePage == 936 || codePage == 950 ? IsGbkLead(b) : IsDBCSLeadByteEx(codePage, b) != 0;
}
bool IsBig5Lead(BYTE b) { return b >= 0xA1 && b <= 0xFE; }
bool IsBig5Trail(BYTE b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }
bool IsContinuation(BYTE b) { return (b & 0xC0) == 0x80; }

BYTE* CopyBytes(const void* data, size_t length) {
    BYTE* out = new (std::nothrow) BYTE[length + 1];
    if (!out) return nullptr;
    if (length > 0) std::memcpy(out, data, length);
    out[length] = 0;
    return out;
}

// The back-step of the double-byte encodings, the mirror of their forward step (a lead
// byte and the byte after it are one character when that byte can trail). A byte that
// cannot lead ends a character, so a run of lead bytes begins at a character and pairs
// up from there: the parity of the run ending two bytes before p says whether the byte
// before p is the trail of a pair. A lead byte just before p that would take the byte at
// p as its trail cannot begin a character there, so it is a trail and nothing needs
// counting; a zero at p may be the end of the text, where a lead byte can stand alone.
template <class IsLead, class CanTrail>
const BYTE* DoubleBytePrev(const BYTE* p, int available, IsLead isLead, CanTrail canTrail) {
    if (available <= 0) return nullptr;
    BYTE before = p[-1];
    if (available >= 2 && isLead(before) && p[0] != 0 && canTrail(p[0])) return p - 2;
    int leads = 0;
    while (leads < available - 1 && isLead(p[-2 - leads])) ++leads;
    return leads % 2 == 1 && canTrail(before) ? p - 2 : p - 1;
}

// One or two bytes through the system with the given code page, invalid refused.
int DecodeThroughSystem(UINT codePage, const BYTE* bytes, WCHAR& out) {
    int length = IsDBCSLeadByteEx(codePage, bytes[0]) ? 2 : 1;
    WCHAR c[2];
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS | MB_USEGLYPHCHARS, reinterpret_cast<const char*>(bytes),
                            length, c, 2) != 1) {
        return -1;
    }
    out = c[0];
    return length;
}

int SystemDecodeBuffer(UINT codePage, const BYTE* bytes, int length, WCHAR* out) {
    return MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(bytes), length, out, length);
}

// A whole buffer converted by convert (bytes, length, out), which returns the units it
// wrote or 0 or less on failure, into a new zero-terminated array with room for them
// all (a byte gives at most one unit).
template <class Convert>
WCHAR* ConvertWhole(const BYTE* bytes, int length, int& count, Convert convert) {
    count = 0;
    if (!bytes || length <= 0) return nullptr;
    WCHAR* out = new (std::nothrow) WCHAR[size_t(length) + 1];
    if (!out) return nullptr;
    int n = convert(bytes, length, out);
    if (n <= 0) {
        delete[] out;
        return nullptr;
    }
    out[n] = 0;
    count = n;
    return out;
}

// The bytes a UTF-8 lead byte announces.
int Utf8LeadLength(BYTE lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    return 1;  // a stray continuation byte or a byte no sequence starts with
}

// The bytes the UTF-8 character at b takes: its lead's length when all the continuation
// bytes follow, else the lead byte alone.
int Utf8Length(const BYTE* b) {
    int length = Utf8LeadLength(b[0]);
    for (int k = 1; k < length; ++k) {
        if (!IsContinuation(b[k])) return 1;
    }
    return length;
}

const BYTE kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
const BYTE kUtf16LEBom[] = {0xFF, 0xFE};
const BYTE kUtf16BEBom[] = {0xFE, 0xFF};

}  // namespace

WCHAR* CMultiByteCodec::DecodeBuffer(const BYTE* bytes, int length, int& count) const {
    return ConvertWhole(bytes, length, count, [this](const BYTE* b, int n, WCHAR* out) {
        return SystemDecodeBuffer(codePage_, b, n, out);
    });
}

BYTE* CMultiByteCodec::Encode(const WCHAR* text, int count, int& byteCount) const {
    byteCount = 0;
    if (!text || count <= 0) return nullptr;
    int n = WideCharToMultiByte(codePage_, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return nullptr;
    std::vector<char> bytes(static_cast<size_t>(n));
    WideCharToMultiByte(codePage_, 0, text, count, bytes.data(), n, nullptr, nullptr);
    BYTE* out = CopyBytes(bytes.data(), bytes.size());
    if (out) byteCount = n;
    return out;
}

int CAnsiCodec::DecodeChar(const BYTE* bytes, WCHAR& out) const {
    return DecodeThroughSystem(CodePage(), bytes, out);
}

const BYTE* CAnsiCodec::NextChar(const BYTE* bytes) const {
    return bytes + (IsCodePageLead(CodePage(), bytes[0]) ? 2 : 1);
}

const BYTE* CAnsiCodec::PrevChar(const BYTE* bytes, int available) const {
    UINT codePage = CodePage();
    return DoubleBytePrev(
        bytes, available, [codePage](BYTE b) { return IsCodePageLead(codePage, b); }, [](BYTE) { return true; });
}

int CAnsiCodec::IsLeadByte(BYTE byte) const { return IsCodePageLead(CodePage(), byte); }

namespace {
// The GBK characters decoded so far, indexed trail * 256 + lead; 0 is an empty cell.
// Process-wide and never cleared.
WCHAR g_gbkCache[0x10000];
int GbkCacheIndex(const BYTE* pair) { return pair[1] << 8 | pair[0]; }
}  // namespace

int CGbkCodec::DecodeChar(const BYTE* bytes, WCHAR& out) const {
    BYTE lead = bytes[0];
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    BYTE trail = bytes[1];
    bool pair = IsGbkLead(lead) && trail >= 0x40 && trail <= 0xFE;
    WCHAR& cell = g_gbkCache[GbkCacheIndex(bytes)];
    if (pair && cell) {
        out = cell;
        return 2;
    }
    int length = DecodeThroughSystem(936, bytes, out);
    if (pair && length == 2) cell = out;
    return length;
}

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// GBK text of single bytes below 80 and valid pairs, through the cache: runs of eight
// single bytes and of four pairs at a time, each run without a branch per character,
// and the cache filled for a pair seen the first time. -1 when the bytes hold anything
// else (a lone byte above 7F, a pair that is no character, a lead byte at the end),
// which the system's conversion then decides.
int DecodeWellFormedGbk(const CGbkCodec& codec, const BYTE* bytes, int length, WCHAR* out) {
    const WCHAR* cache = g_gbkCache;
    const BYTE* p = bytes;
    const BYTE* end = bytes + length;
    WCHAR* o = out;
    auto step = [&]() {
        if (*p < 0x80) {
            *o++ = *p++;
            return true;
        }
        if (end - p < 2) return false;
        WCHAR c = cache[GbkCacheIndex(p)];
        if (!c && codec.DecodeChar(p, c) != 2) return false;
        *o++ = c;
        p += 2;
        return true;
    };
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        uint64_t high = word & kHighBits;
        if (high == 0) {
            for (int k = 0; k < 8; ++k) o[k] = p[k];
            p += 8;
            o += 8;
            continue;
        }
        if (high == kHighBits) {
            WCHAR c0 = cache[GbkCacheIndex(p)], c1 = cache[GbkCacheIndex(p + 2)];
            WCHAR c2 = cache[GbkCacheIndex(p + 4)], c3 = cache[GbkCacheIndex(p + 6)];
            if ((c0 != 0) & (c1 != 0) & (c2 != 0) & (c3 != 0)) {
                o[0] = c0, o[1] = c1, o[2] = c2, o[3] = c3;
                p += 8;
                o += 4;
                continue;
            }
        }
        if (!step()) return -1;
    }
    while (p < end) {
        if (!step()) return -1;
    }
    return int(o - out);
}

}  // namespace

WCHAR* CGbkCodec::DecodeBuffer(const BYTE* bytes, int length, int& count) const {
    return ConvertWhole(bytes, length, count, [this](const BYTE* b, int n, WCHAR* out) {
        int units = DecodeWellFormedGbk(*this, b, n, out);
        return units >= 0 ? units : SystemDecodeBuffer(936, b, n, out);
    });
}

int CUtf8Codec::DecodeChar(const BYTE* b, WCHAR& out) const {
    int length = Utf8Length(b);
    switch (length) {
    case 1: out = b[0] < 0x80 ? WCHAR(b[0]) : kReplacement; break;
    case 2: out = WCHAR((b[0] & 0x1F) << 6 | (b[1] & 0x3F)); break;
    case 3: out = WCHAR((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F)); break;
    default: out = kReplacement; break;  // beyond one UTF-16 unit
    }
    return length;
}

BYTE* CUtf8Codec::Encode(const WCHAR* text, int count, int& byteCount) const {
    byteCount = 0;
    if (!text || count < 0) return nullptr;
    std::vector<BYTE> bytes;
    bytes.reserve(size_t(count) * 3);
    for (int i = 0; i < count; ++i) {
        uint32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00);
            bytes.push_back(BYTE(0xF0 | u >> 18));
            bytes.push_back(BYTE(0x80 | ((u >> 12) & 0x3F)));
            bytes.push_back(BYTE(0x80 | ((u >> 6) & 0x3F)));
            bytes.push_back(BYTE(0x80 | (u & 0x3F)));
        } else if (u < 0x80) {
            bytes.push_back(BYTE(u));
        } else if (u < 0x800) {
            bytes.push_back(BYTE(0xC0 | u >> 6));
            bytes.push_back(BYTE(0x80 | (u & 0x3F)));
        } else {
            bytes.push_back(BYTE(0xE0 | u >> 12));
            bytes.push_back(BYTE(0x80 | ((u >> 6) & 0x3F)));
            bytes.push_back(BYTE(0x80 | (u & 0x3F)));
        }
    }
    BYTE* out = CopyBytes(bytes.data(), bytes.size());
    if (out) byteCount = int(bytes.size());
    return out;
}

const BYTE* CUtf8Codec::NextChar(const BYTE* bytes) const { return bytes + Utf8Length(bytes); }

const BYTE* CUtf8Codec::PrevChar(const BYTE* p, int available) const {
    if (available <= 0) return nullptr;
    if (IsContinuation(p[-1])) {
        // Back over the continuation bytes to a lead whose sequence ends just here.
        for (int n = 2; n <= 4 && n <= available; ++n) {
            if (IsContinuation(p[-n])) continue;
            if (Utf8LeadLength(p[-n]) == n) return p - n;
            break;
        }
    }
    return p - 1;
}

const BYTE* CUtf8Codec::BomBytes() const { return kUtf8Bom; }

int CUtf16LECodec::DecodeChar(const BYTE* bytes, WCHAR& out) const {
    out = WCHAR(bytes[0] | bytes[1] << 8);
    return 2;
}

BYTE* CUtf16LECodec::Encode(const WCHAR* text, int count, int& byteCount) const {
    byteCount = 0;
    if (!text || count < 0) return nullptr;
    std::vector<BYTE> bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(BYTE(text[i] & 0xFF));
        bytes.push_back(BYTE(text[i] >> 8));
    }
    BYTE* out = CopyBytes(bytes.data(), bytes.size());
    if (out) byteCount = int(bytes.size());
    return out;
}

const BYTE* CUtf16LECodec::PrevChar(const BYTE* bytes, int available) const {
    // Units begin at even offsets; a single byte before an odd one is the text's cut end.
    if (available <= 0) return nullptr;
    return available % 2 ? bytes - 1 : bytes - 2;
}

const BYTE* CUtf16LECodec::BomBytes() const { return kUtf16LEBom; }

int CUtf16BECodec::DecodeChar(const BYTE* bytes, WCHAR& out) const {
    out = WCHAR(bytes[0] << 8 | bytes[1]);
    return 2;
}

BYTE* CUtf16BECodec::Encode(const WCHAR* text, int count, int& byteCount) const {
    BYTE* out = CUtf16LECodec::Encode(text, count, byteCount);
    for (int i = 0; out && i + 1 < byteCount; i += 2) std::swap(out[i], out[i + 1]);
    return out;
}

const BYTE* CUtf16BECodec::BomBytes() const { return kUtf16BEBom; }

int CBig5Codec::DecodeChar(const BYTE* bytes, WCHAR& out) const {
    BYTE lead = bytes[0], trail = bytes[1];
    if (!IsBig5Lead(lead) || !IsBig5Trail(trail)) {
        out = lead;
        return 1;
    }
    if (lead - 0xA1 >= kBig5Leads) {
        out = kReplacement;  // a lead byte beyond the mapping
        return 2;
    }
    int cell = (lead - 0xA1) * kBig5CellsPerLead + (trail <= 0x7E ? trail - 0x40 : 63 + trail - 0xA1);
    out = Big5Table()[cell];
    return 2;
}

BYTE* CBig5Codec::Encode(const WCHAR*, int, int& byteCount) const {
    byteCount = 0;
    return nullptr;
}

const BYTE* CBig5Codec::NextChar(const BYTE* bytes) const {
    return bytes + (IsBig5Lead(bytes[0]) && IsBig5Trail(bytes[1]) ? 2 : 1);
}

const BYTE* CBig5Codec::PrevChar(const BYTE* bytes, int available) const {
    return DoubleBytePrev(bytes, available, IsBig5Lead, IsBig5Trail);
}

int CBig5Codec::IsLeadByte(BYTE byte) const { return IsBig5Lead(byte); }

EncodingId DetectTextEncoding(const BYTE* b, int count) {
    if (!b || count < 2) return kEncodingTooShort;
    if (b[0] == 0xFE && b[1] == 0xFF) return kEncodingUtf16BE;
    if (count >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return kEncodingUtf32LE;
    if (b[0] == 0xFF && b[1] == 0xFE) return kEncodingUtf16LE;
    if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return kEncodingUtf8;
    if (count >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return kEncodingUtf32BE;
    // A first character that only UTF-8 explains. Such a file has no byte-order mark,
    // so it gets the codec that passes nothing over.
    if (count >= 4 && b[0] >= 0xE0 && b[1] >= 0x80 && b[2] >= 0x80 && b[2] <= 0x9F)
        return MultiByteCodePage == 936 ? kEncodingUtf8Plain : kEncodingBig5;
    if (MultiByteCodePage != 936) return kEncodingBig5;
    if (count < 3) return kEncodingCodePage;
    int sequences = 0;
    for (int i = 0; count - i >= 3;) {
        if (b[i] < 0x80) {
            ++i;
        } else if (b[i] >= 0xE0 && b[i] <= 0xF0 && b[i + 1] >= 0x80 && b[i + 1] <= 0xC0 && b[i + 2] >= 0x80 &&
                   b[i + 2] <= 0xC0) {
            ++sequences;
            i += 3;
        } else if (b[i] >= 0xC0 && b[i + 1] >= 0x80) {
            ++sequences;
            i += 2;
        } else {
            return kEncodingCodePage;
        }
    }
    return sequences > 0 ? kEncodingUtf8Plain : kEncodingCodePage;
}

CTextCodec* CreateTextCodec(EncodingId id) {
    switch (id) {
    case kEncodingCodePage:
        if (MultiByteCodePage == 936) return new CGbkCodec();
        return new CAnsiCodec();
    case kEncodingUtf8: return new CUtf8Codec();
    case kEncodingUtf16LE: return new CUtf16LECodec();
    case kEncodingUtf16BE: return new CUtf16BECodec();
    case kEncodingBig5: return new CBig5Codec();
    case kEncodingUtf8Plain: return new CUtf8PlainCodec();
    default: return nullptr;
    }
}

int ContainsUtf8Sequence(const BYTE* b, int count) {
    for (int i = 0; b && i + 3 <= count; ++i) {
        if (b[i] >= 0xE0 && b[i] <= 0xF0 && b[i + 1] >= 0x80 && b[i + 1] <= 0xC0 && b[i + 2] >= 0x80 &&
            b[i + 2] <= 0xC0)
            return 1;
    }
    return 0;
}

int Utf8ToWide(WCHAR* out, const BYTE* bytes, int length) {
    CUtf8PlainCodec utf8;
    int written = 0;
    for (int used = 0; used < length;) {
        // The last character may claim bytes past the end: decode it from a padded copy.
        BYTE tail[4] = {};
        const BYTE* p = bytes + used;
        if (length - used < utf8.MaxCharBytes()) {
            std::memcpy(tail, p, size_t(length - used));
            p = tail;
        }
        used += utf8.DecodeChar(p, out[written++]);
    }
    out[written] = 0;
    return written;
}

BYTE* WideToUtf8(const WCHAR* text, int count, int& length) { return CUtf8Codec().Encode(text, count, length); }

std::string WideToNarrow(const std::u16string& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(MultiByteCodePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(MultiByteCodePage, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::u16string NarrowToWide(const std::string& text) {
    if (text.empty()) return std::u16string();
    int n = MultiByteToWideChar(MultiByteCodePage, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0) return std::u16string();
    std::u16string out(size_t(n), u'\0');
    MultiByteToWideChar(MultiByteCodePage, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), out.data(), n);
    return out;
}
