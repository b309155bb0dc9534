#include "platform/win/ProcessBridge.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/win/Sync.h"
#include "platform/win/WideString.h"

namespace ProcessBridge {
namespace {

// How long a peer may take to answer one request before it is skipped.
constexpr int kReplyTimeoutMs = 500;
// How long an accepted connection may wait for its request before it is dropped.
constexpr int kRequestTimeoutMs = 2000;
constexpr size_t kLargestPacket = 64 * 1024;
constexpr uint8_t kVersion = 1;
enum Op : uint8_t { kFind = 1, kAct = 2 };
enum FindFlags : uint8_t { kHasClass = 1, kHasCaption = 2 };

using Clock = std::chrono::steady_clock;

// Requests and replies are single packets of a sequenced-packet socket, fields in
// the machine's own byte order (both ends run on the same machine).
class Writer {
public:
    template <class T>
    void Put(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutText(const std::u16string& text) {
        Put(static_cast<uint32_t>(text.size()));
        bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T* value) {
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool GetText(std::u16string* text) {
        uint32_t units = 0;
        if (!Get(&units) || (bytes_.size() - at_) / sizeof(char16_t) < units) return false;
        text->resize(units);
        std::memcpy(text->data(), bytes_.data() + at_, units * sizeof(char16_t));
        at_ += units * sizeof(char16_t);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

std::string SocketName(uint32_t pid) { return "bridge-" + std::to_string(pid) + ".sock"; }

bool ParseSocketName(const char* name, uint32_t* pid) {
    unsigned long value = 0;
    int used = 0;
    if (std::sscanf(name, "bridge-%lu.sock%n", &value, &used) != 1 || name[used] != '\0') return false;
    if (value == 0 || value > 0xFFFFFFFFul || std::strcmp(name, SocketName(value).c_str()) != 0)
        return false;
    *pid = static_cast<uint32_t>(value);
    return true;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Sockets count only when this user made them.
bool IsOwnSocket(const std::string& path, struct stat* st) {
    return lstat(path.c_str(), st) == 0 && S_ISSOCK(st->st_mode) && st->st_uid == geteuid();
}

bool PeerIsThisUser(int fd, pid_t* pid) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    if (pid) *pid = credentials.pid;
    return credentials.uid == geteuid();
}

// ---- serving -------------------------------------------------------------------

struct Server {
    std::function<std::vector<LocalWindow>()> list;
    std::function<bool(uint64_t, RemoteAction)> apply;
    int listenFd = -1;
    int epollFd = -1;
    pid_t owner = 0;  // the process that listens (a forked child inherits the state)
    std::string path;
    ino_t inode = 0;  // of the socket file at path, to tell it from a newer one there
    dev_t device = 0;
    std::map<int, Clock::time_point> connections;  // accepted, request not yet read
};

Server& TheServer() {
    // Never destroyed: the message loop may still ask for it from static destructors.
    static auto* server = new Server();
    return *server;
}

void RemoveOwnSocket() {
    Server& server = TheServer();
    if (!server.path.empty() && server.owner == getpid()) unlink(server.path.c_str());
}

// Takes a connection out of the server's set; the caller closes it.
void ForgetConnection(int fd) {
    Server& server = TheServer();
    epoll_ctl(server.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    server.connections.erase(fd);
}

// Closes the listening socket and every connection. A child forked from a listening
// process closes only its copies, never touching the shared epoll set or the file.
void StopListening() {
    Server& server = TheServer();
    if (server.listenFd < 0) return;
    bool own = server.owner == getpid();
    for (const auto& connection : server.connections) close(connection.first);
    server.connections.clear();
    close(server.listenFd);
    close(server.epollFd);
    if (own) unlink(server.path.c_str());
    server.listenFd = server.epollFd = -1;
    server.path.clear();
}

// Whether the socket peers find is still this process's: a child inherits a socket it
// must not serve, and the file may have gone (a cleaner of temporary files, or another
// runtime folder).
bool ListeningWhereFound() {
    Server& server = TheServer();
    if (server.listenFd < 0 || server.owner != getpid()) return false;
    std::string folder = UserRuntimeFolder();
    struct stat file;
    return !folder.empty() && server.path == folder + "/" + SocketName(static_cast<uint32_t>(getpid())) &&
           lstat(server.path.c_str(), &file) == 0 && file.st_ino == server.inode && file.st_dev == server.device;
}

// Binds under a temporary name and renames once listening, so that a peer never finds
// the socket before it accepts (and takes it for a dead one's).
bool StartListening() {
    Server& server = TheServer();
    std::string folder = UserRuntimeFolder();
    if (folder.empty()) return false;
    uint32_t pid = static_cast<uint32_t>(getpid());
    std::string path = folder + "/" + SocketName(pid);
    std::string temporary = folder + "/bridge-" + std::to_string(pid) + ".new";
    sockaddr_un address;  // peers need the final name to fit; the bind uses the temporary one
    if (!FillAddress(path, &address) || !FillAddress(temporary, &address)) {
        std::fprintf(stderr, "quillmere: %s is too long a socket path; the window bridge is off\n",
                     path.c_str());
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    unlink(temporary.c_str());  // left by a dead process that had this number
    int epollFd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epollFd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0 || rename(temporary.c_str(), path.c_str()) != 0 ||
        epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
        unlink(temporary.c_str());
        close(fd);
        if (epollFd >= 0) close(epollFd);
        return false;
    }
    struct stat file;
    if (lstat(path.c_str(), &file) == 0) {
        server.inode = file.st_ino;
        server.device = file.st_dev;
    }
    server.listenFd = fd;
    server.epollFd = epollFd;
    server.path = path;
    server.owner = getpid();
    static bool removalRegistered = false;
    if (!removalRegistered) removalRegistered = std::atexit(RemoveOwnSocket) == 0;
    return true;
}

void AcceptPending() {
    Server& server = TheServer();
    for (;;) {
        int fd = accept4(server.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        // Only this user's processes are answered (the folder keeps others out as well).
        if (!PeerIsThisUser(fd, nullptr) || epoll_ctl(server.epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
            close(fd);
            continue;
        }
        server.connections[fd] = Clock::now();
    }
}

std::string AnswerFind(Reader& in) {
    uint8_t flags = 0;
    std::u16string className, caption;
    Writer out;
    out.Put(kVersion);
    if (!in.Get(&flags) || !in.GetText(&className) || !in.GetText(&caption) || !in.AtEnd())
        return std::string();
    Server& server = TheServer();
    std::vector<LocalWindow> windows = server.list ? server.list() : std::vector<LocalWindow>();
    for (const LocalWindow& window : windows) {
        if (WindowMatches(window, (flags & kHasClass) ? className.c_str() : nullptr,
                          (flags & kHasCaption) ? caption.c_str() : nullptr)) {
            out.Put(uint8_t(1));
            out.Put(window.id);
            return out.Bytes();
        }
    }
    out.Put(uint8_t(0));
    out.Put(uint64_t(0));
    return out.Bytes();
}

std::string AnswerAct(Reader& in) {
    uint64_t id = 0;
    uint8_t action = 0;
    if (!in.Get(&id) || !in.Get(&action) || !in.AtEnd() ||
        action > static_cast<uint8_t>(RemoteAction::SetFocus))
        return std::string();
    Server& server = TheServer();
    bool applied = server.apply && server.apply(id, static_cast<RemoteAction>(action));
    Writer out;
    out.Put(kVersion);
    out.Put(uint8_t(applied ? 1 : 0));
    return out.Bytes();
}

std::string Answer(const std::string& request) {
    Reader in(request);
    uint8_t version = 0, op = 0;
    if (!in.Get(&version) || version != kVersion || !in.Get(&op)) return std::string();
    if (op == kFind) return AnswerFind(in);
    if (op == kAct) return AnswerAct(in);
    return std::string();
}

void ServeConnection(int fd) {
    std::string request(kLargestPacket, '\0');
    ssize_t got = recv(fd, request.data(), request.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // Out of the set before the request runs: applying it may run a nested message
    // loop that serves further requests.
    ForgetConnection(fd);
    if (got > 0 && static_cast<size_t>(got) <= request.size()) {
        request.resize(static_cast<size_t>(got));
        std::string reply = Answer(request);
        if (!reply.empty()) send(fd, reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    close(fd);
}

void DropStaleConnections() {
    Server& server = TheServer();
    auto oldest = Clock::now() - std::chrono::milliseconds(kRequestTimeoutMs);
    std::vector<int> stale;
    for (const auto& connection : server.connections)
        if (connection.second < oldest) stale.push_back(connection.first);
    for (int fd : stale) {
        ForgetConnection(fd);
        close(fd);
    }
}

// ---- asking peers ----------------------------------------------------------------

struct Peer {
    uint32_t pid;
    std::string path;
    struct timespec started;
};

bool Older(const Peer& a, const Peer& b) {
    if (a.started.tv_sec != b.started.tv_sec) return a.started.tv_sec < b.started.tv_sec;
    if (a.started.tv_nsec != b.started.tv_nsec) return a.started.tv_nsec < b.started.tv_nsec;
    return a.pid < b.pid;
}

// The sockets of the other processes in the folder, oldest first. Only sockets this
// user owns count; a socket of a process that is gone is removed.
std::vector<Peer> ListPeers(const std::string& folder) {
    std::vector<Peer> peers;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return peers;
    uint32_t self = static_cast<uint32_t>(getpid());
    while (dirent* entry = readdir(dir)) {
        uint32_t pid = 0;
        if (!ParseSocketName(entry->d_name, &pid) || pid == self) continue;
        std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (!IsOwnSocket(path, &st)) continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink(path.c_str());
            continue;
        }
        peers.push_back({pid, path, st.st_mtim});
    }
    closedir(dir);
    std::sort(peers.begin(), peers.end(), Older);
    return peers;
}

// A connection to the peer's socket, checked to be served by that very process of
// this user; -1 otherwise. A socket nobody listens on any more is removed.
int Connect(const Peer& peer) {
    sockaddr_un address;
    if (!FillAddress(peer.path, &address)) return -1;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED) unlink(peer.path.c_str());
        close(fd);
        return -1;
    }
    pid_t served = 0;
    if (!PeerIsThisUser(fd, &served) || static_cast<uint32_t>(served) != peer.pid) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends one request and waits a short time for its reply.
bool Exchange(const Peer& peer, const std::string& request, std::string* reply) {
    int fd = Connect(peer);
    if (fd < 0) return false;
    bool answered = false;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd wait{fd, POLLIN, 0};
            int ready = poll(&wait, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            reply->assign(kLargestPacket, '\0');
            ssize_t got = recv(fd, reply->data(), reply->size(), MSG_DONTWAIT);
            if (got > 0) {
                reply->resize(static_cast<size_t>(got));
                answered = true;
            }
            break;
        }
    }
    close(fd);
    return answered;
}

std::string FindRequest(const WCHAR* className, const WCHAR* caption) {
    Writer out;
    out.Put(kVersion);
    out.Put(uint8_t(kFind));
    out.Put(uint8_t((className ? kHasClass : 0) | (caption ? kHasCaption : 0)));
    out.PutText(className ? std::u16string(className) : std::u16string());
    out.PutText(caption ? std::u16string(caption) : std::u16string());
    return out.Bytes();
}

}  // namespace

bool WindowMatches(const LocalWindow& window, const WCHAR* className, const WCHAR* caption) {
    return (!className || AsciiEqualNoCase(window.className, className)) &&
           (!caption || AsciiEqualNoCase(window.caption, caption));
}

void SetLocalWindowSource(std::function<std::vector<LocalWindow>()> list,
                          std::function<bool(uint64_t id, RemoteAction)> apply) {
    Server& server = TheServer();
    server.list = std::move(list);
    server.apply = std::move(apply);
    if (ListeningWhereFound()) return;
    StopListening();
    StartListening();
}

void StopServing() {
    StopListening();
    Server& server = TheServer();
    server.list = nullptr;
    server.apply = nullptr;
}

void ServePendingRequests() {
    Server& server = TheServer();
    if (server.listenFd < 0 || server.owner != getpid()) return;
    DropStaleConnections();
    // One event at a time: a request may run a nested loop that serves the rest, and
    // a stale event list could then name a closed (or reused) descriptor.
    for (int served = 0; served < 64; ++served) {
        epoll_event event{};
        if (epoll_wait(server.epollFd, &event, 1, 0) != 1) return;
        if (event.data.fd == server.listenFd)
            AcceptPending();
        else
            ServeConnection(event.data.fd);
    }
}

int ListenFd() {
    Server& server = TheServer();
    return server.owner == getpid() ? server.epollFd : -1;
}

bool FindRemoteWindow(const WCHAR* className, const WCHAR* caption, uint32_t* pid, uint64_t* id) {
    std::string folder = UserRuntimeFolder();
    if (folder.empty()) return false;
    std::string request = FindRequest(className, caption);
    for (const Peer& peer : ListPeers(folder)) {
        std::string reply;
        if (!Exchange(peer, request, &reply)) continue;
        Reader in(reply);
        uint8_t version = 0, found = 0;
        uint64_t window = 0;
        if (!in.Get(&version) || version != kVersion || !in.Get(&found) || !in.Get(&window) ||
            !in.AtEnd() || found != 1)
            continue;
        if (pid) *pid = peer.pid;
        if (id) *id = window;
        return true;
    }
    return false;
}

bool SendRemoteAction(uint32_t pid, uint64_t id, RemoteAction action) {
    std::string folder = UserRuntimeFolder();
    if (folder.empty() || pid == static_cast<uint32_t>(getpid())) return false;
    Peer peer{pid, folder + "/" + SocketName(pid), {}};
    struct stat st;
    if (!IsOwnSocket(peer.path, &st)) return false;
    Writer out;
    out.Put(kVersion);
    out.Put(uint8_t(kAct));
    out.Put(id);
    out.Put(static_cast<uint8_t>(action));
    std::string reply;
    if (!Exchange(peer, out.Bytes(), &reply)) return false;
    Reader in(reply);
    uint8_t version = 0, applied = 0;
    return in.Get(&version) && version == kVersion && in.Get(&applied) && in.AtEnd() && applied == 1;
}

}  // namespace ProcessBridge
