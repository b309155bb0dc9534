/*
 * Checks the wide-character formatter and CString against fixed results. The formatter cases sit
 * in one table that is compared twice, while the CString tests apply a chain of edits to one
 * object, so an expectation there depends on the edits before it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/afx/String.h"
#include "platform/afx/WideFormat.h"

namespace {
// Turns UTF-16 into something a failure message can print. Each code unit from 0x80 up becomes a
// question mark, so different Chinese strings of equal length look the same afterwards.
std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
}  // namespace

TEST(WideFormat, ConversionsAsTheHandheldDefinesThem) {
    const WCHAR* wide = u"书架";
    // The calls run while the table is being initialised, so a crash in any format shows up before
    // the first comparison.
    struct Case {
        std::u16string got;
        std::u16string want;
    } cases[] = {
        {FormatWide(u" 图 片 %ld", static_cast<LONG>(12)), u" 图 片 12"},
        {FormatWide(u"%ld%%", static_cast<LONG>(-7)), u"-7%"},
        {FormatWide(u"%lu|%lx", static_cast<DWORD>(0xFFFFFFFFu), static_cast<DWORD>(0xABCu)), u"4294967295|abc"},
        {FormatWide(u"[%s]-%s", wide, u"a.txt"), u"[书架]-a.txt"},
        {FormatWide(u"%ls|%hs|%S", u"w", "n", "N"), u"w|n|N"},
        {FormatWide(u"%02d:%02d", 9, 5), u"09:05"},
        {FormatWide(u"%.1f%%|%.01f", 45.65, 50.0), u"45.6%|50.0"},
        {FormatWide(u"%5d|%-5d|%+d|% d|%05d", 42, 42, 42, 42, -42), u"   42|42   |+42| 42|-0042"},
        {FormatWide(u"%x|%X|%#x|%o", 255, 255, 255, 8), u"ff|FF|0xff|10"},
        {FormatWide(u"%c%c", u'书', 'A'), u"书A"},
        {FormatWide(u"%5s|%-3s|%.2s", u"ab", u"c", u"xyz"), u"   ab|c  |xy"},
        {FormatWide(u"%*d|%.*s", 4, 7, 1, u"ab"), u"   7|a"},
        {FormatWide(u"%lld|%I64d", static_cast<long long>(LLONG_MIN), static_cast<long long>(1) << 40),
         u"-9223372036854775808|1099511627776"},
        {FormatWide(u"%s", static_cast<const WCHAR*>(nullptr)), u"(null)"},
        {FormatWide(u"%q|%"), u"%q|%"},
        {FormatWide(u"no conversions"), u"no conversions"},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(c.got), Narrow(c.want)) << Narrow(c.want);
    // The exact comparison is still needed, because the narrowed one above cannot tell one
    // non-ASCII character from another.
    for (const Case& c : cases) EXPECT_TRUE(c.got == c.want);
}

TEST(CString, FormattingAndAppending) {
    CString s;
    s.Format(u"%s (共%ld个)", u"内部书籍列表", static_cast<LONG>(2));
    EXPECT_TRUE(s == u"内部书籍列表 (共2个)");
    s.AppendFormat(u"-%d", 3);
    EXPECT_EQ(s.Right(2), CString(u"-3"));
    CString path(u"\\Storage Card\\Books\\a.txt");
    // The backslashes are at 0, 13 and 19, so the file name starts at 20 and the first 13
    // characters are the card's folder.
    EXPECT_EQ(path.ReverseFind(u'\\'), 19);
    EXPECT_TRUE(path.Mid(20) == u"a.txt");
    EXPECT_TRUE(path.Left(13) == u"\\Storage Card");
    // Positions outside the string are tolerated: a start past the end gives an empty string, a
    // negative start counts as 0, a search finds nothing and GetAt gives 0.
    EXPECT_TRUE(path.Mid(100).IsEmpty());
    EXPECT_TRUE(path.Mid(-5, 2) == u"\\S");
    EXPECT_EQ(path.Find(u"Books"), 14);
    EXPECT_EQ(path.Find(u'x', 100), -1);
    EXPECT_EQ(path.GetAt(999), 0);
}

TEST(CString, EditingAndComparison) {
    CString s(u"  Hello 书  \t");
    s.Trim();
    EXPECT_TRUE(s == u"Hello 书");
    EXPECT_EQ(s.CompareNoCase(u"HELLO 书"), 0);
    EXPECT_LT(s.Compare(u"Hellp"), 0);
    EXPECT_EQ(s.Replace(u"l", u"LL"), 2);
    EXPECT_TRUE(s == u"HeLLLLo 书");
    // Removing the four capitals leaves "Heo 书"; inserting at 2 makes "Hello 书" again, and
    // deleting one character at 0 leaves "ello 书".
    EXPECT_EQ(s.Remove(u'L'), 4);
    s.Insert(2, u"ll");
    s.Delete(0, 1);
    EXPECT_TRUE(s == u"ello 书");
    s.MakeUpper();
    EXPECT_TRUE(s == u"ELLO 书");
    CString t = CString(u"a") + u"b" + u'c' + CString(u"d");
    EXPECT_TRUE(t == u"abcd");
    EXPECT_TRUE(CString(u"abc") < CString(u"abd"));
    CString r(u"xx");
    r.TrimRight(u"x");
    EXPECT_TRUE(r.IsEmpty());
    // U+3000 is the full-width space, which Trim must treat as white space like blanks and tabs.
    CString ideographic(u"\u3000书\u3000");
    ideographic.Trim();
    EXPECT_TRUE(ideographic == u"书");
}

TEST(CString, BufferAccess) {
    CString s;
    WCHAR* p = s.GetBuffer(10);
    p[0] = u'o';
    p[1] = u'k';
    // ReleaseBuffer without an argument takes the length from the terminating zero, so this line
    // is what makes the length 2.
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_TRUE(s == u"ok");
    s.GetBufferSetLength(5);
    // An explicit length cuts the string there without looking for a zero: only the "o" of the
    // earlier "ok" stays.
    s.ReleaseBuffer(1);
    EXPECT_TRUE(s == u"o");
}
