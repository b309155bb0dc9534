#pragma once
// Text codecs: the bytes of one encoding turned into UTF-16 units one character at a
// time, forwards and backwards over a byte buffer, and wide text encoded back. The
// encoding of a plain-text file is recognised from its first bytes.
//
// DecodeChar reads up to MaxCharBytes() bytes at its position: callers keep that
// many bytes readable (the buffered text stream pads its window).

#include <string>

#include "platform/win/WinTypes.h"

typedef int EncodingId;
constexpr EncodingId kEncodingCodePage = 0;    // the active multibyte code page
constexpr EncodingId kEncodingUtf8 = 1;        // with byte-order mark
constexpr EncodingId kEncodingUtf16LE = 2;
constexpr EncodingId kEncodingUtf16BE = 3;
constexpr EncodingId kEncodingUtf32LE = 4;     // recognised only
constexpr EncodingId kEncodingUtf32BE = 5;     // recognised only
constexpr EncodingId kEncodingBig5 = 6;
constexpr EncodingId kEncodingUtf8Plain = 11;  // without byte-order mark
constexpr EncodingId kEncodingTooShort = 100;  // fewer than 2 bytes

// The process-wide multibyte code page of 8-bit text, 936 (GBK) or 950 (BIG5). The free
// conversions read it at the moment of the call; a codec takes it when it is made (when
// its book opens), so that a change reaches an open book only when it is reopened.
extern UINT MultiByteCodePage;

class CTextCodec {
public:
    virtual ~CTextCodec() = default;
    // Decodes the character at bytes into one unit; the bytes it takes, or -1 for a
    // sequence the encoding refuses (out is then left as it was; readers show U+FFFD).
    virtual int DecodeChar(const BYTE* bytes, WCHAR& out) const = 0;
    // A new array (delete[]) of count units encoded, with its length; null when the
    // codec cannot encode or the conversion fails.
    virtual BYTE* Encode(const WCHAR* text, int count, int& byteCount) const = 0;
    virtual const BYTE* NextChar(const BYTE* bytes) const = 0;
    // The start of the character that ends just before bytes, given the number of
    // readable bytes before it, which begin with a character; null when there is none.
    // It lands on the very starts the forward steps make, for any bytes, also at the
    // end of the text, where a character may be cut short: the byte at bytes is read
    // too, and zeros follow the end of the text.
    virtual const BYTE* PrevChar(const BYTE* bytes, int available) const = 0;
    virtual int MaxCharBytes() const = 0;
    // Double-byte encodings: a byte that may begin a two-byte character. A byte that
    // cannot always ends one, so a run of lead bytes starts at a character; only such
    // runs make the back-step look further back than one character.
    virtual int HasLeadBytes() const { return 0; }
    virtual int IsLeadByte(BYTE) const { return 0; }
    virtual int IsWideUnit() const { return 0; }
    virtual int BomLength() const { return 0; }
    virtual const BYTE* BomBytes() const { return nullptr; }
    virtual ::EncodingId EncodingId() const = 0;
};

// The codecs of the three multibyte encodings, with the code page active when they were
// made. They can also convert a whole buffer through the system with that code page: a
// new array (delete[], zero-terminated) and the number of units, or null.
class CMultiByteCodec : public CTextCodec {
public:
    explicit CMultiByteCodec(UINT codePage) : codePage_(codePage) {}
    virtual WCHAR* DecodeBuffer(const BYTE* bytes, int length, int& count) const;
    BYTE* Encode(const WCHAR* text, int count, int& byteCount) const override;
    int MaxCharBytes() const override { return 2; }
    UINT CodePage() const { return codePage_; }

private:
    UINT codePage_;
};

// The code page through the system, character by character.
class CAnsiCodec : public CMultiByteCodec {
public:
    explicit CAnsiCodec(UINT codePage = MultiByteCodePage) : CMultiByteCodec(codePage) {}
    int DecodeChar(const BYTE* bytes, WCHAR& out) const override;
    const BYTE* NextChar(const BYTE* bytes) const override;
    const BYTE* PrevChar(const BYTE* bytes, int available) const override;
    int HasLeadBytes() const override { return 1; }
    int IsLeadByte(BYTE byte) const override;
    ::EncodingId EncodingId() const override { return kEncodingCodePage; }
};

// GBK with a process-wide cache of the double-byte characters already decoded. It is
// code page 936 whatever the active one, so the cache never holds another code page's
// characters. Whole buffers go through the cache too, falling back to the system for a
// buffer that holds anything else than single bytes below 80 and valid pairs.
class CGbkCodec : public CAnsiCodec {
public:
    CGbkCodec() : CAnsiCodec(936) {}
    int DecodeChar(const BYTE* bytes, WCHAR& out) const override;
    WCHAR* DecodeBuffer(const BYTE* bytes, int length, int& count) const override;
};

// UTF-8 of the Basic Multilingual Plane, with byte-order mark. A four-byte sequence
// (a character beyond it) decodes as U+FFFD. A stray continuation byte, and a lead byte
// without all its continuation bytes, are one U+FFFD of one byte each, so that a
// damaged byte never swallows the text after it; the back-step mirrors that. A
// surrogate pair encodes as the four bytes files store, so that a search finds the
// character.
class CUtf8Codec : public CTextCodec {
public:
    int DecodeChar(const BYTE* bytes, WCHAR& out) const override;
    BYTE* Encode(const WCHAR* text, int count, int& byteCount) const override;
    const BYTE* NextChar(const BYTE* bytes) const override;
    const BYTE* PrevChar(const BYTE* bytes, int available) const override;
    int MaxCharBytes() const override { return 4; }
    int BomLength() const override { return 3; }
    const BYTE* BomBytes() const override;
    ::EncodingId EncodingId() const override { return kEncodingUtf8; }
};

// UTF-8 without byte-order mark; it reports the UTF-8 id.
class CUtf8PlainCodec : public CUtf8Codec {
public:
    int BomLength() const override { return 0; }
    const BYTE* BomBytes() const override { return nullptr; }
};

class CUtf16LECodec : public CTextCodec {
public:
    int DecodeChar(const BYTE* bytes, WCHAR& out) const override;
    BYTE* Encode(const WCHAR* text, int count, int& byteCount) const override;
    const BYTE* NextChar(const BYTE* bytes) const override { return bytes + 2; }
    const BYTE* PrevChar(const BYTE* bytes, int available) const override;
    int MaxCharBytes() const override { return 2; }
    int IsWideUnit() const override { return 1; }
    int BomLength() const override { return 2; }
    const BYTE* BomBytes() const override;
    ::EncodingId EncodingId() const override { return kEncodingUtf16LE; }
};

class CUtf16BECodec : public CUtf16LECodec {
public:
    int DecodeChar(const BYTE* bytes, WCHAR& out) const override;
    BYTE* Encode(const WCHAR* text, int count, int& byteCount) const override;
    const BYTE* BomBytes() const override;
    ::EncodingId EncodingId() const override { return kEncodingUtf16BE; }
};

// BIG5 through the standard mapping table; BIG5 text cannot be encoded.
class CBig5Codec : public CMultiByteCodec {
public:
    explicit CBig5Codec(UINT codePage = MultiByteCodePage) : CMultiByteCodec(codePage) {}
    int DecodeChar(const BYTE* bytes, WCHAR& out) const override;
    BYTE* Encode(const WCHAR*, int, int& byteCount) const override;
    const BYTE* NextChar(const BYTE* bytes) const override;
    const BYTE* PrevChar(const BYTE* bytes, int available) const override;
    int HasLeadBytes() const override { return 1; }
    int IsLeadByte(BYTE byte) const override;
    ::EncodingId EncodingId() const override { return kEncodingBig5; }
};

EncodingId DetectTextEncoding(const BYTE* bytes, int count);
// A new codec for the id (owned by the caller), or null for ids without one.
CTextCodec* CreateTextCodec(EncodingId id);

// Some position holds a byte E0-F0 followed by two bytes 80-C0.
int ContainsUtf8Sequence(const BYTE* bytes, int count);
// Decodes length bytes of UTF-8 into out (room for length + 1 units), zero-terminated;
// returns the units written.
int Utf8ToWide(WCHAR* out, const BYTE* bytes, int length);
// A new zero-terminated array (delete[]) of count units as UTF-8, and its length.
BYTE* WideToUtf8(const WCHAR* text, int count, int& length);
// Through the active code page; empty when the conversion fails (for NarrowToWide,
// one invalid sequence empties the whole result).
std::string WideToNarrow(const std::u16string& text);
std::u16string NarrowToWide(const std::string& text);

// The BIG5 table: 157 cells for each lead byte A1-F9 (trails 40-7E, then A1-FE),
// U+FFFD where the mapping has no character.
constexpr int kBig5Leads = 0xF9 - 0xA1 + 1;
constexpr int kBig5CellsPerLead = 157;
const uint16_t* Big5Table();
