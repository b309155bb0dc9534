/*
 * Checks text search and chapter scanning, first through an open document and then on bare
 * streams. The document cases give exact byte positions and lengths for small texts whose answers
 * can be worked out by hand. The stream cases feed random, partly damaged GBK text to a fast scan
 * and to a plain slower one, and require the same results from both. A search continues from the
 * stream's current position, so the starting place and the order of calls are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/document/ChapterScan.h"

#include <memory>
#include <random>

#include "books/TxtBook.h"
#include "engine/document/TextSearch.h"

using namespace qmtest;

namespace {

class TextSearchTest : public EngineTest {
protected:
    struct Hit {
        DWORD position, length;
        bool operator==(const Hit& o) const { return position == o.position && length == o.length; }
    };
    // Collects hits from wherever the stream stands until a search fails, so the caller has to
    // seek to the start first. Each call goes on behind the hit before it.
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
        // Opening lays out a page and so reads from the stream, hence the return to the start
        // before the first search.
        engine.Text()->GetHolder().stream->Seek(0);
        std::vector<Hit> hits = FindAll(u"甲乙");
        DWORD pair = 2 * c.unit;
        DWORD space = DWORD(IconvEncode(c.iconvName, u" and ").size());
        // Positions are counted without the mark, so the first hit is at 0 even in UTF-8. In GBK
        // the pairs are 4 bytes long and the hits lie at 0, 4, 8 and, after the five bytes of the
        // English word and its spaces, 17.
        EXPECT_EQ(hits, (std::vector<Hit>{{0, pair}, {pair, pair}, {2 * pair, pair}, {3 * pair + space, pair}}));
        engine.CloseDocument(false);
    }
}

TEST_F(TextSearchTest, AShiftedSelfPrefixIsFoundAtTheFirstStart) {
    for (UINT codePage : {936u, 950u}) {
        MultiByteCodePage = codePage;
        Open(Book("run.txt", "baaaab"));
        DWORD position = 0, length = 0;
        // The letters a fill bytes 1 to 4. The first hit takes 1 and 2, the next takes 3 and 4,
        // and the overlapping match at 2 must not be reported.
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
    // One byte short of a window, so in a window that begins at 0 the lead byte of the first
    // character sought is the last byte and its trail byte lies beyond.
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
    // A search by single bytes would stop at byte 1, inside the first character. The real
    // backslash comes after two characters of two bytes each, at 4.
    Open(Book("big5.txt", IconvEncode("BIG5", u"功夫\\")));
    DWORD position = 0, length = 0;
    ASSERT_TRUE(engine.Text()->FindFrom(0, u"\\", 1, position, length));
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(length, 1u);
}

TEST_F(TextSearchTest, ChapterHeadingsOfOneWord) {
    // Spaces inside the number are dropped from the title, and a full-width digit does not make a
    // heading. A repeated 第 starts the heading afresh at the second one. Two headings on one line
    // both count, the first title running on through the second. Finding no heading is still a
    // successful scan.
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
            // The character position is turned into bytes by encoding the text before it. For the
            // second case, 14 characters become 23 bytes, as the digit 3, the spaces and the line
            // feeds take one byte each.
            EXPECT_EQ(found[i].position, int(IconvEncode("GBK", std::u16string(c.text, size_t(c.chapters[i].first))).size()));
            EXPECT_EQ(std::u16string(found[i].title), c.chapters[i].second);
        }
        engine.CloseDocument(false);
    }
}

TEST_F(TextSearchTest, TheEngineScansChaptersOfABookItOpens) {
    std::u16string path = GbkBook("novel.txt", u"第一章 起\n正文\n第二章 承\n正文");
    // A second engine in which nothing has been opened, so the scan has to open the book from its
    // path by itself.
    TestEngine scanner;
    std::vector<BookEntry> found;
    BookEntry from;
    ASSERT_TRUE(scanner.ScanChapters(path.c_str(), from, u'第', u'章', found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(std::u16string(found[1].title), u"第二章 承");
}

}  // namespace

namespace {

// A stream over a TXT book of these bytes held in memory.
std::unique_ptr<CBufferedTextStream> MemoryStream(const std::string& bytes) {
    // The bytes are copied to the heap so that the stream does not depend on the caller's string.
    // Buffer, memory stream and book are each passed on to the next object and are not deleted
    // here.
    BYTE* buffer = new BYTE[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), buffer);
    auto* book = new CTxtBook(new CMemoryStream(buffer, DWORD(bytes.size()), u"mem.txt"));
    book->Open(u"mem.txt");
    auto stream = std::make_unique<CBufferedTextStream>();
    stream->Open(book, CBufferedTextStream::kDocumentWindow);
    stream->Seek(0);
    return stream;
}

// GBK text of headings, near-headings and other text, with single lead bytes that pair
// with the next character so that some prefixes are not at a character start, and
// damaged bytes.
std::string HeadingSoup(std::mt19937& random, size_t pieces) {
    // The headings' own characters come first because the draw below takes only the first three in
    // one case out of six. The 3 and the 12 there must follow this order and count.
    const std::u16string parts[] = {u"第", u"章", u"节", u" ", u"十二", u"3", u"零", u"\r\n", u"\n", u"正文内容", u"第第", u"。"};
    std::string bytes = "ab";
    for (size_t i = 0; i < pieces; ++i) {
        // The added byte runs from B0 to D6, which are GBK lead bytes. Before 第, written B5 DA, a
        // B0 pairs with B5 and leaves DA to begin the next character, so the bytes of 第 are
        // present but not as a character.
        if (random() % 6 == 0) bytes += char(0xB0 + random() % 39);  // pairs with the 第 or 章 after it
        if (random() % 9 == 0) bytes += char(0x80 + random() % 128);   // damaged: any byte
        bytes += IconvEncode("GBK", parts[random() % (random() % 6 == 0 ? 3 : 12)]);
    }
    return bytes;
}

TEST(FastTextScans, TheChapterScanAgreesWithReadingEveryCharacter) {
    ScopedCodePage codePage(936);
    // A fixed seed makes the same books on each run, so a failing index can be reproduced.
    std::mt19937 random(11);
    std::vector<std::string> books;
    for (int i = 0; i < 30; ++i) books.push_back(HeadingSoup(random, 400 + random() % 3000));
    std::u16string run;  // a run of lead bytes longer than the scan follows back
    // Nothing but two-byte characters, 7716 bytes in a row, with 429 headings among them. There is
    // no ASCII byte inside the run from which a character boundary could be recovered.
    for (int i = 0; i < 3000; ++i) run += i % 7 == 3 ? u"第三章" : u"文";
    books.push_back("ab" + IconvEncode("GBK", run) + "\r\n" + IconvEncode("GBK", run));
    for (const std::string& bytes : books) {
        SCOPED_TRACE(&bytes - books.data());
        for (char16_t word : {u'章', u'节'}) {
            // Each scan moves its stream, so the two need streams of their own over equal bytes.
            auto fast = MemoryStream(bytes), slow = MemoryStream(bytes);
            std::vector<BookEntry> a, b;
            EXPECT_EQ(ScanChapterHeadings(*fast, u'第', word, a), ScanChapterHeadingsByCharacter(*slow, u'第', word, b));
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].position, b[i].position);
                EXPECT_EQ(std::u16string(a[i].title), std::u16string(b[i].title));
            }
            // The place where reading stops has to agree too, since later reads go on from there.
            EXPECT_EQ(fast->Tell(), slow->Tell());
        }
    }
}

TEST(FastTextScans, TheSearchAgreesWithTheStreamsOwn) {
    ScopedCodePage codePage(936);
    std::mt19937 random(5);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = HeadingSoup(random, 2000 + random() % 40000);
        std::u16string text = IconvDecode("GBK", bytes);
        size_t from = random() % text.size(), length = 1 + random() % 6;
        // Every fourth round looks for a phrase that is not built from the parts, to cover the
        // failing search. The others take one to six characters from the text itself, cut short at
        // its end.
        std::u16string pattern = round % 4 == 0 ? u"不在书里的字" : text.substr(from, std::min(length, text.size() - from));
        auto fast = MemoryStream(bytes), slow = MemoryStream(bytes);
        // Any byte may be the start, even the second half of a character, and both searches must
        // then read the misaligned text alike.
        DWORD start = DWORD(random() % bytes.size());
        fast->Seek(start);
        slow->Seek(start);
        // Later rounds start where the one before left the stream, so a wrong resting place would
        // also show up as a different next hit.
        for (int repeat = 0; repeat < 3; ++repeat) {
            DWORD fp = 0, fl = 0, sp = 0, sl = 0;
            BOOL f = FindInStream(*fast, pattern.data(), int(pattern.size()), fp, fl);
            BOOL s = slow->Find(pattern.data(), int(pattern.size()), sp, sl);
            ASSERT_EQ(f, s);
            if (f) {
                EXPECT_EQ(fp, sp);
                EXPECT_EQ(fl, sl);
            }
            EXPECT_EQ(fast->Tell(), slow->Tell());
        }
    }
}

}  // namespace
