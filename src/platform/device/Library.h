#pragma once
// Libraries loaded at run time. "coredll.dll" (any case, with or without a folder) is
// built in and hands out the platform's own entry points by name; any other name is
// looked up by its file name in the program folder and loaded with the host's loader.

#include "platform/win/WinTypes.h"

HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
