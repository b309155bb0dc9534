/*
 * Checks the Windows code page calls for 936, 950 and UTF-8 from both sides: fixed byte strings
 * with known results, and the C library's iconv as an independent judge. Decode and Encode wrap
 * the usual pair of calls, one to ask for the size and one to fill, so most conversions here also
 * test that the two agree. The later tests go from single sequences to every double-byte cell and
 * then to long mixed buffers.
 */
#include <gtest/gtest.h>

#include <iconv.h>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/WideString.h"

namespace {

// A null output makes the first call return only the length in UTF-16 units; the second must
// return the same number. A length of 0, from empty or refused input, skips the second call and
// gives an empty string.
std::u16string Decode(UINT cp, const std::string& bytes, DWORD flags = 0) {
    int n = MultiByteToWideChar(cp, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    if (n) {
        EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), int(bytes.size()), out.data(), n), n);
    }
    return out;
}

// Both calls receive usedDefault, so after a non-empty result it holds the answer of the filling
// call.
std::string Encode(UINT cp, const std::u16string& text, BOOL* usedDefault = nullptr) {
    int n = WideCharToMultiByte(cp, 0, text.data(), int(text.size()), nullptr, 0, nullptr, usedDefault);
    std::string out(size_t(n), '\0');
    if (n) WideCharToMultiByte(cp, 0, text.data(), int(text.size()), out.data(), n, nullptr, usedDefault);
    return out;
}

// The C library's own answer for one double-byte sequence, or empty.
std::u16string IconvDecode(const char* name, const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", name);
    char16_t out[4];
    char* in = const_cast<char*>(bytes.data());
    // iconv counts bytes on both sides, so outLeft starts at 8 for four UTF-16 units.
    size_t inLeft = bytes.size(), outLeft = sizeof out;
    char* o = reinterpret_cast<char*>(out);
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // An invalid or cut-off sequence makes iconv fail, and bytes left unread count as failure too,
    // so a caller sees one empty result for both.
    if (r == size_t(-1) || inLeft) return u"";
    // One decoded character leaves 6 of the 8 bytes, and (8 - 6) / 2 is 1 unit.
    return std::u16string(out, (sizeof out - outLeft) / 2);
}

}  // namespace

TEST(CodePage, LeadBytesAndTheAnsiCodePage) {
    EXPECT_EQ(GetACP(), 936u);
    // Both code pages share one lead byte range, 0x81 to 0xFE, tested at each end and just outside
    // it.
    for (UINT cp : {936u, 950u}) {
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0x80));
        EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0x81));
        EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0xFE));
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0xFF));
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 'A'));
    }
    // Without a code page argument the ANSI code page decides, here 936. In 1252 the same byte is
    // a character by itself.
    EXPECT_TRUE(IsDBCSLeadByte(0xB0));
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0xB0));
}

TEST(CodePage, DecodesBothChineseCodePages) {
    EXPECT_EQ(Decode(936, "\xD6\xD0\xCE\xC4 ok"), u"中文 ok");
    EXPECT_EQ(Decode(CP_ACP, "\xD6\xD0"), u"中");
    EXPECT_EQ(Decode(950, "\xA4\xA4\xA4\xE5"), u"中文");
    EXPECT_EQ(Decode(950, "\xA1\x40"), u"\x3000");
    // In 936 the byte 0x80 stands alone as the euro sign, just below the first lead byte.
    EXPECT_EQ(Decode(936, "\x80"), u"€");
    // The second character lies outside the 16-bit range, so seven bytes become three units, the
    // last two a surrogate pair.
    EXPECT_EQ(Decode(CP_UTF8, "\xE4\xB8\xAD\xF0\x9F\x98\x80"), u"中\U0001F600");
}

TEST(CodePage, InvalidSequencesAreMarkedOrRefused) {
    // The literal is split because a hex escape runs on through every hex digit, and b is one.
    EXPECT_EQ(Decode(936, "a\xFF" "b"), u"a?b");
    EXPECT_EQ(Decode(936, "a\xD6"), u"a?");          // a lead byte without its trail
    EXPECT_EQ(Decode(936, "\x81\x30x"), u"?0x");     // a trail that is no trail stays itself
    // UTF-8 marks a bad sequence with U+FFFD, where the double-byte pages use a question mark.
    EXPECT_EQ(Decode(CP_UTF8, "a\xC3"), u"a\xFFFD");
    for (auto [cp, bytes] : {std::pair{936u, "a\xFF"}, {936u, "\xD6"}, {950u, "\xA4"}, {65001u, "\xE4\xB8"}}) {
        // Clearing the error first keeps the code set by one round from satisfying the check in
        // the next.
        SetLastError(0);
        // With length -1 the terminator follows the lone lead byte, and it is no trail, so the
        // sequence stays incomplete.
        EXPECT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, -1, nullptr, 0), 0) << cp;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    }
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xE4\xB8\xAD", 3, nullptr, 0), 1);
}

TEST(CodePage, CountsBuffersAndTerminators) {
    WCHAR out[8];
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0" "a", -1, nullptr, 0), 3);  // the zero counts
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0" "a", -1, out, 8), 3);
    EXPECT_EQ(out[2], 0);
    // Six characters do not fit in three units, so the call returns 0 and not a partial count.
    EXPECT_EQ(MultiByteToWideChar(936, 0, "abcdef", 6, out, 3), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(936, 0, "a", 0, out, 8), 0);
    // This conversion refuses 1252, although the lead byte query above accepts that number.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, out, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    char bytes[8];
    // Two bytes for the Chinese character, one for the letter and one for the terminator make 4.
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"中a", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(bytes, "\xD6\xD0" "a");
}

TEST(CodePage, EncodesWithTheDefaultCharacter) {
    // Starting at TRUE lets the check after the first call prove that a clean conversion resets
    // the flag.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(Encode(936, u"中文 ok", &usedDefault), "\xD6\xD0\xCE\xC4 ok");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(Encode(950, u"中文", &usedDefault), "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(Encode(936, u"a\x0E01" u"b", &usedDefault), "a?b");  // Thai has no GBK form
    EXPECT_TRUE(usedDefault);
    char out[4];
    // A caller's own default character replaces the question mark.
    EXPECT_EQ(WideCharToMultiByte(936, 0, u"\x0E01", 1, out, 4, "#", nullptr), 1);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(Encode(CP_UTF8, u"é中"), "\xC3\xA9\xE4\xB8\xAD");
    // UTF-8 can encode any valid text, so passing a default character is an error, even when the
    // text would not need it.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 4, "#", nullptr), 0);
    const char16_t lone[] = {0xD800, 0};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 1, out, 4, nullptr, nullptr), 0);
    // Without the strict flag the lone surrogate still gives output: three bytes, the length
    // U+FFFD takes in UTF-8.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 1, out, 4, nullptr, nullptr), 3);
}

TEST(CodePage, EveryDoubleByteCellMatchesTheCLibraryAndEncodesBack) {
    for (auto [cp, name] : {std::pair{936u, "CP936"}, {950u, "CP950"}}) {
        int characters = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            // The trail range is walked whole, 191 values for each of 126 leads, so cells that
            // hold no character are compared as well.
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                std::string pair = {char(lead), char(trail)};
                WCHAR c[2];
                int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, pair.data(), 2, c, 2);
                std::u16string expected = IconvDecode(name, pair);
                // A refused pair gives an empty string on both sides, so the two must also agree
                // on what is invalid.
                ASSERT_EQ(n == 1 ? std::u16string(c, 1) : u"", expected) << cp << " " << lead << " " << trail;
                if (n == 1) {
                    ++characters;
                    std::string back = Encode(cp, std::u16string(c, 1));
                    // Two cells may hold the same character, so the encoded bytes need not equal
                    // the original pair; decoding them again must give the same character.
                    EXPECT_EQ(Decode(cp, back), std::u16string(c, 1));
                }
            }
        }
        // The floor keeps the test from passing when both sides refuse nearly everything.
        EXPECT_GT(characters, 13000) << cp;
    }
}

TEST(CodePage, WholeBuffersDecodeAsCharacterByCharacter) {
    // Long buffers take the quick path for runs of Chinese and ASCII; it must agree
    // with the careful one, which an exactly sized buffer takes.
    std::string text;
    // Some pieces end in a lone lead byte, which then takes the first byte of the next piece as
    // its possible trail. The nine-byte piece also shifts the pairs after it to odd offsets.
    const char* pieces[] = {"\xD6\xD0\xCE\xC4", "ab", "\x81\x40", "\x80", "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0",
                            "12345678", "\xFF", "\xA1\xA1", "\x81\x30", "\xD6"};
    uint32_t seed = 1;
    for (int i = 0; i < 4000; ++i) {
        // A fixed seed and wrapping 32-bit arithmetic give the same text on every run; the higher
        // bits are used because the low ones of such a generator repeat quickly.
        seed = seed * 1103515245 + 12345;
        text += pieces[(seed >> 16) % 10];
    }
    for (UINT cp : {936u, 950u}) {
        int n = MultiByteToWideChar(cp, 0, text.data(), int(text.size()), nullptr, 0);
        // No byte gives more than one unit here, so text.size() units are enough for the roomy
        // buffer, while n units leave no slack.
        std::u16string quick(text.size(), u'\0'), careful(size_t(n), u'\0');
        ASSERT_EQ(MultiByteToWideChar(cp, 0, text.data(), int(text.size()), quick.data(), int(quick.size())), n);
        ASSERT_EQ(MultiByteToWideChar(cp, 0, text.data(), int(text.size()), careful.data(), n), n);
        quick.resize(size_t(n));
        EXPECT_EQ(quick, careful) << cp;
        EXPECT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), quick.data(),
                                      int(text.size())),
                  0);
    }
    // Pairs of lead and trail bytes that are no character, inside runs of Chinese.
    std::string unmapped = "\xB0\xA1\xB0\xA1\xFE\xFE\xB0\xA1" + std::string(64, 'x');
    std::u16string wide(unmapped.size(), u'\0');
    int count = MultiByteToWideChar(936, 0, unmapped.data(), int(unmapped.size()), wide.data(), int(wide.size()));
    // 0xFE is in the trail range, so the unmapped pair is consumed whole and gives one mark,
    // unlike 0x81 0x30, where the second byte survives.
    EXPECT_EQ(wide.substr(0, 5), u"啊啊?啊x");
    EXPECT_EQ(count, 4 + 64);
    // Text without invalid sequences decodes as the C library decodes it.
    std::string valid;
    // Each piece is complete in itself, so any order of them stays valid.
    const char* good[] = {"\xD6\xD0\xCE\xC4", "ab", "\x81\x40", "\x80", "\xB0\xA1\xB0\xA1\xB0\xA1", "12345678",
                          "\xA1\xA1", " text\r\n"};
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245 + 12345;
        valid += good[(seed >> 16) % 8];
    }
    std::u16string out(valid.size(), u'\0');
    // The strict flag turns any wrongly refused sequence into a count of 0, which empties out and
    // fails the comparison.
    int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, valid.data(), int(valid.size()), out.data(), int(out.size()));
    out.resize(size_t(n));
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    std::u16string expected(valid.size(), u'\0');
    char* in = valid.data();
    size_t inLeft = valid.size(), outLeft = expected.size() * 2;
    char* o = reinterpret_cast<char*>(expected.data());
    ASSERT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), size_t(-1));
    iconv_close(cd);
    // outLeft is in bytes, so half of it is the number of unused units to cut off.
    expected.resize(expected.size() - outLeft / 2);
    EXPECT_EQ(out, expected);
}
