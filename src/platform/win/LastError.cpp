/*
 * Keeps one error code per thread, starting at ERROR_SUCCESS.
 */
#include "platform/win/WinTypes.h"

namespace {
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

void SetLastError(DWORD error) { g_lastError = error; }
DWORD GetLastError() { return g_lastError; }
