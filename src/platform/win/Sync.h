#pragma once
// Mutexes. A named mutex is known to every process of the same user: a process that
// has one open holds a shared lock on a lock file named after it in the per-user
// runtime folder, so a second start sees ERROR_ALREADY_EXISTS, and the kernel drops
// the lock of a holder that dies, however it dies. Ownership (the initial owner,
// ReleaseMutex) belongs to the thread that took it, in its own process.

#include <string>

#include "platform/win/WinTypes.h"

// Returns a handle also when the name already exists (in this process or in another),
// with the last error ERROR_ALREADY_EXISTS; then initialOwner is ignored. Otherwise the
// last error is ERROR_SUCCESS. Null, with ERROR_ACCESS_DENIED, when the runtime folder
// is not private to this user. CloseHandle closes it.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);

// Gives up one level of ownership; FALSE with ERROR_NOT_OWNER when the calling thread
// does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);

// The per-user folder of named mutexes and of the window bridge (ProcessBridge.h):
// $XDG_RUNTIME_DIR/quillmere, or /tmp/quillmere-<uid> without a runtime folder. It is
// made when missing and trusted only when it is a real folder owned by this user that
// nobody else may enter (mode 0700); otherwise the result is empty and one message on
// standard error says why.
std::string UserRuntimeFolder();

// An exclusive lock on a folder among the processes of the machine, held for a short
// step (deciding whether a name is new, rewriting a file). The kernel drops it when its
// holder dies; a holder that never lets go (stopped in a debugger) costs a bounded wait,
// after which the step goes on unguarded (Held() is false).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
