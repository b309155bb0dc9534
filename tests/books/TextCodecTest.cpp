/*
 * Checks the text codecs: how an encoding is recognised, how characters are decoded and stepped
 * over in both directions, and how whole buffers are converted. Forward walks bytes as a reader
 * would and notes where characters start; ExpectBackStepsMirrorForward then demands that PrevChar
 * visits the same places in reverse, for damaged and random bytes too. iconv and the system's
 * conversion serve as references. MultiByteCodePage is global state, so the tests that assign it
 * hold a ScopedCodePage meanwhile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "books/TextCodec.h"
#include "platform/win/CodePage.h"
#include "platform/win/WideString.h"
#include "support/IconvText.h"
#include "support/ScopedCodePage.h"

namespace {

// Given a literal, this points into a temporary string that lives until the end of the full
// expression. That is enough for an argument, but such a pointer must not be kept.
const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// Decodes bytes forward (with padding for the last character) and collects the
// characters and the position where each one starts.
struct Walk {
    std::u16string text;
    // One entry for each character and one more for the end: the GBK bytes 41 D6 D0 give 0, 1, 3.
    std::vector<int> starts;
};
Walk Forward(const CTextCodec& codec, std::string bytes) {
    Walk walk;
    size_t size = bytes.size();
    // A codec may look at the bytes after a lead byte that the end cuts off, and the zeros give it
    // something to read. base is taken after this, since appending can move the buffer.
    bytes.append(8, '\0');
    const BYTE* base = B(bytes);
    for (const BYTE* p = base; p < base + size;) {
        // The codecs for the code page leave c alone when they refuse a pair, so a refused
        // character appears in the text as a question mark.
        WCHAR c = u'?';
        walk.starts.push_back(int(p - base));
        codec.DecodeChar(p, c);
        walk.text += c;
        p = codec.NextChar(p);
    }
    // size is noted instead of the place where p stopped, because a lead byte in the last position
    // can carry p into the padding.
    walk.starts.push_back(int(size));
    return walk;
}

void ExpectBackStepsMirrorForward(const CTextCodec& codec, const std::string& bytes) {
    Walk walk = Forward(codec, bytes);
    std::string padded = bytes + std::string(8, '\0');
    const BYTE* base = B(padded);
    for (size_t k = walk.starts.size() - 1; k > 0; --k) {
        int p = walk.starts[k];
        // The second argument is the number of bytes before the position, which is p itself as
        // counted from base. It is the limit for how far back the codec may look.
        const BYTE* prev = codec.PrevChar(base + p, p);
        ASSERT_NE(prev, nullptr) << "at " << p;
        EXPECT_EQ(prev - base, walk.starts[k - 1]) << "at " << p << " in " << Utf16ToUtf8(walk.text);
    }
    // At the very start there is no character to go back to, and the answer is null, not the
    // position itself.
    EXPECT_EQ(codec.PrevChar(base, 0), nullptr);
}

}  // namespace

TEST(TextCodec, RecognisesEncodingsFromTheFirstBytes) {
    // FF FE begins two marks, so the longer one has to win: FF FE 00 00 is UTF-32, FF FE 41 00 is
    // UTF-16. Without a mark the code page has its say: ABCD is code page text on 936 and BIG5 on
    // 950, where E4 B8 8D is not taken for UTF-8 either.
    struct Case {
        std::string bytes;
        UINT codePage;
        EncodingId id;
    } cases[] = {
        {"A", 936, kEncodingTooShort},
        {"", 936, kEncodingTooShort},
        {"\xFE\xFF\0A", 936, kEncodingUtf16BE},
        {std::string("\xFF\xFE\0\0\x41\0", 6), 936, kEncodingUtf32LE},
        {std::string("\xFF\xFE\x41\0", 4), 936, kEncodingUtf16LE},
        {"\xEF\xBB\xBF" "abc", 936, kEncodingUtf8},
        {std::string("\0\0\xFE\xFF", 4), 936, kEncodingUtf32BE},
        {"ABCD", 936, kEncodingCodePage},
        {"\xE4\xB8\xAD" "A", 936, kEncodingUtf8Plain},  // one sequence counted
        {"\xE4\xB8\x8D" "A", 936, kEncodingUtf8Plain},  // a first character only UTF-8 explains
        {"\xE4\xB8\x8D" "A", 950, kEncodingBig5},
        {"AB", 936, kEncodingCodePage},                  // the scan needs three bytes
        {"\xD6\xD0\xCE\xC4\xB0\xA1" "a", 936, kEncodingCodePage},  // B0 can start no sequence
        {"\xD6\xD0\xCE\xC4\xB0\xA1", 936, kEncodingUtf8Plain},     // ... but is not reached
        {"abc\xC3\xA9xyz", 936, kEncodingUtf8Plain},
        {"ABCD", 950, kEncodingBig5},
        {"\xA4\xA4\xA4\xE5", 950, kEncodingBig5},
        {"\xFF\xFE", 950, kEncodingUtf16LE},
        {"\xEF\xBB\xBF", 950, kEncodingUtf8},
    };
    for (const Case& c : cases) {
        // Detection depends on the global code page, so each case sets its own.
        qmtest::ScopedCodePage codePage(c.codePage);
        EXPECT_EQ(DetectTextEncoding(B(c.bytes), int(c.bytes.size())), c.id) << c.bytes << " on " << c.codePage;
    }
}

TEST(TextCodec, CodecsByIdAndTheirProperties) {
    // id is what the factory is asked for and reported is what the codec calls itself. UTF-8 with
    // and without a mark both report 1, and only the length of the mark, 3 or 0, tells them apart.
    struct Case {
        EncodingId id;
        EncodingId reported;
        int bom, max, wide;
    } cases[] = {
        {kEncodingCodePage, 0, 0, 2, 0}, {kEncodingUtf8, 1, 3, 4, 0}, {kEncodingUtf16LE, 2, 2, 2, 1},
        {kEncodingUtf16BE, 3, 2, 2, 1},  {kEncodingBig5, 6, 0, 2, 0}, {kEncodingUtf8Plain, 1, 0, 4, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextCodec> codec(CreateTextCodec(c.id));
        ASSERT_TRUE(codec) << c.id;
        EXPECT_EQ(codec->EncodingId(), c.reported);
        EXPECT_EQ(codec->BomLength(), c.bom);
        EXPECT_EQ(codec->MaxCharBytes(), c.max);
        EXPECT_EQ(codec->IsWideUnit(), c.wide);
        EXPECT_EQ(codec->BomBytes() != nullptr, c.bom > 0);
    }
    // An id without a codec gives null and no substitute, so a caller has to check the result.
    for (EncodingId id : {4, 5, 7, 100, -1}) EXPECT_EQ(CreateTextCodec(id), nullptr) << id;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(CUtf8Codec().BomBytes()), 3), "\xEF\xBB\xBF");
    qmtest::ScopedCodePage codePage(936);
    // Id 0 means the current code page, and the page also picks the class: 936 gets the GBK codec,
    // 950 the general one that carries its page number. The pointer is only compared with null, as
    // the codec is gone at the end of the statement.
    EXPECT_NE(dynamic_cast<CGbkCodec*>(std::unique_ptr<CTextCodec>(CreateTextCodec(0)).get()), nullptr);
    MultiByteCodePage = 950;
    std::unique_ptr<CTextCodec> ansi(CreateTextCodec(0));
    EXPECT_EQ(dynamic_cast<CGbkCodec*>(ansi.get()), nullptr);
    ASSERT_NE(dynamic_cast<CAnsiCodec*>(ansi.get()), nullptr);
    EXPECT_EQ(static_cast<CAnsiCodec*>(ansi.get())->CodePage(), 950u);
}

TEST(TextCodec, ACodecKeepsTheCodePageItWasMadeWith) {
    // A book's codec is made when the book opens; changing the setting afterwards
    // reaches the book only when it is opened again.
    qmtest::ScopedCodePage codePage(936);
    std::unique_ptr<CTextCodec> gbk(CreateTextCodec(kEncodingCodePage));
    MultiByteCodePage = 950;
    std::unique_ptr<CTextCodec> ansi(CreateTextCodec(kEncodingCodePage)), big5(CreateTextCodec(kEncodingBig5));
    // Back to 936 before anything is decoded: a codec that looked at the global now would read A4
    // A4 as a GBK character and not as 中.
    MultiByteCodePage = 936;
    struct Case {
        const CTextCodec* codec;
        std::string bytes;  // one character in the codec's code page
        std::u16string text;
    } cases[] = {{gbk.get(), "\xD6\xD0", u"中"}, {ansi.get(), "\xA4\xA4", u"中"}, {ansi.get(), "\xB3\x5C", u"許"}};
    for (const Case& c : cases) {
        WCHAR out = 0;
        EXPECT_EQ(c.codec->DecodeChar(B(c.bytes), out), 2);
        EXPECT_EQ(out, c.text[0]);
        int n = 0;
        // Encode hands over a new array and puts its length in bytes into n.
        std::unique_ptr<BYTE[]> encoded(c.codec->Encode(c.text.data(), 1, n));
        ASSERT_TRUE(encoded);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(encoded.get()), size_t(n)), c.bytes);
        std::unique_ptr<WCHAR[]> whole(static_cast<const CMultiByteCodec*>(c.codec)->DecodeBuffer(B(c.bytes), 2, n));
        ASSERT_TRUE(whole);
        // The string is built without a length, so the converted buffer has to end in a zero.
        EXPECT_EQ(std::u16string(whole.get()), c.text);
    }
    int count = 0;  // BIG5 converts whole buffers through the system too
    std::unique_ptr<WCHAR[]> whole(static_cast<CMultiByteCodec*>(big5.get())->DecodeBuffer(B("\xA4\xA4"), 2, count));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::u16string(whole.get()), u"中");
}

TEST(TextCodec, Utf8DecodingAndEncoding) {
    CUtf8PlainCodec utf8;
    // A whole four-byte sequence is stepped over as one character, though a single 16-bit unit
    // cannot hold it and FFFD stands in. A broken sequence costs one byte only, so that no good
    // character is lost: C3 41 reads as FFFD and then A.
    struct Case {
        std::string bytes;
        int length;
        WCHAR c;
    } cases[] = {
        {"A", 1, u'A'},
        {"\xC3\xA9", 2, u'é'},
        {"\xE4\xB8\xAD", 3, u'中'},
        {"\xF0\x9F\x98\x80", 4, 0xFFFD},  // beyond one unit
        {"\x80" "ab", 1, 0xFFFD},         // a stray continuation byte takes nothing else
        {"\xFF", 1, 0xFFFD},
        {"\xC3" "A", 1, 0xFFFD},          // a lead byte without its continuation bytes ...
        {"\xE4\xB8" "A", 1, 0xFFFD},      // ... takes nothing else either
        {"\xF0\x9F\x98", 1, 0xFFFD},
    };
    for (const Case& c : cases) {
        // Zero is no continuation byte, so a sequence cut by the end is seen as broken within the
        // padding.
        std::string padded = c.bytes + std::string(4, '\0');
        WCHAR out = 0;
        EXPECT_EQ(utf8.DecodeChar(B(padded), out), c.length);
        EXPECT_EQ(out, c.c);
        // Both calls must agree on the length: DecodeChar supplies the text and NextChar the
        // position, and a difference would skip or repeat bytes.
        EXPECT_EQ(utf8.NextChar(B(padded)) - B(padded), c.length);
    }
    // U+1F600 is two units in UTF-16 and has to be joined into one sequence of four bytes. Empty
    // text gives an array that holds just the closing zero, where the GBK codec answers null.
    for (auto [text, bytes] : {std::pair<std::u16string, std::string>{u"é", "\xC3\xA9"},
                               {u"中", "\xE4\xB8\xAD"},
                               {u"a\U0001F600", "a\xF0\x9F\x98\x80"},
                               {u"", ""}}) {
        // Starts at -1 so that the empty text shows that n is really set to 0.
        int n = -1;
        std::unique_ptr<BYTE[]> encoded(utf8.Encode(text.data(), int(text.size()), n));
        ASSERT_TRUE(encoded);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(encoded.get()), size_t(n)), bytes);
        EXPECT_EQ(encoded[size_t(n)], 0);
    }
}

TEST(TextCodec, Big5Decoding) {
    CBig5Codec big5;
    // The second byte decides the length, not the table: FA 40 is a possible pair and takes two
    // bytes although no character belongs to it, while 30 cannot be a trail and leaves A4 alone
    // with its own value.
    struct Case {
        std::string bytes;
        int length;
        WCHAR c;
    } cases[] = {
        {"\xA1\x40", 2, 0x3000},
        {"\xA4\xA4", 2, u'中'},
        {"\xB3\x5C", 2, u'許'},           // a trail that is a backslash
        {"\xF9\xD5", 2, 0x9F98},
        {"\xFA\x40", 2, 0xFFFD},          // a lead beyond the mapping
        {"\xFE\xFE", 2, 0xFFFD},
        {"\xA4\x30", 1, 0xA4},            // a lead with no trail stands for itself
        {"\x80\x40", 1, 0x80},
        {"\xFF\xA1", 1, 0xFF},
        {"A", 1, u'A'},
    };
    for (const Case& c : cases) {
        std::string padded = c.bytes + std::string(2, '\0');
        WCHAR out = 0;
        EXPECT_EQ(big5.DecodeChar(B(padded), out), c.length) << c.bytes;
        EXPECT_EQ(out, c.c) << c.bytes;
    }
    // Starts at 7 to show that n is cleared even though no array is returned.
    int n = 7;
    EXPECT_EQ(big5.Encode(u"中", 1, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(TextCodec, Big5TableIsTheStandardMapping) {
    int mapped = 0;
    const uint16_t* table = Big5Table();
    // The table has one row for each lead byte from A1 to F9, 89 in all. Lead A1 with its first
    // trail, 40, is cell 0 of row 0, which is why table[0] must be 3000, the same answer the
    // decoder gives for A1 40.
    for (int lead = 0xA1; lead <= 0xF9; ++lead) {
        // FFFD marks a cell without a character.
        for (int cell = 0; cell < kBig5CellsPerLead; ++cell) mapped += table[(lead - 0xA1) * kBig5CellsPerLead + cell] != 0xFFFD;
    }
    EXPECT_GT(mapped, 13000);
    EXPECT_EQ(table[0], 0x3000);
}

TEST(TextCodec, SystemCodecsDecodeThroughTheCodePage) {
    CGbkCodec gbk;
    CAnsiCodec ansi(936);
    // The casts give the list a single element type, since the two codecs are of different
    // classes.
    for (const CTextCodec* codec : {static_cast<const CTextCodec*>(&gbk), static_cast<const CTextCodec*>(&ansi)}) {
        WCHAR out = 0;
        EXPECT_EQ(codec->DecodeChar(B("\xD6\xD0"), out), 2);
        EXPECT_EQ(out, u'中');
        EXPECT_EQ(codec->DecodeChar(B("\xD6\xD0"), out), 2);  // the cache answers the second time
        EXPECT_EQ(out, u'中');
        EXPECT_EQ(codec->DecodeChar(B("a"), out), 1);
        EXPECT_EQ(out, u'a');
        EXPECT_EQ(codec->DecodeChar(B("\x80"), out), 1);
        EXPECT_EQ(out, u'€');
        // A value that none of these bytes decode to: after both refusals it must still be there,
        // as a refusal returns -1 and does not write to out.
        out = u'x';
        EXPECT_EQ(codec->DecodeChar(B("\xFF" "a"), out), -1);
        EXPECT_EQ(codec->DecodeChar(B("\x81\x7F"), out), -1);
        EXPECT_EQ(out, u'x');
        // B is called twice here and the results are subtracted, so both must point into one
        // string. Two literals would make two temporaries.
        std::string pair = "\xD6\xD0";
        EXPECT_EQ(codec->NextChar(B(pair)) - B(pair), 2);
    }
    WCHAR out = 0;
    EXPECT_EQ(CAnsiCodec(950).DecodeChar(B("\xA4\xA4"), out), 2);
    EXPECT_EQ(out, u'中');
}

// Going back is the hard direction, because a byte such as D6 can be the first or the second half
// of a GBK character. A run of four D6 ends in a pair, a run of three in a lone byte, so PrevChar
// has to learn from the bytes further back how the run divides.
TEST(TextCodec, BackStepsMirrorTheForwardStep) {
    // Texts with the hard cases: one Latin letter between two Chinese characters, GBK
    // characters whose trail byte is a Latin letter, line ends, a trail byte that is a
    // backslash in BIG5, and runs of characters whose bytes are all lead bytes.
    std::u16string samples[] = {
        u"中a中", u"用C语言编程", u"第A章\r\n第B章", u"丂丄丅a丂", u"许功盖 許功蓋", u"abc\r\n\r\n中文。",
        u"甲乙丙丁戊己庚辛壬癸", u"a中b中c", u"（注）", u"A", u"中",
    };
    CGbkCodec gbk;
    CBig5Codec big5;
    CUtf8PlainCodec utf8;
    CUtf16LECodec le;
    CUtf16BECodec be;
    for (const std::u16string& text : samples) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        std::string gbkBytes = qmtest::IconvEncode("GBK", text);
        EXPECT_EQ(Forward(gbk, gbkBytes).text, text);
        ExpectBackStepsMirrorForward(gbk, gbkBytes);
        std::string big5Bytes = qmtest::IconvEncode("BIG5", text);
        // Some samples hold simplified characters that BIG5 lacks, such as those of 许功盖. Only a
        // sample that comes back unchanged is walked backward.
        if (Forward(big5, big5Bytes).text == text) ExpectBackStepsMirrorForward(big5, big5Bytes);
        ExpectBackStepsMirrorForward(utf8, Utf16ToUtf8(text));
        ExpectBackStepsMirrorForward(le, qmtest::IconvEncode("UTF-16LE", text));
        ExpectBackStepsMirrorForward(be, qmtest::IconvEncode("UTF-16BE", text));
    }
    // Runs without the condition above, so a BIG5 text with Latin letters and a trail byte that is
    // a backslash, 許 being B3 5C, is covered in any case.
    ExpectBackStepsMirrorForward(big5, qmtest::IconvEncode("BIG5", u"許功蓋a中文b"));
    ExpectBackStepsMirrorForward(utf8, "a\xF0\x9F\x98\x80" "b\x80" "c\xC3\xA9");
    ExpectBackStepsMirrorForward(gbk, "\x81\x30" "ab\xFF" "c");  // a lead byte takes any byte after it

    // Damaged text: lead bytes that stand alone or are cut by the end, stray and missing
    // continuation bytes, pairs the code page refuses, an odd byte after UTF-16 units.
    struct Damaged {
        const CTextCodec& codec;
        std::string bytes;
        // The expected starts with the end as the last entry. In BIG5, A4 A4 A4 20 42 is a pair at
        // 0, a lone A4 at 2 because 20 cannot be a trail, then two single bytes: 0, 2, 3, 4 and
        // the end 5. In GBK, 81 7F is refused as a character but still takes two bytes.
        std::vector<int> starts;
    } damaged[] = {
        {big5, "\x41\xA4\x20\x42", {0, 1, 2, 3, 4}},
        {big5, "\xA4\xA4\xA4\x20\x42", {0, 2, 3, 4, 5}},
        {big5, "\xA4\xA4\xA4", {0, 2, 3}},
        {utf8, "x\xC3" "AB", {0, 1, 2, 3, 4}},
        {utf8, "\xE4\xB8" "A\xE4\xB8\xAD\xE4", {0, 1, 2, 3, 6, 7}},
        {gbk, "\xB1\xBE\x81\x7F\x41", {0, 2, 4, 5}},
        {gbk, "A\xD6", {0, 1, 2}},
        {gbk, "\xD6\xD6\xD6", {0, 2, 3}},
        {le, std::string("A\0B", 3), {0, 2, 3}},
    };
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.bytes);
        // The backward check only proves that both directions agree. Fixing the forward positions
        // as well rules out that they agree on wrong ones.
        EXPECT_EQ(Forward(d.codec, d.bytes).starts, d.starts);
        ExpectBackStepsMirrorForward(d.codec, d.bytes);
    }

    // Random bytes, drawn mostly from those that lead, trail, continue or end lines.
    CAnsiCodec ansi936(936), ansi950(950);
    CUtf8Codec utf8Bom;
    const CTextCodec* codecs[] = {&gbk, &ansi936, &ansi950, &big5, &utf8, &utf8Bom, &le, &be};
    const BYTE alphabet[] = {0x00, 0x0A, 0x0D, 0x20, 0x41, 0x5C, 0x7F, 0x80, 0x81, 0x9F, 0xA1,
                             0xA4, 0xB0, 0xBF, 0xC3, 0xD6, 0xE4, 0xEF, 0xF0, 0xF9, 0xFE, 0xFF};
    std::mt19937 random(8);
    for (int n = 0; n < 400; ++n) {
        std::string bytes(random() % 40, '\0');
        // Three bytes in four come from the alphabet, which makes leads, trails and line ends meet
        // often. The fourth can have any value.
        for (char& b : bytes) b = char(random() % 4 ? alphabet[random() % sizeof alphabet] : random() % 256);
        // The same bytes go to all the codecs, as each must also find its way back through bytes
        // that are no text in its encoding.
        for (const CTextCodec* codec : codecs) ExpectBackStepsMirrorForward(*codec, bytes);
    }
}

TEST(TextCodec, BackStepsNeverLeaveTheBuffer) {
    CUtf8PlainCodec utf8;
    CGbkCodec gbk;
    CBig5Codec big5;
    CUtf16LECodec le;
    // The bytes in front of the permitted range do exist, so a codec that looks too far back does
    // not crash but returns a pointer below end - available, which the check can catch.
    std::string bytes = "\x80\x80\xA4\xA4";
    const BYTE* end = B(bytes) + 4;
    for (const CTextCodec* codec : std::initializer_list<const CTextCodec*>{&utf8, &gbk, &big5, &le}) {
        // With 0 there is nothing to go back over, with 1 a two-byte character is cut in half, and
        // 4 is the whole buffer.
        for (int available = 0; available <= 4; ++available) {
            const BYTE* prev = codec->PrevChar(end, available);
            if (prev) {
                EXPECT_GE(prev, end - available);
            }
        }
    }
    EXPECT_EQ(le.PrevChar(end, 1), end - 1);  // the cut last byte of a text of odd length
    EXPECT_EQ(le.PrevChar(end, 0), nullptr);
}

TEST(TextCodec, EncodingRoundTrips) {
    std::u16string text = u"中文 text，第1章";
    for (EncodingId id : {kEncodingCodePage, kEncodingUtf8, kEncodingUtf16LE, kEncodingUtf16BE}) {
        std::unique_ptr<CTextCodec> codec(CreateTextCodec(id));
        int n = 0;
        std::unique_ptr<BYTE[]> bytes(codec->Encode(text.data(), int(text.size()), n));
        ASSERT_TRUE(bytes) << id;
        std::string encoded(reinterpret_cast<char*>(bytes.get()), size_t(n));
        // Decoding goes one character at a time through Forward, so this also ties what Encode
        // writes to what DecodeChar and NextChar read.
        EXPECT_EQ(Forward(*codec, encoded).text, text) << id;
    }
    int n = 0;
    std::unique_ptr<BYTE[]> gbk(CGbkCodec().Encode(u"中", 1, n));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(gbk.get()), size_t(n)), "\xD6\xD0");
    // For the GBK codec no text means no array, so the result has to be checked before it is used.
    EXPECT_EQ(CGbkCodec().Encode(u"", 0, n), nullptr);
    // Big-endian puts the high byte first: A is 0041 and becomes 00 41. No byte order mark is
    // added.
    std::unique_ptr<BYTE[]> be(CUtf16BECodec().Encode(u"A", 1, n));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(be.get()), size_t(n)), std::string("\0A", 2));
}

TEST(TextCodec, WholeBufferConversion) {
    int count = -1;
    std::string bytes = "\xD6\xD0\xCE\xC4";
    std::unique_ptr<WCHAR[]> wide(CGbkCodec().DecodeBuffer(B(bytes), 4, count));
    ASSERT_TRUE(wide);
    EXPECT_EQ(std::u16string(wide.get()), u"中文");
    // count is in characters and not in bytes: the four bytes are two pairs.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CBig5Codec(950).DecodeBuffer(B(bytes), 0, count), nullptr);
}

TEST(TextCodec, GbkWholeBuffersAreTheSystemsConversion) {
    // The GBK codec converts runs of Chinese and of ASCII through its own cache; whatever
    // the bytes, the characters are those of the system's conversion.
    auto system = [](const std::string& bytes) {
        // One unit for each byte is always enough room, as no GBK byte yields more than one unit.
        // The result is then cut to the number really written.
        std::u16string out(bytes.size(), u'\0');
        int n = MultiByteToWideChar(936, 0, bytes.data(), int(bytes.size()), out.data(), int(out.size()));
        out.resize(size_t(std::max(n, 0)));
        return out;
    };
    auto codec = [](const std::string& bytes) {
        int count = 0;
        // The length comes from count and not from the closing zero, because one of the cases has
        // a zero byte in the middle.
        std::unique_ptr<WCHAR[]> wide(CGbkCodec().DecodeBuffer(B(bytes), int(bytes.size()), count));
        return wide ? std::u16string(wide.get(), size_t(count)) : std::u16string();
    };
    // Chosen to move between the two kinds of run and to break them: mixed and pure text, a lead
    // cut by the end, refused pairs and a zero byte.
    std::vector<std::string> cases = {
        qmtest::IconvEncode("GBK", u"第一章 开始\r\n　　他说：“中文 text，丂丄丅。”\r\n") + "tail",
        qmtest::IconvEncode("GBK", u"纯中文的一段文字没有别的字符在里面呀"),
        "plain ASCII text, longer than eight bytes",
        "\xD6\xD0\x80\xD6",        // a byte above 7F that leads nothing, a lead cut by the end
        "\xD6\xD0\xCE\xC4\x81\x7F\xCE\xC4\xFF\xD6\xD0" "ab",  // a pair the code page refuses
        std::string("\xD6\xD0\0\xCE\xC4\xD6\xD0\xCE\xC4", 9),
    };
    std::mt19937 random(3);
    for (int n = 0; n < 200; ++n) {
        std::string bytes(1 + random() % 60, '\0');
        // Two bytes in three fall in B0 to EF, where a byte can be either half of a common Chinese
        // character. This gives runs of pairs, which the arbitrary third byte breaks off or shifts
        // by one.
        for (char& b : bytes) b = char(random() % 3 ? 0xB0 + random() % 0x40 : random() % 256);
        cases.push_back(bytes);
    }
    // Compared as UTF-8 so that a failure prints readable characters.
    for (const std::string& bytes : cases) EXPECT_EQ(Utf16ToUtf8(codec(bytes)), Utf16ToUtf8(system(bytes))) << bytes;
}

TEST(TextCodec, ConversionHelpers) {
    // A sequence counts only when it is complete. D6 D0 CE C4 has none, because each of its bytes
    // would need a following byte from 80 to BF and gets a higher one or the end.
    EXPECT_EQ(ContainsUtf8Sequence(B("ab\xE4\xB8\xAD"), 5), 1);
    EXPECT_EQ(ContainsUtf8Sequence(B("ab\xE4\xB8"), 4), 0);
    EXPECT_EQ(ContainsUtf8Sequence(B("\xD6\xD0\xCE\xC4"), 4), 0);

    // The caller supplies the room, which must also hold the closing zero that the comparisons
    // below depend on.
    WCHAR out[8];
    EXPECT_EQ(Utf8ToWide(out, B("a\xE4\xB8\xAD"), 4), 2);
    EXPECT_EQ(std::u16string(out), u"a中");
    // E4 B8 lacks its third byte, so each of the two becomes an FFFD of its own: with the a, three
    // characters from three bytes.
    EXPECT_EQ(Utf8ToWide(out, B("a\xE4\xB8"), 3), 3);  // a cut last character reads no further
    EXPECT_EQ(std::u16string(out), u"a\uFFFD\uFFFD");
    int length = 0;
    std::unique_ptr<BYTE[]> utf8(WideToUtf8(u"é", 1, length));
    EXPECT_EQ(length, 2);
    // The array has a closing zero that length does not count.
    EXPECT_EQ(utf8[2], 0);

    qmtest::ScopedCodePage codePage(936);  // the free conversions take it at each call
    EXPECT_EQ(WideToNarrow(u"中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(NarrowToWide("\xD6\xD0\xCE\xC4"), u"中文");
    EXPECT_EQ(NarrowToWide("ok\xFF"), u"");  // one invalid sequence empties the result
    EXPECT_EQ(NarrowToWide(""), u"");
    // The same text now gives other bytes: unlike a codec, which keeps the page it was made with,
    // these functions follow the change at once.
    MultiByteCodePage = 950;
    EXPECT_EQ(WideToNarrow(u"中文"), "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(NarrowToWide("\xA4\xA4\xA4\xE5"), u"中文");
}
