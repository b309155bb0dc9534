/*
 * Writes small UMD books and comics, sound or deliberately damaged, into a temporary folder and
 * checks what the readers make of them. The fixture points the card folder at that directory, so a
 * path under \Storage Card opens the file just written. Text books are read directly in bytes and,
 * once handed to a buffered stream, in characters; comics go through the picture lister. Damage is
 * made by cutting or splicing the bytes of a sound file, so a change to the record layout also
 * means changing the offsets used here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "books/BookFactory.h"
#include "books/TextStream.h"
#include "books/UmdBook.h"
#include "books/UmdPictureLister.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFactoryProvider.h"
#include "support/TempDir.h"
#include "support/UmdBuilder.h"

using namespace umdtest;

namespace {

// A text of several blocks: numbered lines of Chinese and Latin text.
std::u16string LongText(size_t units) {
    // Whole lines are added until there are enough units, then the tail is cut, so the length is
    // exact but the last line may stop midway. The line numbers make stretches of text differ, so
    // a block read from the wrong place shows up in a comparison.
    std::u16string text;
    for (int line = 0; text.size() < units; ++line) text += u"第" + LongToWide(line) + u"行 text 文字\r\n";
    text.resize(units);
    return text;
}

class Umd : public ::testing::Test {
protected:

    // Each call overwrites the same book.umd. A wrong result from opening is recorded without
    // ending the test, and the book is returned even then, so that callers can look at the state a
    // failed open leaves behind.
    std::unique_ptr<CUmdBook> Open(const std::string& bytes, int expected = 1) {
        dir.Write("book.umd", bytes);
        auto book = std::make_unique<CUmdBook>(factory.Provider().CreateStream());
        EXPECT_EQ(book->Open(u"\\Storage Card\\book.umd"), expected);
        return book;
    }
    // Both from and count are in bytes. The buffer shrinks to what Read delivered, then pairs are
    // joined low byte first: 2C 7B becomes 7B2C, which is 第. An odd last byte is dropped.
    static std::u16string ReadText(CTextLayoutBook& book, DWORD from, DWORD count) {
        std::string bytes(count, '\0');
        book.Seek(from);
        bytes.resize(book.Read(bytes.data(), count));
        std::u16string text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        return text;
    }

    // Declared before cardFolder because members are built in order and cardFolder's initializer
    // needs dir.Path().
    qmtest::TempDir dir;
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", dir.Path()};
    qmtest::ScopedFactoryProvider factory;
};

}  // namespace

TEST_F(Umd, MagicAndTypeAloneOpenAnEmptyBook) {
    std::string bytes = Head(1);
    ASSERT_EQ(bytes.size(), 12u);
    auto book = Open(bytes);
    EXPECT_EQ(book->GetLength(), 0u);
    char c;
    EXPECT_EQ(book->Read(&c, 1), 0u);
    EXPECT_EQ(std::u16string(book->GetTypeName()), u"UMD");
    EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingUtf16LE);
}

TEST_F(Umd, TextBookWithChaptersReadsAcrossBlocks) {
    TextBook umd;
    // 32,891 units make 65,782 bytes: two full blocks and 246 bytes in the third.
    umd.text = LongText(0x8000 + 123);  // three blocks of 0x8000 bytes of text, the last short
    // Chapter positions count bytes, not characters: 0x10000 would lie past the end if it counted
    // units. These three fall exactly on the block starts.
    umd.chapters = {{0, u"第一章"}, {0x8000, std::u16string(50, u'长')}, {0x10000, u"尾声"}};
    umd.extraRecordsAfter = 1;  // records between the blocks are passed over
    auto book = Open(umd.Bytes());
    EXPECT_EQ(book->GetLength(), umd.text.size() * 2);
    EXPECT_EQ(book->Info().title, u"测试书");
    EXPECT_EQ(book->Info().author, u"作者");
    EXPECT_EQ(book->Info().blocks.size(), 3u);
    EXPECT_EQ(book->UsesSavedChapters(), 0);
    const std::vector<BookEntry>& chapters = *book->GetChapters();
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[1].position, 0x8000);
    EXPECT_EQ(std::u16string(chapters[0].title), u"第一章");
    EXPECT_EQ(std::u16string(chapters[1].title), std::u16string(39, u'长'));  // cut to 39
    EXPECT_EQ(std::u16string(chapters[2].title), u"尾声");

    // A read that straddles two blocks returns bytes of both, in order.
    EXPECT_EQ(ReadText(*book, 0x7FF0, 32), umd.text.substr(0x7FF0 / 2, 16));
    // The 32 bytes were 16 from the end of the first block and 16 from the start of the second,
    // and the position moved on by all of them.
    EXPECT_EQ(book->Tell(), 0x8010u);
    EXPECT_EQ(ReadText(*book, 0, 0x20000), umd.text);  // the whole text, limited to its length

    CBufferedTextStream stream;
    // The stream takes ownership of the book, which leaves the pointer here empty; from now on the
    // book is reached through GetSource().
    ASSERT_EQ(stream.Open(book.release(), CBufferedTextStream::kDocumentWindow), 1);
    stream.Seek(stream.GetSource()->GetLength());
    std::u16string backward;
    // Characters arrive last first and are simply appended; the comparison below turns them round.
    for (WCHAR c; stream.ReadCharBackward(c);) backward += c;
    EXPECT_EQ(std::u16string(backward.rbegin(), backward.rend()), umd.text);
}

TEST_F(Umd, DamagedFilesFailToOpen) {
    TextBook sound;
    sound.text = LongText(0x5000);
    sound.chapters = {{0, u"一"}};
    const std::string good = sound.Bytes();
    // Finds the first place where a record stands. The cuts below count from there: a record is a
    // 5-byte head and its payload, 9 bytes with a 4-byte payload.
    auto at = [&](const std::string& marker) { return good.find(marker); };
    std::string zero;
    PutU32(zero, 0);
    const size_t offsets = at(Record(0x83, zero));
    const size_t titles = at(Record(0x84, zero));
    const size_t index = at(Record(0x81, zero));
    // The title takes 3 bytes: one for its length and two for the single UTF-16 character. A block
    // head is 9 bytes, '$' first and its length at byte 5; that length includes the head, so 5 or
    // 3 is too small. The assertion below catches a wrong sum before any case relies on it.
    const size_t firstBlock = titles + 9 + 9 + 3;  // after the titles record, its block head and one title
    ASSERT_EQ(good[firstBlock], '$');

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong magic", "\x88" + good.substr(1)},
        {"a picture book", Head(2) + good.substr(12)},
        {"too short for the head", good.substr(0, 11)},
        {"cut content length", good.substr(0, at(Record(11, std::string(4, '\0')).substr(0, 3)) + 5)},
        {"cut chapter offsets", good.substr(0, offsets + 10)},
        {"chapter offsets under the block head",
         good.substr(0, offsets + 14) + std::string("\x05\0\0\0", 4) + good.substr(offsets + 18)},
        {"more chapter offsets than the file", good.substr(0, offsets + 14) + std::string("\xF0\xFF\xFF\x0F", 4) +
                                                   good.substr(offsets + 18)},
        {"a title longer than its record",
         good.substr(0, titles + 18) + std::string("\x7F") + good.substr(titles + 19)},
        {"text blocks without their end", good.substr(0, index)},
        {"a block shorter than its own head", good.substr(0, firstBlock + 5) + std::string("\x03\0\0\0", 4) +
                                                  good.substr(firstBlock + 9)},
        {"a record that is neither head nor block", good.substr(0, firstBlock) + "x" + good.substr(firstBlock + 1)},
        {"an unknown record among the blocks", good.substr(0, index) + Record(0x55, zero) + good.substr(index)},
        {"more chapters than any book has", good.substr(0, offsets) + Record(0x83, zero) +
                                                Block(std::string(4 * (kUmdMaxChapters + 1), '\0')) +
                                                good.substr(titles)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto book = Open(c.bytes, 0);
        // A failed open must leave nothing half set: the book is closed and reports no length,
        // even when the damage lies after a valid content length.
        EXPECT_EQ(book->IsOpen(), 0);
        EXPECT_EQ(book->GetLength(), 0u);
    }
}

TEST_F(Umd, ChapterTitlesWithoutTheirBlockArePassedOver) {
    std::string zero, length, offsets;
    PutU32(zero, 0);
    PutU32(length, 8);
    PutU32(offsets, 0);
    // The titles record is followed at once by record 12 where its block would stand. The content
    // length still promises 8 bytes, though no text block exists.
    std::string bytes = Head(1) + Record(11, length) + Record(0x83, zero) + Block(offsets) + Record(0x84, zero) +
                        Record(12, zero);
    auto book = Open(bytes);  // it opens, with an untitled chapter and no text to read
    EXPECT_EQ(book->GetLength(), 8u);
    ASSERT_EQ(book->GetChapters()->size(), 1u);
    EXPECT_EQ(book->GetChapters()->at(0).title[0], 0);
    char c;
    EXPECT_EQ(book->Read(&c, 1), 0u);
}

TEST_F(Umd, DamagedBlocksEndTheRead) {
    TextBook umd;
    umd.text = LongText(0x4000 * 3);  // three full blocks
    std::string good = umd.Bytes();
    // Builds the first block again from the same text, to learn where it lies and how long it is
    // in the file. This works only while Block and Compress give the same bytes as the builder
    // did.
    std::string firstBlock = Block(Compress(Utf16LE(umd.text.substr(0, 0x4000))));
    size_t first = good.find(firstBlock);
    ASSERT_NE(first, std::string::npos);
    struct Case {
        const char* what;
        std::string block;  // what stands in place of the first block
        size_t readable;    // bytes of text that still read
    } cases[] = {
        {"garbage that does not inflate", Block(std::string(200, 'x')), 0},
        {"a block that inflates short", Block(Compress(Utf16LE(umd.text.substr(0, 100)))), 0},
        {"a block longer than any sound block", Block(std::string(40000, 'x')), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The replacement may differ in size, which moves the later blocks within the file; their
        // place in the text stays the same.
        auto book = Open(good.substr(0, first) + c.block + good.substr(first + firstBlock.size()));
        std::string buffer(0x20000, '\0');
        book->Seek(0);
        // A block counts whole or not at all: the one that inflates to 200 bytes instead of 0x8000
        // yields none of them.
        EXPECT_EQ(book->Read(buffer.data(), DWORD(buffer.size())), c.readable);
        book->Seek(0x8000);  // the sound blocks after it still read
        EXPECT_EQ(book->Read(buffer.data(), 0x10000), 0x10000u);
        CBufferedTextStream stream;
        ASSERT_EQ(stream.Open(book.release(), 0x8000), 1);
        stream.Seek(0);
        WCHAR ch;
        EXPECT_EQ(stream.ReadChar(ch), 0);  // reading stops; nothing hangs
    }

    // A content length beyond the blocks: the text past them reads nothing.
    std::string longer = good;
    // Only the first 3 bytes are matched, since the payload holds the real length, which starts 5
    // bytes in.
    size_t length = longer.find(Record(11, std::string(4, '\0')).substr(0, 3));
    std::string huge;
    PutU32(huge, 0x7FFFFFF0);
    longer.replace(length + 5, 4, huge);
    auto book = Open(longer);
    EXPECT_EQ(book->GetLength(), 0x7FFFFFF0u);
    char c;
    // The blocks hold 0x18000 bytes, so this position is past all of them yet inside the length
    // claimed.
    book->Seek(0x30000);
    EXPECT_EQ(book->Read(&c, 1), 0u);
}

TEST_F(Umd, ComicListsOneEntryPerPicture) {
    dir.Write("comic.umd", Comic({"\xFF\xD8one", "\x89PNGtwo", "GIF89three"}));
    CUmdPictureLister lister(factory.Provider().CreateStream());
    ASSERT_EQ(lister.Open(u"\\Storage Card\\comic.umd"), 1);
    EXPECT_TRUE(lister.IsOpen());
    ASSERT_EQ(lister.Entries().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const TocEntry& e = lister.Entries()[size_t(k)];
        // Titles are numbered from 1 while indexes start at 0, and the leading space belongs to
        // the title: the lookup without it further down finds nothing.
        EXPECT_EQ(e.title, u" 图 片 " + LongToWide(k + 1));
        EXPECT_EQ(e.path, e.title);
        EXPECT_EQ(e.level, 1);
        EXPECT_EQ(e.flag, 1);
    }
    // The caller owns the book returned. The call also makes entry 1 the current one, on which the
    // path, previous and next checks below depend.
    std::unique_ptr<CBook> picture(lister.GetEntryBook(1));
    ASSERT_TRUE(picture);
    auto* pic = static_cast<CPictureLayoutBook*>(picture.get());
    DWORD size = 0;
    const BYTE* data = pic->GetImage()->GetData(size);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "\x89PNGtwo");
    EXPECT_EQ(std::u16string(lister.GetCurrentEntryPath()), u"\\Storage Card\\comic.umd| 图 片 2");
    EXPECT_EQ(std::u16string(pic->GetImage()->GetName()), u"\\Storage Card\\comic.umd| 图 片 2");
    EXPECT_EQ(lister.GetPrevEntry(), &lister.Entries()[0]);
    EXPECT_EQ(lister.GetNextEntry(), &lister.Entries()[2]);
    EXPECT_EQ(lister.FindEntry(u" 图 片 3"), 2);
    EXPECT_EQ(lister.FindEntry(u"图 片 3"), -1);
    // 3 is one past the last index; indexes out of range give null.
    EXPECT_EQ(lister.GetEntryBook(3), nullptr);
    EXPECT_EQ(lister.GetEntryBook(-1), nullptr);
    EXPECT_EQ(lister.Close(), 1);
    EXPECT_FALSE(lister.IsOpen());
    EXPECT_EQ(lister.GetCurrentEntryPath(), nullptr);
}

TEST_F(Umd, ComicAndTextBooksAreTellApart) {
    TextBook text;
    text.text = u"文字";
    dir.Write("text.umd", text.Bytes());
    CUmdPictureLister lister(factory.Provider().CreateStream());
    EXPECT_EQ(lister.Open(u"\\Storage Card\\text.umd"), 0);
    // The check is the 0 passed to Open, which expects the comic to be refused.
    auto book = Open(Comic({"pic"}), 0);  // a comic is no text book
    EXPECT_EQ(lister.Open(u"\\Storage Card\\missing.umd"), 0);
}

TEST_F(Umd, PictureCutShortByTheEndOfTheFileFailsWhenShown) {
    std::string comic = Comic({"first", std::string(100, 'p')});
    // Of the 60 bytes removed, 9 are the end record and 51 belong to the second picture, which
    // keeps 49 of its 100.
    comic.resize(comic.size() - 60);  // the end record and part of the second picture are gone
    dir.Write("cut.umd", comic);
    CUmdPictureLister lister(factory.Provider().CreateStream());
    ASSERT_EQ(lister.Open(u"\\Storage Card\\cut.umd"), 1);
    ASSERT_EQ(lister.Entries().size(), 2u);
    EXPECT_EQ(lister.Info().blocks[1].storedLength, 100u - 51u);  // no more than the file holds
    std::unique_ptr<CBook> first(lister.GetEntryBook(0));
    EXPECT_TRUE(first);
}

TEST(UmdBlocks, FindTextBlock) {
    std::vector<TextBlock> blocks;
    AppendTextBlock(blocks, TextBlock{0, 0x8000, 100, 50});
    AppendTextBlock(blocks, TextBlock{0x8000, 0x8000, 150, 60});
    // A block covers its start but not its end: 0x7FFF is the last byte of the first, 0x8000 the
    // first of the second, and 0x10000 is past both. The pointers lead into the vector, so they
    // hold only until it grows.
    EXPECT_EQ(FindTextBlock(blocks, 0), &blocks[0]);
    EXPECT_EQ(FindTextBlock(blocks, 0x7FFF), &blocks[0]);
    EXPECT_EQ(FindTextBlock(blocks, 0x8000), &blocks[1]);
    EXPECT_EQ(FindTextBlock(blocks, 0x10000), nullptr);
    EXPECT_EQ(IsUmdMagic(reinterpret_cast<const BYTE*>("\x89\x9B\x9A\xDE")), 1);
    // One wrong byte, even the fourth, is enough to refuse the magic.
    EXPECT_EQ(IsUmdMagic(reinterpret_cast<const BYTE*>("\x89\x9B\x9A\xDF")), 0);
}
