#pragma once
// The bridge between processes of the same user that lets a second start of the
// program find the first one's top-level window and raise it. Each process that shows
// windows listens on one Unix socket in the per-user runtime folder (Sync.h); peers
// ask it to list or act on its windows. Requests are served on the user-interface
// thread, from the message loop's wait.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ProcessBridge {

struct LocalWindow {
    uint64_t id;
    std::u16string className;
    std::u16string caption;
};

enum class RemoteAction { Restore, Show, Hide, Minimize, SetForeground, SetFocus };

// The window manager says how to list this process's top-level windows and how to
// apply a peer's request to one of them. The first call starts listening.
void SetLocalWindowSource(std::function<std::vector<LocalWindow>()> list,
                          std::function<bool(uint64_t id, RemoteAction)> apply);

// Stops listening and forgets the window source: the socket goes, so peers no longer
// find this process.
void StopServing();

// Serves pending peer requests without blocking; the message loop calls it while it
// waits, so requests run on the user-interface thread.
void ServePendingRequests();

// -1 when not listening; otherwise a descriptor that becomes readable when a request
// waits, so the loop can wake up for it (poll it for reading, never read it).
int ListenFd();

// Another process's (same user) top-level window by class and/or caption (null = any),
// compared ignoring case as FindWindowW does. Each peer is asked in turn, oldest first;
// one that does not answer within a short time is skipped.
bool FindRemoteWindow(const WCHAR* className, const WCHAR* caption, uint32_t* pid, uint64_t* id);

// The one rule by which windows are matched, here and by FindWindowW in this process:
// class name and caption each equal ignoring ASCII case (null = any).
bool WindowMatches(const LocalWindow& window, const WCHAR* className, const WCHAR* caption);

// Asks process pid to apply the action to its window id; false when the peer is gone,
// does not answer in time or reports that the window is not there.
bool SendRemoteAction(uint32_t pid, uint64_t id, RemoteAction action);

}  // namespace ProcessBridge
