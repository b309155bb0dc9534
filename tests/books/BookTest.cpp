/*
 * Drives text and picture books through the book factory and checks what opening, reading, seeking
 * and closing answer, and how contents entries compare. The fixture points the card folder at a
 * temporary directory and gives the factory a file provider, so a test writes a file, asks the
 * factory for a book by type and opens it by its device path. A memory stream handed to the
 * factory takes the place of the file. Creating a book does not open it; Open decides whether the
 * bytes are usable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "books/BookFactory.h"
#include "books/TxtBook.h"
#include "books/UmdBook.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFactoryProvider.h"
#include "support/TempDir.h"

namespace {

class Books : public ::testing::Test {
protected:
    static std::u16string Dev(const std::string& name) { return u"\\Storage Card\\" + Utf8ToUtf16(name); }

    // A TXT book opened on a file holding bytes.
    std::unique_ptr<CTextLayoutBook> OpenTxt(const std::string& bytes, int expectOpen = 1) {
        dir.Write("book.txt", bytes);
        std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"txt", nullptr));
        EXPECT_TRUE(book);
        EXPECT_EQ(book->Open(Dev("book.txt").c_str()), expectOpen);
        return book;
    }

    // Copies the bytes into a new[] buffer that the stream takes over, so the stream may outlive
    // the string. The result is a bare pointer: it must go to a book or into a smart pointer.
    static CMemoryStream* Memory(const std::string& bytes, const char16_t* name) {
        BYTE* buffer = new BYTE[bytes.size()];
        std::memcpy(buffer, bytes.data(), bytes.size());
        return new CMemoryStream(buffer, DWORD(bytes.size()), name);
    }

    // Stands before cardFolder, whose initialiser calls dir.Path(). Members are destroyed in
    // reverse order, so the folder also outlasts the setting that names it.
    qmtest::TempDir dir;
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", dir.Path()};
    qmtest::ScopedFactoryProvider factory;
};

// A picture book with a contents list, to see the first and last entry answers.
class ListedBook : public CPicBook {
public:
    ListedBook() : CPicBook(nullptr) {}
    int HasContents() const override { return 1; }
    TocList* GetContents() override { return &list; }
    const TocEntry* GetCurrentEntry() override { return current; }
    TocList list;
    const TocEntry* current = nullptr;
};

}  // namespace

TEST_F(Books, FactoryMakesBooksByExtension) {
    struct Case {
        const char16_t* type;
        const char16_t* made;
    } cases[] = {
        {u"txt", u"TXT"}, {u"TXT", u"TXT"}, {u"Umd", u"UMD"}, {u"EPUB", nullptr}, {u"FB2", nullptr},
        {u"PDB", nullptr}, {u"doc", nullptr}, {u"", nullptr},
    };
    // A null in made stands for no book. The type matches in either case, so txt and TXT both give
    // a book that calls itself TXT.
    for (const Case& c : cases) {
        std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(c.type, nullptr));
        EXPECT_EQ(book ? std::u16string(book->GetTypeName()) : u"none", c.made ? c.made : u"none")
            << Utf16ToUtf8(c.type);
        if (book) {
            EXPECT_EQ(book->IsOpen(), 0);
        }
    }
    EXPECT_EQ(GetBookFactory()->CreateTextBook(nullptr, nullptr), nullptr);
    // An unknown type leaves a given stream with the caller.
    std::unique_ptr<CMemoryStream> stream(Memory("abc", u"x"));
    // Passed with get() and not release(), so the unique_ptr still deletes the stream. If the
    // factory kept or deleted it on this failing path, it would be freed twice.
    EXPECT_EQ(GetBookFactory()->CreateTextBook(u"EPUB", stream.get()), nullptr);

    // The type umd is taken here as well as by CreateTextBook, so the caller's choice of method
    // decides between the text and the picture book.
    for (const char16_t* type : {u"PIC", u"umd", u"jpg", u"PNG", u"gif", u"BMP"}) {
        std::unique_ptr<CPictureLayoutBook> book(GetBookFactory()->CreatePictureBook(type, nullptr));
        ASSERT_TRUE(book) << Utf16ToUtf8(type);
        EXPECT_EQ(std::u16string(book->GetTypeName()), u"PIC");
    }
    EXPECT_EQ(GetBookFactory()->CreatePictureBook(u"CBZ", nullptr), nullptr);

    // Without its provider the factory makes no book even for types it knows, while GetBookFactory
    // goes on giving the same object.
    factory.Release();
    EXPECT_EQ(GetBookFactory()->CreateTextBook(u"TXT", nullptr), nullptr);
    EXPECT_EQ(GetBookFactory()->CreatePictureBook(u"JPG", nullptr), nullptr);
    EXPECT_EQ(GetBookFactory(), GetBookFactory());
}

TEST_F(Books, TxtBookPassesOverTheByteOrderMark) {
    auto book = OpenTxt("\xEF\xBB\xBF" "abc");
    // Three mark bytes and three of text: GetSize counts the whole file, 6, while GetLength, Read
    // and Tell know only the 3 bytes after the mark.
    EXPECT_EQ(book->GetLength(), 3u);
    EXPECT_EQ(book->GetSize(), 6u);
    EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingUtf8);
    char buffer[8] = {};
    EXPECT_EQ(book->Read(buffer, 8), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(book->Tell(), 3u);
    EXPECT_EQ(std::u16string(book->GetPath()), Dev("book.txt"));
    EXPECT_EQ(book->UsesSavedChapters(), 1);
    EXPECT_EQ(book->GetChapters(), nullptr);
    EXPECT_EQ(book->GetLinkMap(), nullptr);
    // Starts non-empty, so the check shows that ResolveLink clears the string and does not merely
    // leave it alone.
    std::u16string link = u"x";
    book->ResolveLink(link, LinkRecord());
    EXPECT_EQ(link, u"");
}

TEST_F(Books, TxtBookSeeksWithinItsText) {
    // The length 8 is given because a string built from the bare literal would end at the first
    // NUL.
    std::string bytes = "\xFF\xFE" + std::string("a\0b\0c\0d\0", 8);
    auto book = OpenTxt(bytes);
    EXPECT_EQ(book->GetLength(), 8u);
    EXPECT_EQ(book->Seek(8), 10u);  // the end: nothing moves
    EXPECT_EQ(book->Tell(), 0u);
    // Offsets count bytes from after the two mark bytes. Text offset 6 is file offset 8, where the
    // d stands, and 7 is its zero high byte; a seek into the middle of a character is accepted.
    book->Seek(7);
    EXPECT_EQ(book->Tell(), 7u);
    char c = 0;
    EXPECT_EQ(book->Read(&c, 1), 1u);  // byte 9 of the file
    EXPECT_EQ(c, '\0');
    book->Seek(6);
    EXPECT_EQ(book->Read(&c, 1), 1u);
    EXPECT_EQ(c, 'd');
}

TEST_F(Books, TxtBookOpensOnlyWhatItCanRead) {
    // The bytes FF FE begin both a UTF-16 and a UTF-32 text; the two zeros after them make the
    // third case UTF-32, which is refused. Plain ASCII such as AB counts as code page text. D6 D0
    // is no UTF-8 sequence, since D0 cannot continue a character, so that case falls to the code
    // page as well. The id is not looked at where opens is 0.
    struct Case {
        std::string bytes;
        int opens;
        EncodingId id;
    } cases[] = {
        {"", 0, 0},
        {"A", 0, 0},                                        // too short to tell
        {std::string("\xFF\xFE\0\0A\0\0\0", 8), 0, 0},      // UTF-32
        {"AB", 1, kEncodingCodePage},
        {"\xE4\xB8\x8D" "A", 1, kEncodingUtf8},             // UTF-8 without mark
        {"\xD6\xD0\xCE\xC4\xB0\xA1" "a", 1, kEncodingCodePage},
    };
    for (const Case& c : cases) {
        auto book = OpenTxt(c.bytes, c.opens);
        EXPECT_EQ(book->IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(book->GetCodec()->EncodingId(), c.id);
        } else {
            EXPECT_EQ(book->GetLength(), 0u);
            EXPECT_EQ(book->GetCodec(), nullptr);
        }
    }
    std::unique_ptr<CTextLayoutBook> missing(GetBookFactory()->CreateTextBook(u"TXT", nullptr));
    EXPECT_EQ(missing->Open(Dev("none.txt").c_str()), 0);
}

TEST_F(Books, Utf8WithoutMarkKeepsItsFirstCharacter) {
    auto book = OpenTxt("\xE4\xB8\x8D" "A");
    // The character takes three bytes and A one, which gives 4. If three bytes were passed over as
    // for a mark, only the A would be left.
    EXPECT_EQ(book->GetLength(), 4u);
    char buffer[4];
    EXPECT_EQ(book->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 3), "\xE4\xB8\x8D");
}

TEST_F(Books, TxtBookReopensAndCloses) {
    auto book = OpenTxt("hello");
    // Opening an open text book succeeds again, where a picture book answers 0. One Close undoes
    // both openings, and a further Close answers 0.
    EXPECT_EQ(book->Open(Dev("book.txt").c_str()), 1);
    EXPECT_EQ(book->Close(), 1);
    EXPECT_EQ(book->IsOpen(), 0);
    EXPECT_EQ(book->GetSize(), 0u);
    EXPECT_EQ(book->Close(), 0);
    EXPECT_EQ(book->HasContents(), 0);
    EXPECT_EQ(book->GetContents(), nullptr);
    EXPECT_EQ(book->IsFirstEntry(), 0);
    EXPECT_EQ(book->IsLastEntry(), 0);
    EXPECT_EQ(book->GoToEntry(u"x"), 0);
    EXPECT_EQ(book->GetArchivePath(), nullptr);
}

TEST_F(Books, TxtBookOverAMemoryStream) {
    // The bytes come from the stream, so the path given to Open need not exist on the card. The
    // length 9 is that of "zip entry".
    std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"TXT", Memory("zip entry", u"a.zip|b.txt")));
    ASSERT_EQ(book->Open(u"\\a.zip|b.txt"), 1);
    EXPECT_EQ(book->GetLength(), 9u);
}

TEST_F(Books, FirstAndLastEntry) {
    ListedBook book;
    EXPECT_EQ(book.IsFirstEntry(), 0);
    book.list.emplace_back(u"one", u"1.txt", 1, 1);
    // An entry alone in the list is both the first and the last. The pointer has to lead into list
    // itself, so it is set after the entry is added.
    book.current = &book.list[0];
    EXPECT_EQ(book.IsFirstEntry(), 1);
    EXPECT_EQ(book.IsLastEntry(), 1);
    book.list.emplace_back(u"two", u"2.txt", 1, 1);
    book.current = &book.list[0];  // deque elements stay where they are
    EXPECT_EQ(book.IsFirstEntry(), 1);
    EXPECT_EQ(book.IsLastEntry(), 0);
    book.current = &book.list[1];
    EXPECT_EQ(book.IsFirstEntry(), 0);
    EXPECT_EQ(book.IsLastEntry(), 1);
}

TEST_F(Books, PictureBookKeepsBytesFromMemoryAndNamesFromFiles) {
    std::unique_ptr<CPictureLayoutBook> fromMemory(
        GetBookFactory()->CreatePictureBook(u"JPG", Memory("\xFF\xD8picture", u"\\a.cbz|p.jpg")));
    ASSERT_EQ(fromMemory->Open(u"\\a.cbz|p.jpg"), 1);
    CImageBuffer* image = fromMemory->GetImage();
    ASSERT_TRUE(image);
    DWORD size = 0;
    ASSERT_TRUE(image->HasData());
    // Two bytes and the seven letters of "picture" make 9. The length is given because the buffer
    // made by Memory has no terminating NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->GetData(size)), 9), "\xFF\xD8picture");
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(std::u16string(image->GetName()), u"\\a.cbz|p.jpg");
    EXPECT_EQ(fromMemory->Open(u"\\again.jpg"), 0);  // already open
    EXPECT_EQ(fromMemory->GetEntryCount(), 1);
    EXPECT_EQ(fromMemory->GetCurrentIndex(), 0);
    EXPECT_EQ(fromMemory->IsFolder(), 0);

    dir.Write("p.png", "png bytes");
    std::unique_ptr<CPictureLayoutBook> fromFile(GetBookFactory()->CreatePictureBook(u"PNG", nullptr));
    ASSERT_EQ(fromFile->Open(Dev("p.png").c_str()), 1);
    // A book opened from a file hands out the name alone: HasData is false and GetData gives null,
    // so a caller must be ready for an image without bytes.
    EXPECT_FALSE(fromFile->GetImage()->HasData());
    EXPECT_EQ(fromFile->GetImage()->GetData(size), nullptr);
    EXPECT_EQ(std::u16string(fromFile->GetImage()->GetName()), Dev("p.png"));
    // Close answers 0 here although it does close the book, as the next two checks show. A text
    // book answers 1 in the same case, so the result cannot be read alike for both kinds.
    EXPECT_EQ(fromFile->Close(), 0);
    EXPECT_EQ(fromFile->IsOpen(), 0);
    EXPECT_EQ(fromFile->GetImage(), nullptr);

    std::unique_ptr<CPictureLayoutBook> missing(GetBookFactory()->CreatePictureBook(u"PNG", nullptr));
    EXPECT_EQ(missing->Open(Dev("none.png").c_str()), 0);
}

TEST(TocEntry, ConstructionAndComparison) {
    TocEntry plain;
    EXPECT_EQ(plain.level, 1);
    EXPECT_EQ(plain.flag, 0);
    // Narrow strings are read as code page bytes: D6 D0 becomes 中 and CE C4 becomes 文, while the
    // ASCII letters between them stay as they are.
    TocEntry narrow(std::string("\xD6\xD0"), std::string("a/\xCE\xC4.htm"), 2, 1);
    EXPECT_EQ(narrow.title, u"中");
    EXPECT_EQ(narrow.path, u"a/文.htm");
    TocEntry other(u"x", u"A/文.HTM", 1, 0);
    // The paths a/文.htm and A/文.HTM count as the same, yet the next check puts one entry before
    // the other. Sameness of path and the sort order therefore do not agree, and a container
    // ordered by < would hold both.
    EXPECT_EQ(TocEntry::IsSameEntryPath(narrow, other), 1);
    EXPECT_TRUE(other < narrow);  // case-sensitive code-unit order
    other.Assign(u"y", u"b", 3, 1);
    EXPECT_EQ(other.title, u"y");
    EXPECT_EQ(other.level, 3);
}
