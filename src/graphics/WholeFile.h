#pragma once
// A whole file read into memory in one piece, for the decoders and sounds that want
// all of their bytes at once.

#include "platform/win/WinTypes.h"

// A new[] buffer holding the file and its size; null for a file that does not open, is
// empty, is larger than maxBytes or cannot be read whole.
BYTE* ReadWholeFile(const WCHAR* path, DWORD maxBytes, DWORD* size);
