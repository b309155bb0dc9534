#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/document/ChapterScan.h"

using namespace qmtest;

namespace {

class TextSearchTest : public EngineTest {
protected:
    struct Hit {
        DWORD position, length;
        bool operator==(const Hit& o) const { return position == o.position && length == o.length; }
    };
    std::vector<Hit> FindAll(const std::u16string& pattern) {
        std::vector<Hit> hits;
        Hit hit{};
        while (engine.Text()->FindNext(pattern.data(), int(pattern.size()), hit.position, hit.length)) hits.push_back(hit);
        return hits;
    }
};

TEST_F(TextSearchTest, RepeatedSearchesFindSuccessiveHitsInEveryEncoding) {
    const std::u16string text = u"甲乙甲乙甲乙 and 甲乙";
    struct Case {
        const char* iconvName;
        std::string mark;
        UINT codePage;
        DWORD unit;  // bytes of one CJK character
    } cases[] = {{"GBK", "", 936, 2}, {"BIG5", "", 950, 2}, {"UTF-8", "\xEF\xBB\xBF", 936, 3}, {"UTF-16LE", "\xFF\xFE", 936, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconvName);
        MultiByteCodePage = c.codePage;
        Open(Book("find.txt", c.mark + IconvEncode(c.iconvName, text)));
        engine.Text()->GetHolder().stream->Seek(0);
        std::vector<Hit> hits = FindAll(u"甲乙");
        DWORD pair = 2 * c.unit;
        DWORD space = DWORD(IconvEncode(c.iconvName, u" and ").size());
        EXPECT_EQ(hits, (std::vector<Hit>{{0, pair}, {pair, pair}, {2 * pair, pair}, {3 * pair + space, pair}}));
        engine.CloseDocument(false);
    }
}

TEST_F(TextSearchTest, AShiftedSelfPrefixIsFoundAtTheFirstStart) {
    for (UINT codePage : {936u, 950u}) {
        MultiByteCodePage = codePage;
        Open(Book("run.txt", "baaaab"));
        DWORD position = 0, length = 0;
        ASSERT_TRUE(engine.Text()->FindFrom(0, u"aa", 2, position, length));
        EXPECT_EQ(position, 1u);
        EXPECT_EQ(length, 2u);
        ASSERT_TRUE(engine.Text()->FindNext(u"aa", 2, position, length));
        EXPECT_EQ(position, 3u);  // behind the first hit, not overlapping it
        EXPECT_FALSE(engine.Text()->FindNext(u"aa", 2, position, length));
        engine.CloseDocument(false);
    }
}

TEST_F(TextSearchTest, AHitAcrossTheStreamWindowIsFound) {
    std::string bytes(CBufferedTextStream::kDocumentWindow - 1, 'x');
    bytes += IconvEncode("GBK", u"目标") + "tail";
    Open(Book("long.txt", bytes));
    DWORD position = 0, length = 0;
    ASSERT_TRUE(engine.Text()->FindFrom(0, u"目标", 2, position, length));
    EXPECT_EQ(position, CBufferedTextStream::kDocumentWindow - 1);
    EXPECT_EQ(length, 4u);
}

TEST_F(TextSearchTest, Big5TrailBytesThatLookLikeAsciiAreNoHits) {
    // 功 is A5 5C in BIG5: its trail byte is a backslash.
    MultiByteCodePage = 950;
    Open(Book("big5.txt", IconvEncode("BIG5", u"功夫\\")));
    DWORD position = 0, length = 0;
    ASSERT_TRUE(engine.Text()->FindFrom(0, u"\\", 1, position, length));
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(length, 1u);
}

TEST_F(TextSearchTest, ChapterHeadingsOfOneWord) {
    struct Case {
        const char16_t* text;
        char16_t word;
        std::vector<std::pair<int, std::u16string>> chapters;  // position in characters, title
    } cases[] = {
        {u"前言\n第 十二 章 开端\n正文", u'章', {{3, u"第十二章 开端"}}},
        {u"第１章 全角\n第3章 数字\n第一百零五章 长", u'章', {{7, u"第3章 数字"}, {14, u"第一百零五章 长"}}},
        {u"第三节风云变幻\n第三章", u'节', {{0, u"第三节风云变幻"}}},
        {u"第三节风云变幻\n", u'章', {}},
        {u"第第二回 重来", u'回', {{1, u"第二回 重来"}}},
        {u"第十章第十一章", u'章', {{0, u"第十章第十一章"}, {3, u"第十一章"}}},
        {u"第九卷 一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", u'卷',
         {{0, u"第九卷 一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五"}}},  // 39 kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Open(GbkBook("chapters.txt", c.text));
        std::vector<BookEntry> found;
        EXPECT_TRUE(engine.Text()->ScanChapters(u'第', c.word, found));
        ASSERT_EQ(found.size(), c.chapters.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].position, int(IconvEncode("GBK", std::u16string(c.text, size_t(c.chapters[i].first))).size()));
            EXPECT_EQ(std::u16string(found[i].title), c.chapters[i].second);
        }
        engine.CloseDocument(false);
    }
}

TEST_F(TextSearchTest, TheEngineScansChaptersOfABookItOpens) {
    std::u16string path = GbkBook("novel.txt", u"第一章 起\n正文\n第二章 承\n正文");
    TestEngine scanner;
    std::vector<BookEntry> found;
    BookEntry from;
    ASSERT_TRUE(scanner.ScanChapters(path.c_str(), from, u'第', u'章', found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(std::u16string(found[1].title), u"第二章 承");
}

}  // namespace
