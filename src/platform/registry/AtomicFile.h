#pragma once
// Replacing a file so that a crash at any moment leaves either its old content or its
// new content, never a mixture or nothing.

#include <string>

#include "platform/win/WinTypes.h"

// Writes bytes to a temporary file beside path, reads them back to check every byte,
// flushes them to the disk, renames the file over path and flushes the folder. The
// file keeps its permissions (a new one gets 0644). Returns ERROR_SUCCESS, or
// ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_PATH_NOT_FOUND (no such folder) or
// ERROR_WRITE_FAULT with path untouched.
DWORD ReplaceFileAtomically(const std::string& path, const std::string& bytes);

// Removes the temporary files of writers that died before renaming. Only call it while
// no other writer of path can be at work (under the folder's lock).
void RemoveAbandonedTemporaries(const std::string& path);
