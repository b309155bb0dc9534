/*
 * Checks named and unnamed mutexes against real processes and a real folder, since a named one is
 * backed by a lock file in the user's runtime folder. The fixture points XDG_RUNTIME_DIR at a
 * fresh directory, and the functions under test look at that folder again on later calls. Tests
 * that need a second process fork a MutexHolder, which takes the name and sleeps until it is
 * killed. GetLastError is read straight after a create, because a valid handle can mean either a
 * new mutex or an existing one.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/win/Handle.h"
#include "platform/win/Sync.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Every test gets its own runtime folder, so that nothing here meets a running
// program or another test's mutex.
class MutexTest : public ::testing::Test {
protected:
    std::string Folder() const { return runtime_.Path() + "/quillmere"; }

    // Must be declared before the ScopedEnv member, whose initialiser reads its path; destruction
    // runs the other way round.
    qmtest::TempDir runtime_;
    qmtest::ScopedEnv runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.Path()};
};

// A child process that creates the named mutex, reports the last error through a
// pipe and then waits to be killed.
struct MutexHolder {
    pid_t pid = -1;
    // Zero equals ERROR_SUCCESS and is also what a failed pipe leaves here, so pid has to be
    // checked first.
    DWORD error = 0;

    // Blocks until the child has reported, so the name is already taken, or refused, when the
    // constructor returns.
    explicit MutexHolder(const char16_t* name) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            HANDLE h = CreateMutexW(nullptr, TRUE, name);
            DWORD e = h ? GetLastError() : 0xFFFFFFFFu;
            if (write(fds[1], &e, sizeof e) != sizeof e) _exit(1);
            pause();
            _exit(0);
        }
        // Without this the parent would hold a write end itself, and the read would hang instead
        // of ending if the child died early.
        close(fds[1]);
        if (read(fds[0], &error, sizeof error) != sizeof error) error = 0xEEEEEEEEu;
        close(fds[0]);
    }
    // SIGKILL gives the child no chance to clean up, and waitpid returns only after it is gone, so
    // the next create meets a dead holder. Resetting pid makes the destructor's second call do
    // nothing.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~MutexHolder() { Kill(); }
};

TEST_F(MutexTest, SecondCreateInThisProcessFindsTheFirst) {
    HANDLE first = CreateMutexW(nullptr, TRUE, u"TextmoorMutex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));

    HANDLE second = CreateMutexW(nullptr, TRUE, u"TextmoorMutex");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_NE(second, first);

    // Names are compared exactly, as the platform does.
    HANDLE other = CreateMutexW(nullptr, TRUE, u"textmoormutex");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(other));
    HANDLE again = CreateMutexW(nullptr, TRUE, u"TextmoorMutex");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << "closing every handle frees the name";
    CloseHandle(again);
}

TEST_F(MutexTest, AnotherProcessHoldingTheNameIsSeenUntilItDies) {
    MutexHolder holder(u"TextmoorMutex");
    ASSERT_GT(holder.pid, 0);
    ASSERT_EQ(holder.error, DWORD(ERROR_SUCCESS));

    SetLastError(0);
    HANDLE seen = CreateMutexW(nullptr, TRUE, u"TextmoorMutex");
    ASSERT_NE(seen, nullptr) << "the handle is returned also when the name exists";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(ReleaseMutex(seen)) << "an existing mutex is not taken over";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));
    // An open handle in this process would keep the name in use, and the create after the kill
    // would report ERROR_ALREADY_EXISTS.
    CloseHandle(seen);

    // A killed holder never locks out a later start.
    holder.Kill();
    HANDLE mine = CreateMutexW(nullptr, TRUE, u"TextmoorMutex");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));

    // And now this process is the holder another start sees.
    MutexHolder second(u"TextmoorMutex");
    EXPECT_EQ(second.error, DWORD(ERROR_ALREADY_EXISTS));
    CloseHandle(mine);
}

TEST_F(MutexTest, ReleaseMutexNeedsTheOwningThread) {
    HANDLE owned = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(ReleaseMutex(owned));
    EXPECT_FALSE(ReleaseMutex(owned));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));

    // Ownership belongs to the object, not the handle: TRUE takes it once, the release through
    // alias gives it up, and named then has nothing left to release.
    HANDLE named = CreateMutexW(nullptr, TRUE, u"Owned");
    HANDLE alias = CreateMutexW(nullptr, FALSE, u"Owned");
    EXPECT_TRUE(ReleaseMutex(alias)) << "both handles name one object, owned by this thread";
    EXPECT_FALSE(ReleaseMutex(named));

    HANDLE unowned = CreateMutexW(nullptr, FALSE, u"Unowned");
    EXPECT_FALSE(ReleaseMutex(unowned));
    for (HANDLE h : {owned, named, alias, unowned}) EXPECT_TRUE(CloseHandle(h));
}

TEST_F(MutexTest, BadHandlesAreRefused) {
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    HANDLE h = CreateMutexW(nullptr, TRUE, u"Gone");
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_FALSE(ReleaseMutex(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(ReleaseMutex(INVALID_HANDLE_VALUE));
}

TEST_F(MutexTest, NamesNeverReachOutsideTheFolder) {
    const char16_t* names[] = {u"../escape", u"a/b\\c", u"..", u"\u4E2D\u6587", u"with space"};
    for (const char16_t* name : names) {
        HANDLE h = CreateMutexW(nullptr, TRUE, name);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
        CloseHandle(h);
    }
    // The handles are closed by now, so five files for five names show that lock files outlive
    // them and that no two of these names share one.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, std::size(names));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(runtime_.Path()),
                            std::filesystem::directory_iterator()),
              1);

    // MAX_PATH units is the longest accepted name. This character takes three bytes in UTF-8, so
    // 260 of them make 780 bytes, more than the 255 a Linux file name usually allows.
    std::u16string longest(MAX_PATH, u'\u6587');
    HANDLE h = CreateMutexW(nullptr, TRUE, longest.c_str());
    ASSERT_NE(h, nullptr) << "a long name still makes a lock file";
    CloseHandle(h);
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, (longest + u"x").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
}

TEST_F(MutexTest, AFolderOthersMayEnterIsNotTrusted) {
    ASSERT_FALSE(UserRuntimeFolder().empty());
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    EXPECT_EQ(UserRuntimeFolder(), "");
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, u"TextmoorMutex"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    HANDLE unnamed = CreateMutexW(nullptr, TRUE, nullptr);
    EXPECT_NE(unnamed, nullptr) << "unnamed mutexes need no folder";
    CloseHandle(unnamed);
}

TEST_F(MutexTest, ALinkOrAnotherUsersFolderIsNotTrusted) {
    std::filesystem::create_directory(runtime_.Path() + "/elsewhere");
    chmod((runtime_.Path() + "/elsewhere").c_str(), 0700);
    // The target has private permissions, so only its being reached through a link can cause the
    // refusal.
    std::filesystem::create_directory_symlink(runtime_.Path() + "/elsewhere", Folder());
    EXPECT_EQ(UserRuntimeFolder(), "");
    if (geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    // Removes the link, not its target, so the next call can make a real folder in its place.
    std::filesystem::remove(Folder());
    ASSERT_FALSE(UserRuntimeFolder().empty());
    ASSERT_EQ(chown(Folder().c_str(), 65534, 65534), 0);
    EXPECT_EQ(UserRuntimeFolder(), "");
}

TEST_F(MutexTest, WithoutARuntimeFolderTheTemporaryFolderIsUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(UserRuntimeFolder(), "/tmp/quillmere-" + std::to_string(geteuid()));
    // A variable naming a folder that doesn't exist is treated like an unset one.
    setenv("XDG_RUNTIME_DIR", (runtime_.Path() + "/missing").c_str(), 1);
    EXPECT_EQ(UserRuntimeFolder(), "/tmp/quillmere-" + std::to_string(geteuid()));
}

}  // namespace
