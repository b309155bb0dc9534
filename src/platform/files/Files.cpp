// The device's file calls over POSIX files. Handles are entries of the handle table,
// so a closed or foreign handle is answered with ERROR_INVALID_HANDLE.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/WinFiles.h"
#include "platform/win/Handle.h"
#include "platform/win/WideString.h"

namespace {

constexpr DWORD kErrorTooManyOpenFiles = 4;
constexpr DWORD kErrorGenFailure = 31;

// An errno value that is not listed becomes the fallback, which callers set to a read or write
// fault where that says more.
DWORD ErrorFromErrno(int error, DWORD fallback = kErrorGenFailure) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    // FdOf has already refused unknown handles, so EBADF from a read or write means that the
    // descriptor was opened without that right, such as reading a file opened for writing only.
    case EBADF: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    default: return fallback;
    }
}

// "/a/b" gives "/a", while "/a" and a bare name both give "/".
std::string ParentOf(const std::string& host) {
    size_t slash = host.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
}

bool IsHostFolder(const std::string& host) {
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder.
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sets the last error for a failed call on host; a missing file whose folder is
// missing too is a missing path, as on the device.
void FailWith(int error, const std::string& host) {
    DWORD code = ErrorFromErrno(error);
    // ENOENT does not say whether the file or its folder is missing, so the parent is looked up.
    // The error comes in as an argument because this lookup can overwrite errno.
    if (code == ERROR_FILE_NOT_FOUND && !IsHostFolder(ParentOf(host))) code = ERROR_PATH_NOT_FOUND;
    SetLastError(code);
}

// The host path of a device path argument, or false (with the error set) for a null
// or empty one.
bool HostArgument(LPCWSTR path, std::string& host) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    host = DevicePathToHost(path);
    return true;
}

// Owns the descriptor and closes it when the object is destroyed, so nothing else may close it.
class FileObject : public HandleObject {
public:
    explicit FileObject(int fd) : HandleObject(HandleKind::File), fd_(fd) {}
    ~FileObject() override { close(fd_); }
    int Fd() const { return fd_; }

private:
    int fd_;
};

// One match of a search: its name on the device and the host's status of it (or only
// whether it is a folder), kept small (a whole find record is over 500 bytes) and
// described when it is handed out.
struct FoundFile {
    std::u16string name;
    bool isFolder = false;
    bool hasStatus = false;
    // May be unset; read it only when hasStatus is true.
    struct stat st;
};

// The results are gathered in full when the search starts, and next is the index of the one to
// hand out on the following call. Files that appear in the folder later do not show up in a
// running search.
class FindObject : public HandleObject {
public:
    FindObject() : HandleObject(HandleKind::FindFile) {}
    std::vector<FoundFile> results;
    size_t next = 0;
};

// On -1 the last error is already set, so callers only return their own failure value and must not
// overwrite it.
int FdOf(HANDLE file) {
    auto* object = HandleTable::Instance().Get<FileObject>(file, HandleKind::File);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return object->Fd();
}

// The seconds are added as unsigned numbers, where a time before 1970 wraps round to the right
// sum. 1970-01-01 gives 116444736000000000 ticks, which are then split into a low and a high half.
FILETIME ToFileTime(const timespec& t) {
    // 100-nanosecond steps since 1601-01-01.
    uint64_t ticks = (uint64_t(t.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Derived from what the host has: a missing owner write permission means read-only, and a leading
// dot means hidden. The folder or the archive bit is set in each case, so the result is not 0.
DWORD AttributesOf(const struct stat& st, const std::u16string& name) {
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == u'.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

bool MatchesPattern(const char16_t* name, const char16_t* pattern) {
    // Backtracking match of "*" and "?", ignoring case.
    const char16_t* star = nullptr;
    // Together with star this is the point to return to: the last "*" and the place in the name up
    // to which it has matched.
    const char16_t* resume = nullptr;
    while (*name) {
        if (*pattern == u'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == u'?' || (*pattern && WideToUpper(*pattern) == WideToUpper(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // On a mismatch the last "*" takes one more character and matching starts again behind
            // it. For "ab.txt" and "*.txt", "a" and then "b" fail against the dot, after which
            // ".txt" fits. An earlier "*" need not be tried again, since taking more there gains
            // nothing that the last one cannot.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == u'*') ++pattern;
    return *pattern == 0;
}

bool Matches(const std::u16string& name, const std::u16string& pattern) {
    // "*.*" matches names without a dot too, as on the device.
    if (pattern == u"*.*" || pattern == u"*") return true;
    return MatchesPattern(name.c_str(), pattern.c_str());
}

// The match's status: relative to the open folder when there is one (only the last
// element is looked up then), else by its whole host path. With the kind alone, the
// listing's file type answers (a link or an unknown type is looked up). False when the
// host cannot say or the name would not fit a find record (a cut name would be another
// file).
bool StatFound(int folderFd, const std::string& hostFolder, const std::string& hostName, std::u16string name,
               unsigned char type, bool kindOnly, FoundFile& out) {
    // The terminator needs a place too, so a name of exactly MAX_PATH units is already too long.
    if (name.size() >= MAX_PATH) return false;
    out.hasStatus = !kindOnly;
    if (!kindOnly || (type != DT_DIR && type != DT_REG)) {
        // The flags of 0 follow links, so a link is described as its target, and one that leads
        // nowhere is left out of the results.
        int failed = folderFd >= 0 ? fstatat(folderFd, hostName.c_str(), &out.st, 0)
                                   : stat((hostFolder + "/" + hostName).c_str(), &out.st);
        if (failed != 0) return false;
        out.isFolder = S_ISDIR(out.st.st_mode);
    } else {
        out.isFolder = type == DT_DIR;
    }
    out.name = std::move(name);
    return true;
}

void DescribeFound(const FoundFile& found, WIN32_FIND_DATAW& data) {
    data = WIN32_FIND_DATAW{};
    if (found.hasStatus) {
        const struct stat& st = found.st;
        data.dwFileAttributes = AttributesOf(st, found.name);
        data.ftCreationTime = ToFileTime(st.st_ctim);
        data.ftLastAccessTime = ToFileTime(st.st_atim);
        data.ftLastWriteTime = ToFileTime(st.st_mtim);
        // The host's size of a folder is not a content size, so folders report 0.
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
        data.dwOID = static_cast<DWORD>(st.st_ino);
    } else {
        // With the kind alone, the times, size and read-only bit are left out of the record.
        data.dwFileAttributes = found.isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        if (!found.name.empty() && found.name[0] == u'.') data.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    // StatFound refuses names of MAX_PATH units or more, so the name and its terminator fit.
    found.name.copy(data.cFileName, found.name.size());
    data.cFileName[found.name.size()] = 0;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than it was given, so the rest is offered again. An
        // interruption by a signal is not a failure.
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// A new file beside a target, written whole and then put in the target's place; it
// removes itself unless it was committed.
class FileBeside {
public:
    explicit FileBeside(const std::string& target) : target_(target) {
        std::string name = target.substr(target.rfind('/') + 1);
        // The temporary lies in the target's own folder because rename and link cannot cross file
        // systems. mkostemp replaces the six X in place, so temp_ holds the real name afterwards.
        // RemoveAbandonedTemporaries relies on this pattern, so change both together.
        temp_ = ParentOf(target) + "/." + name + ".~XXXXXX";
        fd_ = mkostemp(temp_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
        // A constructor returns no result, so the error is set here and callers test IsOpen before
        // they write.
        if (!created_) FailWith(errno, target);
    }
    ~FileBeside() {
        if (fd_ >= 0) close(fd_);
        // created_ is kept apart from fd_ because a Commit that fails after its close leaves fd_
        // at -1 while the temporary still has to be removed.
        if (created_ && !committed_) unlink(temp_.c_str());
    }
    bool IsOpen() const { return fd_ >= 0; }

    bool Write(const void* data, size_t size) {
        if (WriteAll(fd_, data, size)) return true;
        SetLastError(ErrorFromErrno(errno, ERROR_WRITE_FAULT));
        return false;
    }

    // Flushes and closes the file, then renames it over the target, or, with
    // exclusive, links it there only when no target exists.
    bool Commit(bool exclusive, mode_t mode) {
        // mkostemp creates the file for its owner alone, so the wanted permissions are set before
        // the file gets its final name.
        fchmod(fd_, mode);
        // The data must reach the disk before the name changes; otherwise a crash could leave the
        // target's name on an incomplete file.
        int synced = fsync(fd_);
        int closed = close(fd_);
        // Cleared even when close failed, so that the destructor does not close the same number
        // again, which might by then belong to another file.
        fd_ = -1;
        if (synced != 0 || closed != 0) {
            SetLastError(ErrorFromErrno(errno, ERROR_WRITE_FAULT));
            return false;
        }
        // link fails with EEXIST when a target has appeared in the meantime, whereas rename would
        // replace it.
        int done = exclusive ? link(temp_.c_str(), target_.c_str()) : rename(temp_.c_str(), target_.c_str());
        if (done != 0) {
            SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
            return false;
        }
        // link leaves the file with two names, so the temporary one is taken away.
        if (exclusive) unlink(temp_.c_str());
        committed_ = true;
        // The new name is an entry in the folder, so the folder is synced as well for the change
        // to last through a crash.
        SyncFolder(ParentOf(target_));
        return true;
    }

    static void SyncFolder(const std::string& folder) {
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The file is already in place by now, so a failure to sync the folder is not reported.
        if (dir < 0) return;
        fsync(dir);
        close(dir);
    }

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

mode_t DefaultFileMode() {
    // umask returns the old mask only while setting a new one, so the old one is put back at once.
    // A mask of 022 gives 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes through a FileBeside, so the target's name shows either its earlier state or the whole
// copy. A copy that fails on the way leaves no partial target behind.
bool CopyHostFile(const std::string& source, const std::string& target, bool failIfExists) {
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        FailWith(errno, source);
        return false;
    }
    struct stat st;
    bool ok = fstat(in, &st) == 0 && !S_ISDIR(st.st_mode);
    if (!ok) SetLastError(ERROR_ACCESS_DENIED);
    // This early answer saves copying the data for nothing; the link in Commit has the final say.
    if (ok && failIfExists && access(target.c_str(), F_OK) == 0) {
        SetLastError(ERROR_FILE_EXISTS);
        ok = false;
    }
    if (ok) {
        FileBeside copy(target);
        ok = copy.IsOpen();
        char buffer[65536];
        while (ok) {
            ssize_t n = read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) SetLastError(ErrorFromErrno(errno, ERROR_READ_FAULT));
            // Zero is the end of the source and leaves ok true. A negative count has set its error
            // just above and ends the copy, whose temporary ~FileBeside then removes.
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = copy.Write(buffer, size_t(n));
        }
        // The copy takes over the source's permission bits.
        ok = ok && copy.Commit(failIfExists, st.st_mode & 07777);
    }
    close(in);
    return ok;
}

}  // namespace

// The share mode, security attributes and template handle are unnamed parameters and have no
// effect.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation,
                   DWORD flagsAndAttributes, HANDLE) {
    std::string host;
    if (!HostArgument(path, host)) return INVALID_HANDLE_VALUE;
    bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
    // A request for neither right opens the file for reading.
    int flags = O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
    switch (creation) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Truncation needs a writable descriptor, so CREATE_ALWAYS and TRUNCATE_EXISTING without
    // GENERIC_WRITE are refused before the file is touched.
    if ((flags & O_TRUNC) && !writes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
    // This has to be asked before open, because O_CREAT does not tell afterwards whether it made
    // the file.
    bool existed = ::access(host.c_str(), F_OK) == 0;
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        if (errno == EEXIST) SetLastError(ERROR_FILE_EXISTS);
        else FailWith(errno, host);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    // open accepts a folder for reading, so folders are caught here. The descriptor has no owner
    // yet and must be closed by hand.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (flagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (flagsAndAttributes & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    bool mayExist = creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
    // The last error is written on success too: it tells callers of CREATE_ALWAYS and OPEN_ALWAYS
    // whether the file was there before, and an older value would mislead them.
    SetLastError(mayExist && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return HandleTable::Instance().Add(std::make_unique<FileObject>(fd));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
    if (read) *read = 0;
    int fd = FdOf(file);
    if (fd < 0) return FALSE;
    char* p = static_cast<char*>(buffer);
    DWORD total = 0;
    // read may return fewer bytes than asked, so it is repeated until the count is reached or the
    // file ends. The end is not an error: a caller already there gets TRUE and a count of 0.
    while (total < count) {
        ssize_t n = ::read(fd, p + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(ErrorFromErrno(errno, ERROR_READ_FAULT));
            // The bytes that came in before the error are in the buffer, so they are reported.
            if (read) *read = total;
            return FALSE;
        }
        if (n == 0) break;
        total += DWORD(n);
    }
    if (read) *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
    if (written) *written = 0;
    int fd = FdOf(file);
    if (fd < 0) return FALSE;
    const char* p = static_cast<const char*>(buffer);
    DWORD total = 0;
    while (total < count) {
        ssize_t n = write(fd, p + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure, since repeating it could go on forever.
        // errno says nothing in that case, so a fixed code is used.
        if (n <= 0) {
            SetLastError(n < 0 ? ErrorFromErrno(errno, ERROR_WRITE_FAULT) : ERROR_WRITE_FAULT);
            if (written) *written = total;
            return FALSE;
        }
        total += DWORD(n);
    }
    if (written) *written = total;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
    int fd = FdOf(file);
    if (fd < 0) return INVALID_SET_FILE_POINTER;
    // With a high part, both halves form one signed 64-bit distance: high -1 and low -10 give -10,
    // and high 1 and low 0 give 4294967296. The low half is made unsigned first, or its sign would
    // spill into the high half. Without a high part, distance carries its own sign.
    int64_t offset = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                                  : int64_t(distance);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t base = whence == SEEK_SET ? 0 : lseek(fd, 0, whence);
    // The target is added up here so that a place before the start of the file gets its own error
    // code instead of the general one for lseek's EINVAL.
    if (base < 0 || base + offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = lseek(fd, base + offset, SEEK_SET);
    if (position < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(uint64_t(position) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER. Callers then need the
    // cleared last error to tell success from failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        // For a bad handle FdOf has set the error already, so only a failure of fstat is
        // translated.
        if (fd >= 0) SetLastError(ErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(uint64_t(st.st_size) >> 32);
    // Cleared for the same reason as in SetFilePointer: a low half equal to INVALID_FILE_SIZE can
    // be part of a real size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(st.st_size);
}

BOOL FlushFileBuffers(HANDLE file) {
    int fd = FdOf(file);
    if (fd < 0) return FALSE;
    // A failure here can concern data from earlier WriteFile calls that returned TRUE, since the
    // host may write them to disk later.
    if (fsync(fd) != 0) {
        SetLastError(ErrorFromErrno(errno, ERROR_WRITE_FAULT));
        return FALSE;
    }
    return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    return FindFirstFileExW(pattern, FindExInfoStandard, data, FindExSearchNameMatch, nullptr, 0);
}

// A last element with "*" or "?" lists the folder, while a plain one is a single lookup. Both ways
// fill find->results, and an empty list becomes an error instead of a handle.
HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID out, FINDEX_SEARCH_OPS, LPVOID, DWORD) {
    auto* data = static_cast<LPWIN32_FIND_DATAW>(out);
    bool kindOnly = level == FindExInfoNameAndKind;
    if (!pattern || !data || (level != FindExInfoStandard && !kindOnly)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string full(pattern);
    // "\Books\*.txt" splits into the folder "\Books\" and the match "*.txt". A pattern without a
    // separator is looked for in the root.
    size_t split = full.find_last_of(u"\\/");
    std::u16string folder = split == std::u16string::npos ? u"\\" : full.substr(0, split + 1);
    std::u16string match = split == std::u16string::npos ? full : full.substr(split + 1);
    std::string hostFolder = DevicePathToHost(folder);
    auto find = std::make_unique<FindObject>();
    FoundFile found;
    if (match.find_first_of(u"*?") == std::u16string::npos) {
        // A plain name: that one file or folder.
        std::string host = DevicePathToHost(full);
        std::string hostName = host.substr(host.rfind('/') + 1);
        // A pattern that ends in a separator has an empty match and finds nothing. The full status
        // is fetched even when only the kind was asked for, since no listing supplies the type.
        if (!match.empty() &&
            StatFound(-1, ParentOf(host), hostName, Utf8ToUtf16(hostName, true), DT_UNKNOWN, false, found))
            find->results.push_back(std::move(found));
    } else {
        DIR* dir = opendir(hostFolder.c_str());
        if (!dir) {
            // What is missing here is the folder itself, so this is a path error and not a file
            // error.
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
            return INVALID_HANDLE_VALUE;
        }
        struct Listed {
            std::string host;
            std::u16string name;
            unsigned char type;
            bool operator<(const Listed& o) const { return host < o.host; }
        };
        std::vector<Listed> names;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::u16string wide = Utf8ToUtf16(name, true);
            if (Matches(wide, match)) names.push_back(Listed{std::move(name), std::move(wide), entry->d_type});
        }
        // readdir promises no order; sorting by the bytes of the host name makes repeated searches
        // agree.
        std::sort(names.begin(), names.end());
        find->results.reserve(names.size());
        for (Listed& name : names) {
            // An entry that vanished after it was listed drops out here. The folder must still be
            // open, because its descriptor serves these lookups.
            if (StatFound(dirfd(dir), hostFolder, name.host, std::move(name.name), name.type, kindOnly, found))
                find->results.push_back(std::move(found));
        }
        closedir(dir);
    }
    if (find->results.empty()) {
        SetLastError(IsHostFolder(hostFolder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DescribeFound(find->results[0], *data);
    // Result 0 has just been handed out, so FindNextFileW goes on with the second.
    find->next = 1;
    return HandleTable::Instance().Add(std::move(find));
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data) {
    auto* find = HandleTable::Instance().Get<FindObject>(handle, HandleKind::FindFile);
    if (!find || !data) {
        SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // next stays at the end, so further calls give the same answer until the handle is closed.
    if (find->next >= find->results.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    DescribeFound(find->results[find->next++], *data);
    return TRUE;
}

BOOL FindClose(HANDLE handle) { return CloseHandleOfKind(handle, HandleKind::FindFile); }

DWORD GetFileAttributesW(LPCWSTR path) {
    std::string host;
    if (!HostArgument(path, host)) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        FailWith(errno, host);
        return INVALID_FILE_ATTRIBUTES;
    }
    // The root has an empty last element, which AttributesOf accepts and does not mark as hidden.
    return AttributesOf(st, Utf8ToUtf16(host.substr(host.rfind('/') + 1), true));
}

BOOL DeleteFileW(LPCWSTR path) {
    std::string host;
    if (!HostArgument(path, host)) return FALSE;
    // This also refuses a link to a folder, which unlink by itself would remove.
    if (IsHostFolder(host)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(host.c_str()) != 0) {
        FailWith(errno, host);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    std::string host;
    if (!HostArgument(path, host)) return FALSE;
    if (mkdir(host.c_str(), 0777) != 0) {
        // mkdir makes only the last folder of a path, so ENOENT means that something above it is
        // missing.
        if (errno == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
        else FailWith(errno, host);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    std::string host;
    if (!HostArgument(path, host)) return FALSE;
    // rmdir takes only an empty folder. One with content gives ERROR_DIR_NOT_EMPTY, and a plain
    // file gives ERROR_PATH_NOT_FOUND by way of ENOTDIR.
    if (rmdir(host.c_str()) != 0) {
        FailWith(errno, host);
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists) {
    std::string from, to;
    if (!HostArgument(source, from) || !HostArgument(target, to)) return FALSE;
    return CopyHostFile(from, to, failIfExists) ? TRUE : FALSE;
}

// An existing target is not replaced, but a file may move to another file system by copying.
BOOL MoveFileW(LPCWSTR source, LPCWSTR target) { return MoveFileExW(source, target, MOVEFILE_COPY_ALLOWED); }

BOOL MoveFileExW(LPCWSTR source, LPCWSTR target, DWORD flags) {
    std::string from, to;
    if (!HostArgument(source, from) || !HostArgument(target, to)) return FALSE;
    bool replace = flags & MOVEFILE_REPLACE_EXISTING;
    struct stat st;
    // lstat looks at a link itself, in keeping with rename, which moves the link and not what it
    // points to.
    if (lstat(from.c_str(), &st) != 0) {
        FailWith(errno, from);
        return FALSE;
    }
    if (!replace && access(to.c_str(), F_OK) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        // rename cannot cross file systems, so a regular file may be copied and then removed
        // instead. Folders and links are not copied and end with ERROR_NOT_SAME_DEVICE.
        if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
            // The source is removed only after the copy is committed, so a failed copy loses
            // nothing. Commit syncs the target's folder itself, so this path can return before the
            // write-through step below.
            if (!CopyHostFile(from, to, !replace)) return FALSE;
            unlink(from.c_str());
            return TRUE;
        }
        FailWith(errno, from);
        return FALSE;
    }
    if (flags & MOVEFILE_WRITE_THROUGH) FileBeside::SyncFolder(ParentOf(to));
    return TRUE;
}

DWORD ReplaceHostFileAtomically(const std::string& host, const void* data, size_t size) {
    if (IsHostFolder(host)) return ERROR_ACCESS_DENIED;
    FileBeside file(host);
    struct stat st;
    // An existing target keeps its permissions. A new one gets what an ordinary open would give it
    // instead of the owner-only mode of mkostemp.
    mode_t mode = stat(host.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultFileMode();
    // Each of these steps sets the last error when it fails, and the chain stops at the first
    // failure, so the code returned belongs to that step.
    if (!file.IsOpen() || !file.Write(data, size) || !file.Commit(false, mode)) return GetLastError();
    return ERROR_SUCCESS;
}

void RemoveAbandonedTemporaries(const std::string& host) {
    // The names FileBeside gives its files: "." + name + ".~" + six characters.
    std::string prefix = "." + host.substr(host.rfind('/') + 1) + ".~";
    DIR* dir = opendir(ParentOf(host).c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        // For "notes.db" this finds ".notes.db.~" followed by six characters; the length test
        // spares longer names that begin alike. A temporary that is still being written fits as
        // well, so call this only while no write to the same target is under way.
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
            std::strlen(entry->d_name) == prefix.size() + 6)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

BOOL WriteFileAtomically(LPCWSTR path, LPCVOID data, DWORD size) {
    std::string host;
    if (!HostArgument(path, host)) return FALSE;
    DWORD error = ReplaceHostFileAtomically(host, data, size);
    if (error == ERROR_SUCCESS) return TRUE;
    // ReplaceHostFileAtomically returns its error and does not set it in each case, for example
    // when the target is a folder, so it is set here.
    SetLastError(error);
    return FALSE;
}
