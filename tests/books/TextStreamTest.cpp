#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "books/TextStream.h"
#include "books/TxtBook.h"
#include "platform/win/WideString.h"
#include "support/IconvText.h"

namespace {

CTxtBook* MemoryBook(const std::string& bytes) {
    BYTE* buffer = new BYTE[bytes.size() + 1];
    std::memcpy(buffer, bytes.data(), bytes.size());
    auto* book = new CTxtBook(new CMemoryStream(buffer, DWORD(bytes.size()), u"mem.txt"));
    book->Open(u"mem.txt");
    return book;
}

std::unique_ptr<CBufferedTextStream> Stream(const std::string& bytes, DWORD window, UINT codePage = 936) {
    MultiByteCodePage = codePage;
    auto stream = std::make_unique<CBufferedTextStream>();
    EXPECT_EQ(stream->Open(MemoryBook(bytes), window), 1);
    stream->Seek(0);
    return stream;
}

std::u16string ReadAll(CBufferedTextStream& s) {
    std::u16string text;
    for (WCHAR c = 0; s.ReadChar(c);) text += c;
    return text;
}

std::u16string ReadAllBackward(CBufferedTextStream& s) {
    std::u16string text;
    for (WCHAR c = 0; s.ReadCharBackward(c);) text += c;
    return std::u16string(text.rbegin(), text.rend());
}

struct Encoded {
    const char* name;
    std::string bytes;
    UINT codePage;
};

// One text in every encoding, with a byte-order mark where the encoding has one.
std::vector<Encoded> Encodings(const std::u16string& text) {
    return {
        {"GBK", qmtest::IconvEncode("GBK", text), 936},
        {"BIG5", qmtest::IconvEncode("BIG5", text), 950},
        {"UTF-8", "\xEF\xBB\xBF" + qmtest::IconvEncode("UTF-8", text), 936},
        {"UTF-8 plain", qmtest::IconvEncode("UTF-8", text), 936},
        {"UTF-16LE", "\xFF\xFE" + qmtest::IconvEncode("UTF-16LE", text), 936},
        {"UTF-16BE", "\xFE\xFF" + qmtest::IconvEncode("UTF-16BE", text), 936},
    };
}

}  // namespace

TEST(TextStream, ReadsEveryEncodingBothWaysThroughSmallWindows) {
    // Characters in both Chinese code pages, a Latin letter between Chinese ones, line
    // ends, and a BIG5 character whose trail byte is a backslash.
    const std::u16string text = u"第一章 開始\r\n許功蓋是a字，中文B測試。\r\n\r\nEnd 完";
    for (const Encoded& e : Encodings(text)) {
        for (DWORD window : {8u, 9u, 10u, 11u, 13u, 16u, 64u}) {
            SCOPED_TRACE(std::string(e.name) + " window " + std::to_string(window));
            auto s = Stream(e.bytes, window, e.codePage);
            EXPECT_EQ(ReadAll(*s), text);
            EXPECT_TRUE(s->AtEnd());
            EXPECT_EQ(ReadAllBackward(*s), text);
            EXPECT_TRUE(s->AtStart());
        }
    }
    MultiByteCodePage = 936;
}

TEST(TextStream, EveryCharacterStartIsReachedBothWays) {
    const std::u16string text = u"本ab中c文\r\nd用C语言e";  // 本 keeps GBK from looking like UTF-8
    for (const Encoded& e : Encodings(text)) {
        if (e.codePage == 950) continue;  // 语 has no BIG5 form
        auto s = Stream(e.bytes, 8, e.codePage);
        std::vector<DWORD> starts;
        WCHAR c;
        do starts.push_back(s->Tell());
        while (s->ReadChar(c));
        ASSERT_EQ(starts.size(), text.size() + 1) << e.name;
        for (size_t k = 0; k < starts.size(); ++k) {
            SCOPED_TRACE(std::string(e.name) + " from character " + std::to_string(k));
            ASSERT_EQ(s->Seek(starts[k]), 1);
            EXPECT_EQ(ReadAll(*s), text.substr(k));
            ASSERT_EQ(s->Seek(starts[k]), 1);
            EXPECT_EQ(ReadAllBackward(*s), text.substr(0, k));
        }
    }
    MultiByteCodePage = 936;
}

TEST(TextStream, WindowsAreLoadedAroundThePosition) {
    auto s = Stream(std::string(40, 'x'), 8);
    ASSERT_EQ(s->Seek(3), 1);
    EXPECT_EQ(s->WindowStart(), 0u);
    EXPECT_EQ(s->WindowValid(), 8u);
    EXPECT_EQ(s->Tell(), 3u);
    ASSERT_EQ(s->Seek(20), 1);
    EXPECT_EQ(s->WindowStart(), 16u);
    EXPECT_EQ(s->Tell(), 20u);
    ASSERT_EQ(s->Seek(22), 1);  // inside the window: only the cursor moves
    EXPECT_EQ(s->WindowStart(), 16u);
    EXPECT_EQ(s->Seek(40), 1);  // the end is a valid position
    WCHAR c;
    EXPECT_EQ(s->ReadChar(c), 0);
    EXPECT_TRUE(s->AtEnd());
    EXPECT_EQ(s->Seek(41), 0);
    EXPECT_EQ(s->Tell(), 40u);
    s->Reset();
    EXPECT_EQ(s->Tell(), 0u);
    EXPECT_EQ(s->WindowValid(), 0u);
}

TEST(TextStream, BackwardNearTheStart) {
    // A UTF-16 book at byte 1 steps to byte 0 with the unit stored there.
    auto wide = Stream(std::string("\xFF\xFE" "A\0B\0", 6), 8);
    ASSERT_EQ(wide->Seek(1), 1);
    WCHAR c = 0;
    ASSERT_EQ(wide->ReadCharBackward(c), 1);
    EXPECT_EQ(c, u'A');
    EXPECT_EQ(wide->Tell(), 0u);
    EXPECT_EQ(wide->ReadCharBackward(c), 0);

    // At the very start of a UTF-8 window the character before the position comes
    // back, not the first one.
    auto utf8 = Stream("\xEF\xBB\xBF" "ab", 8);
    ASSERT_EQ(utf8->Seek(2), 1);
    ASSERT_EQ(utf8->ReadCharBackward(c), 1);
    EXPECT_EQ(c, u'b');
    EXPECT_EQ(utf8->Tell(), 1u);
    ASSERT_EQ(utf8->ReadCharBackward(c), 1);
    EXPECT_EQ(c, u'a');
}

TEST(TextStream, ALongRunOfLeadBytesIsReadBackwardWithoutLookingFar) {
    // Two megabytes of one character whose bytes can both lead: the run never ends,
    // so a window's first character is taken where the window starts.
    std::u16string text(1u << 20, u'啊');
    auto s = Stream(qmtest::IconvEncode("GBK", text), 0x8000);
    ASSERT_TRUE(s->Seek(DWORD(2u << 20)));
    EXPECT_EQ(ReadAllBackward(*s), text);
}

TEST(TextStream, FindsTextAcrossWindowEdges) {
    const std::u16string text = u"一二三四五六七八九十目标文字之后还有";
    struct Case {
        const char* name;
        const char* iconvName;
        std::string bom;
    } cases[] = {
        {"GBK", "GBK", ""}, {"UTF-8", "UTF-8", "\xEF\xBB\xBF"}, {"UTF-16LE", "UTF-16LE", "\xFF\xFE"},
        {"UTF-16BE", "UTF-16BE", "\xFE\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = qmtest::IconvEncode(c.iconvName, text), target = qmtest::IconvEncode(c.iconvName, u"目标文字");
        // Windows just large enough for the pattern, so that it straddles window edges.
        DWORD n = DWORD(target.size());
        for (DWORD window : {n, n + 1, n + 3, 64u}) {
            auto s = Stream(c.bom + body, window);
            DWORD found = 0, length = 0;
            ASSERT_EQ(s->Find(u"目标文字", 4, found, length), 1) << window;
            EXPECT_EQ(found, body.find(target));
            EXPECT_EQ(length, target.size());
            EXPECT_EQ(s->Tell(), found + length);
            EXPECT_EQ(s->Find(u"目标文字", 4, found, length), 0);  // only once
        }
    }
}

TEST(TextStream, SearchesThatCannotSucceedEnd) {
    auto s = Stream(std::string(100, 'a') + "needle", 8);
    DWORD found = 0, length = 0;
    std::u16string longer(20, u'a');  // longer than the window
    EXPECT_EQ(s->Find(longer.data(), int(longer.size()), found, length), 0);
    s->Seek(0);
    EXPECT_EQ(s->Find(u"needle", 6, found, length), 1);
    EXPECT_EQ(found, 100u);
    EXPECT_EQ(s->Find(u"", 0, found, length), 0);
    EXPECT_EQ(s->Find(nullptr, 3, found, length), 0);

    auto big5 = Stream("\xA4\xA4\xA4\xE5", 8, 950);
    EXPECT_EQ(big5->Find(u"中", 1, found, length), 0);  // BIG5 text is never encoded
    MultiByteCodePage = 936;
}

TEST(TextStream, OpenTakesTheBookEvenWhenItFails) {
    CBufferedTextStream s;
    auto* closed = new CTxtBook(nullptr);
    EXPECT_EQ(s.Open(closed, 8), 0);  // deleted by the stream
    EXPECT_EQ(s.Open(nullptr, 8), 0);
    EXPECT_FALSE(s.IsOpen());
    WCHAR c;
    EXPECT_EQ(s.ReadChar(c), 0);
    EXPECT_EQ(s.ReadCharBackward(c), 0);
    EXPECT_EQ(s.Close(), 0);
    ASSERT_EQ(s.Open(MemoryBook("abc"), 1), 1);  // tiny windows are enlarged
    s.Seek(0);
    EXPECT_EQ(ReadAll(s), u"abc");
    EXPECT_EQ(s.Close(), 1);
    EXPECT_EQ(s.GetSource(), nullptr);

    // Opened again with the book it holds, once that book was closed behind its back.
    ASSERT_EQ(s.Open(MemoryBook("abc"), 8), 1);
    s.GetSource()->Close();
    EXPECT_EQ(s.Open(s.GetSource(), 8), 0);
    EXPECT_EQ(s.GetSource(), nullptr);
    EXPECT_EQ(s.ReadChar(c), 0);
}

TEST(TextStream, HolderDeletesItsStream) {
    CTextStreamHolder holder;
    EXPECT_EQ(holder.GetSource(), nullptr);
    EXPECT_FALSE(holder.paragraphStart);
    EXPECT_EQ(holder.lastLineEnd, 0);
    holder.stream = new CBufferedTextStream();
    CTxtBook* book = MemoryBook("text");
    holder.stream->Open(book, CBufferedTextStream::kDocumentWindow);
    EXPECT_EQ(holder.GetSource(), book);
}
