#pragma once
// What the engine is given to reach files: the file-system service, byte streams over
// files, whole files in memory, memory streams over buffers and the settings store.
// The book factory creates the streams of new books through it; the engine's layer
// implements it.

#include "platform/win/WinTypes.h"

class CByteStream;
class CFileSystem;
class CMemoryStream;
class CSettingsStore;

class CFileProvider {
public:
    virtual ~CFileProvider() = default;
    // Owned by the provider.
    virtual CFileSystem* GetFileSystem() = 0;
    // A new, unopened stream over a file, owned by the caller.
    virtual CByteStream* CreateStream() = 0;
    // A new, closed memory stream holding the whole file (owned by the caller), or null.
    virtual CMemoryStream* LoadWholeFile(const WCHAR* path) = 0;
    // A new, closed memory stream that takes over a buffer allocated with new[].
    virtual CMemoryStream* WrapBuffer(BYTE* data, DWORD size, const WCHAR* name) = 0;
    // Owned by the provider.
    virtual CSettingsStore* GetSettingsStore() = 0;
};
