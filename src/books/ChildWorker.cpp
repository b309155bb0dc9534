#include "books/ChildWorker.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace {

// No request to the child comes near this: a larger one means the stream is broken.
constexpr uint64_t kMaxRequestBytes = 64u << 10;
// The answer's count when the child could not make it.
constexpr int64_t kNoAnswer = -1;
constexpr int64_t kBroken = -2;

int64_t MonotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes to a peer that died fail rather than raise SIGPIPE.
bool SendAll(int fd, const void* data, uint64_t length) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    while (length > 0) {
        ssize_t sent = send(fd, bytes, size_t(std::min<uint64_t>(length, SSIZE_MAX)), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        length -= uint64_t(sent);
    }
    return true;
}

// Reads on a socket, each wait cut off at the deadline (none when it is negative).
class SocketReader {
public:
    SocketReader(int fd, int64_t deadline) : fd_(fd), deadline_(deadline) {}

    bool ReadExactly(void* into, uint64_t length) {
        BYTE* bytes = static_cast<BYTE*>(into);
        while (length > 0) {
            ssize_t got = ReadSome(bytes, length);
            if (got <= 0) return false;
            bytes += got;
            length -= uint64_t(got);
        }
        return true;
    }

private:
    ssize_t ReadSome(BYTE* into, uint64_t length) {
        for (;;) {
            if (deadline_ >= 0) {
                int64_t left = deadline_ - MonotonicMs();
                if (left <= 0) return -1;
                pollfd ready{fd_, POLLIN, 0};
                int polled = poll(&ready, 1, int(std::min<int64_t>(left, INT_MAX)));
                if (polled < 0 && errno != EINTR) return -1;
                if (polled <= 0) continue;
            }
            ssize_t got = read(fd_, into, size_t(std::min<uint64_t>(length, SSIZE_MAX)));
            if (got >= 0 || errno != EINTR) return got;
        }
    }

    int fd_;
    int64_t deadline_;
};

// The child: a crash must end it with a plain signal, not through handlers inherited
// from the parent (a sanitizer's or a fuzzer's would report it as the parent's own).
// It ends when the parent closes its end or sends what no parent sends, and keeps
// none of the parent's other files open (its locks and sockets stay the parent's).
[[noreturn]] void ServeRequests(int fd, const CChildWorker::Serve& serve) {
    if (fd > 3) close_range(3, unsigned(fd) - 1, 0);
    close_range(unsigned(fd) + 1, ~0u, 0);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) sigaction(signal, &action, nullptr);
    SocketReader requests(fd, -1);
    for (;;) {
        uint64_t header[2];  // the request's length and the room for the answer
        if (!requests.ReadExactly(header, sizeof header)) _exit(0);
        if (header[0] > kMaxRequestBytes || header[1] > CChildWorker::kMaxAnswerBytes) _exit(1);
        std::string request(size_t(header[0]), '\0');
        std::unique_ptr<BYTE[]> out(new (std::nothrow) BYTE[size_t(header[1]) + 1]);
        if (!out || !requests.ReadExactly(request.data(), request.size())) _exit(1);
        int64_t made = serve(request, out.get(), header[1]);
        if (made < 0 || uint64_t(made) > header[1]) made = kNoAnswer;
        if (!SendAll(fd, &made, sizeof made) || (made > 0 && !SendAll(fd, out.get(), uint64_t(made)))) _exit(1);
    }
}

// Whether the child is gone (reaped here, or by the system where SIGCHLD is ignored).
bool ChildEnded(pid_t child, int options) {
    int status = 0;
    for (;;) {
        pid_t ended = waitpid(child, &status, options);
        if (ended >= 0) return ended == child;
        if (errno != EINTR) return true;
    }
}

}  // namespace

bool CChildWorker::Start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        ServeRequests(ends[1], serve_);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return false;
    }
    child_ = child;
    socket_ = ends[0];
    return true;
}

// Killed rather than asked to leave: a copy of our end held by a later child would
// keep it waiting.
void CChildWorker::Kill() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        ChildEnded(child_, 0);
    }
    if (socket_ >= 0) close(socket_);
    child_ = -1;
    socket_ = -1;
}

void CChildWorker::Stop() { Kill(); }

int64_t CChildWorker::Call(const std::string& request, BYTE* out, uint64_t capacity, int timeoutMs) {
    if (request.size() > kMaxRequestBytes || capacity > kMaxAnswerBytes) return -1;
    // A child that answered before may have died since, idle: a fresh one is asked again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool fresh = child_ <= 0;
        if (fresh && !Start()) return -1;
        int64_t made = Ask(request, out, capacity, timeoutMs);
        if (made != kBroken) return made;
        Kill();
        if (fresh) break;
    }
    return -1;
}

int64_t CChildWorker::Ask(const std::string& request, BYTE* out, uint64_t capacity, int timeoutMs) {
    SocketReader reply(socket_, MonotonicMs() + timeoutMs);
    uint64_t header[2] = {request.size(), capacity};
    int64_t made = kBroken;
    if (!SendAll(socket_, header, sizeof header) || !SendAll(socket_, request.data(), request.size()) ||
        !reply.ReadExactly(&made, sizeof made))
        return kBroken;
    if (made == kNoAnswer) return made;
    return made >= 0 && uint64_t(made) <= capacity && reply.ReadExactly(out, uint64_t(made)) ? made : kBroken;
}
