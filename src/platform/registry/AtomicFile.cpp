/*
 * Replaces a file by writing a complete sibling first and renaming it over the old name, so the
 * old content stays in place until the new one is checked. ReplaceFileAtomically runs its steps as
 * a chain that stops at the first failure, keeps that step's errno and turns it into a Win32 code
 * with ErrorOf. RemoveAbandonedTemporaries clears siblings left by writers that died, recognising
 * them by the same mark and length that ReplaceFileAtomically gives its names.
 */
#include "platform/registry/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char kTemporaryMark[] = ".~";

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

DWORD ErrorOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    default:
        return ERROR_WRITE_FAULT;
    }
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for ErrorOf, which turns it
            // into ERROR_WRITE_FAULT.
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool ReadsBackAs(int fd, const std::string& bytes) {
    // Writing left the offset at the end, so reading has to start over from 0.
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    std::string back(bytes.size() + 1, '\0');  // one more, to see a longer file
    size_t done = 0;
    for (;;) {
        ssize_t got = read(fd, back.data() + done, back.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0 || (done += static_cast<size_t>(got)) == back.size()) break;
    }
    if (done != bytes.size() || std::memcmp(back.data(), bytes.data(), bytes.size()) != 0) {
        errno = EIO;
        return false;
    }
    return true;
}

}  // namespace

DWORD ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
    // The sibling lies in the same folder because rename cannot cross file systems.
    std::string temporary = path + kTemporaryMark + "XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return ErrorOf(errno);
    struct stat old;
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0 && ReadsBackAs(fd, bytes);
    // Kept now, since close and unlink may overwrite errno.
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        return ErrorOf(error);
    }
    // The rename itself reaches the disk only with the folder.
    int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return ERROR_SUCCESS;
}

void RemoveAbandonedTemporaries(const std::string& path) {
    std::string folder = FolderOf(path);
    // For a path ending in Registry.dat the prefix has 14 characters, so names of exactly 20
    // match.
    std::string prefix = path.substr(path.rfind('/') + 1) + kTemporaryMark;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
            std::strlen(entry->d_name) == prefix.size() + 6)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}
