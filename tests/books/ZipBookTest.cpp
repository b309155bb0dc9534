/*
 * Writes real archives to the test card and opens them as ZIP text books or CBZ picture books,
 * checking which entries are listed, in what order, and what bytes each one yields. Opening builds
 * the list and loads one entry, either the first or the one named after "|"; GoToEntry then
 * switches within that list. Several tests reuse one book across calls, so they also check what a
 * failed call leaves behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ContainerFixture.h"
#include "support/UmdBuilder.h"
#include "ZipBuilder.h"
#include "books/ZipBook.h"

using namespace containertest;
using ziptest::Entry;

namespace {

class Zip : public CardTest {
protected:
    std::u16string Make(const std::string& name, const std::vector<Entry>& entries) {
        // EXPECT is used because an ASSERT can't return out of a function with a result; if
        // writing fails, the path is still returned and the test goes on.
        EXPECT_TRUE(ziptest::WriteZip(card.File(name), entries));
        return Device(name);
    }
    // The archive's bytes with the first copy of text replaced (same length).
    void Damage(const std::string& name, const std::string& text, const std::string& replacement) {
        // The search runs over the raw archive bytes, so the text is found only in an entry
        // written with method 0; deflated data would not contain it. Equal length keeps the
        // offsets recorded in the archive valid.
        std::string bytes = qmtest::TempDir::Read(card.File(name));
        size_t at = bytes.find(text);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, text.size(), replacement);
        card.Write(name, bytes);
    }
};

}  // namespace

TEST_F(Zip, ListsBooksSortedByPathAndOpensTheFirst) {
    std::u16string zip = Make("books.zip", {{"b/2.txt", "two"},
                                            {"A.txt", "upper"},
                                            {"dir/", ""},
                                            {"a.txt", "lower"},
                                            {"cover.jpg", "jpeg"},
                                            {"b/10.txt", "ten", 0},
                                            {"notes.doc", "doc"}});
    CZipBook book;
    ASSERT_EQ(book.Open(zip.c_str()), 1);
    // Seven entries leave four: the folder, the picture and the .doc are dropped. Order goes by
    // character code and not by number or letter case: "A" (0x41) comes before "a" (0x61), and
    // "b/10" before "b/2" because "1" is below "2".
    EXPECT_EQ(Paths(book.GetContents()), (std::vector<std::u16string>{u"A.txt", u"a.txt", u"b/10.txt", u"b/2.txt"}));
    EXPECT_EQ(book.GetContents()->at(2).title, u"10.txt");
    EXPECT_EQ(book.GetContents()->at(2).level, 1);
    EXPECT_EQ(book.GetContents()->at(2).flag, 1);
    EXPECT_EQ(Str(book.GetTypeName()), u"ZIP");
    EXPECT_EQ(Str(book.GetPath()), zip + u"|A.txt");
    EXPECT_EQ(Str(book.GetArchivePath()), zip);
    EXPECT_EQ(ReadAll(book), "upper");
    EXPECT_EQ(book.GetSize(), 5u);

    EXPECT_EQ(book.GoToEntry(u"b/10.txt"), 1);
    EXPECT_EQ(ReadAll(book), "ten");
    EXPECT_EQ(book.IsLastEntry(), 0);
    EXPECT_EQ(book.GetNextEntry()->path, u"b/2.txt");
    // The archive does hold cover.jpg, but only listed entries can be reached.
    EXPECT_EQ(book.GoToEntry(u"cover.jpg"), 0);
}

TEST_F(Zip, AnEntryPathOpensThatEntryAndPrefersTheExactName) {
    std::u16string zip = Make("case.zip", {{"A.txt", "upper"}, {"a.txt", "lower"}, {"dir/Story.txt", "story"}});
    CZipBook book;
    // A.txt comes first in the list, so a lookup that ignored case from the start would read
    // "upper" here.
    ASSERT_EQ(book.Open((zip + u"|a.txt").c_str()), 1);
    EXPECT_EQ(ReadAll(book), "lower");
    ASSERT_EQ(book.Open((zip + u"|A.txt").c_str()), 1);
    EXPECT_EQ(ReadAll(book), "upper");
    // Without an exact match, the first name equal but for case.
    ASSERT_EQ(book.Open((zip + u"|DIR/story.TXT").c_str()), 1);
    EXPECT_EQ(ReadAll(book), "story");
    EXPECT_EQ(Str(book.GetPath()), zip + u"|dir/Story.txt");
    EXPECT_EQ(book.HasEntry(u"DIR/STORY.TXT"), 1);
    EXPECT_EQ(book.Open((zip + u"|missing.txt").c_str()), 0);
}

TEST_F(Zip, OpensUmdEntriesAndNamesInTheirEncoding) {
    umdtest::TextBook umd;
    umd.text = u"压缩包里的书";
    // Both names begin with the same character in different encodings: E4 B9 A6 is its UTF-8 form,
    // flagged as such in the entry, and CA E9 its GBK form without the flag. In the list "书.txt"
    // precedes "书/一.umd" because "." (0x2E) is below "/" (0x2F).
    std::u16string zip = Make("mixed.zip", {{"\xE4\xB9\xA6/\xE4\xB8\x80.umd", umd.Bytes(), Z_DEFLATED, true},
                                            {"\xCA\xE9.txt", "gbk name"}});
    CZipBook book;
    ASSERT_EQ(book.Open(zip.c_str()), 1);
    EXPECT_EQ(Paths(book.GetContents()), (std::vector<std::u16string>{u"书.txt", u"书/一.umd"}));
    EXPECT_EQ(ReadAll(book), "gbk name");
    // The answer follows the current entry, not the archive: 1 for the text file here, 0 once the
    // UMD entry is loaded.
    EXPECT_EQ(book.UsesSavedChapters(), 1);
    ASSERT_EQ(book.GoToEntry(u"书/一.umd"), 1);
    EXPECT_EQ(book.GetCodec()->EncodingId(), kEncodingUtf16LE);
    // Length counts bytes of the decoded UTF-16 text: 6 characters give 12.
    EXPECT_EQ(book.GetLength(), umd.text.size() * 2);
    EXPECT_EQ(book.UsesSavedChapters(), 0);
}

TEST_F(Zip, ArchivesWithoutBooksAndUnreadableArchivesDoNotOpen) {
    CZipBook book;
    EXPECT_EQ(book.Open(Make("pictures.zip", {{"a.jpg", "x"}, {"dir/", ""}}).c_str()), 0);
    // An archive that can be read but has no books fails to open, yet leaves an empty list rather
    // than a null one.
    ASSERT_NE(book.GetContents(), nullptr);
    EXPECT_TRUE(book.GetContents()->empty());
    card.Write("junk.zip", "PK\x03\x04 not really an archive");
    EXPECT_EQ(book.Open(Device("junk.zip").c_str()), 0);
    EXPECT_EQ(book.Open(Device("missing.zip").c_str()), 0);
    EXPECT_EQ(book.IsOpen(), 0);
}

TEST_F(Zip, EncryptedEntriesArePassedOver) {
    CZipBook book;
    // A non-null password makes the writer encrypt that entry. The open still succeeds because one
    // readable book remains.
    ASSERT_EQ(book.Open(Make("locked.zip", {{"secret.txt", "hidden", Z_DEFLATED, false, "pw"}, {"open.txt", "plain"}}).c_str()), 1);
    EXPECT_EQ(Paths(book.GetContents()), (std::vector<std::u16string>{u"open.txt"}));
}

// A failed entry leaves the list in place and the book not open; closing then leaves
// the lister open until the book goes.
TEST_F(Zip, DamagedOrEmptyEntriesFailButKeepTheList) {
    std::u16string zip = Make("damaged.zip", {{"good.txt", "good text", 0},
                                              {"crc.txt", "stored text to damage", 0},
                                              {"empty.txt", ""},
                                              {"deflated.txt", std::string(5000, 'z')}});
    // The entry keeps the CRC-32 of its original text, so the changed bytes no longer match it.
    Damage("damaged.zip", "stored text to damage", "stored text to DAMAGE");
    CZipBook book;
    // Starting from a loaded entry shows that a failed switch drops the old text, length and codec
    // instead of keeping them.
    ASSERT_EQ(book.Open((zip + u"|good.txt").c_str()), 1);
    for (const char16_t* bad : {u"crc.txt", u"empty.txt"}) {
        SCOPED_TRACE(std::string(Utf16ToUtf8(bad)));
        EXPECT_EQ(book.GoToEntry(bad), 0);
        EXPECT_EQ(book.IsOpen(), 0);
        EXPECT_EQ(book.GetLength(), 0u);
        EXPECT_EQ(book.GetCodec(), nullptr);
        ASSERT_NE(book.GetContents(), nullptr);
        EXPECT_EQ(book.GetContents()->size(), 4u);
    }
    EXPECT_EQ(book.Close(), 0);
    EXPECT_NE(book.GetContents(), nullptr);
    // A sound entry loads again without reopening the archive.
    EXPECT_EQ(book.GoToEntry(u"deflated.txt"), 1);
    EXPECT_EQ(ReadAll(book), std::string(5000, 'z'));
}

// An entry whose sizes claim more than its data holds gives the bytes it has, never
// memory that was not inflated.
TEST_F(Zip, AnEntryShorterThanItsSizeGivesOnlyItsBytes) {
    std::string text = "short entry";
    std::u16string zip = Make("sizes.zip", {{"s.txt", text, 0}});
    std::string bytes = qmtest::TempDir::Read(card.File("sizes.zip"));
    // The uncompressed size raised in the local and the central record.
    for (auto [signature, offset] : {std::pair{"PK\x03\x04", 22}, std::pair{"PK\x01\x02", 24}}) {
        size_t at = bytes.find(signature);
        ASSERT_NE(at, std::string::npos);
        // The size fields are little-endian and start at byte 22 of the local record and 24 of the
        // central one. Changing the lowest byte is enough: 11 + 100 = 111 fits in a char, and the
        // higher bytes stay 0.
        bytes[at + offset] = char(text.size() + 100);
    }
    card.Write("sizes.zip", bytes);
    CZipBook book;
    ASSERT_EQ(book.Open(zip.c_str()), 1);
    // The length has to be the 11 bytes really read, not the claimed 111.
    EXPECT_EQ(book.GetLength(), text.size());
    EXPECT_EQ(ReadAll(book), text);
}

TEST_F(Zip, LongNamesAreListedWhole) {
    // With its extension the name has 304 characters, more than the 260 of MAX_PATH.
    std::string name = std::string(300, 'n') + ".txt";
    CZipBook book;
    ASSERT_EQ(book.Open(Make("long.zip", {{name, "long"}}).c_str()), 1);
    EXPECT_EQ(book.GetCurrentEntry()->path, Utf8ToUtf16(name));
    EXPECT_EQ(ReadAll(book), "long");
}

TEST_F(Zip, CbzListsPicturesAndHandsOutTheirBytes) {
    std::u16string cbz = Make("comic.cbz", {{"p10.jpg", "ten"}, {"p2.jpg", "two"}, {"p1.jpg", "one"}, {"info.txt", "x"}});
    CCbzBook book;
    ASSERT_EQ(book.Open(cbz.c_str()), 1);
    EXPECT_EQ(Paths(book.GetContents()), (std::vector<std::u16string>{u"p1.jpg", u"p10.jpg", u"p2.jpg"}));
    EXPECT_EQ(Str(book.GetTypeName()), u"CBZ");
    EXPECT_EQ(book.IsFolder(), 0);
    EXPECT_EQ(book.GetEntryCount(), 3);
    ASSERT_EQ(book.GoToEntry(u"p2.jpg"), 1);
    // Pictures sort by character code too, so p2.jpg comes after p10.jpg and is the last of three,
    // at index 2.
    EXPECT_EQ(book.GetCurrentIndex(), 2);
    EXPECT_EQ(book.IsLastEntry(), 1);
    CImageBuffer* image = book.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Str(image->GetName()), cbz + u"|p2.jpg");
    DWORD size = 0;
    const BYTE* data = image->GetData(size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "two");
    EXPECT_EQ(book.Open(Make("none.cbz", {{"a.txt", "x"}}).c_str()), 0);
    // The picture from comic.cbz must be gone after the same book fails to open another archive.
    EXPECT_EQ(book.GetImage(), nullptr);
}

TEST_F(Zip, TheFactoryMakesZipBooksWithoutAStream) {
    CTextLayoutBook* book = GetBookFactory()->CreateTextBook(u"zip", provider.CreateStream());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Str(book->GetTypeName()), u"ZIP");
    EXPECT_EQ(book->Open(Make("f.zip", {{"x.txt", "factory"}}).c_str()), 1);
    EXPECT_EQ(ReadAll(*book), "factory");
    // The factory returns a raw pointer, and the test has to free it.
    delete book;
}
