/*
 * Feeds tables of paths to the helpers that take them apart, join them, compare them and classify
 * them by extension. Device paths use backslashes, links may use slashes, and a | separates an
 * archive from the entry inside it. Many rows pin down odd input such as missing parts, trailing
 * separators and null. The last tests look up entries in book and history lists, with positions
 * and indexes outside the list among them.
 */
#include <gtest/gtest.h>

#include "books/Paths.h"
#include "platform/win/WideString.h"

namespace {
// Turns a null pointer into visible text, because a string cannot be built from null and an empty
// result must look different from a missing one.
std::u16string Str(const WCHAR* s) { return s ? std::u16string(s) : u"<null>"; }
}  // namespace

TEST(Paths, FileNameExtensionAndFolder) {
    // Just the backslash separates folders here, so x/y is one folder name. The extension is
    // whatever follows the last dot of the whole path, even across a folder: a.b\c gives "b\c".
    // Without a dot it is null, while a path without a folder gives an empty folder.
    struct Case {
        const char16_t* path;
        const char16_t* name;
        const char16_t* ext;
        const char16_t* dir;
    } cases[] = {
        {u"\\Books\\a.txt", u"a.txt", u"txt", u"\\Books"},
        {u"a.txt", u"a.txt", u"txt", u""},
        {u"C:", u"C:", u"<null>", u""},
        {u"\\Books\\", u"", u"<null>", u"\\Books"},
        {u"archive.tar.gz", u"archive.tar.gz", u"gz", u""},
        {u"README", u"README", u"<null>", u""},
        {u"a.b\\c", u"c", u"b\\c", u"a.b"},
        {u"x/y\\z.htm", u"z.htm", u"htm", u"x/y"},
        {u"\\a.txt", u"a.txt", u"txt", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(GetFileName(c.path)), c.name) << Utf16ToUtf8(c.path);
        EXPECT_EQ(Str(GetFileExt(c.path)), c.ext) << Utf16ToUtf8(c.path);
        EXPECT_EQ(Str(GetFileDir(c.path)), c.dir) << Utf16ToUtf8(c.path);
    }
    EXPECT_EQ(GetFileName(nullptr), nullptr);
    EXPECT_EQ(GetFileName(u""), nullptr);
    EXPECT_EQ(GetFileExt(nullptr), nullptr);
    EXPECT_EQ(GetFileDir(nullptr), nullptr);
    // The name is a pointer into the caller's own string, not a copy, and so is valid just as long
    // as that string. An empty path gives null, but a path ending in a backslash gives an empty
    // name.
    const WCHAR* path = u"\\Books\\";
    EXPECT_EQ(GetFileName(path), path + 7);  // the terminating zero
}

TEST(Paths, FolderPartLongerThanItsBufferIsRefused) {
    // A folder of 259 characters, 260 with its terminating zero, is the longest one accepted. One
    // more gives null and not a shortened path. The file name after it does not count.
    std::u16string fits = u"\\" + std::u16string(258, u'd') + u"\\a.txt";   // 259 characters of folder
    std::u16string tooLong = u"\\" + std::u16string(259, u'd') + u"\\a.txt";
    ASSERT_NE(GetFileDir(fits.c_str()), nullptr);
    EXPECT_EQ(WcsLen(GetFileDir(fits.c_str())), 259u);
    EXPECT_EQ(GetFileDir(tooLong.c_str()), nullptr);
}

TEST(Paths, ParentPath) {
    struct Case {
        const char16_t* path;
        const char16_t* parent;
    } cases[] = {
        {u"\\Storage Card\\Books", u"\\Storage Card"}, {u"\\Books", u"\\"}, {u"Books", u"\\"},
        {u"\\", u""}, {u"", u""}, {u"a/b", u"a"}, {u"\\a\\b\\", u"\\a\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetParentPath(c.path), c.parent) << Utf16ToUtf8(c.path);
    EXPECT_EQ(GetParentPath(nullptr), u"");
}

TEST(Paths, ArchivePaths) {
    struct Case {
        const char16_t* path;
        int split;
        const char16_t* outer;
        const char16_t* inner;
    } cases[] = {
        {u"|x", 0, u"|x", u"untouched"},
        {u"a.zip|", 1, u"a.zip", u""},
        {u"a.zip|dir/b.txt|c", 1, u"a.zip", u"dir/b.txt|c"},
        {u"\\plain\\path.txt", 0, u"\\plain\\path.txt", u"untouched"},
        {u"|a|b", 1, u"|a", u"b"},  // the first "|" after index 0 separates
        {u"", 0, u"", u"untouched"},
    };
    for (const Case& c : cases) {
        // The marker shows that the inner path is not written when there is nothing to split,
        // whereas the outer path then receives the whole input.
        std::u16string outer, inner = u"untouched";
        EXPECT_EQ(SplitArchivePath(c.path, outer, inner), c.split) << Utf16ToUtf8(c.path);
        EXPECT_EQ(outer, c.outer) << Utf16ToUtf8(c.path);
        EXPECT_EQ(inner, c.inner) << Utf16ToUtf8(c.path);
        EXPECT_EQ(HasArchiveSeparator(c.path), c.split);
        EXPECT_EQ(GetArchiveOuterPath(c.path), c.outer);
    }
    // The index is written even when no separator is found: it is the length, 3, for "abc" and 0
    // for a leading |. Callers have to go by the return value.
    int index = -1;
    EXPECT_EQ(FindArchiveSeparator(u"abc", index), 0);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(FindArchiveSeparator(u"|abc", index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FindArchiveSeparator(u"ab|c", index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(JoinArchivePath(u"\\a.zip", u"b/c.txt"), u"\\a.zip|b/c.txt");
}

TEST(Paths, SameBookPath) {
    // With a | in both paths just the archive parts are compared, so two entries of one archive
    // count as the same book. An archive and an entry inside it do not. Letter case is ignored,
    // but a trailing space is not.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int same;
    } cases[] = {
        {u"\\A.ZIP|x.txt", u"\\a.zip|y.txt", 1},
        {u"\\a.zip", u"\\a.zip|x.txt", 0},
        {u"\\Books\\A.txt", u"\\books\\a.TXT", 1},
        {u"\\a.zip|x.txt", u"\\b.zip|x.txt", 0},
        {u"\\ab.zip|x", u"\\a.zip|bx", 0},
        {u"\\a.txt", u"\\a.txt ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameBookPath(c.a, c.b), c.same) << Utf16ToUtf8(c.a) << " / " << Utf16ToUtf8(c.b);
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(IsSameBookPath(c.b, c.a), c.same);
    }
    EXPECT_EQ(IsSameBookPath(nullptr, u"a"), 0);
}

TEST(Paths, StringEquality) {
    EXPECT_EQ(StrEqualNoCase(u"Straße", u"STRAßE"), 1);
    EXPECT_EQ(StrEqualNoCase(u"abc", u"abcd"), 0);
    EXPECT_EQ(StrEqualNoCaseN(u"abcX", u"ABCy", 3), 1);
    // The shorter text ends within the 3 characters compared, so its end meets c and they differ.
    // In the next line both end together before 5, which counts as equal.
    EXPECT_EQ(StrEqualNoCaseN(u"ab", u"abc", 3), 0);
    EXPECT_EQ(StrEqualNoCaseN(u"ab", u"AB", 5), 1);
    EXPECT_EQ(StrEqualNoCaseA("TITLE", "title"), 1);
    EXPECT_EQ(StrEqualNoCaseA("a", "ab"), 0);
    EXPECT_EQ(StrEqualNoCaseNA("hrefX", "HREFY", 4), 1);
    EXPECT_EQ(WideStrLen(u"中文"), 2);
    EXPECT_EQ(NarrowStrLen("abc"), 3);
    EXPECT_EQ(NarrowStrLen(nullptr), 0);
}

TEST(Paths, UrlFragments) {
    // The cut is made at the last #, so an earlier one stays in the path.
    EXPECT_EQ(StripUrlFragment(u"a.htm#p2#x"), u"a.htm#p2");
    EXPECT_EQ(StripUrlFragment(u"#top"), u"");
    EXPECT_EQ(StripUrlFragment(u"a.htm"), u"a.htm");
    EXPECT_EQ(StripUrlFragment(u""), u"");
}

TEST(Paths, RelativeLinks) {
    // The base is taken as a folder, not as a file. Each leading ../ cuts the base at its last
    // separator and each ./ is skipped: a/b/c with ../../x goes to a/b, then a, and gives a/x. A
    // trailing slash uses up one such step. A lone . or .. without a slash is an ordinary name,
    // and a rooted link is returned as it is. The joining separator follows the base.
    struct Case {
        const char16_t* base;
        const char16_t* link;
        const char16_t* result;
    } cases[] = {
        {u"a/b/c", u"../x.htm", u"a/b/x.htm"},
        {u"a/b/c", u"./x.htm", u"a/b/c/x.htm"},
        {u"a/b/c", u"../../x", u"a/x"},
        {u"a/b/c", u"x.htm", u"a/b/c/x.htm"},
        {u"a/b/c", u"/x.htm", u"/x.htm"},
        {u"c", u"../x", u"../x"},
        {u"a", u".hidden", u"a/.hidden"},
        {u"a", u"..", u"a/.."},
        {u"a", u".", u"a/."},
        {u"/", u"x.htm", u"/x.htm"},
        {u"\\", u"x.htm", u"\\x.htm"},
        {u"", u"x.htm", u"/x.htm"},
        {u"", u"../x.htm", u"../x.htm"},
        {u"a\\b", u"..\\x", u"a\\x"},
        {u"a/b/", u"../x", u"a/b/x"},
        {u"/a", u"../../x", u"../../x"},
        {u"a/b", u"./../x", u"a/x"},
    };
    // When the base has no separator left to cut, the link comes back unchanged, as for /a with
    // ../../x.
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveRelativePath(c.base, c.link), c.result)
            << Utf16ToUtf8(c.base) << " + " << Utf16ToUtf8(c.link);
    }
}

TEST(Paths, FileTypes) {
    // The groups may overlap: a umd file is both a text book and a picture book. The name txt has
    // no dot and so no extension, and in dir.txt\file the part after the dot is "txt\file", which
    // matches no type.
    struct Case {
        const char16_t* path;
        int text, picture, pictureBook, theme, skin;
    } cases[] = {
        {u"a.TXT", 1, 0, 0, 0, 0},    {u"a.umd", 1, 0, 1, 0, 0},  {u"a.Chm", 1, 0, 0, 0, 0},
        {u"a.xhtml", 1, 0, 0, 0, 0},  {u"a.zip", 1, 0, 0, 0, 0},  {u"a.xml", 0, 0, 0, 0, 0},
        {u"a.jpg", 0, 1, 1, 0, 0},    {u"a.GIF", 0, 1, 1, 0, 0},  {u"a.cbz", 0, 0, 1, 0, 0},
        {u"Theme.qmt", 0, 0, 0, 1, 0}, {u"Skin.QMS", 0, 0, 0, 0, 1}, {u"txt", 0, 0, 0, 0, 0},
        {u"a.jpeg", 0, 0, 0, 0, 0},   {u"dir.txt\\file", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        EXPECT_EQ(IsTextBookFile(c.path), c.text);
        EXPECT_EQ(IsPictureFile(c.path), c.picture);
        EXPECT_EQ(IsPictureBookFile(c.path), c.pictureBook);
        EXPECT_EQ(IsThemeFile(c.path), c.theme);
        EXPECT_EQ(IsSkinFile(c.path), c.skin);
    }
    EXPECT_EQ(IsTextBookFile(nullptr), 0);
}

TEST(Paths, BookEntryIndex) {
    std::vector<BookEntry> entries(3);
    entries[0].position = 100;
    entries[1].position = 200;
    entries[2].position = 300;
    BookEntry key;
    // The result is the last entry that does not start after the position: 199 still belongs to
    // the entry at 100, and 200 to the next. A position before the first entry gives 0 too, and an
    // empty list gives -1.
    for (auto [position, index] : {std::pair{50, 0}, {100, 0}, {199, 0}, {200, 1}, {999, 2}, {-1, 2}}) {
        key.position = position;  // -1 is the largest unsigned position
        EXPECT_EQ(FindBookEntryIndex(entries, key), index) << position;
    }
    EXPECT_EQ(FindBookEntryIndex({}, key), -1);
}

TEST(Paths, HistoryList) {
    std::vector<HistoryEntry> list(2);
    list[1].path = u"\\b.txt";
    EXPECT_EQ(GetHistoryCount(list), 2);
    EXPECT_EQ(GetHistoryEntry(list, 1).path, u"\\b.txt");
    // An index past the end gives an entry with an empty path.
    EXPECT_EQ(GetHistoryEntry(list, 5).path, u"");
    EXPECT_EQ(GetHistoryCount({}), 0);
}
