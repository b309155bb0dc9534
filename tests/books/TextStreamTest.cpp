#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "books/TextStream.h"
#include "books/TxtBook.h"
#include "platform/win/WideString.h"
#include "support/IconvText.h"
#include "support/ScopedCodePage.h"

namespace {

CMemoryStream* MemoryFile(const std::string& bytes) {
    BYTE* buffer = new BYTE[bytes.size() + 1];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return new CMemoryStream(buffer, DWORD(bytes.size()), u"mem.txt");
}

CTxtBook* MemoryBook(const std::string& bytes) {
    auto* book = new CTxtBook(MemoryFile(bytes));
    book->Open(u"mem.txt");
    return book;
}

// A TXT book read with the codec given, whatever its first bytes look like.
class CodecBook : public CTxtBook {
public:
    CodecBook(const std::string& bytes, CTextCodec* codec) : CTxtBook(MemoryFile(bytes)), codec(codec) {}
    ~CodecBook() override { delete codec; }
    int Open(const WCHAR* path) override {
        if (!CTxtBook::Open(path)) return 0;
        std::swap(codec_, codec);
        Seek(0);
        return 1;
    }

private:
    CTextCodec* codec;
};

std::unique_ptr<CBufferedTextStream> Stream(const std::string& bytes, DWORD window, UINT codePage = 936) {
    qmtest::ScopedCodePage scoped(codePage);
    auto stream = std::make_unique<CBufferedTextStream>();
    EXPECT_EQ(stream->Open(MemoryBook(bytes), window), 1);
    stream->Seek(0);
    return stream;
}

// The text given, after the codec's byte-order mark.
std::unique_ptr<CBufferedTextStream> CodecStream(const std::string& text, CTextCodec* codec, DWORD window) {
    std::string bytes = codec->BomBytes() ? std::string(reinterpret_cast<const char*>(codec->BomBytes()),
                                                        size_t(codec->BomLength())) + text
                                          : text;
    auto* book = new CodecBook(bytes, codec);
    auto stream = std::make_unique<CBufferedTextStream>();
    if (!book->Open(u"mem.txt") || !stream->Open(book, window)) return nullptr;
    stream->Seek(0);
    return stream;
}

// Every codec, made as a book of its kind would make it.
struct CodecKind {
    const char* name;
    std::function<CTextCodec*()> make;
};
const CodecKind kCodecs[] = {
    {"GBK", [] { return new CGbkCodec(); }},
    {"ANSI 936", [] { return new CAnsiCodec(936); }},
    {"ANSI 950", [] { return new CAnsiCodec(950); }},
    {"BIG5", [] { return new CBig5Codec(950); }},
    {"UTF-8", [] { return new CUtf8Codec(); }},
    {"UTF-8 plain", [] { return new CUtf8PlainCodec(); }},
    {"UTF-16LE", [] { return new CUtf16LECodec(); }},
    {"UTF-16BE", [] { return new CUtf16BECodec(); }},
};
const CodecKind& Kind(const std::string& name) {
    for (const CodecKind& kind : kCodecs) {
        if (name == kind.name) return kind;
    }
    std::abort();
}

// Reads the whole text forward and then back: the characters and where each begins.
struct Walks {
    std::u16string forward, backward;
    std::vector<DWORD> forwardStarts, backwardStarts;
    bool reachedEnd = false, reachedStart = false;
};
Walks WalkBothWays(CBufferedTextStream& s) {
    Walks w;
    s.Seek(0);
    for (WCHAR c = 0; w.forwardStarts.push_back(s.Tell()), s.ReadChar(c);) w.forward += c;
    w.forwardStarts.pop_back();
    w.reachedEnd = s.AtEnd();
    for (WCHAR c = 0; s.ReadCharBackward(c);) {
        w.backward.insert(w.backward.begin(), c);
        w.backwardStarts.insert(w.backwardStarts.begin(), s.Tell());
    }
    w.reachedStart = s.AtStart();
    return w;
}

void ExpectMirror(const Walks& w) {
    EXPECT_TRUE(w.reachedEnd);
    EXPECT_TRUE(w.reachedStart);
    EXPECT_EQ(Utf16ToUtf8(w.backward), Utf16ToUtf8(w.forward));
    EXPECT_EQ(w.backwardStarts, w.forwardStarts);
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
}

TEST(TextStream, DamagedTextReadsTheSameBothWays) {
    // A lead byte with no trail after it stands for itself in BIG5; a lead byte missing
    // its continuation bytes, a pair the code page refuses and a character the end of
    // the text cuts short are each one U+FFFD, and the next character stands.
    struct Case {
        const char* codec;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"BIG5", "\x41\xA4\x20\x42", u"A\u00A4 B"},
        {"BIG5", "\xA4\xA4\xA4\x20\x42", u"中\u00A4 B"},
        {"BIG5", "\x41\xA4", u"A\u00A4"},
        {"UTF-8 plain", "x\xC3" "AB", u"x\uFFFDAB"},
        {"UTF-8 plain", "\xE4\xB8" "A\x80\xE4\xB8", u"\uFFFD\uFFFDA\uFFFD\uFFFD\uFFFD"},
        {"GBK", "\xB1\xBE\x81\x7F\x41", u"本\uFFFDA"},
        {"GBK", "A\xD6", u"A\uFFFD"},
        {"GBK", "\xD6\xD0\xFF\x80", u"中\uFFFD€"},
        {"ANSI 950", "\xA4\xA4\x81\x7F\x41\xA4", u"中\uFFFDA\uFFFD"},
        {"UTF-16LE", std::string("A\0B", 3), u"A\uFFFD"},
        {"UTF-16BE", std::string("\0A\0", 3), u"A\uFFFD"},
    };
    for (const Case& c : cases) {
        for (DWORD window : {8u, 9u, 64u}) {
            SCOPED_TRACE(std::string(c.codec) + " " + Utf16ToUtf8(c.text) + " window " + std::to_string(window));
            auto s = CodecStream(c.bytes, Kind(c.codec).make(), window);
            ASSERT_TRUE(s);
            Walks w = WalkBothWays(*s);
            EXPECT_EQ(Utf16ToUtf8(w.forward), Utf16ToUtf8(c.text));
            ExpectMirror(w);
        }
    }
}

TEST(TextStream, AChangedCodePageReachesABookWhenItIsReopened) {
    const std::string bytes = qmtest::IconvEncode("GBK", u"本中文");  // 本 keeps it from looking like UTF-8
    qmtest::ScopedCodePage codePage(936);
    CBufferedTextStream s;
    ASSERT_EQ(s.Open(MemoryBook(bytes), 8), 1);
    s.Seek(0);
    MultiByteCodePage = 950;  // changed in the settings while the book is open
    EXPECT_EQ(ReadAll(s), u"本中文");
    EXPECT_EQ(ReadAllBackward(s), u"本中文");
    DWORD found = 0, length = 0;
    ASSERT_EQ(s.Find(u"文", 1, found, length), 1);  // searched for as GBK still
    EXPECT_EQ(found, 4u);
    ASSERT_EQ(s.Open(MemoryBook(bytes), 8), 1);
    s.Seek(0);
    EXPECT_EQ(ReadAll(s), qmtest::IconvDecode("BIG5", bytes));
}

TEST(TextStream, RandomBytesReadTheSameBothWaysInEveryCodec) {
    // Mostly bytes that lead, trail, continue or end lines, so that damage is dense.
    const BYTE alphabet[] = {0x00, 0x0A, 0x0D, 0x20, 0x41, 0x5C, 0x7F, 0x80, 0x81, 0x9F, 0xA1,
                             0xA4, 0xB0, 0xBF, 0xC3, 0xD6, 0xE4, 0xEF, 0xF0, 0xF9, 0xFE, 0xFF};
    std::mt19937 random(5);
    for (int n = 0; n < 150; ++n) {
        std::string bytes(2 + random() % 90, '\0');
        for (char& b : bytes) b = char(random() % 4 ? alphabet[random() % sizeof alphabet] : random() % 256);
        if (DetectTextEncoding(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size())) == kEncodingUtf32LE)
            continue;  // no TXT book to read it
        for (const CodecKind& kind : kCodecs) {
            for (DWORD window : {8u, 11u, 32u}) {
                auto s = CodecStream(bytes, kind.make(), window);
                ASSERT_TRUE(s);
                SCOPED_TRACE(std::string(kind.name) + " window " + std::to_string(window) + " case " + std::to_string(n));
                ExpectMirror(WalkBothWays(*s));
                if (HasFailure()) return;
            }
        }
    }
}

TEST(TextStream, ALongRunOfLeadBytesIsPairedFromWhereItBegins) {
    // Over 20 KB of bytes that can all lead, after one that cannot and before one that
    // ends the run: whether the last lead byte pairs with what follows depends on where
    // the run began, far before any window read backward from the end or placed around
    // a character near it. (A GBK lead byte takes a Latin letter as its trail; a BIG5
    // lead byte before 80 stands alone.)
    struct Case {
        const char* codec;
        char lead;
        std::string after;
    } cases[] = {{"GBK", '\xB0', "abc"}, {"BIG5", '\xA4', "\x80" "abc"}};
    for (const Case& c : cases) {
        for (size_t run : {20001u, 20002u}) {
            std::string bytes = "x" + std::string(run, c.lead) + c.after;
            for (DWORD window : {64u, CBufferedTextStream::kDocumentWindow}) {
                SCOPED_TRACE(std::string(c.codec) + " " + std::to_string(run) + " lead bytes, window " +
                             std::to_string(window));
                auto s = CodecStream(bytes, Kind(c.codec).make(), window);
                ASSERT_TRUE(s);
                Walks w = WalkBothWays(*s);
                ExpectMirror(w);
                // Each in a stream of its own, that has not read the run before.
                size_t count = w.forward.size();
                for (size_t k = count - 8; k <= count; ++k) {
                    auto fresh = CodecStream(bytes, Kind(c.codec).make(), window);
                    ASSERT_EQ(fresh->Seek(k < count ? w.forwardStarts[k] : DWORD(bytes.size())), 1);
                    WCHAR ch = 0;
                    for (size_t j = k; j > k - 3; --j) {
                        ASSERT_EQ(fresh->ReadCharBackward(ch), 1);
                        EXPECT_EQ(ch, w.forward[j - 1]);
                        EXPECT_EQ(fresh->Tell(), w.forwardStarts[j - 1]) << "back from character " << k;
                    }
                }
            }
        }
    }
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
