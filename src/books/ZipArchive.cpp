#include "books/ZipArchive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "platform/files/WinFiles.h"
#include "platform/win/Handle.h"

namespace {

// minizip reads the central directory a few bytes at a time, so small reads go
// through a window of the file; a read outside it refills it from the place asked for.
// Reads as large as the window go straight to the caller's buffer.
class ZipFileReader {
public:
    static constexpr size_t kWindowBytes = 16 * 1024;

    explicit ZipFileReader(HANDLE file) : file_(file) {
        DWORD high = 0;
        DWORD low = GetFileSize(file, &high);
        size_ = low == INVALID_FILE_SIZE ? 0 : (uint64_t(high) << 32 | low);
    }
    ~ZipFileReader() { CloseHandle(file_); }
    ZipFileReader(const ZipFileReader&) = delete;
    ZipFileReader& operator=(const ZipFileReader&) = delete;

    uLong Read(void* buffer, uLong count) {
        BYTE* out = static_cast<BYTE*>(buffer);
        if (count >= kWindowBytes) {
            DWORD read = ReadAt(position_, out, count);
            position_ += read;
            return read;
        }
        uLong done = 0;
        while (done < count && position_ < size_) {
            if (!InWindow(position_) && !FillWindow(position_)) break;
            size_t offset = size_t(position_ - windowStart_);
            size_t n = std::min<size_t>(windowLength_ - offset, count - done);
            std::memcpy(out + done, window_ + offset, n);
            done += uLong(n);
            position_ += n;
        }
        return done;
    }

    long Seek(ZPOS64_T offset, int origin) {
        uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? position_ : size_;
        if (offset > UINT64_MAX - base) return -1;
        position_ = base + offset;
        return 0;
    }

    ZPOS64_T Tell() const { return position_; }
    int Error() const { return failed_; }

private:
    bool InWindow(uint64_t at) const { return at >= windowStart_ && at < windowStart_ + windowLength_; }

    bool FillWindow(uint64_t at) {
        windowStart_ = at;
        windowLength_ = ReadAt(at, window_, kWindowBytes);
        return windowLength_ > 0;
    }

    DWORD ReadAt(uint64_t at, BYTE* out, uLong count) {
        if (at >= size_) return 0;
        LONG high = LONG(at >> 32);
        SetLastError(ERROR_SUCCESS);
        DWORD low = SetFilePointer(file_, LONG(uint32_t(at)), &high, FILE_BEGIN);
        DWORD read = 0;
        bool sought = low != INVALID_SET_FILE_POINTER || GetLastError() == ERROR_SUCCESS;
        if (!sought || !ReadFile(file_, out, DWORD(std::min<uint64_t>(count, size_ - at)), &read, nullptr)) failed_ = 1;
        return read;
    }

    HANDLE file_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    BYTE window_[kWindowBytes];
    uint64_t windowStart_ = 0;
    size_t windowLength_ = 0;
    int failed_ = 0;
};

ZipFileReader* Reader(voidpf stream) { return static_cast<ZipFileReader*>(stream); }

// minizip hands the path given to unzOpen2_64 through unchanged: here a device path.
voidpf ZCALLBACK OpenFile(voidpf, const void* path, int mode) {
    if (!path || (mode & ZLIB_FILEFUNC_MODE_WRITE)) return nullptr;
    HANDLE file = CreateFileW(static_cast<const WCHAR*>(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return new (std::nothrow) ZipFileReader(file);
}

uLong ZCALLBACK ReadFileBytes(voidpf, voidpf stream, void* buffer, uLong count) { return Reader(stream)->Read(buffer, count); }

uLong ZCALLBACK WriteFileBytes(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellFile(voidpf, voidpf stream) { return Reader(stream)->Tell(); }

long ZCALLBACK SeekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) { return Reader(stream)->Seek(offset, origin); }

int ZCALLBACK CloseFile(voidpf, voidpf stream) {
    delete Reader(stream);
    return 0;
}

int ZCALLBACK FileError(voidpf, voidpf stream) { return Reader(stream)->Error(); }

// Entries are read in pieces into an array that grows with what actually inflates,
// so a damaged size field costs no more memory than the entry's real content.
constexpr uLong kFirstReadBytes = 256 * 1024;

bool Grow(BYTE*& bytes, DWORD& capacity, DWORD used, DWORD limit) {
    DWORD larger = capacity == 0 ? DWORD(std::min<uLong>(limit, kFirstReadBytes))
                                 : DWORD(std::min<uint64_t>(limit, uint64_t(capacity) * 2));
    BYTE* grown = new (std::nothrow) BYTE[larger];
    if (!grown) return false;
    if (used) std::memcpy(grown, bytes, used);
    delete[] bytes;
    bytes = grown;
    capacity = larger;
    return true;
}

}  // namespace

unzFile OpenZipArchive(const WCHAR* path) {
    if (!path) return nullptr;
    zlib_filefunc64_def io = {OpenFile, ReadFileBytes, WriteFileBytes, TellFile, SeekFile, CloseFile, FileError, nullptr};
    return unzOpen2_64(path, &io);
}

BYTE* ReadCurrentZipEntry(unzFile archive, DWORD& size) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return nullptr;
    if (info.uncompressed_size == 0 || info.uncompressed_size > UINT32_MAX) return nullptr;
    if (unzOpenCurrentFile(archive) != UNZ_OK) return nullptr;
    DWORD declared = DWORD(info.uncompressed_size);
    BYTE* bytes = nullptr;
    DWORD capacity = 0, used = 0;
    bool failed = false;
    while (used < declared) {
        if (used == capacity && !Grow(bytes, capacity, used, declared)) {
            failed = true;
            break;
        }
        unsigned chunk = unsigned(std::min<DWORD>(capacity - used, INT_MAX));
        int n = unzReadCurrentFile(archive, bytes + used, chunk);
        if (n < 0) failed = true;
        if (n <= 0) break;
        used += DWORD(n);
    }
    // The CRC is checked once the whole declared size has been read.
    if (unzCloseCurrentFile(archive) == UNZ_CRCERROR) failed = true;
    if (failed || used == 0) {
        delete[] bytes;
        return nullptr;
    }
    size = used;
    return bytes;
}
