/*
 * Reads files through Win32 handles and hands out streams, whole files in memory and two lazily
 * created services. The stream keeps its own size and position beside the handle, so Open must
 * succeed before Read or Seek. LoadWholeFile runs a temporary stream through open, read and close;
 * the provider deletes its two services itself.
 */
#include "engine/LocalFileProvider.h"

#include <new>

#include "books/FileSystem.h"
#include "engine/CurrentUIStyleSelector.h"
#include "engine/SettingsIniSerializer.h"
#include "platform/files/WinFiles.h"
#include "platform/win/Handle.h"

CLocalFileStream::~CLocalFileStream() { CloseHandle(handle_); }

int CLocalFileStream::Open(const WCHAR* path) {
    // Releases a file opened earlier; if the new one fails, the stream stays closed.
    Close();
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    // INVALID_FILE_SIZE is also the true low part of a file of 4294967295 bytes; only the last
    // error tells the two apart, so it is cleared first.
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetFileSize(file, &high);
    if (high != 0 || (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)) {
        CloseHandle(file);
        return 0;
    }
    handle_ = file;
    size_ = size;
    position_ = 0;
    name_ = path;
    return 1;
}

DWORD CLocalFileStream::Read(void* buffer, DWORD count) {
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, count, &read, nullptr)) return 0;
    position_ += read;
    return read;
}

int CLocalFileStream::Seek(DWORD position) {
    if (position < size_) {
        // With a high part the low one is unsigned, so offsets past 2 GB are reached too.
        LONG high = 0;
        SetFilePointer(handle_, static_cast<LONG>(position), &high, FILE_BEGIN);
        position_ = position;
    }
    return 1;
}

int CLocalFileStream::Close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return 1;
}

CLocalFileProvider::~CLocalFileProvider() {
    delete fileSystem_;
    delete settingsStore_;
}

CFileSystem* CLocalFileProvider::GetFileSystem() {
    if (!fileSystem_) fileSystem_ = new CFileSystem();
    return fileSystem_;
}

CByteStream* CLocalFileProvider::CreateStream() { return new CLocalFileStream(); }

CMemoryStream* CLocalFileProvider::LoadWholeFile(const WCHAR* path) {
    CByteStream* file = CreateStream();
    CMemoryStream* result = nullptr;
    if (file->Open(path)) {
        DWORD size = file->GetSize();
        // An empty file still gets one byte, so that null means only a failed allocation and the
        // file yields a stream of size 0.
        BYTE* bytes = new (std::nothrow) BYTE[size ? size : 1];
        DWORD total = 0;
        while (bytes && total < size) {
            // Read may deliver less than asked, so the loop goes on until the size is reached; 0
            // means end or error.
            DWORD n = file->Read(bytes + total, size - total);
            if (n == 0) break;
            total += n;
        }
        // A file that was cut short while it was read must not hand out the bytes
        // that were never filled.
        if (bytes && total == size) {
            result = new CMemoryStream(bytes, size, path);
        } else {
            delete[] bytes;
        }
        file->Close();
    }
    delete file;
    return result;
}

CMemoryStream* CLocalFileProvider::WrapBuffer(BYTE* data, DWORD size, const WCHAR* name) {
    return new CMemoryStream(data, size, name ? name : u"");
}

CSettingsStore* CLocalFileProvider::GetSettingsStore() {
    if (!settingsStore_) {
        settingsStore_ = new SettingsIniSerializer();
        // Set at creation, so no caller receives a store without its selector.
        settingsStore_->SetStyleSelector(GetCurrentUIStyleSelector());
    }
    return settingsStore_;
}
