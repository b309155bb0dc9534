#pragma once
// The program's own module. Libraries loaded at run time are the device services' own
// (device/Library.h).

#include "platform/win/WinTypes.h"

// The program itself when name is null; no other module is found by name.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
