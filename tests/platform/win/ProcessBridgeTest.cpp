/*
 * Tests the bridge by which one process finds and controls windows of another, over a Unix socket
 * named after the owner's process id in the private runtime folder. SetLocalWindowSource opens
 * this process's socket, but requests are answered only from ServePendingRequests, so a serving
 * side has to keep calling it. WindowPeer forks a process that serves while the test asks;
 * elsewhere the child asks and the test serves through ServeUntilExit. RawExchange and
 * FindByCaption send hand-made packets without the client code. The bridge's state belongs to the
 * process, so TearDown stops serving before the next test.
 */
#include "platform/win/ProcessBridge.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/win/Sync.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using ProcessBridge::LocalWindow;
using ProcessBridge::RemoteAction;

namespace {

std::string SocketPath(const std::string& folder, pid_t pid) {
    return folder + "/bridge-" + std::to_string(pid) + ".sock";
}

// Serves this process's bridge until the child has exited.
void ServeUntilExit(pid_t child, int* status) {
    // The 20 ms limit is needed because a child's exit doesn't make the socket readable; without
    // it the last poll would never return. Serving and waiting alternate on one thread, as the
    // child may still be waiting for an answer.
    for (;;) {
        pollfd wait{ProcessBridge::ListenFd(), POLLIN, 0};
        poll(&wait, 1, 20);
        ProcessBridge::ServePendingRequests();
        if (waitpid(child, status, WNOHANG) == child) return;
    }
}

// A child process that lists one window and applies the actions asked of it, telling
// the test each one (window id and action) through a pipe. A peer that does not serve
// listens but never answers.
class WindowPeer {
public:
    enum Mode { kServe, kListenOnly };

    // The ready pipe carries a single byte and is then closed; the report pipe stays open as long
    // as the peer object. The constructor returns only once the child has its socket or has
    // failed, so a test can look for it at once.
    WindowPeer(uint64_t id, std::u16string className, std::u16string caption, Mode mode = kServe) {
        int ready[2], report[2];
        if (pipe(ready) != 0 || pipe(report) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(report[0]);
            int out = report[1];
            // The extra window comes first and has id + 1, so a lookup has to compare windows
            // rather than take the first. The action handler answers false for an id other than
            // its own.
            ProcessBridge::SetLocalWindowSource(
                [=] { return std::vector<LocalWindow>{{id + 1, u"Other", u"Hidden"}, {id, className, caption}}; },
                [=](uint64_t target, RemoteAction action) {
                    if (target != id) return false;
                    uint8_t code = static_cast<uint8_t>(action);
                    return write(out, &code, 1) == 1;
                });
            char listening = ProcessBridge::ListenFd() >= 0 ? 1 : 0;
            if (write(ready[1], &listening, 1) != 1) _exit(1);
            for (;;) {
                // Connections to a listening socket are queued by the kernel, so a caller can
                // connect to this silent peer and then waits in vain.
                if (mode == kListenOnly) {
                    pause();
                    continue;
                }
                pollfd wait{ProcessBridge::ListenFd(), POLLIN, 0};
                poll(&wait, 1, -1);
                ProcessBridge::ServePendingRequests();
            }
        }
        // With the parent's write ends closed, a child that dies early ends the parent's reads
        // instead of leaving them hanging.
        close(ready[1]);
        close(report[1]);
        reports_ = report[0];
        char listening = 0;
        listening_ = read(ready[0], &listening, 1) == 1 && listening == 1;
        close(ready[0]);
    }
    ~WindowPeer() {
        Kill();
        if (reports_ >= 0) close(reports_);
    }
    // SIGKILL leaves the child no chance to remove its socket file, which one test relies on.
    // waitpid reaps it, so its id no longer names even a zombie.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t Pid() const { return pid_; }
    bool Listening() const { return listening_; }
    // The next action the peer applied, if one arrives within a second.
    std::optional<RemoteAction> NextAction() const {
        pollfd wait{reports_, POLLIN, 0};
        uint8_t code = 0;
        // A dead peer also wakes the poll; the read then returns 0 and the result is empty, the
        // same as on a timeout.
        if (poll(&wait, 1, 1000) != 1 || read(reports_, &code, 1) != 1) return std::nullopt;
        return static_cast<RemoteAction>(code);
    }

private:
    pid_t pid_ = -1;
    int reports_ = -1;
    bool listening_ = false;
};

// Sends raw bytes to a socket and returns the reply, or nothing when the other end
// closes or stays silent for a second.
std::optional<std::string> RawExchange(const std::string& path, const std::string& request) {
    // SOCK_SEQPACKET keeps packet borders: one send is one request and one recv is one reply, so a
    // request cut short or too long arrives as exactly that.
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    std::optional<std::string> reply;
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would kill the
    // process. A failed send counts as no answer.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        pollfd wait{fd, POLLIN, 0};
        char buffer[256];
        ssize_t got = poll(&wait, 1, 1000) == 1 ? recv(fd, buffer, sizeof buffer, 0) : -1;
        if (got > 0) reply = std::string(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return reply;
}

// A well-formed request to find a window by caption only.
std::string FindByCaption(const std::u16string& caption) {
    // Three header bytes come first, then two 4-byte counts in the machine's byte order and the
    // UTF-16 text. For "Quillmere" that is 11 + 9 * 2 = 29 bytes, with the caption's count at
    // offsets 7 to 10.
    std::string bytes = {1, 1, 2};
    uint32_t none = 0, units = static_cast<uint32_t>(caption.size());
    bytes.append(reinterpret_cast<const char*>(&none), 4);
    bytes.append(reinterpret_cast<const char*>(&units), 4);
    bytes.append(reinterpret_cast<const char*>(caption.data()), caption.size() * 2);
    return bytes;
}

class ProcessBridgeTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the bridge stops while its folder still exists.
    void TearDown() override { ProcessBridge::StopServing(); }
    std::string Folder() const { return runtime_.Path() + "/quillmere"; }

    qmtest::TempDir runtime_;
    qmtest::ScopedEnv runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.Path()};
};

TEST_F(ProcessBridgeTest, FindsAnotherProcessWindowAndActsOnIt) {
    WindowPeer peer(42, u"Dialog", u"Quillmere");
    ASSERT_TRUE(peer.Listening());

    // Null matches anything, while an empty caption is compared like any other and finds nothing
    // here. Case is ignored but the whole text must fit: "QUILLMERE" does, "Quill" does not.
    struct Lookup {
        const char16_t* className;
        const char16_t* caption;
        bool found;
    } lookups[] = {
        {nullptr, u"Quillmere", true}, {nullptr, u"QUILLMERE", true}, {u"dialog", nullptr, true},
        {u"Dialog", u"Quillmere", true}, {nullptr, nullptr, true},     {nullptr, u"Quill", false},
        {u"Dialog", u"Other", false},    {nullptr, u"", false},
    };
    for (const Lookup& lookup : lookups) {
        uint32_t pid = 0;
        uint64_t id = 0;
        EXPECT_EQ(ProcessBridge::FindRemoteWindow(lookup.className, lookup.caption, &pid, &id), lookup.found)
            << (lookup.caption ? "by caption" : "by class");
        // With both filters null the window with id 43 fits as well, so the id is compared only
        // where a class is named.
        if (lookup.found && lookup.className) {
            EXPECT_EQ(pid, uint32_t(peer.Pid()));
            EXPECT_EQ(id, 42u);
        }
    }

    uint32_t pid = static_cast<uint32_t>(peer.Pid());
    for (RemoteAction action : {RemoteAction::Restore, RemoteAction::Show, RemoteAction::SetForeground,
                                RemoteAction::SetFocus, RemoteAction::Minimize, RemoteAction::Hide}) {
        EXPECT_TRUE(ProcessBridge::SendRemoteAction(pid, 42, action));
        EXPECT_EQ(peer.NextAction(), std::optional<RemoteAction>(action));
    }
    EXPECT_FALSE(ProcessBridge::SendRemoteAction(pid, 7, RemoteAction::Show)) << "no such window";
    EXPECT_FALSE(ProcessBridge::SendRemoteAction(uint32_t(getpid()), 42, RemoteAction::Show));
}

TEST_F(ProcessBridgeTest, ThisProcessIsNeverItsOwnPeer) {
    EXPECT_EQ(ProcessBridge::ListenFd(), -1) << "no listening before windows are listed";
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>{{1, u"Dialog", u"Quillmere"}}; },
                                        [](uint64_t, RemoteAction) { return true; });
    EXPECT_GE(ProcessBridge::ListenFd(), 0);
    // Equal inode numbers show that the second call kept the socket file instead of binding a new
    // one.
    struct stat first, second;
    ASSERT_EQ(lstat(SocketPath(Folder(), getpid()).c_str(), &first), 0);
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>(); },
                                        [](uint64_t, RemoteAction) { return true; });
    ASSERT_EQ(lstat(SocketPath(Folder(), getpid()).c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino) << "a new source keeps the socket";
    std::filesystem::remove(SocketPath(Folder(), getpid()));
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>(); },
                                        [](uint64_t, RemoteAction) { return true; });
    EXPECT_TRUE(std::filesystem::exists(SocketPath(Folder(), getpid()))) << "a removed socket is made again";
    EXPECT_FALSE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", nullptr, nullptr));
    ProcessBridge::StopServing();
    EXPECT_EQ(ProcessBridge::ListenFd(), -1);
    EXPECT_FALSE(std::filesystem::exists(SocketPath(Folder(), getpid()))) << "stopping takes the socket away";
}

TEST_F(ProcessBridgeTest, AnotherProcessFindsThisOne) {
    // Filled by the handler inside ServePendingRequests, in the parent and on this thread, so it
    // needs no lock.
    std::vector<RemoteAction> applied;
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>{{9, u"Dialog", u"Quillmere"}}; },
                                        [&](uint64_t id, RemoteAction action) {
                                            applied.push_back(action);
                                            return id == 9;
                                        });
    pid_t child = fork();
    if (child == 0) {
        uint32_t pid = 0;
        uint64_t id = 0;
        bool ok = ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", &pid, &id) && pid == uint32_t(getppid()) &&
                  id == 9 && ProcessBridge::SendRemoteAction(pid, id, RemoteAction::Restore);
        // _exit keeps the child out of gtest's reporting and the fixture's teardown; the exit code
        // is its only result.
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    ServeUntilExit(child, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(applied, std::vector<RemoteAction>{RemoteAction::Restore}) << "served on this thread";
}

TEST_F(ProcessBridgeTest, SocketsOfDeadOrDeafProcessesAreRemoved) {
    WindowPeer killed(1, u"Dialog", u"Quillmere");
    ASSERT_TRUE(killed.Listening());
    std::string killedSocket = SocketPath(Folder(), killed.Pid());
    killed.Kill();
    ASSERT_TRUE(std::filesystem::exists(killedSocket)) << "SIGKILL leaves the socket behind";

    // A live process whose socket nobody listens on any more.
    WindowPeer alive(2, u"Dialog", u"Other", WindowPeer::kListenOnly);
    std::string deafSocket = SocketPath(Folder(), alive.Pid());
    // The bind below makes the file and close leaves it behind without a listener, so connecting
    // is refused though the process whose id it carries is alive. Removal must then rest on the
    // refusal, not on a dead process id.
    std::filesystem::remove(deafSocket);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, deafSocket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);

    EXPECT_FALSE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(killedSocket));
    EXPECT_FALSE(std::filesystem::exists(deafSocket));
}

TEST_F(ProcessBridgeTest, APeerThatDoesNotAnswerIsSkipped) {
    WindowPeer hung(1, u"Dialog", u"Quillmere", WindowPeer::kListenOnly);
    WindowPeer serving(2, u"Dialog", u"Quillmere");
    ASSERT_TRUE(hung.Listening() && serving.Listening());
    uint32_t pid = 0;
    uint64_t id = 0;
    ASSERT_TRUE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", &pid, &id));
    EXPECT_EQ(pid, uint32_t(serving.Pid()));
    EXPECT_EQ(id, 2u);
    // Unlike a refused connection, silence only makes the call fail and is no reason to delete the
    // socket.
    EXPECT_FALSE(ProcessBridge::SendRemoteAction(uint32_t(hung.Pid()), 1, RemoteAction::Show));
    EXPECT_TRUE(std::filesystem::exists(SocketPath(Folder(), hung.Pid()))) << "a slow peer is not dead";
}

TEST_F(ProcessBridgeTest, APrivateFolderIsRequired) {
    WindowPeer peer(1, u"Dialog", u"Quillmere");
    ASSERT_TRUE(peer.Listening());
    // The peer keeps running throughout, so the folder's mode alone decides the results; with 0700
    // back, the same lookup succeeds.
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    EXPECT_FALSE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", nullptr, nullptr));
    EXPECT_FALSE(ProcessBridge::SendRemoteAction(uint32_t(peer.Pid()), 1, RemoteAction::Show));
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>(); },
                                        [](uint64_t, RemoteAction) { return false; });
    EXPECT_EQ(ProcessBridge::ListenFd(), -1) << "nor does this process listen there";
    ASSERT_EQ(chmod(Folder().c_str(), 0700), 0);
    EXPECT_TRUE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", nullptr, nullptr));
}

TEST_F(ProcessBridgeTest, ASocketOfAnotherUserIsNeverTrusted) {
    if (geteuid() != 0) GTEST_SKIP() << "handing a socket to another user needs root";
    WindowPeer peer(1, u"Dialog", u"Quillmere");
    std::string path = SocketPath(Folder(), peer.Pid());
    // Only the file's owner changes, the process behind it does not. Handing it back to 0, the
    // user this test runs as, makes the same lookup work again.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", nullptr, nullptr));
    EXPECT_FALSE(ProcessBridge::SendRemoteAction(uint32_t(peer.Pid()), 1, RemoteAction::Show));
    EXPECT_TRUE(std::filesystem::exists(path)) << "and it is left alone";
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    EXPECT_TRUE(ProcessBridge::FindRemoteWindow(nullptr, u"Quillmere", nullptr, nullptr));
}

TEST_F(ProcessBridgeTest, RequestsOfAnotherUserGetNoAnswer) {
    if (geteuid() != 0) GTEST_SKIP() << "a second user needs root";
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>{{5, u"Dialog", u"Quillmere"}}; },
                                        [](uint64_t, RemoteAction) { return true; });
    std::string path = SocketPath(Folder(), getpid());
    // Open the way for the other user, so that only the credential check stands.
    chmod(runtime_.Path().c_str(), 0711);
    // Passing through a folder needs only its execute bit, and connecting needs write access to
    // the socket file. RawExchange doesn't look at the folder's mode, so the wider one doesn't
    // stop the request.
    chmod(Folder().c_str(), 0711);
    chmod(path.c_str(), 0777);
    auto askAs = [&](uid_t uid) {
        pid_t child = fork();
        if (child == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it. Exit code 2 keeps a failed switch apart from 1, a request without an
            // answer.
            if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
            _exit(RawExchange(path, FindByCaption(u"Quillmere")) ? 0 : 1);
        }
        int status = -1;
        ServeUntilExit(child, &status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Shows that the exchange itself works, so the silence towards the second user comes from its
    // identity.
    EXPECT_EQ(askAs(0), 0) << "the same request of this user is answered";
    EXPECT_EQ(askAs(65534), 1);
}

TEST_F(ProcessBridgeTest, MalformedRequestsAreDropped) {
    ProcessBridge::SetLocalWindowSource([] { return std::vector<LocalWindow>{{5, u"Dialog", u"Quillmere"}}; },
                                        [](uint64_t, RemoteAction) { return true; });
    std::string path = SocketPath(Folder(), getpid());
    std::string good = FindByCaption(u"Quillmere");
    std::string huge = good;
    // Offset 10 is the top byte of the caption's count on a little-endian machine: 9 becomes
    // 0x7F000009 units, while the packet still holds 18 bytes of text.
    huge[10] = '\x7f';  // a caption length far beyond the packet
    // Explicit lengths keep the zero bytes inside the literals, where a plain C string would end.
    // The cut and the extended request are 28 and 30 bytes instead of 29.
    const std::string requests[] = {
        std::string(),
        std::string(1, '\x01'),
        std::string("\x02\x01\x02", 3),                 // unknown version
        std::string("\x01\x09", 2),                      // unknown request
        good.substr(0, good.size() - 1),                 // cut short
        good + "x",                                      // trailing bytes
        huge,
        std::string("\x01\x02\x05\0\0\0\0\0\0\0\x63", 11),  // unknown action
        std::string(70000, '\x01'),                      // larger than any request
    };
    pid_t child = fork();
    if (child == 0) {
        int unanswered = 0;
        for (const std::string& request : requests) unanswered += RawExchange(path, request) ? 0 : 1;
        // A server that had stopped would leave the bad requests unanswered too, so a valid one at
        // the end has to get its reply.
        bool stillServing = RawExchange(path, good).has_value();
        _exit(unanswered == int(std::size(requests)) && stillServing ? 0 : 1);
    }
    int status = -1;
    ServeUntilExit(child, &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
