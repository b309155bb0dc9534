#pragma once
// Windows of other processes of the same user, reached through the process bridge:
// FindWindowW looks here after this process's own windows, and ShowWindow,
// SetForegroundWindow and SetFocus on such a window ask its process to act.

#include "platform/win/WinTypes.h"

namespace RemoteWindows {

enum class Action { Restore, Show, Hide, Minimize, SetForeground, SetFocus };

// Starts answering other processes: lists this process's top-level windows (not the
// shell's) and applies their requests. The program's start-up calls it once, and
// Disable when the program has ended.
void Enable();
void Disable();
bool IsEnabled();
// Serves pending requests; the message loop calls it while it waits.
void Serve();
// The listening socket, or -1: a backend may wake up when it becomes readable.
int WakeFd();

HWND Find(LPCWSTR className, LPCWSTR windowName);
BOOL Show(HWND proxy, int command);
bool Act(HWND proxy, Action action);

}  // namespace RemoteWindows
