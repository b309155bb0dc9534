/*
 * Checks UTF-16 string handling, from case mapping and comparison through copying, searching and
 * number conversion to translation from and to UTF-8. Two kinds of case folding are kept apart:
 * one knows letters beyond ASCII, the other leaves them alone. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "platform/win/WideString.h"

TEST(WideString, CaseMappingCoversMoreThanAscii) {
    EXPECT_EQ(WideToUpper(u'a'), u'A');
    EXPECT_EQ(WideToLower(u'Z'), u'z');
    EXPECT_EQ(WideToUpper(u'é'), u'É');
    EXPECT_EQ(WideToUpper(u'α'), u'Α');
    EXPECT_EQ(WideToUpper(u'ａ'), u'Ａ');  // full-width letters
    EXPECT_EQ(WideToUpper(u'中'), u'中');
    EXPECT_EQ(WideToUpper(u'_'), u'_');
    EXPECT_EQ(WideToLower(char16_t(0xD800)), char16_t(0xD800));
}

// A length of -1 means that the text ends at its terminating zero. The result is one of the CSTR_
// constants, with 0 left for failure, so it can't be read like a strcmp result. In the ß row the
// fifth units decide, U+00DF against 'S' (U+0053), although the left text is shorter.
TEST(WideString, OrdinalCaseInsensitiveOrderUpperCasesBothSides) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"abc", u"ABC", CSTR_EQUAL},
        {u"Straße", u"STRASSE", CSTR_GREATER_THAN},  // unit by unit, no expansion
        {u"a", u"_", CSTR_LESS_THAN},               // 'A' < '_' once upper-cased
        {u"ab", u"abc", CSTR_LESS_THAN},
        {u"", u"", CSTR_EQUAL},
        {u"Ω", u"ω", CSTR_EQUAL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareStringOrdinal(c.a, -1, c.b, -1, TRUE), c.expected) << Utf16ToUtf8(c.a);
    }
    EXPECT_EQ(CompareStringOrdinal(u"abX", 2, u"ABY", 2, TRUE), CSTR_EQUAL);
    EXPECT_EQ(CompareStringOrdinal(u"a", -1, u"A", -1, FALSE), CSTR_GREATER_THAN);
    EXPECT_EQ(CompareStringOrdinal(nullptr, -1, u"A", -1, TRUE), 0);
    EXPECT_EQ(lstrcmpiW(u"Hello", u"hELLO"), 0);
    EXPECT_LT(lstrcmpiW(u"a", u"b"), 0);
}

TEST(WideString, RuntimeCaseInsensitiveCompareLowerCases) {
    EXPECT_EQ(_wcsicmp(u"ABC", u"abc"), 0);
    EXPECT_GT(_wcsicmp(u"a", u"_"), 0);  // 'a' > '_' once lower-cased
    EXPECT_EQ(_wcsnicmp(u"abcX", u"ABCY", 3), 0);
    EXPECT_NE(_wcsnicmp(u"abcX", u"ABCY", 4), 0);
}

TEST(WideString, AsciiCaseChangesOnlyAsciiLetters) {
    // '@' and '[' are the neighbours of A-Z, '`' and '{' those of a-z, so a range check that is
    // off by one shows up here.
    EXPECT_EQ(AsciiLowerString(u"AbZ@[`{ éÉ中Ａ"), u"abz@[`{ éÉ中Ａ");
    EXPECT_EQ(AsciiLowerString("AbZ@[\xC3\x89"), "abz@[\xC3\x89");
    EXPECT_EQ(AsciiUpper(u'z'), u'Z');
    EXPECT_EQ(AsciiUpper(u'é'), u'é');
    EXPECT_EQ(AsciiUpper('`'), '`');
    EXPECT_TRUE(AsciiEqualNoCase(u"DISPLAY", u"display"));
    EXPECT_TRUE(AsciiEqualNoCase("coredll.DLL", "CoreDll.dll"));
    EXPECT_FALSE(AsciiEqualNoCase(u"CAFÉ", u"café"));
    EXPECT_FALSE(AsciiEqualNoCase(u"abc", u"abcd"));
}

TEST(WideString, CLibraryFunctions) {
    EXPECT_EQ(WcsLen(u"四个字符"), 4u);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    WCHAR buffer[8];
    // The count includes the terminator, so 8 leaves room for seven letters.
    lstrcpynW(buffer, u"abcdefghij", 8);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    WcsCpy(buffer, u"ab");
    WcsCat(buffer, u"cd");
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(WcsRChr(u"a\\b\\c", u'\\') - u"a\\b\\c", 3);
    const WCHAR* text = u"hello world";
    EXPECT_EQ(WcsStr(text, u"wor"), text + 6);
    EXPECT_EQ(WcsStr(text, u"xyz"), nullptr);
    EXPECT_LT(WcsCmp(u"a", u"b"), 0);
    EXPECT_EQ(WcsNCmp(u"abc", u"abd", 2), 0);
}

// `consumed` counts from the start of the text, blanks and sign included: two blanks and "42" make
// 4. On overflow the value is clamped but the remaining digits are still read; without a digit the
// end stays at the start.
TEST(WideString, WcsToLParsesLikeTheCLibraryWith32BitLongs) {
    struct Case {
        const char16_t* text;
        LONG value;
        size_t consumed;
    } cases[] = {
        {u"  42abc", 42, 4}, {u"-17", -17, 3},        {u"+5", 5, 2},
        {u"abc", 0, 0},      {u"\t\r\n 9", 9, 5},     {u"99999999999", INT32_MAX, 11},
        {u"-99999999999", INT32_MIN, 12}, {u"-2147483648", INT32_MIN, 11}, {u"", 0, 0},
        {u"- 5", 0, 0},
    };
    for (const Case& c : cases) {
        const WCHAR* end = nullptr;
        EXPECT_EQ(WcsToL(c.text, &end, 10), c.value) << Utf16ToUtf8(c.text);
        EXPECT_EQ(size_t(end - c.text), c.consumed) << Utf16ToUtf8(c.text);
    }
    // Base 0 takes the base from the prefix: 0x1F is 16 + 15, and 017 is octal, 8 + 7.
    EXPECT_EQ(WcsToL(u"0x1F", nullptr, 0), 31);
    EXPECT_EQ(WcsToL(u"017", nullptr, 0), 15);
    EXPECT_EQ(LongToWide(0), u"0");
    EXPECT_EQ(LongToWide(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(LongToWide(1234), u"1234");
}

TEST(WideString, Utf8RoundTripAndMalformedInput) {
    EXPECT_EQ(Utf8ToUtf16("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), u"aé中\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"aé中\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\xFFFD");
    // A sequence cut short becomes one U+FFFD and does not swallow the letter after it. The
    // literal is split because the 'A' would otherwise count as a further hex digit of the escape.
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8" "A"), u"\xFFFD" u"A");
    EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), u"\xFFFD\xFFFD");  // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\xFFFD");    // encoded surrogate
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(WideString, EscapedBytesSurviveTheRoundTrip) {
    std::string name = "gbk-\xD6\xD0\xCE\xC4.txt";  // not UTF-8
    // With true, each byte that is not valid UTF-8 keeps a unit of its own, here 4 + 4 + 4 = 12,
    // where U+FFFD would lose its value.
    std::u16string wide = Utf8ToUtf16(name, true);
    EXPECT_EQ(wide.size(), name.size());
    EXPECT_EQ(Utf16ToUtf8(wide, true), name);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("中文", true), true), "中文");
}
