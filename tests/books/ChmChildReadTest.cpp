/*
 * Checks that a fill callback run in a child process gets its bytes into the caller's buffer, and
 * that a child which fails, dies, overstates its length or hangs gives -1 instead. The callback's
 * result is the count of bytes it filled. The reading tests then ask whether a child is left,
 * because one still running would also spoil that check in later tests.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "books/ChmFile.h"

namespace {

// No child of this process is left running or unreaped.
bool NoChildrenLeft() {
    int status = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and a pid for a finished one, so
    // just -1 with ECHILD means there is none.
    return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

double SecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative: from 1.9 s to 2.1 s it is 1 - 0.8 = 0.2.
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

TEST(ChmChildRead, TheChildsBytesComeBackWhole) {
    std::string big(3 << 20, '\0');  // more than a pipe holds at once
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so a lost or swapped block
    // shows up.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    BYTE out[16] = {};
    auto fillSome = [](BYTE* into, uint64_t length) {
        std::memcpy(into, "chm", 3);
        return int64_t(length > 3 ? 3 : length);
    };
    EXPECT_EQ(FillInChildProcess(fillSome, out, sizeof out, 2000), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("chm\0", 4));

    std::string received(big.size(), '\0');
    auto fillBig = [&big](BYTE* into, uint64_t length) {
        std::memcpy(into, big.data(), length);
        return int64_t(length);
    };
    EXPECT_EQ(FillInChildProcess(fillBig, reinterpret_cast<BYTE*>(received.data()), received.size(), 5000),
              int64_t(big.size()));
    EXPECT_TRUE(received == big);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(ChmChildRead, AChildThatFailsDiesOrSendsTooLittleFailsTheRead) {
    struct Case {
        const char* what;
        std::function<int64_t(BYTE*, uint64_t)> fill;
    } cases[] = {
        {"fails", [](BYTE*, uint64_t) { return int64_t(-1); }},
        {"claims more than asked", [](BYTE*, uint64_t length) { return int64_t(length + 1); }},
        {"crashes", [](BYTE*, uint64_t) -> int64_t {
             raise(SIGSEGV);
             return 4;
         }},
        {"traps", [](BYTE*, uint64_t) -> int64_t { __builtin_trap(); }},
        {"is killed", [](BYTE*, uint64_t) -> int64_t {
             raise(SIGKILL);
             return 4;
         }},
        {"exits without a word", [](BYTE*, uint64_t) -> int64_t { _exit(0); }},
    };
    for (const Case& c : cases) {
        BYTE out[8] = {};
        EXPECT_EQ(FillInChildProcess(c.fill, out, sizeof out, 2000), -1) << c.what;
        EXPECT_TRUE(NoChildrenLeft()) << c.what;
    }
}

TEST(ChmChildRead, AHangingChildIsCutOffAndReaped) {
    auto hang = [](BYTE*, uint64_t) -> int64_t {
        for (;;) pause();
    };
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    BYTE out[8] = {};
    EXPECT_EQ(FillInChildProcess(hang, out, sizeof out, 300), -1);
    double took = SecondsSince(start);
    // The lower bound shows that the 300 ms limit was waited for; the upper one leaves room for a
    // slow machine.
    EXPECT_GE(took, 0.25);
    EXPECT_LT(took, 3.0);
    EXPECT_TRUE(NoChildrenLeft());
}

TEST(ChmChildRead, LargerObjectsAreGivenLonger) {
    EXPECT_GE(ChildTimeoutMs(0), 2000);
    EXPECT_GT(ChildTimeoutMs(CChmFile::kMaxObjectBytes), ChildTimeoutMs(0));
}
