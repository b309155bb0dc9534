#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/typeset/Typesetting.h"

#include <random>

using namespace qmtest;

namespace {

struct Layout {
    bool indent = false;
    bool wordBreak = true;
    bool smartEnter = false;
    bool skipBlank = false;
};

class TypesettingTest : public EngineTest {
protected:
    // The lines of the first page of a GBK book at a text area of width x 400 pixels
    // (font 10: ASCII 5 pixels, others 10).
    std::vector<std::u16string> FirstPage(const std::u16string& text, int width, Layout layout = {}) {
        engine.SetTextArea(width, 400);
        ReadingSettings& s = engine.GetSettings();
        s.FirstLineIndent = layout.indent;
        s.IsWordBreak = layout.wordBreak;
        s.IsSmartEnter = layout.smartEnter;
        s.SkipBlankLine = layout.skipBlank;
        CTextDocument* document = Open(GbkBook("page.txt", text));
        return document ? PageText(document->GetPage()) : std::vector<std::u16string>{};
    }
    // The paragraphs read backward one after another from position.
    std::vector<std::u16string> ParagraphsBackward(const std::string& bytes, int position) {
        CTextDocument* document = Open(Book("back.txt", bytes));
        CTextStreamHolder& holder = document->GetHolder();
        holder.stream->Seek(DWORD(position));
        std::vector<std::u16string> paragraphs;
        for (bool more = true; more;) {
            CLineBuffer buffer;
            more = ReadParagraphBackward(holder, buffer);
            std::u16string text;
            for (int i = 0; i < buffer.Count(); ++i) text += buffer.CharAt(i);
            paragraphs.push_back(text);
        }
        return paragraphs;
    }
};

typedef std::vector<std::u16string> Lines;

TEST_F(TypesettingTest, LatinWordsStayWholeOnlyAfterABlankOrAnIdeograph) {
    struct Case {
        const char16_t* text;
        bool wordBreak;
        Lines lines;
    } cases[] = {
        {u"hello world", true, {u"hello ", u"world"}},
        {u"hello world", false, {u"hello worl", u"d"}},
        {u"hello,world", true, {u"hello,worl", u"d"}},      // a comma is no boundary
        {u"ab12cdefghijk", true, {u"ab12cdefgh", u"ijk"}},  // nor a digit
        {u"abc don't_stop", true, {u"abc ", u"don't_stop"}},
        {u"二三abcdefghi", true, {u"二三", u"abcdefghi"}},
        {u"abcdefghij klm", true, {u"abcdefghij", u"klm"}},  // the space that did not fit is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Layout layout;
        layout.wordBreak = c.wordBreak;
        EXPECT_EQ(FirstPage(c.text, 50, layout), c.lines);
    }
}

TEST_F(TypesettingTest, AnIndentIsTwoFullCellsAndSwallowsTheParagraphsOwnBlanks) {
    Layout layout;
    layout.indent = true;
    Lines lines = FirstPage(u"x\n \u3000 abc", 100, layout);
    ASSERT_EQ(lines, (Lines{u"x", u"  abc"}));  // the first line of a book is never indented
    const TypesetLine& line = *std::next(engine.Text()->GetPage().lines.begin());
    EXPECT_EQ(line.widths[0], 10);
    EXPECT_EQ(line.widths[1], 10);
    EXPECT_EQ(line.total, 20 + 3 * 5);
}

TEST_F(TypesettingTest, SmartJoiningKeepsSentencesAndBlankLedLinesApart) {
    Layout smart;
    smart.smartEnter = true;
    EXPECT_EQ(FirstPage(u"第一行没有句号\n第二行", 200, smart), (Lines{u"第一行没有句号第二行"}));
    EXPECT_EQ(FirstPage(u"第一行。\n第二行", 200, smart), (Lines{u"第一行。", u"第二行"}));
    EXPECT_EQ(FirstPage(u"第一行\n\u3000第二行", 200, smart), (Lines{u"第一行", u"\u3000第二行"}));
    EXPECT_EQ(FirstPage(u"真的吗？\n“是的”", 200, smart), (Lines{u"真的吗？“是的”"}));
}

TEST_F(TypesettingTest, LineBreakPairsCountOnce) {
    EXPECT_EQ(FirstPage(u"A\r\nB", 100), (Lines{u"A", u"B"}));
    EXPECT_EQ(FirstPage(u"A\n\nB", 100), (Lines{u"A", u"B"}));  // LF LF is one break
    EXPECT_EQ(FirstPage(u"A\r\n\r\nB", 100), (Lines{u"A", u"", u"B"}));
    Layout skip;
    skip.skipBlank = true;
    EXPECT_EQ(FirstPage(u"A\r\n\r\n\r\n  \r\nB", 100, skip), (Lines{u"A", u"B"}));
}

TEST_F(TypesettingTest, ALineEndsAt120CharactersUnjustified) {
    Lines lines = FirstPage(std::u16string(130, u'x'), 2000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 120u);
    EXPECT_EQ(engine.Text()->GetPage().lines.front().gap, 0.0f);
}

TEST_F(TypesettingTest, AFullLineSpreadsWhatIsLeftBetweenItsCharacters) {
    // 95 pixels of ten characters, and one of 10 pixels that does not fit beside them.
    Lines lines = FirstPage(u"一二三四五六七八九a中", 100);
    ASSERT_EQ(lines, (Lines{u"一二三四五六七八九a", u"中"}));
    EXPECT_FLOAT_EQ(engine.Text()->GetPage().lines.front().gap, 5.0f / 9.0f);
}

TEST_F(TypesettingTest, CharactersWiderThanTheLineStillMakeProgress) {
    // A character of 30 pixels on lines of 10, and lines of no width at all: each line
    // takes one character and is not justified (no division by its single gap).
    engine.width = [](WCHAR c) { return c == u'W' ? 30 : 5; };
    Lines lines = FirstPage(u"WWW", 10);
    EXPECT_EQ(lines, (Lines{u"W", u"W", u"W"}));
    for (const TypesetLine& line : engine.Text()->GetPage().lines) EXPECT_EQ(line.gap, 0.0f);
    Layout indented;
    indented.indent = true;
    EXPECT_EQ(FirstPage(u"a\nbc", 8, indented), (Lines{u"a", u" ", u"b", u"c"}));
}

TEST_F(TypesettingTest, WidthsBeyondEightBitsAreHeldAtTheWidestAWidthCellKeeps) {
    engine.width = [](WCHAR) { return 300; };
    FirstPage(u"ab", 1000);
    const TypesetLine& line = engine.Text()->GetPage().lines.front();
    ASSERT_EQ(LineText(line), u"ab");
    EXPECT_EQ(line.widths[0], 255);
    EXPECT_EQ(line.total, 510);
}

TEST_F(TypesettingTest, FillingAtTheEndLeavesThePartialLastLine) {
    engine.SetTextArea(100, 400);
    CTextDocument* document = Open(GbkBook("short.txt", u"一二三"));
    const TypesetPage& page = document->GetPage();
    EXPECT_FALSE(page.IsFull());
    EXPECT_EQ(LineText(page.lines.back()), u"一二三");
    EXPECT_TRUE(document->IsAtEnd());
    EXPECT_FALSE(document->PageDown());
}

TEST_F(TypesettingTest, BackwardReadersFollowTheirEncodings) {
    engine.SetTextArea(100, 400);
    // The multibyte code page: back to two breaks in a row. From the start of a CR LF
    // paragraph that is the CR LF just before it; in LF text, back to an empty line.
    EXPECT_EQ(ParagraphsBackward("P1\r\nP2\r\nP3", 8), (Lines{u"", u"P2", u"P1"}));
    EXPECT_EQ(ParagraphsBackward("L1\nL2\n\nL3\nL4", 10), (Lines{u"L3\n", u"L1\nL2"}));
    // Character by character (UTF-8): a paragraph a line.
    EXPECT_EQ(ParagraphsBackward("\xEF\xBB\xBFP1\r\nP2\r\nP3", 8), (Lines{u"", u"P2", u"P1"}));
    EXPECT_EQ(ParagraphsBackward("\xEF\xBB\xBFL1\nL2\nL3", 6), (Lines{u"L2", u"L1"}));
    // From inside a paragraph its beginning comes first, not joined to the one before.
    EXPECT_EQ(ParagraphsBackward("\xEF\xBB\xBF" "AAAA\nBBBBBB", 8), (Lines{u"BBB", u"AAAA"}));
}

TEST_F(TypesettingTest, TheRealFontMeasuresEveryCharacter) {
    engine.realFont = true;
    engine.SetTextArea(476, 636, 16, 4);
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"　　这是一段用真实字体排版的中文文字，其中夹着 Latin words 和数字 2024。\r\n";
    CTextDocument* document = Open(GbkBook("real.txt", text));
    const TypesetPage& page = document->GetPage();
    EXPECT_EQ(page.lineWidth, 464);
    EXPECT_EQ(page.maxLines, 32);
    ASSERT_TRUE(page.IsFull());
    int wide = document->GetTextPainter()->GetCachedWideWidth();
    EXPECT_GE(wide, 14);
    EXPECT_LE(wide, 18);
    for (const TypesetLine& line : page.lines) {
        EXPECT_LE(line.total, page.lineWidth);
        for (int i = 0; i < line.count; ++i) {
            WCHAR c = line.chars[i];
            if (c >= 0x4E00) {
                EXPECT_EQ(line.widths[i], wide);
            } else if (c >= u'a' && c <= u'z') {
                EXPECT_GT(line.widths[i], 0);
                EXPECT_LT(line.widths[i], wide);
            }
        }
    }
}

TEST_F(TypesettingTest, TheBlockOfLinesIsCentredInTheTextArea) {
    engine.SetTextArea(100, 101);
    CTextDocument* document = Open(GbkBook("centre.txt", u"一二三"));
    PagePoint origin = PageOrigin(document->GetPage());
    EXPECT_EQ(origin.x, 2);
    EXPECT_EQ(origin.y, 2 + 3);
    EXPECT_EQ(PageEnd(document->GetPage(), false).y, 5 + 12 * 8);
    engine.GetSettings().viewLayout.SetTextAngle(270);
    TakePageMetrics(const_cast<TypesetPage&>(document->GetPage()));
    origin = PageOrigin(document->GetPage());
    EXPECT_EQ(origin.x, 102 - 3);
    EXPECT_EQ(origin.y, 2);
    EXPECT_EQ(PageEnd(document->GetPage(), false).x, 99 - 12 * 8);
}

}  // namespace

namespace {

TEST_F(TypesettingTest, AParagraphReadBackwardIsWhatReadingForwardGives) {
    // Random bytes, damaged double-byte characters and breaks included: each
    // paragraph read backward holds the characters forward reading decodes, at their
    // positions, each one starting where the one before ends.
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        for (int i = 0; i < 3000; ++i) {
            unsigned kind = random() % 10;
            if (kind == 0) {
                bytes += '\n';
            } else if (kind == 1) {
                bytes += '\r';
            } else if (kind < 5) {
                bytes += char(' ' + random() % 90);
            } else if (kind < 8) {
                bytes += char(0xB0 + random() % 39);  // a GB2312 character
                bytes += char(0xA1 + random() % 94);
            } else {
                bytes += char(0x80 + random() % 128);  // anything, lone lead bytes and refused pairs too
            }
        }
        bytes.insert(0, "ab");  // recognised as the code page, not as UTF-8
        CTextDocument* document = Open(Book("damaged.txt", bytes));
        CBufferedTextStream& stream = *document->GetHolder().stream;
        DWORD end = DWORD(bytes.size());
        stream.Seek(end);
        for (bool more = true; more;) {
            CLineBuffer buffer;
            more = ReadParagraphBackward(document->GetHolder(), buffer);
            DWORD back = stream.Tell();
            for (int i = 0; i < buffer.Count(); ++i) {
                stream.Seek(DWORD(buffer.PositionAt(i)));
                WCHAR c = 0;
                ASSERT_TRUE(stream.ReadChar(c));
                ASSERT_EQ(c, buffer.CharAt(i));
                DWORD next = i + 1 < buffer.Count() ? DWORD(buffer.PositionAt(i + 1)) : stream.Tell();
                ASSERT_EQ(stream.Tell(), next);
            }
            stream.Seek(back);
        }
        engine.CloseDocument(false);
    }
}

}  // namespace
