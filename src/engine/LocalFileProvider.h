#pragma once
// The file provider over the device's own files, and its byte stream over an open file.

#include <string>

#include "books/ByteStream.h"
#include "books/FileProvider.h"

class SettingsIniSerializer;

class CLocalFileStream : public CByteStream {
public:
    CLocalFileStream() = default;
    ~CLocalFileStream() override;
    CLocalFileStream(const CLocalFileStream&) = delete;
    CLocalFileStream& operator=(const CLocalFileStream&) = delete;

    int IsMemoryStream() const override { return 0; }
    // Opens an existing file for reading, others may only read it meanwhile. A file too
    // large for a 32-bit size does not open.
    int Open(const WCHAR* path) override;
    DWORD Read(void* buffer, DWORD count) override;
    // Moves only to a position inside the file.
    int Seek(DWORD position) override;
    // Size, position and name stay.
    int Close() override;
    int IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD GetSize() const override { return size_; }
    // Null when the stream was never opened.
    const WCHAR* GetPath() const override { return name_.empty() ? nullptr : name_.c_str(); }
    DWORD Tell() const override { return position_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD position_ = 0;
    DWORD size_ = 0;
    std::u16string name_;
};

class CLocalFileProvider : public CFileProvider {
public:
    CLocalFileProvider() = default;
    ~CLocalFileProvider() override;
    CLocalFileProvider(const CLocalFileProvider&) = delete;
    CLocalFileProvider& operator=(const CLocalFileProvider&) = delete;

    // Created on the first call, the same object afterwards.
    CFileSystem* GetFileSystem() override;
    CByteStream* CreateStream() override;
    // Null when the file does not open, cannot be held in memory or is not read whole.
    CMemoryStream* LoadWholeFile(const WCHAR* path) override;
    CMemoryStream* WrapBuffer(BYTE* data, DWORD size, const WCHAR* name) override;
    // Created on the first call, the same object afterwards.
    CSettingsStore* GetSettingsStore() override;

private:
    CFileSystem* fileSystem_ = nullptr;
    SettingsIniSerializer* settingsStore_ = nullptr;
};
