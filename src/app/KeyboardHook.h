#pragma once
// The low-level keyboard hook that turns the volume keys into page turns while the
// reader has the focus. Its three entry points are looked up at run time in
// "coredll.dll"; the hook is installed only when all three are there, so that the hook
// procedure can always pass other keys on and the hook can always be removed.

#include "platform/win/WinUser.h"

// True when the hook is in place (also when it already was). A failed attempt keeps
// the library and is not retried until RemoveKeyboardHook. The entry points come from
// the system's library unless another is named.
bool InstallKeyboardHook(HINSTANCE module, HOOKPROC procedure, const WCHAR* library = u"coredll.dll");
// Unhooks, frees the library and forgets the entry points; 1.
int RemoveKeyboardHook();
bool IsKeyboardHookInstalled();

// Volume up (or F6) and volume down (or F7) go to the active reader as F6 and F7 when
// its settings turn pages with them; every other key passes on.
LRESULT CALLBACK VolumeKeyHookProc(int code, WPARAM message, LPARAM data);
