/*
 * Reads a file with a single ReadFile call into a buffer that the caller frees with delete[], and
 * sets the size only on success.
 */
#include "graphics/WholeFile.h"

#include <new>

#include "platform/files/WinFiles.h"
#include "platform/win/Handle.h"

BYTE* ReadWholeFile(const WCHAR* path, DWORD maxBytes, DWORD* size) {
    *size = 0;
    if (!path || !*path) return nullptr;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    DWORD high = 0;
    DWORD length = GetFileSize(file, &high);
    BYTE* bytes = nullptr;
    // A non-zero high half means 4 GB or more; length alone would then look like a much smaller
    // file.
    if (high == 0 && length != INVALID_FILE_SIZE && length > 0 && length <= maxBytes) {
        bytes = new (std::nothrow) BYTE[length];
        DWORD read = 0;
        if (bytes && (!ReadFile(file, bytes, length, &read, nullptr) || read != length)) {
            delete[] bytes;
            bytes = nullptr;
        }
    }
    CloseHandle(file);
    if (bytes) *size = length;
    return bytes;
}
