#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "ContainerFixture.h"
#include "books/ChmBook.h"
#include "platform/files/WinFiles.h"

namespace {

std::u16string Fixture(const std::string& name) {
    return HostPathToDevice(std::string(QM_TEST_DATA_DIR) + "/books/chm/" + name);
}

int OpenFileCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

class ChmBooks : public containertest::CardTest {
protected:
    // The process that decompresses for every open file ends with the test.
    ~ChmBooks() override { StopChmReaderProcess(); }
    std::unique_ptr<CChmBook> Open(const std::u16string& path) {
        std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"chm", nullptr));
        EXPECT_TRUE(book);
        EXPECT_EQ(book->Open(path.c_str()), 1) << Utf16ToUtf8(path);
        return std::unique_ptr<CChmBook>(static_cast<CChmBook*>(book.release()));
    }
    static std::u16string Path(const CBook& book) { return book.GetPath() ? book.GetPath() : u"(null)"; }
    static std::u16string PathOf(const TocEntry* entry) { return entry ? entry->path : u"(none)"; }
};

// Each entry as title:path:level:flag.
std::string Entries(const TocList& contents) {
    std::string list;
    for (const TocEntry& entry : contents)
        list += Utf16ToUtf8(entry.title) + ":" + Utf16ToUtf8(entry.path) + ":" + std::to_string(entry.level) + ":" +
                std::to_string(entry.flag) + " ";
    return list;
}

std::string Contents(CBook& book) { return Entries(*book.GetContents()); }

std::string Sitemap(const std::string& hhc) {
    TocList contents;
    ParseHhcContents(reinterpret_cast<const BYTE*>(hhc.data()), hhc.size(), contents);
    FixLeafFlags(contents);
    return Entries(contents);
}

}  // namespace

TEST_F(ChmBooks, BarePathOpensTheDefaultPageWithTheContentsTree) {
    std::u16string chm = Fixture("book.chm");
    auto book = Open(chm);
    EXPECT_EQ(std::u16string(book->GetTypeName()), u"CHM");
    EXPECT_EQ(Path(*book), chm + u"|/c.htm");
    EXPECT_EQ(std::u16string(book->GetArchivePath()), chm);
    EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingUtf8);  // from the page's meta tag
    EXPECT_EQ(book->GetCodec()->BomLength(), 0);
    EXPECT_EQ(ReadAll(*book), "C \xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(book->GetSize(), 114u);
    EXPECT_EQ(book->UsesSavedChapters(), 0);
    EXPECT_EQ(Contents(*book), "Intro:/intro.htm:2:1 Part::2:0 B:/a/b.htm:3:1 C:/c.htm:2:1 ");
    EXPECT_EQ(PathOf(book->GetCurrentEntry()), u"/c.htm");
    EXPECT_EQ(PathOf(book->GetPrevEntry()), u"/a/b.htm");
    EXPECT_EQ(PathOf(book->GetNextEntry()), u"(none)");
    EXPECT_EQ(book->IsLastEntry(), 1);
}

TEST_F(ChmBooks, NamedPageLinksAndPictures) {
    std::u16string chm = Fixture("book.chm");
    auto book = Open(chm + u"|/a/b.htm#sec2");
    EXPECT_EQ(Path(*book), chm + u"|/a/b.htm");
    EXPECT_EQ(book->GetCodec()->EncodingId(), kEncodingCodePage);
    EXPECT_EQ(PathOf(book->GetPrevEntry()), u"/intro.htm");  // the folder entry is passed over
    EXPECT_EQ(PathOf(book->GetNextEntry()), u"/c.htm");

    std::u16string target;
    std::vector<std::u16string> targets;
    for (const LinkRecord& link : *book->GetLinkMap()) {
        book->ResolveLink(target, link);
        targets.push_back(target);
    }
    // ../c.htm, the web link (no page of the file) and the picture link (no target).
    EXPECT_EQ(targets, (std::vector<std::u16string>{chm + u"|/c.htm", u"", u""}));

    const LinkRecord& picture = *std::prev(book->GetLinkMap()->end());
    ASSERT_TRUE(picture.image);
    EXPECT_EQ(picture.image->source, "../pic.gif");
    ASSERT_EQ(book->LoadLinkedImage(*picture.image), 1);
    std::string gif = qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/pictures/tiny.gif");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture.image->Data()), picture.image->dataSize), gif);
    ImageLink missing("nothing.gif", 0, 0);
    EXPECT_EQ(book->LoadLinkedImage(missing), 0);

    EXPECT_EQ(book->HasEntry(u"../c.htm"), 1);
    EXPECT_EQ(book->HasEntry(u"/c.htm#x"), 1);
    EXPECT_EQ(book->HasEntry(u"nothing.htm"), 0);
    // Longer than chmlib's path field: no page, and nothing written past the field.
    EXPECT_EQ(book->HasEntry((u"/" + std::u16string(600, u'x') + u".htm").c_str()), 0);
    EXPECT_EQ(book->GoToEntry((std::u16string(600, u'y') + u".htm").c_str()), 0);
    ASSERT_EQ(book->GoToEntry(u"../intro.htm"), 1);
    EXPECT_EQ(Path(*book), chm + u"|/intro.htm");
    EXPECT_EQ(ReadAll(*book), "\r\n\xBF\xAA\xCA\xBC\r\nB");
    EXPECT_EQ(book->IsFirstEntry(), 1);
}

TEST_F(ChmBooks, DefaultPageAtTheOtherPlaceOfTheSystemObject) {
    auto book = Open(Fixture("default74.chm"));
    EXPECT_EQ(Path(*book), Fixture("default74.chm") + u"|/a/b.htm");
}

TEST_F(ChmBooks, WithoutSitemapThePagesAreListed) {
    std::u16string chm = Fixture("nocontents.chm");
    auto book = Open(chm);
    EXPECT_EQ(Path(*book), chm + u"|/x.htm");  // no default page: the first listed one
    EXPECT_EQ(Contents(*book),
              "/x.htm:/x.htm:1:1 /y.txt:/y.txt:1:1 /\xE7\xAB\xA0\xE8\x8A\x82.htm:/\xE7\xAB\xA0\xE8\x8A\x82.htm:1:1 ");
    // A name stored as UTF-8 is found by its characters.
    ASSERT_EQ(book->GoToEntry(u"/章节.htm"), 1);
    EXPECT_EQ(ReadAll(*book), "\r\nchapter\r\n");
    EXPECT_EQ(PathOf(book->GetPrevEntry()), u"/y.txt");
}

TEST_F(ChmBooks, PagesSavedFromADriveAreFoundWithoutTheirOrigin) {
    std::u16string chm = Fixture("book.chm");
    auto book = Open(chm + u"|/C:D:/makehtml/intro.htm");
    EXPECT_EQ(Path(*book), chm + u"|/C:D:/makehtml/intro.htm");
    EXPECT_EQ(PathOf(book->GetCurrentEntry()), u"/intro.htm");
    EXPECT_EQ(book->GoToEntry(u"/c:D:/makehtml/intro.htm"), 0);  // a lower-case drive keeps the prefix
    EXPECT_EQ(book->GoToEntry(u"/C:D:/MAKEHTML/c.htm"), 1);
}

TEST_F(ChmBooks, AFailedPageLeavesTheShownOneAndAFailedOpenLeavesNoFileOpen) {
    std::u16string chm = Fixture("book.chm");
    auto book = Open(chm + u"|/a/b.htm");
    std::string text = ReadAll(*book);
    EXPECT_EQ(book->GoToEntry(u"missing.htm"), 0);
    EXPECT_EQ(book->IsOpen(), 1);
    EXPECT_EQ(Path(*book), chm + u"|/a/b.htm");
    EXPECT_EQ(ReadAll(*book), text);
    EXPECT_EQ(book->Close(), 1);
    EXPECT_EQ(book->IsOpen(), 0);
    EXPECT_EQ(book->GetContents(), nullptr);
    EXPECT_EQ(book->GetPath(), nullptr);
    EXPECT_EQ(book->Close(), 0);

    int files = OpenFileCount();
    std::unique_ptr<CTextLayoutBook> failing(GetBookFactory()->CreateTextBook(u"CHM", nullptr));
    for (const std::u16string& path : {chm + u"|/missing.htm", Fixture("missing.chm"),
                                       WriteOnCard("plain.chm", "not a help file")}) {
        EXPECT_EQ(failing->Open(path.c_str()), 0) << Utf16ToUtf8(path);
        EXPECT_EQ(failing->IsOpen(), 0);
        EXPECT_EQ(OpenFileCount(), files) << Utf16ToUtf8(path);
    }
    // It still opens a good one afterwards; an empty page part is the default page.
    ASSERT_EQ(failing->Open((chm + u"|").c_str()), 1);
    EXPECT_EQ(Path(*failing), chm + u"|/c.htm");
}

TEST_F(ChmBooks, ADirectoryOfManyBlocksUnderAnIndexIsFollowed) {
    auto book = Open(Fixture("pages1000.chm"));
    EXPECT_EQ(book->GetContents()->size(), 1000u);
    // Looked up through the index, in the last listing block.
    ASSERT_EQ(book->GoToEntry(u"/p0999.htm"), 1);
    EXPECT_EQ(ReadAll(*book).substr(0, 25), "\r\nLine 0 of page 999 with");
}

// Page p0500.htm's compressed block makes chmlib's decoder copy from 2 GB before its
// window (tests/data/books/chm/MakeDamagedLzx.py).
TEST_F(ChmBooks, APageThatBreaksTheDecoderFailsAndTheRestOfTheBookReads) {
    std::u16string chm = Fixture("damaged-lzx.chm");
    auto book = Open(chm + u"|/p0001.htm");
    std::string first = ReadAll(*book);
    EXPECT_EQ(first.substr(0, 23), "\r\nLine 0 of page 1 with");
    EXPECT_EQ(book->GoToEntry(u"/p0500.htm"), 0);
    EXPECT_EQ(Path(*book), chm + u"|/p0001.htm");
    EXPECT_EQ(ReadAll(*book), first);
    ASSERT_EQ(book->GoToEntry(u"/p0999.htm"), 1);
    EXPECT_EQ(ReadAll(*book).substr(0, 25), "\r\nLine 0 of page 999 with");

    CChmFile file;
    ASSERT_EQ(file.OpenChm(chm.c_str(), 1), 1);
    std::unique_ptr<ChmObject> object = file.FindChmObject(u"/p0500.htm");
    ASSERT_TRUE(object);
    DWORD read = 7;
    EXPECT_EQ(file.ReadChmObject(*object, read), nullptr);
    EXPECT_EQ(read, 0u);
    // The same page of the undamaged book reads after the crash.
    EXPECT_GT(Open(Fixture("pages1000.chm") + u"|/p0500.htm")->GetLength(), 0u);
}

TEST(ChmFile, LargerObjectsAreGivenLongerToDecompress) {
    EXPECT_GE(ChildTimeoutMs(0), 2000);
    EXPECT_GT(ChildTimeoutMs(CChmFile::kMaxObjectBytes), ChildTimeoutMs(0));
}

TEST_F(ChmBooks, AFilePutInThePlaceOfAnOpenOneIsNotReadAsIt) {
    std::string good = qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/books/chm/pages1000.chm");
    std::u16string path = WriteOnCard("swapped.chm", good);
    CChmFile opened;
    ASSERT_EQ(opened.OpenChm(path.c_str(), 1), 1);
    std::unique_ptr<ChmObject> page = opened.FindChmObject(u"/p0002.htm");
    ASSERT_TRUE(page);
    DWORD read = 0;
    EXPECT_TRUE(opened.ReadChmObject(*page, read));
    // Replaced by another file: a new opening reads the new one, the old one nothing.
    card.Write("swapped.tmp", qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/books/chm/book.chm"));
    ASSERT_EQ(std::rename((card.Path() + "/swapped.tmp").c_str(), (card.Path() + "/swapped.chm").c_str()), 0);
    CChmFile reopened;
    ASSERT_EQ(reopened.OpenChm(path.c_str(), 1), 1);
    std::unique_ptr<ChmObject> other = reopened.FindChmObject(u"/c.htm");
    ASSERT_TRUE(other);
    EXPECT_TRUE(reopened.ReadChmObject(*other, read));
    EXPECT_EQ(opened.ReadChmObject(*page, read), nullptr);
}

// book.chm with bytes replaced, and where its parts stand.
class DamagedBook {
public:
    DamagedBook() : good_(qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/books/chm/book.chm")) {}

    std::string Patched(size_t at, const std::string& bytes) const {
        std::string file = good_;
        file.replace(at, bytes.size(), bytes);
        return file;
    }
    size_t Number(size_t at, size_t size) const {
        size_t value = 0;
        std::memcpy(&value, good_.data() + at, size);
        return value;
    }
    size_t Directory() const { return Number(0x48, 8); }
    size_t ListingBlock() const { return Directory() + 0x54; }
    // Where the directory entry of an object gives its section number, and where the
    // object's bytes are.
    size_t EntrySection(const std::string& name) const {
        size_t at = good_.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        return at + name.size();
    }
    size_t ObjectBytes(const std::string& name) const {
        size_t at = EntrySection(name);
        auto number = [&] {
            size_t value = 0;
            for (unsigned char byte = 0x80; byte & 0x80; ++at) {
                byte = static_cast<unsigned char>(good_[at]);
                value = value << 7 | (byte & 0x7f);
            }
            return value;
        };
        number();  // the section
        return Number(0x58, 8) + number();
    }

private:
    std::string good_;
};

std::string Bytes32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// A help file of one index block whose only entry, of an empty name, leads back to
// the block itself: any lookup goes round it.
std::string SelfIndexingFile() {
    constexpr uint32_t kBlock = 0x1000, kFileHeader = 0x60, kDirectoryHeader = 0x54;
    std::string file(kFileHeader + kDirectoryHeader + kBlock, '\0');
    auto put = [&file](size_t at, const std::string& bytes) { file.replace(at, bytes.size(), bytes); };
    put(0, "ITSF" + Bytes32(3) + Bytes32(kFileHeader));
    put(0x48, Bytes32(kFileHeader) + Bytes32(0) + Bytes32(kDirectoryHeader + kBlock));
    put(0x58, Bytes32(uint32_t(file.size())));
    put(kFileHeader, "ITSP" + Bytes32(1) + Bytes32(kDirectoryHeader));
    put(kFileHeader + 0x10, Bytes32(kBlock));
    put(kFileHeader + 0x1c, Bytes32(0) + Bytes32(0));  // index root and listing head
    put(kFileHeader + kDirectoryHeader, "PMGI" + Bytes32(kBlock - 10));  // one entry of two zero bytes
    return file;
}

TEST_F(ChmBooks, DamagedFilesFailCleanly) {
    const std::string kControlData = "::DataSpace/Storage/MSCompressed/ControlData";
    const std::string kResetTable =
        "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
    DamagedBook book;
    size_t control = book.ObjectBytes(kControlData), table = book.ObjectBytes(kResetTable);
    size_t tableEntries = table + book.Number(table + 12, 4);
    // Room for a compressed block to run into.
    std::string padding(50000, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        // The library allocates a directory block of gigabytes.
        {"huge directory block", book.Patched(book.Directory() + 0x10, Bytes32(0x95951000))},
        // It lists or looks up for ever.
        {"listing block followed by itself", book.Patched(book.ListingBlock() + 0x10, Bytes32(0))},
        {"index block leading to itself", SelfIndexingFile()},
        // It divides by half the window as it opens.
        {"window of no size", book.Patched(control + 16, Bytes32(0))},
        // It reads the reset table through a decompressor not yet set up.
        {"reset table in an unknown section", book.Patched(book.EntrySection(kResetTable), "\x02")},
        // It cannot make the window and crashes on the compressed pages.
        {"LZX version 0 window", book.Patched(control + 8, Bytes32(0))},
        // It divides by the block size and by the blocks between decoder resets.
        {"blocks of no size", book.Patched(table + 0x20, Bytes32(0))},
        {"no blocks between resets", book.Patched(control + 20, Bytes32(0))},
        // It allocates blocks of the size cut to 32 bits and copies from them at the full size.
        {"block size beyond 32 bits", book.Patched(table + 0x20, Bytes32(0x100) + Bytes32(1))},
        {"blocks of gigabytes", book.Patched(table + 0x20, Bytes32(0xF0000000))},
        // It reads a compressed block into a buffer of the block size and some slack.
        {"compressed block too large", book.Patched(tableEntries + 8, Bytes32(60000)) + padding},
        {"truncated", book.Patched(0, "").substr(0, 0x60)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextLayoutBook> damaged(GetBookFactory()->CreateTextBook(u"CHM", nullptr));
        EXPECT_EQ(damaged->Open(WriteOnCard("damaged.chm", c.bytes).c_str()), 0) << c.what;
    }
}

TEST_F(ChmBooks, FactoryLetsGoOfAGivenStream) {
    BYTE* bytes = new BYTE[3]{1, 2, 3};
    std::unique_ptr<CTextLayoutBook> book(GetBookFactory()->CreateTextBook(u"CHM", new CMemoryStream(bytes, 3, u"x")));
    ASSERT_TRUE(book);
    EXPECT_EQ(std::u16string(book->GetTypeName()), u"CHM");
}

TEST(ChmSitemap, EntriesLevelsAndLeaves) {
    struct Case {
        std::string hhc, entries;
    } cases[] = {
        {"<UL><LI><OBJECT><param name=\"Name\" value=\"A\"><param name=\"Local\" value=\"a.htm\"></OBJECT>"
         "<UL><LI><OBJECT><param name=\"Name\" value=\"B\"><param name=\"Local\" value=\"b.htm\"></OBJECT></UL></UL>",
         "A:/a.htm:2:0 B:/b.htm:3:1 "},
        // Names and paths in any case of the keywords, percent escapes, "/>" endings.
        {"<ul><PARAM NAME=\"name\" VALUE=\"X y\" /><param name=\"local\" value=\"d/a%20b.htm\" /></ul>",
         "X y:/d/a b.htm:2:1 "},
        // A name without a page before a list is a folder; one before the list's end too.
        {"<UL><param name=\"Name\" value=\"F\"><UL><param name=\"Name\" value=\"G\"></UL></UL>", "F::2:1 G::2:1 "},
        // A Local value without quotes up to the tag's end.
        {"<UL><param name=\"Name\" value=\"N\"><param name=\"Local\" value=\"n.htm></UL>", "N:/n.htm:2:1 "},
        // Unbalanced ends keep the level at the top.
        {"</UL></UL><UL><param name=\"Name\" value=\"T\"><param name=\"Local\" value=\"t.htm\">", "T:/t.htm:2:1 "},
        {"<UL><param name=\"Name\" value=\"never closed", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Sitemap(c.hhc), c.entries) << c.hhc;
}

TEST(ChmSitemap, ManyUnclosedNamesStayLinear) {
    std::string hhc = "<UL>";
    for (int i = 0; i < 100000; ++i) hhc += "<param name=\"Name\" value=\"";
    EXPECT_EQ(Sitemap(hhc), "");
}
