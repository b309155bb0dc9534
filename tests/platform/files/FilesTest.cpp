/*
 * Exercises the Win32 file calls against a temporary card folder. The fixture names files in two
 * ways: Dev gives the device path handed to the calls, and Host gives the real path, so results
 * can be checked behind the calls' back. Tests cover handles and seeking, creation modes,
 * searches, attributes, copying and moving, and atomic writes. Most also check GetLastError, which
 * has to be read before another call can change it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "platform/files/WinFiles.h"
#include "platform/win/Handle.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Every test works in the card folder, addressed by device paths.
class Files : public ::testing::Test {
protected:
    // Takes UTF-8; an empty name gives the card folder itself with a trailing separator.
    static std::u16string Dev(const std::string& name) { return u"\\Storage Card\\" + Utf8ToUtf16(name); }
    std::string Host(const std::string& name) const { return card.File(name); }
    std::string Read(const std::string& name) const { return qmtest::TempDir::Read(Host(name)); }

    // Collects the names in the order the search gives them, which callers compare exactly. A
    // search that finds nothing gives an empty list.
    std::vector<std::u16string> List(const std::u16string& pattern) {
        std::vector<std::u16string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileW has already filled in the first match, so it is stored before asking for
        // the next.
        do names.push_back(data.cFileName);
        while (FindNextFileW(find, &data));
        // Tells a search that ran out from one that broke off, and has to come before FindClose,
        // which may set the error anew.
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }

    // Counts regular files directly in the card folder, not those in subfolders, so tests can
    // notice a temporary file left behind.
    size_t FilesInCard() const {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(card.Path())) n += e.is_regular_file();
        return n;
    }

    qmtest::TempDir card;
    // Built after card because it needs the path, and destroyed before it.
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", card.Path()};
};

}  // namespace

TEST_F(Files, WriteSeekReadAndSize) {
    HANDLE f = CreateFileW(Dev("书.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);
    EXPECT_TRUE(FlushFileBuffers(f));
    EXPECT_EQ(GetFileSize(f, nullptr), 10u);
    // The write left the position at 10; from 4 only 6 of the 16 bytes asked for remain, which is
    // a short read and not an error.
    EXPECT_EQ(SetFilePointer(f, 4, nullptr, FILE_BEGIN), 4u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(f, buffer, 16, &n, nullptr));
    EXPECT_EQ(n, 6u);
    // Safe to compare as a string because the buffer was zeroed and only 6 of its 16 bytes were
    // filled.
    EXPECT_STREQ(buffer, "456789");
    ASSERT_TRUE(ReadFile(f, buffer, 16, &n, nullptr));  // the end reads nothing and succeeds
    EXPECT_EQ(n, 0u);
    // Positions follow from the size of 10: 10 - 3 = 7, then 7 - 1 = 6, and 6 - 20 would fall
    // before the start, so it is refused.
    EXPECT_EQ(SetFilePointer(f, -3, nullptr, FILE_END), 7u);
    EXPECT_EQ(SetFilePointer(f, -1, nullptr, FILE_CURRENT), 6u);
    EXPECT_EQ(SetFilePointer(f, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_TRUE(CloseHandle(f));
    EXPECT_EQ(Read("书.bin"), "0123456789");

    // A closed handle is stale: every call fails cleanly.
    EXPECT_FALSE(ReadFile(f, buffer, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(f, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(f));
}

// Pins both the outcome and the last error of each mode. OPEN_ALWAYS succeeds in either case, and
// only the error tells whether the file was there before.
TEST_F(Files, CreationModesAndTheirErrors) {
    card.Write("old.txt", "old");
    // Rows run in order in one folder: old.txt is there from the start, new.txt comes into being
    // in its own row, and none.txt must never exist.
    struct Case {
        const char* name;
        DWORD creation;
        bool opens;
        DWORD error;
    } cases[] = {
        {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS},
        {"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"new.txt", OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"none.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"no folder/none.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
        {"", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},  // the card folder itself
    };
    for (const Case& c : cases) {
        HANDLE f = CreateFileW(Dev(c.name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, c.creation, 0, nullptr);
        EXPECT_EQ(f != INVALID_HANDLE_VALUE, c.opens) << c.name;
        // Checked on success too: a successful open has to reset the error, or the second row
        // would still see ERROR_FILE_EXISTS from the first. It is read before CloseHandle can
        // change it.
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    }
    EXPECT_EQ(CreateFileW(u"", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);

    // CREATE_ALWAYS also succeeds on an existing file, reports that it was there and drops its
    // contents.
    HANDLE f = CreateFileW(Dev("old.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileSize(f, nullptr), 0u);  // truncated
    char c;
    DWORD n;
    EXPECT_FALSE(ReadFile(f, &c, 1, &n, nullptr));  // opened for writing only
    CloseHandle(f);
}

TEST_F(Files, FindListsMatchingNamesWithoutDotEntries) {
    card.Write("b.TXT", "12345");
    card.Write("a.txt", "");
    card.Write("中文 书名.txt", "x");
    card.Write("readme", "");
    card.Write("sub/inner.txt", "");
    // The pattern *.* also matches readme, which has no dot, and the folder sub, but not what lies
    // inside sub.
    EXPECT_EQ(List(u"\\Storage Card\\*.*"),
              (std::vector<std::u16string>{u"a.txt", u"b.TXT", u"readme", u"sub", u"中文 书名.txt"}));
    EXPECT_EQ(List(u"\\Storage Card\\*.txt"), (std::vector<std::u16string>{u"a.txt", u"b.TXT", u"中文 书名.txt"}));
    // The question mark stands for exactly one character, so the longer Chinese name drops out,
    // while b.TXT shows that case is ignored.
    EXPECT_EQ(List(u"\\Storage Card\\?.txt"), (std::vector<std::u16string>{u"a.txt", u"b.TXT"}));
    EXPECT_EQ(List(u"\\Storage Card\\sub\\*.*"), (std::vector<std::u16string>{u"inner.txt"}));

    WIN32_FIND_DATAW data;
    // A name without wildcards is a search too, which gives the size and kind of a single file or
    // folder.
    HANDLE find = FindFirstFileW(u"\\Storage Card\\b.TXT", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    find = FindFirstFileW(u"\\Storage Card\\sub", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);

    // An existing folder without a match and a missing folder both fail, but with different
    // errors.
    EXPECT_EQ(FindFirstFileW(u"\\Storage Card\\*.pdf", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(u"\\Storage Card\\missing\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

// Runs one search at both information levels and expects the same names and kinds, with links
// judged by what they point to. The cheaper level may leave size and time empty, but not list
// other entries.
TEST_F(Files, FindingNamesAndKindsGivesTheSameNamesAndFoldersWithoutTheStatus) {
    card.Write("b.TXT", "12345");
    card.Write(".hidden", "");
    card.Write("sub/inner.txt", "");
    std::filesystem::create_symlink(Host("sub"), Host("link-to-sub"));
    std::filesystem::create_symlink(Host("b.TXT"), Host("link-to-b"));
    std::filesystem::create_symlink(Host("nowhere"), Host("dangling"));
    struct Found {
        std::u16string name;
        DWORD attributes;
        bool operator==(const Found& o) const { return name == o.name && attributes == o.attributes; }
    };
    auto list = [&](FINDEX_INFO_LEVELS level) {
        std::vector<Found> found;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW(u"\\Storage Card\\*.*", level, &data, FindExSearchNameMatch, nullptr, 0);
        if (find == INVALID_HANDLE_VALUE) return found;
        do {
            // The read-only bit is masked out, so the levels are compared on kind and hidden state
            // only.
            found.push_back({data.cFileName, data.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY)});
            if (level == FindExInfoNameAndKind) {
                // The file b.TXT holds 5 bytes, so a zero here shows that the size was really left
                // out.
                EXPECT_EQ(data.nFileSizeLow, 0u);
                EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, 0u);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return found;
    };
    std::vector<Found> standard = list(FindExInfoStandard), kinds = list(FindExInfoNameAndKind);
    // The dangling link has no status: neither level lists it.
    std::vector<Found> expected{{u".hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
                                {u"b.TXT", FILE_ATTRIBUTE_ARCHIVE},
                                {u"link-to-b", FILE_ATTRIBUTE_ARCHIVE},
                                {u"link-to-sub", FILE_ATTRIBUTE_DIRECTORY},
                                {u"sub", FILE_ATTRIBUTE_DIRECTORY}};
    EXPECT_TRUE(standard == expected);
    EXPECT_TRUE(kinds == expected);
    WIN32_FIND_DATAW data;
    // The cast forces in a level that is neither of the two used above, which must be refused
    // rather than treated as one of them.
    EXPECT_EQ(FindFirstFileExW(u"\\Storage Card\\*.*", FINDEX_INFO_LEVELS(7), &data, FindExSearchNameMatch, nullptr,
                               0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Files, AttributesFoldersAndDeletion) {
    card.Write("f.txt", "x");
    EXPECT_EQ(GetFileAttributesW(Dev("f.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // Compared as a whole: INVALID_FILE_ATTRIBUTES has every bit set, so a test of the folder bit
    // alone would take a missing file for a folder.
    EXPECT_EQ(GetFileAttributesW(Dev("nothing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"\\Storage Card") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"\\") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_TRUE(CreateDirectoryW(Dev("新建").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(Dev("新建").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(Dev("a\\b\\c").c_str(), nullptr));  // parents are not made
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(Dev("新建").c_str()));  // a folder is no file
    // Succeeds only because the refused DeleteFileW left the folder in place.
    EXPECT_TRUE(RemoveDirectoryW(Dev("新建").c_str()));

    EXPECT_TRUE(DeleteFileW(Dev("f.txt").c_str()));
    EXPECT_FALSE(DeleteFileW(Dev("f.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, CopyAndMove) {
    card.Write("src.txt", "source");
    card.Write("dst.txt", "target");
    // TRUE as the last argument forbids overwriting, so the target must keep its old text.
    EXPECT_FALSE(CopyFileW(Dev("src.txt").c_str(), Dev("dst.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_EQ(Read("dst.txt"), "target");
    EXPECT_TRUE(CopyFileW(Dev("src.txt").c_str(), Dev("dst.txt").c_str(), FALSE));
    EXPECT_EQ(Read("dst.txt"), "source");
    EXPECT_TRUE(CopyFileW(Dev("src.txt").c_str(), Dev("new.txt").c_str(), TRUE));
    EXPECT_EQ(Read("new.txt"), "source");
    EXPECT_FALSE(CopyFileW(Dev("missing").c_str(), Dev("x.txt").c_str(), FALSE));
    // The three are src.txt, dst.txt and new.txt; the failed copy must not have created x.txt.
    EXPECT_EQ(FilesInCard(), 3u);  // no copy left half-done beside its target

    // A plain move never replaces its target. The source has to survive the refusal, as the next
    // move still needs it.
    EXPECT_FALSE(MoveFileW(Dev("src.txt").c_str(), Dev("dst.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileW(Dev("src.txt").c_str(), Dev("moved.txt").c_str()));
    EXPECT_EQ(Read("moved.txt"), "source");
    card.Write("newer.txt", "newer");
    EXPECT_TRUE(MoveFileExW(Dev("newer.txt").c_str(), Dev("moved.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read("moved.txt"), "newer");
    EXPECT_FALSE(std::filesystem::exists(Host("newer.txt")));
}

TEST_F(Files, AtomicWriteReplacesTheWholeFile) {
    card.Write("set.ini", "old contents");
    // The new text is shorter than the old, so a write over the old bytes without truncation would
    // leave a visible tail.
    EXPECT_TRUE(WriteFileAtomically(Dev("set.ini").c_str(), "new", 3));
    EXPECT_EQ(Read("set.ini"), "new");
    EXPECT_TRUE(WriteFileAtomically(Dev("fresh.ini").c_str(), "", 0));
    EXPECT_EQ(Read("fresh.ini"), "");
    // Just set.ini and fresh.ini: no helper file may remain after a successful write.
    EXPECT_EQ(FilesInCard(), 2u);

    EXPECT_FALSE(WriteFileAtomically(Dev("no folder\\x.ini").c_str(), "x", 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    std::filesystem::create_directory(Host("dir"));
    // A folder cannot be replaced by a file, so the call fails even though the parent exists.
    EXPECT_FALSE(WriteFileAtomically(Dev("dir").c_str(), "x", 1));
    EXPECT_FALSE(WriteFileAtomically(u"", "x", 1));
}

// Forces a write to fail halfway and expects the old file untouched. SIGXFSZ has to be ignored,
// since its default action would end the process instead of letting the write return an error.
TEST_F(Files, AtomicWriteThatCannotFinishLeavesTheOldFile) {
    card.Write("set.ini", "old contents");
    // The host refuses to let a file grow past 4 bytes: the write comes up short.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // without special rights.
    tiny.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The text is 24 bytes long, of which the host accepts at most 4.
    BOOL ok = WriteFileAtomically(Dev("set.ini").c_str(), "much longer new contents", 24);
    // The limit is lifted before any check, as it holds for the whole process and would also cut
    // short other files it writes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Read("set.ini"), "old contents");
    // The unfinished new contents must not stay behind under another name.
    EXPECT_EQ(FilesInCard(), 1u);
}
