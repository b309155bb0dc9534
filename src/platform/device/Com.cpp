/*
 * Counts COM starts per thread: CoInitializeEx raises the count, CoUninitialize lowers it, and
 * IsComInitialized tests it.
 */
#include "platform/device/Com.h"

#include <string>

#include "platform/device/DeviceLog.h"

namespace {
thread_local unsigned g_comStarts = 0;
}

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
    std::string arguments = "model=" + std::to_string(dwCoInit);
    if (pvReserved || dwCoInit != COINIT_MULTITHREADED) {
        DeviceLog::Record("CoInitializeEx", arguments + " -> E_INVALIDARG");
        return E_INVALIDARG;
    }
    HRESULT result = g_comStarts++ == 0 ? S_OK : S_FALSE;
    DeviceLog::Record("CoInitializeEx", arguments + (result == S_OK ? " -> S_OK" : " -> S_FALSE"));
    return result;
}

void CoUninitialize() {
    // An unmatched call must leave the unsigned count at zero; wrapped around, it would report COM
    // as started.
    if (g_comStarts > 0) --g_comStarts;
    DeviceLog::Record("CoUninitialize", "");
}

bool IsComInitialized() { return g_comStarts > 0; }
