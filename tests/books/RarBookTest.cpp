/*
 * Checks CRarBook on archives that rartest::Archive builds in memory, with the UnRAR module from
 * the build. The fixture copies the module into a home folder and sets up a temporary folder, and
 * two environment variables point the program at them, so a test can watch what is extracted and
 * take the module away. The tests follow an entry from listing to extraction and clean-up, then
 * turn to names that leave the folder, damaged data and a missing or unsuitable module.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <zlib.h>

#include "ContainerFixture.h"
#include "RarBuilder.h"
#include "support/UmdBuilder.h"
#include "books/Paths.h"
#include "books/RarBook.h"
#include "platform/files/WinFiles.h"

using namespace containertest;
using rartest::Entry;

namespace {

const std::string kModule = std::string(QM_BINARY_DIR) + "/src/app/UnRAR.dll";

// The module in a program folder of the test's own, and a temporary folder whose
// contents the test can see.
class Rar : public CardTest {
protected:
    // The members are built before this body runs, so home already exists. Working on a copy lets
    // a test delete or replace the module without touching the build.
    Rar() { std::filesystem::copy_file(kModule, home.File("UnRAR.dll")); }

    std::u16string Make(const std::string& name, const std::vector<Entry>& entries) {
        card.Write(name, rartest::Archive(entries));
        return Device(name);
    }
    // Everything below the temporary folder, as host paths relative to it.
    std::vector<std::string> TempContents() const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(temp.Path()))
            found.push_back(std::filesystem::relative(e.path(), temp.Path()).string());
        // Directory iteration has no fixed order. Sorting also puts a folder before its contents,
        // which is why the first item can be taken as the folder the book made.
        std::sort(found.begin(), found.end());
        return found;
    }

    // The folders must be declared before the variables that take their paths: members are built
    // in this order and destroyed in reverse, so the folders outlast the settings.
    qmtest::TempDir home;
    qmtest::TempDir temp;
    qmtest::ScopedEnv homeEnv{"QUILLMERE_HOME", home.Path()};
    qmtest::ScopedEnv tempEnv{"TMPDIR", temp.Path()};
};

}  // namespace

TEST_F(Rar, ListsBooksInArchiveOrderAndReadsThem) {
    umdtest::TextBook umd;
    umd.text = u"RAR 里的书";
    // Five entries, of which three are listed: the folder and the picture are no books. CA E9 is 书
    // in GBK, so the stored name has to go through the code page.
    std::u16string rar = Make("books.rar", {{"z.txt", "last name first"},
                                            {"pics", "", true},
                                            {"pics\\cover.jpg", "jpeg"},
                                            {"\xCA\xE9\\b.umd", umd.Bytes()},
                                            {"a.TXT", "upper extension"}});
    CRarBook book;
    ASSERT_EQ(book.Open(rar.c_str()), 1);
    EXPECT_EQ(Str(book.GetTypeName()), u"RAR");
    std::vector<std::u16string> paths = Paths(book.GetContents());
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], u"z.txt");
    EXPECT_EQ(GetFileName(paths[1].c_str()), std::u16string(u"b.umd"));
    EXPECT_EQ(paths[1].substr(0, 1), u"书");
    EXPECT_EQ(paths[2], u"a.TXT");
    // Opening the archive also opens its first listed entry, so there is text to read without a
    // call to GoToEntry.
    EXPECT_EQ(Str(book.GetPath()), rar + u"|z.txt");
    EXPECT_EQ(ReadAll(book), "last name first");

    ASSERT_EQ(book.GoToEntry(paths[1].c_str()), 1);
    EXPECT_EQ(book.GetCodec()->EncodingId(), kEncodingUtf16LE);
    // The entry is read as the book type it holds: 7 characters of UTF-16 make 14 bytes, whatever
    // the size of the file in the archive.
    EXPECT_EQ(book.GetLength(), umd.text.size() * 2);
    ASSERT_EQ(book.GoToEntry(u"A.txt"), 1);
    EXPECT_EQ(ReadAll(book), "upper extension");
}

// An entry is extracted once into the lister's own folder, and what was extracted
// goes when the book closes.
TEST_F(Rar, ExtractsEachEntryOnceAndCleansUpOnClose) {
    std::u16string rar = Make("once.rar", {{"dir\\deep\\one.txt", "first"}, {"two.txt", "second"}});
    CRarBook book;
    ASSERT_EQ(book.Open(rar.c_str()), 1);
    ASSERT_EQ(TempContents().size(), 4u);  // the folder, dir, dir/deep and one.txt
    std::string folder = TempContents()[0];
    std::string one = temp.File(folder + "/dir/deep/one.txt");
    ASSERT_TRUE(std::filesystem::exists(one));
    ASSERT_EQ(book.GoToEntry(u"two.txt"), 1);
    // Marks the extracted file: a second extraction would bring back "first". The step to two.txt
    // before this makes the book open one.txt anew afterwards.
    std::ofstream(one, std::ios::trunc) << "changed on disk";
    ASSERT_EQ(book.GoToEntry(u"dir/deep/one.txt"), 1);
    EXPECT_EQ(ReadAll(book), "changed on disk");  // not extracted again
    EXPECT_EQ(book.Close(), 1);
    EXPECT_TRUE(TempContents().empty());
}

// Entry names that are absolute or climb out with ".." are never listed, and the
// module refuses to write them even when asked directly.
TEST_F(Rar, NamesThatLeaveTheFolderAreRefused) {
    // One step up, one down and two up, a rooted name and a name with a drive. The two dots in
    // safe..name.txt are part of a name and no step up, so a mere search for ".." would refuse too
    // much.
    std::u16string rar = Make("evil.rar", {{"..\\escape.txt", "out"},
                                           {"dir\\..\\..\\up.txt", "up"},
                                           {"\\root.txt", "root"},
                                           {"C:\\drive.txt", "drive"},
                                           {"safe..name.txt", "in"}});
    CRarBook book;
    ASSERT_EQ(book.Open(rar.c_str()), 1);
    EXPECT_EQ(Paths(book.GetContents()), (std::vector<std::u16string>{u"safe..name.txt"}));
    EXPECT_EQ(ReadAll(book), "in");

    // This loads the file in the build folder, not the copy in home that the book uses.
    void* module = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    auto open = reinterpret_cast<RAROpenArchiveProc>(dlsym(module, "RAROpenArchive"));
    auto read = reinterpret_cast<RARReadHeaderProc>(dlsym(module, "RARReadHeader"));
    auto process = reinterpret_cast<RARProcessFileProc>(dlsym(module, "RARProcessFile"));
    auto close = reinterpret_cast<RARCloseArchiveProc>(dlsym(module, "RARCloseArchive"));
    // Two levels below the temporary folder, so that a file written one level too high lands in
    // inner and shows up in the final listing.
    std::filesystem::create_directories(temp.File("inner/dest"));
    // The module is given device paths in narrow characters, and takes them through pointers to
    // char that are not const, hence the named strings.
    std::string name = "\\Storage Card\\evil.rar";
    std::string dest = WideToNarrow(HostPathToDevice(temp.File("inner/dest")));
    RAROpenArchiveData data = {};
    data.ArcName = name.data();
    data.OpenMode = RAR_OM_EXTRACT;
    HANDLE archive = open(&data);
    ASSERT_NE(archive, nullptr);
    RARHeaderData header = {};
    int refused = 0;
    // A refused entry must not end the walk: the next header still has to be readable. The count
    // of 4 afterwards shows that the loop did reach all the bad names.
    while (read(archive, &header) == ERAR_SUCCESS) {
        bool safe = std::string(header.FileName) == "safe..name.txt";
        int result = process(archive, RAR_EXTRACT, dest.data(), nullptr);
        EXPECT_EQ(result == ERAR_SUCCESS, safe) << header.FileName;
        refused += !safe;
    }
    EXPECT_EQ(refused, 4);
    close(archive);
    dlclose(module);
    // Closing removes the book's own folder, which would otherwise appear in the listing below.
    book.Close();
    EXPECT_EQ(TempContents(), (std::vector<std::string>{"inner", "inner/dest", "inner/dest/safe..name.txt"}));
}

TEST_F(Rar, DamagedEntriesFailAndLeaveNothingBehind) {
    std::string bytes = rartest::Archive({{"good.txt", "good"}, {"cut.txt", std::string(100, 'c')}});
    // The end block takes 7 of the 60 bytes, so 53 of the last entry's 100 bytes are gone and 47
    // remain, while its header still announces 100.
    bytes.resize(bytes.size() - 60);  // the end block and part of the last entry's data
    card.Write("bad.rar", bytes);
    std::u16string rar = Device("bad.rar");
    CRarBook book;
    // Opening succeeds because the first entry is whole. The second header is whole too, so both
    // names are listed and the damage shows only when cut.txt is extracted.
    ASSERT_EQ(book.Open(rar.c_str()), 1);
    EXPECT_EQ(book.GoToEntry(u"cut.txt"), 0);
    EXPECT_EQ(book.IsOpen(), 0);
    EXPECT_EQ(book.GetContents()->size(), 2u);
    EXPECT_EQ(TempContents().size(), 2u);  // the folder and good.txt

    card.Write("junk.rar", "Rar!\x1A\x07\x00 and then nothing sensible");
    CRarBook junk;
    EXPECT_EQ(junk.Open(Device("junk.rar").c_str()), 0);
    // A sound archive that holds only a picture has nothing to list, and does not open either.
    EXPECT_EQ(junk.Open(Make("pictures.rar", {{"a.jpg", "x"}}).c_str()), 0);
    EXPECT_EQ(junk.Open(Device("missing.rar").c_str()), 0);
}

TEST_F(Rar, NothingOpensWithoutTheModule) {
    std::u16string rar = Make("plain.rar", {{"a.txt", "text"}});
    std::filesystem::remove(home.File("UnRAR.dll"));
    CRarBook book;
    EXPECT_EQ(book.Open(rar.c_str()), 0);
    // Nor with a module that lacks the entry points: zlib's library in its place.
    Dl_info zlib = {};
    // dladdr tells which file the running zlib was loaded from. Copied under the module's name it
    // is a loadable library, so only the search for the entry points can fail.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&crc32), &zlib), 0);
    std::filesystem::copy_file(zlib.dli_fname, home.File("UnRAR.dll"));
    CRarBook other;
    EXPECT_EQ(other.Open(rar.c_str()), 0);
}
