#pragma once
// The debugger's output: text sent to it goes to standard error, as a debugger attached
// to the device would show it.

#include "platform/win/WinTypes.h"

void OutputDebugStringW(LPCWSTR text);
