#pragma once
// ZIP archives through minizip, read with the device's file calls (minizip's own
// reader would take host paths), and the whole uncompressed content of one entry.

#include <unzip.h>

#include "platform/win/WinTypes.h"

// The archive at a device path, or null when it does not open as a ZIP archive.
unzFile OpenZipArchive(const WCHAR* path);
// The current entry inflated whole into a new array (new[], owned by the caller) and
// its length; null for an entry that cannot be read, is empty, fails its CRC check or
// does not fit in memory. A damaged entry that ends early gives the bytes it holds.
BYTE* ReadCurrentZipEntry(unzFile archive, DWORD& size);
