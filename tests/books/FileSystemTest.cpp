/*
 * Exercises the file layer on a temporary folder that stands for "\Storage Card". The first tests
 * need no disk: they check how a name is split into stem, number and extension, and the sort order
 * built on those pieces. The fixture's tests then use real files to check folder listings, the
 * step to the previous or next book, paths relative to the program folder, and the basic file
 * operations. Listings and neighbours both show the natural order, in which 2 comes before 10.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "books/FileSystem.h"
#include "books/Paths.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

class FileSystem : public ::testing::Test {
protected:

    std::vector<std::u16string> Names(const FileList& list) {
        std::vector<std::u16string> names;
        for (const FileEntry& e : list) names.push_back(e.name);
        return names;
    }
    // Drops ListFolder's result, so tests of failing folders call it directly.
    std::vector<std::u16string> Listing(FileNameFilter filter) {
        FileList list;
        fs.ListFolder(u"\\Storage Card", list, filter, u"\\*.*");
        return Names(list);
    }

    // Must be declared before cardFolder, whose initializer reads its path; members are built in
    // the order of declaration.
    qmtest::TempDir card;
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", card.Path()};
    CFileSystem fs;
};

int AcceptAll(const WCHAR*) { return 1; }

}  // namespace

// The last dot starts the extension, and the ASCII digits right before it (or at the end of a name
// without a dot) are the number. "a1.b2.c" thus splits into "a1.b", "2" and "c", while the 3 in
// "第3章.txt" stays in the stem because a character follows it.
TEST(FileEntry, SplitsNamesIntoStemNumberAndExtension) {
    struct Case {
        const char16_t* name;
        const char16_t* stem;
        const char16_t* number;
        const char16_t* ext;
    } cases[] = {
        {u"Vol12.txt", u"Vol", u"12", u"txt"}, {u"12.jpg", u"", u"12", u"jpg"}, {u"a.b.c", u"a.b", u"", u"c"},
        {u"page", u"page", u"", u""},         {u".txt", u"", u"", u"txt"},     {u"7", u"", u"7", u""},
        {u"a1.b2.c", u"a1.b", u"2", u"c"},     {u"x.", u"x", u"", u""},        {u"第3章.txt", u"第3章", u"", u"txt"}, {u"第12.txt", u"第", u"12", u"txt"},
    };
    for (const Case& c : cases) {
        FileEntry e(c.name, false);
        EXPECT_EQ(e.isFile, 1);
        EXPECT_EQ(e.stem, c.stem) << Utf16ToUtf8(c.name);
        EXPECT_EQ(e.number, c.number) << Utf16ToUtf8(c.name);
        EXPECT_EQ(e.extension, c.ext) << Utf16ToUtf8(c.name);
    }
    // The same name as a folder is not split at all.
    FileEntry folder(u"Vol12.txt", true);
    EXPECT_EQ(folder.isFile, 0);
    EXPECT_TRUE(folder.stem.empty() && folder.number.empty() && folder.extension.empty());
}

// Files compare by stem without regard to case, then by the number's value, so b9 comes before b10
// and x7.png before x08.jpg. With equal values the one with more leading zeros comes first (x007
// before x7), and the extension decides last. A name without a number precedes the numbered ones.
TEST(FileEntry, NaturalOrder) {
    // Each name sorts before the next.
    std::vector<std::pair<const char16_t*, bool>> ordered = {
        {u"Z", true},        {u"a", true},       // folders first, case-sensitive
        {u"a.txt", false},   {u"b.txt", false},  {u"B2.txt", false}, {u"b9.txt", false}, {u"b10.txt", false},
        {u"x.jpg", false},   {u"x007.jpg", false}, {u"x7.jpg", false}, {u"x7.png", false}, {u"x08.jpg", false},
    };
    // Both directions are checked, so a pair that compares as equal fails too. Just adjacent names
    // are compared, which makes the order of the table matter.
    for (size_t i = 0; i + 1 < ordered.size(); ++i) {
        FileEntry a(ordered[i].first, ordered[i].second), b(ordered[i + 1].first, ordered[i + 1].second);
        EXPECT_TRUE(CompareFileItems(a, b)) << Utf16ToUtf8(a.name) << " < " << Utf16ToUtf8(b.name);
        EXPECT_FALSE(CompareFileItems(b, a)) << Utf16ToUtf8(b.name) << " !< " << Utf16ToUtf8(a.name);
    }
    FileEntry upper(u"BOOK.TXT", false), lower(u"book.txt", false);
    EXPECT_FALSE(CompareFileItems(upper, lower));
    EXPECT_FALSE(CompareFileItems(lower, upper));  // one row: the same name up to case
}

TEST_F(FileSystem, ListsFoldersWhateverTheFilterAndFilesItAccepts) {
    for (const char* name : {"b10.txt", "b9.txt", "B2.txt", "a.txt", "b.txt", "pic.jpg"}) card.Write(name, "x");
    card.Write("Zz/inner.txt", "x");
    card.Write("a/inner.txt", "x");
    // "Zz" precedes "a" since folders sort by case, while "B2.txt" falls between "b.txt" and
    // "b9.txt" since files do not.
    EXPECT_EQ(Listing(IsTextBookFile), (std::vector<std::u16string>{u"Zz", u"a", u"a.txt", u"b.txt", u"B2.txt",
                                                                    u"b9.txt", u"b10.txt"}));
    EXPECT_EQ(Listing(IsPictureFile), (std::vector<std::u16string>{u"Zz", u"a", u"pic.jpg"}));
    // Six files and the two folders.
    EXPECT_EQ(Listing(AcceptAll).size(), 8u);

    FileList list;
    // A missing, empty or null path gives 0, unlike the folder below, which exists but has no
    // accepted file: that gives 1 and an empty list.
    EXPECT_EQ(fs.ListFolder(u"\\Storage Card\\missing", list, AcceptAll, u"\\*.*"), 0);
    EXPECT_EQ(fs.ListFolder(u"", list, AcceptAll, u"\\*.*"), 0);
    EXPECT_EQ(fs.ListFolder(nullptr, list, AcceptAll, u"\\*.*"), 0);
    card.Write("empty/.keep", "");
    EXPECT_EQ(fs.ListFolder(u"\\Storage Card\\empty", list, IsTextBookFile, u"\\*.*"), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(fs.ListFolder(u"\\", list, AcceptAll, u"\\*.*"), 1);  // the root is searched as "\*.*"
    EXPECT_FALSE(list.empty());
}

// Kind 1 steps through c1.txt, c2.umd, c10.txt, d.zip and g.umd, passing over the pictures. Kind 3
// goes from e.jpg back to c2.umd, so it skips the zip but shares the umd files with kind 1. The
// current file must itself be of the kind and present in the folder, or there is no neighbour
// either way; its letter case does not matter.
TEST_F(FileSystem, NeighbouringFiles) {
    for (const char* name : {"c1.txt", "c2.umd", "c10.txt", "d.zip", "e.jpg", "f.cbz", "g.umd", "notes.doc"})
        card.Write(name, "x");
    card.Write("sub/x.txt", "x");
    struct Case {
        int kind;
        const char16_t* current;
        int prev;
        const char16_t* prevPath;
        int next;
        const char16_t* nextPath;
    } cases[] = {
        {1, u"\\Storage Card\\c1.txt", 0, u"", 1, u"\\Storage Card\\c2.umd"},
        {1, u"\\Storage Card\\C2.UMD", 1, u"\\Storage Card\\c1.txt", 1, u"\\Storage Card\\c10.txt"},
        {1, u"\\Storage Card\\c10.txt", 1, u"\\Storage Card\\c2.umd", 1, u"\\Storage Card\\d.zip"},
        {1, u"\\Storage Card\\g.umd", 1, u"\\Storage Card\\d.zip", 0, u""},  // the last: no wrap-around
        {3, u"\\Storage Card\\e.jpg", 1, u"\\Storage Card\\c2.umd", 1, u"\\Storage Card\\f.cbz"},
        {3, u"\\Storage Card\\c1.txt", 0, u"", 0, u""},   // not a picture book
        {1, u"\\Storage Card\\notes.doc", 0, u"", 0, u""},  // not a book
        {2, u"\\Storage Card\\c1.txt", 0, u"", 0, u""},   // no such kind
        {1, u"\\Storage Card\\gone.txt", 0, u"", 0, u""},
        {1, u"\\c1.txt", 0, u"", 0, u""},                 // the root folder has no neighbours
        {1, u"c1.txt", 0, u"", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.current) + " kind " + std::to_string(c.kind));
        // Both start empty, and the cases without a neighbour expect them to be empty afterwards.
        std::u16string prev = u"", next = u"";
        EXPECT_EQ(fs.GetPrevFileInFolder(c.kind, c.current, prev), c.prev);
        EXPECT_EQ(prev, c.prevPath);
        EXPECT_EQ(fs.GetNextFileInFolder(c.kind, c.current, next), c.next);
        EXPECT_EQ(next, c.nextPath);
    }
}

TEST_F(FileSystem, ProgramFolder) {
    // The folder lies on the card, so its device path starts with "\Storage Card". Nothing here
    // creates it; the expected paths do not depend on its existence.
    qmtest::ScopedEnv programFolder("QUILLMERE_HOME", card.Path() + "/程序");
    // Null gives the folder without a closing backslash. Other text is appended as it is, so it
    // must bring its own leading one.
    EXPECT_EQ(fs.GetAppFolderPath(nullptr), u"\\Storage Card\\程序");
    EXPECT_EQ(fs.GetAppFolderPath(u"\\Fonts\\"), u"\\Storage Card\\程序\\Fonts\\");
    EXPECT_EQ(fs.GetAppRelativePath(u".\\PagewrightSet.ini"), u"\\Storage Card\\程序\\PagewrightSet.ini");
    // rfind from position 0 can match just at the start, which makes this a test of the prefix.
    EXPECT_EQ(std::u16string(fs.GetModulePath()).rfind(u"\\Storage Card\\程序\\", 0), 0u);
    // A leading ".\" is replaced by the base folder, a path from the root is kept, and an empty
    // one stays empty.
    EXPECT_EQ(fs.ResolvePath(u"\\Skins\\Blue", u".\\a.gif"), u"\\Skins\\Blue\\a.gif");
    EXPECT_EQ(fs.ResolvePath(u"\\Skins\\Blue", u"\\a.gif"), u"\\a.gif");
    EXPECT_EQ(fs.ResolvePath(u"\\Skins\\Blue", u""), u"");

    // A program folder too long for the module buffer is refused, not cut.
    qmtest::ScopedEnv longFolder("QUILLMERE_HOME", card.Path() + "/" + std::string(1100, 'd'));
    EXPECT_EQ(fs.GetAppFolderPath(u"\\PagewrightSet.ini"), u"");
    EXPECT_EQ(fs.GetModulePath()[0], 0);
}

// The steps build on each other: the copies need the file and the folder made before them, and the
// deletion comes last.
TEST_F(FileSystem, FileOperations) {
    card.Write("a.txt", "abc");
    EXPECT_EQ(fs.FileExists(u"\\Storage Card\\a.txt"), 1);
    // FileExists is true for folders as well, so IsFolder is needed to tell them apart.
    EXPECT_EQ(fs.FileExists(u"\\Storage Card"), 1);
    EXPECT_EQ(fs.IsFolder(u"\\Storage Card\\a.txt"), 0);
    EXPECT_EQ(fs.IsFolder(u"\\Storage Card"), 1);
    EXPECT_EQ(fs.CreateFolder(u"\\Storage Card\\Themes"), 1);
    EXPECT_EQ(fs.IsFolder(u"\\Storage Card\\Themes"), 1);
    // The parent "x" does not exist, and missing parents are not created.
    EXPECT_EQ(fs.CreateFolder(u"\\Storage Card\\x\\y"), 0);
    // With a last argument of 1 an existing target makes the copy fail, so the same call gives 1
    // and then 0; with 0 the target is overwritten.
    EXPECT_EQ(fs.CopyFile(u"\\Storage Card\\a.txt", u"\\Storage Card\\Themes\\b.txt", 1), 1);
    EXPECT_EQ(fs.CopyFile(u"\\Storage Card\\a.txt", u"\\Storage Card\\Themes\\b.txt", 1), 0);
    EXPECT_EQ(fs.CopyFile(u"\\Storage Card\\a.txt", u"\\Storage Card\\Themes\\b.txt", 0), 1);
    EXPECT_EQ(qmtest::TempDir::Read(card.File("Themes/b.txt")), "abc");
    EXPECT_EQ(fs.DeleteFile(u"\\Storage Card\\a.txt"), 1);
    EXPECT_EQ(fs.DeleteFile(u"\\Storage Card\\a.txt"), 0);
    EXPECT_EQ(fs.FileExists(u"\\Storage Card\\a.txt"), 0);
}
