#include "platform/win/Sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "platform/win/Handle.h"

namespace {

// One mutex object; every handle opened on it shares it.
struct MutexState {
    std::u16string name;  // empty for an unnamed mutex
    int lockFd = -1;      // the shared lock that tells other processes the name exists
    std::thread::id owner;
    unsigned ownedCount = 0;

    ~MutexState();
};

std::map<std::u16string, std::weak_ptr<MutexState>>& NamedMutexes() {
    // Never destroyed: handles may be closed by static destructors at exit.
    static auto* named = new std::map<std::u16string, std::weak_ptr<MutexState>>();
    return *named;
}

MutexState::~MutexState() {
    if (lockFd >= 0) close(lockFd);
    auto& named = NamedMutexes();
    auto it = named.find(name);
    if (it != named.end() && it->second.expired()) named.erase(it);
}

class MutexObject : public HandleObject {
public:
    explicit MutexObject(std::shared_ptr<MutexState> state)
        : HandleObject(HandleKind::Mutex), state_(std::move(state)) {}
    MutexState& State() { return *state_; }

private:
    std::shared_ptr<MutexState> state_;
};

HANDLE AddHandle(const std::shared_ptr<MutexState>& state) {
    return HandleTable::Instance().Add(std::make_unique<MutexObject>(state));
}

void TakeOwnership(MutexState& state) {
    state.owner = std::this_thread::get_id();
    state.ownedCount = 1;
}

bool IsSafeNameUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-';
}

// A file name that stands for the mutex name and nothing else: letters, digits, '_'
// and '-' stay, every other unit becomes %XXXX, so no name can reach outside the
// folder. Names too long for a file name are replaced by a hash of the name.
std::string LockFileName(const std::u16string& name) {
    std::string escaped;
    for (char16_t c : name) {
        if (IsSafeNameUnit(c)) {
            escaped += static_cast<char>(c);
        } else {
            char unit[6];
            std::snprintf(unit, sizeof unit, "%%%04X", static_cast<unsigned>(c));
            escaped += unit;
        }
    }
    constexpr size_t kLongestEscaped = 200;
    if (escaped.size() > kLongestEscaped) {
        uint64_t hash = 14695981039346656037ull;  // FNV-1a over the UTF-16 units
        for (char16_t c : name) {
            hash = (hash ^ (c & 0xFF)) * 1099511628211ull;
            hash = (hash ^ (c >> 8)) * 1099511628211ull;
        }
        char hex[20];
        std::snprintf(hex, sizeof hex, "~%016llx", static_cast<unsigned long long>(hash));
        escaped = hex;
    }
    return "mutex-" + escaped + ".lock";
}

// Opens and share-locks the lock file of a name; *elsewhere tells whether another
// process already had it open. -1 with the last error set when that is impossible.
int OpenNamedLock(const std::u16string& name, bool* elsewhere) {
    std::string folder = UserRuntimeFolder();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    // Held while the name is tested, so that the test for other holders and the
    // downgrade to a shared lock (which flock cannot do atomically) are one step for
    // every process.
    FolderLock guard(folder);
    std::string path = folder + "/" + LockFileName(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        if (fd >= 0) close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    *elsewhere = flock(fd, LOCK_EX | LOCK_NB) != 0;
    // Converting the test lock into the shared lock every holder keeps; under the
    // guard nobody can test the name in between.
    flock(fd, LOCK_SH | LOCK_NB);
    return fd;
}

HANDLE CreateNamedMutex(const std::u16string& name, BOOL initialOwner) {
    auto& named = NamedMutexes();
    auto it = named.find(name);
    if (it != named.end()) {
        if (std::shared_ptr<MutexState> existing = it->second.lock()) {
            HANDLE handle = AddHandle(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    bool elsewhere = false;
    int fd = OpenNamedLock(name, &elsewhere);
    if (fd < 0) return nullptr;
    auto state = std::make_shared<MutexState>();
    state->name = name;
    state->lockFd = fd;
    if (initialOwner && !elsewhere) TakeOwnership(*state);
    named[name] = state;
    HANDLE handle = AddHandle(state);
    SetLastError(elsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

bool IsPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

void ComplainOnce(const std::string& folder, const char* why) {
    static auto* told = new std::set<std::string>();
    if (!told->insert(folder).second) return;
    std::fprintf(stderr, "quillmere: %s %s; named mutexes and the window bridge are off\n",
                 folder.c_str(), why);
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    std::u16string text = name ? std::u16string(name) : std::u16string();
    if (text.size() > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    if (!text.empty()) return CreateNamedMutex(text, initialOwner);
    auto state = std::make_shared<MutexState>();
    if (initialOwner) TakeOwnership(*state);
    HANDLE handle = AddHandle(state);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto* object = HandleTable::Instance().Get<MutexObject>(mutex, HandleKind::Mutex);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    MutexState& state = object->State();
    if (state.ownedCount == 0 || state.owner != std::this_thread::get_id()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--state.ownedCount == 0) state.owner = std::thread::id();
    return TRUE;
}

FolderLock::FolderLock(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

std::string UserRuntimeFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        folder = std::string(runtime) + "/quillmere";
    else
        folder = "/tmp/quillmere-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        ComplainOnce(folder, "cannot be made");
        return std::string();
    }
    if (lstat(folder.c_str(), &st) != 0 || !IsPrivateFolder(st)) {
        ComplainOnce(folder, "is not a folder private to this user");
        return std::string();
    }
    return folder;
}
