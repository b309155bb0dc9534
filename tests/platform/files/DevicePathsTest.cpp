/*
 * Checks the translation between device paths, with backslashes and a \Storage Card folder, and
 * host paths. The fixture points QUILLMERE_CARD at a temporary folder, so paths on the card are
 * expected below that folder and others below the host's root. Tests cover each direction, the
 * round trip and relative paths, then the command line, module name and temporary folder, which
 * are all given out as device paths.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

class DevicePaths : public ::testing::Test {
protected:
    qmtest::TempDir card;
    // Must stay below card, whose path it reads while being built; it is also destroyed first,
    // before the folder.
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", card.Path()};
};

// Works in a folder of its own while it lives, then in the one it found.
class ScopedWorkFolder {
public:
    // Members are built in order, so the old folder is noted and the new one exists before the
    // switch.
    ScopedWorkFolder() : before_(std::filesystem::current_path()) { std::filesystem::current_path(work_.Path()); }
    // Leaves the temporary folder before work_ is destroyed, so the process is not left in a
    // folder that is gone.
    ~ScopedWorkFolder() { std::filesystem::current_path(before_); }
    ScopedWorkFolder(const ScopedWorkFolder&) = delete;
    ScopedWorkFolder& operator=(const ScopedWorkFolder&) = delete;
    std::string Path() const { return work_.Path(); }

private:
    std::filesystem::path before_;
    qmtest::TempDir work_;
};

}  // namespace

// The card's name matches in either case but only as a whole component, so \Storage Cards is an
// ordinary folder. Dots are resolved on the device side before the card is mapped: \Storage
// Card\..\etc\x becomes /etc/x, not a neighbour of the card's host folder. Going above the root
// stays at the root.
TEST_F(DevicePaths, DeviceToHost) {
    const std::string c = card.Path();
    struct Case {
        const char16_t* device;
        std::string host;
    } cases[] = {
        {u"\\Storage Card\\a.txt", c + "/a.txt"},
        {u"\\storage card\\Books\\a.txt", c + "/Books/a.txt"},
        {u"\\Storage Card", c},
        {u"\\Storage Card\\", c},
        {u"/Storage Card/x/y", c + "/x/y"},
        {u"\\Storage Cards\\x", "/Storage Cards/x"},
        {u"\\tmp\\x.txt", "/tmp/x.txt"},
        {u"\\", "/"},
        {u"a\\b", "/a/b"},
        {u"\\a\\\\b\\.\\c", "/a/b/c"},
        {u"\\Storage Card\\..\\etc\\x", "/etc/x"},
        {u"\\..\\..\\x", "/x"},
        {u"\\Storage Card\\books\\..\\a.txt", c + "/a.txt"},
        {u"\\Storage Card\\书 名\\第 1 章.txt", c + "/书 名/第 1 章.txt"},
    };
    for (const Case& k : cases) EXPECT_EQ(DevicePathToHost(k.device), k.host) << Utf16ToUtf8(k.device);
    EXPECT_EQ(DevicePathToHost(static_cast<const WCHAR*>(nullptr)), "");
}

TEST_F(DevicePaths, HostToDevice) {
    const std::string c = card.Path();
    struct Case {
        std::string host;
        std::u16string device;
    } cases[] = {
        {c + "/books/a.txt", u"\\Storage Card\\books\\a.txt"},
        {c, u"\\Storage Card"},
        {c + "/", u"\\Storage Card"},
        {"/tmp/a b/中文.txt", u"\\tmp\\a b\\中文.txt"},
        {"/", u"\\"},
        {"/a/../b//c/.", u"\\b\\c"},
    };
    for (const Case& k : cases) EXPECT_EQ(HostPathToDevice(k.host), k.device) << k.host;
    // A sibling whose name merely starts with the card's name is not on the card.
    EXPECT_EQ(HostPathToDevice(c + "x/a.txt").find(u"\\Storage Card"), std::u16string::npos);
}

// The last name holds the bytes B5 DA, which are not valid UTF-8; they must survive the trip
// through UTF-16 or the file could not be opened again.
TEST_F(DevicePaths, RoundTripKeepsOneNamePerBook) {
    const std::string c = card.Path();
    for (std::string host : {c + "/书/第一卷 上.txt", std::string("/usr/share/doc/a b.txt"), c,
                             c + "/bytes-\xB5\xDA.txt"}) {
        EXPECT_EQ(DevicePathToHost(HostPathToDevice(host)), host);
    }
}

TEST_F(DevicePaths, RelativeHostPathsAreMadeAbsolute) {
    ScopedWorkFolder work;
    // The folder sub is never created, so the dots have to be resolved in the text alone.
    EXPECT_EQ(DevicePathToHost(HostPathToDevice("sub/../x.txt")), work.Path() + "/x.txt");
}

TEST_F(DevicePaths, CommandLineIsOneBookPath) {
    EXPECT_EQ(CommandLineFromArguments({}), u"");
    // Arguments are joined with a space, which mends an unquoted path that the shell split in two.
    EXPECT_EQ(CommandLineFromArguments({card.Path() + "/my", "book.txt"}), u"\\Storage Card\\my book.txt");
    // An argument that is already a device path passes unchanged instead of being taken as a
    // relative host name.
    EXPECT_EQ(CommandLineFromArguments({"\\Storage Card\\a.txt"}), u"\\Storage Card\\a.txt");
    ScopedWorkFolder work;
    EXPECT_EQ(DevicePathToHost(CommandLineFromArguments({"书.txt"})), work.Path() + "/书.txt");
    EXPECT_NE(GetCommandLineW(), nullptr);
}

TEST_F(DevicePaths, ModuleFileNameIsInTheProgramFolder) {
    qmtest::ScopedEnv programFolder("QUILLMERE_HOME", card.Path() + "/prog");
    WCHAR buffer[1024];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 1024);
    std::u16string path(buffer);
    ASSERT_GT(n, 0u);
    // The returned length leaves out the terminator.
    EXPECT_EQ(n, path.size());
    EXPECT_EQ(path.rfind(u"\\Storage Card\\prog\\", 0), 0u);
    EXPECT_GT(path.size(), std::u16string(u"\\Storage Card\\prog\\").size());

    // Too small a buffer gets nothing rather than a cut path.
    WCHAR small[10] = {u'x'};
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 10), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The buffer began with an x, so a zero here shows that the call emptied it.
    EXPECT_EQ(small[0], 0);
}

TEST_F(DevicePaths, TempPathEndsWithASeparator) {
    qmtest::ScopedEnv temporaryFolder("TMPDIR", card.Path());
    WCHAR buffer[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, buffer);
    EXPECT_EQ(std::u16string(buffer, n), u"\\Storage Card\\");
    // On success the length leaves out the terminator, here 14; when the buffer is too small the
    // result is the size needed with it, 15.
    EXPECT_EQ(GetTempPathW(3, buffer), n + 1);
}
