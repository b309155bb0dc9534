/*
 * Runs the request handler Serve in a child process through CChildWorker and checks that the
 * parent carries on whatever happens to the child. Call sends a request, waits for the answer up
 * to a time limit and gives the number of bytes made, or -1. One child serves request after
 * request; once it has crashed, been killed or run out of time, the next request gets a new one.
 * The commands of Serve bring about these endings, and Gone shows that no zombie is left.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include "books/ChildWorker.h"

namespace {

// The child is neither running nor left unreaped.
bool Gone(pid_t child) {
    int status = 0;
    // For a running child waitpid would give 0, and for a dead one not yet reaped its id; only -1
    // with ECHILD means that it was already reaped. The test for a positive id matters because 0
    // and -1 make waitpid wait for other children.
    return child > 0 && waitpid(child, &status, WNOHANG) == -1 && errno == ECHILD;
}

double SecondsSince(const timespec& start) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

// Answers "echo TEXT" with TEXT and "big N" with N patterned bytes; "fail" has no
// answer, the rest end the child one way or another.
int64_t Serve(const std::string& request, BYTE* out, uint64_t capacity) {
    if (request.rfind("echo ", 0) == 0) {
        std::string text = request.substr(5);
        std::memcpy(out, text.data(), std::min<size_t>(text.size(), capacity));
        return int64_t(std::min<size_t>(text.size(), capacity));
    }
    if (request.rfind("big ", 0) == 0) {
        uint64_t n = std::stoull(request.substr(4));
        // The part i * 7 alone repeats every 256 bytes, so a lost or moved block could go unseen.
        // With i / 251 added, byte 0 is 0 but byte 256 is 1. Nothing here checks capacity, so the
        // caller must offer at least N bytes.
        for (uint64_t i = 0; i < n; ++i) out[i] = BYTE(i * 7 + i / 251);
        return int64_t(n);
    }
    if (request == "files") {  // the open files but the standard ones, the socket and this listing
        // Starts at -3 to take off standard input, output and error; the entries "." and ".." are
        // passed over by their first character.
        int64_t count = -3;
        if (DIR* dir = opendir("/proc/self/fd")) {
            while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
            closedir(dir);
        }
        std::memcpy(out, &count, sizeof count);
        return sizeof count;
    }
    // Claims one byte more than there is room for without writing any, so the worker has to refuse
    // the length itself.
    if (request == "too much") return int64_t(capacity + 1);
    if (request == "crash") raise(SIGSEGV);
    if (request == "trap") __builtin_trap();
    if (request == "killed") raise(SIGKILL);
    // Ends with a success status but without an answer, which must count as a failed request all
    // the same.
    if (request == "exit") _exit(0);
    if (request == "hang")
        for (;;) pause();
    return -1;
}

std::string Echo(CChildWorker& worker, const std::string& text) {
    BYTE out[64] = {};
    int64_t made = worker.Call("echo " + text, out, sizeof out, 2000);
    return made < 0 ? "(failed)" : std::string(reinterpret_cast<char*>(out), size_t(made));
}

}  // namespace

TEST(ChildWorker, OneChildAnswersRequestAfterRequest) {
    CChildWorker worker(Serve);
    EXPECT_EQ(Echo(worker, "chm"), "chm");
    pid_t child = worker.ChildId();
    EXPECT_GT(child, 0);
    EXPECT_EQ(Echo(worker, "again"), "again");
    // More than a socket holds at once.
    constexpr size_t kBig = 3u << 20;
    std::string received(kBig, '\0');
    EXPECT_EQ(worker.Call("big " + std::to_string(kBig), reinterpret_cast<BYTE*>(received.data()), kBig, 5000),
              int64_t(kBig));
    bool same = true;
    for (size_t i = 0; i < kBig && same; ++i) same = BYTE(received[i]) == BYTE(i * 7 + i / 251);
    EXPECT_TRUE(same);
    // A request it cannot answer costs only that request.
    BYTE out[8];
    for (const char* request : {"fail", "too much"}) {
        EXPECT_EQ(worker.Call(request, out, sizeof out, 2000), -1) << request;
        EXPECT_EQ(worker.ChildId(), child) << request;
    }
    worker.Stop();
    EXPECT_TRUE(Gone(child));
    EXPECT_EQ(Echo(worker, "restarted"), "restarted");
}

TEST(ChildWorker, AChildThatDiesIsReplacedForTheNextRequest) {
    CChildWorker worker(Serve);
    for (const char* request : {"crash", "trap", "killed", "exit"}) {
        ASSERT_EQ(Echo(worker, "before"), "before") << request;
        pid_t child = worker.ChildId();
        BYTE out[8];
        EXPECT_EQ(worker.Call(request, out, sizeof out, 2000), -1) << request;
        // Checked before the next request, so the failing Call itself must have reaped the child.
        EXPECT_TRUE(Gone(child)) << request;
        EXPECT_EQ(Echo(worker, "after"), "after") << request;
    }
}

TEST(ChildWorker, AHangingChildIsCutOffAndReaped) {
    CChildWorker worker(Serve);
    ASSERT_EQ(Echo(worker, "up"), "up");
    pid_t child = worker.ChildId();
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    BYTE out[8];
    EXPECT_EQ(worker.Call("hang", out, sizeof out, 300), -1);
    double took = SecondsSince(start);
    // The lower bound shows that the child was given its 300 ms, with some slack for timer
    // rounding; the upper one that the wait was cut off.
    EXPECT_GE(took, 0.25);
    EXPECT_LT(took, 3.0);
    EXPECT_TRUE(Gone(child));
    EXPECT_EQ(Echo(worker, "next"), "next");
}

TEST(ChildWorker, AChildKilledWhileIdleIsReplaced) {
    CChildWorker worker(Serve);
    ASSERT_EQ(Echo(worker, "up"), "up");
    pid_t child = worker.ChildId();
    kill(child, SIGKILL);
    // The worker has not been told of the death, yet this very request must succeed on a new child
    // and not come back as failed.
    EXPECT_EQ(Echo(worker, "next"), "next");
    EXPECT_TRUE(Gone(child));
}

TEST(ChildWorker, TheChildKeepsNoneOfTheParentsFiles) {
    int held = open("/proc/self/status", O_RDONLY);  // inherited without close-on-exec
    ASSERT_GE(held, 0);
    CChildWorker worker(Serve);
    int64_t count = -1;
    EXPECT_EQ(worker.Call("files", reinterpret_cast<BYTE*>(&count), sizeof count, 2000), int64_t(sizeof count));
    EXPECT_EQ(count, 2);  // its socket and the listing
    close(held);
}
