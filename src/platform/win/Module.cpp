#include "platform/win/Module.h"

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (moduleName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The program's own instance handle: a fixed value that names no table entry.
    return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x10000));
}
