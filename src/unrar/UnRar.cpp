// "UnRAR.dll": RAR archives listed and extracted over libarchive, behind the four
// entry points the program loads by name. Names cross the interface in the device's
// ANSI code page and are device paths; files are written through the host's calls.

#include "unrar/UnRar.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/WinFiles.h"
#include "platform/win/CodePage.h"
#include "platform/win/WideString.h"
#include "unrar/EntryNames.h"

#define UNRAR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kCopyBytes = 64 * 1024;

struct RarArchive {
    ~RarArchive() { archive_read_free(reader); }

    struct archive* reader = nullptr;
    std::string name;
    // The next header, read ahead when the archive opened (so that a file that is no
    // RAR archive fails there) and then on each request.
    int next = ARCHIVE_OK;
    bool readAhead = false;
    archive_entry* entry = nullptr;
    bool entryPending = false;  // a header was delivered and its data not yet processed
    std::string entryName;      // in the ANSI code page
};

bool FromAnsi(const std::string& text, std::u16string& out) {
    if (text.empty()) return false;
    int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0) return false;
    out.assign(size_t(n), u'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), out.data(), n);
    return true;
}

// Empty when the text has no form in the code page.
std::string ToAnsi(const std::u16string& text) {
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Names the archive stores in Unicode come as UTF-8; others as the bytes stored.
std::string AnsiEntryName(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return ToAnsi(Utf8ToUtf16(utf8));
    const char* stored = archive_entry_pathname(entry);
    return stored ? stored : std::string();
}

void CopyName(char (&field)[260], const std::string& name) {
    std::memset(field, 0, sizeof field);
    // A name that does not fit is not cut into another name: the field stays empty.
    if (name.size() < sizeof field) std::memcpy(field, name.data(), name.size());
}

int Advance(RarArchive& rar) {
    if (rar.readAhead) {
        rar.readAhead = false;
        return rar.next;
    }
    return archive_read_next_header(rar.reader, &rar.entry);
}

// Creates the folders between base and file (both host paths, file below base).
bool MakeFoldersBelow(const std::string& base, const std::string& file) {
    for (size_t cut = file.find('/', base.size() + 1); cut != std::string::npos; cut = file.find('/', cut + 1)) {
        if (mkdir(file.substr(0, cut).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

int CopyData(RarArchive& rar, int fd) {
    char* buffer = new (std::nothrow) char[kCopyBytes];
    if (!buffer) return ERAR_NO_MEMORY;
    int result = ERAR_SUCCESS;
    for (;;) {
        la_ssize_t n = archive_read_data(rar.reader, buffer, kCopyBytes);
        if (n == 0) break;
        if (n < 0) {
            result = ERAR_BAD_DATA;
            break;
        }
        if (fd >= 0 && write(fd, buffer, size_t(n)) != n) {
            result = ERAR_EWRITE;
            break;
        }
    }
    delete[] buffer;
    return result;
}

// The entry's file: destName when given, else the entry's own path below destPath,
// which must not climb out of it.
bool TargetPath(const RarArchive& rar, const char* destPath, const char* destName, std::string& base, std::string& file) {
    std::u16string name, folder;
    if (destName) {
        if (!FromAnsi(destName, name)) return false;
        file = DevicePathToHost(name);
        base = file.substr(0, file.rfind('/'));
        return true;
    }
    if (!destPath || !FromAnsi(destPath, folder) || !FromAnsi(rar.entryName, name) || !IsRelativeEntryPath(name))
        return false;
    base = DevicePathToHost(folder);
    file = DevicePathToHost(folder + u"\\" + name);
    return file.size() > base.size() + 1 && file.compare(0, base.size(), base) == 0 && file[base.size()] == '/';
}

int Extract(RarArchive& rar, const char* destPath, const char* destName) {
    std::string base, file;
    if (!TargetPath(rar, destPath, destName, base, file)) return ERAR_ECREATE;
    if (archive_entry_filetype(rar.entry) == AE_IFDIR) {
        if (!MakeFoldersBelow(base, file + "/")) return ERAR_ECREATE;
        return archive_read_data_skip(rar.reader) == ARCHIVE_OK ? ERAR_SUCCESS : ERAR_BAD_DATA;
    }
    if (archive_entry_filetype(rar.entry) != AE_IFREG || !MakeFoldersBelow(base, file)) return ERAR_ECREATE;
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return ERAR_ECREATE;
    int result = CopyData(rar, fd);
    if (close(fd) != 0 && result == ERAR_SUCCESS) result = ERAR_EWRITE;
    // A damaged entry leaves nothing half written behind.
    if (result != ERAR_SUCCESS) unlink(file.c_str());
    return result;
}

}  // namespace

UNRAR_EXPORT HANDLE RAROpenArchive(RAROpenArchiveData* data) {
    if (!data) return nullptr;
    data->CmtSize = 0;
    data->CmtState = 0;
    std::u16string device;
    if (!data->ArcName || !FromAnsi(data->ArcName, device)) {
        data->OpenResult = ERAR_EOPEN;
        return nullptr;
    }
    auto* rar = new (std::nothrow) RarArchive;
    if (!rar || !(rar->reader = archive_read_new())) {
        delete rar;
        data->OpenResult = ERAR_NO_MEMORY;
        return nullptr;
    }
    rar->name = data->ArcName;
    archive_read_support_format_rar(rar->reader);
    archive_read_support_format_rar5(rar->reader);
    if (archive_read_open_filename(rar->reader, DevicePathToHost(device).c_str(), kCopyBytes) != ARCHIVE_OK) {
        delete rar;
        data->OpenResult = ERAR_EOPEN;
        return nullptr;
    }
    rar->next = archive_read_next_header(rar->reader, &rar->entry);
    rar->readAhead = true;
    if (rar->next < ARCHIVE_WARN) {
        delete rar;
        data->OpenResult = ERAR_BAD_ARCHIVE;
        return nullptr;
    }
    data->OpenResult = ERAR_SUCCESS;
    return rar;
}

UNRAR_EXPORT int RARCloseArchive(HANDLE archive) {
    delete static_cast<RarArchive*>(archive);
    return ERAR_SUCCESS;
}

UNRAR_EXPORT int RARReadHeader(HANDLE archive, RARHeaderData* header) {
    auto* rar = static_cast<RarArchive*>(archive);
    if (!rar || !header) return ERAR_BAD_DATA;
    rar->entryPending = false;
    int r = Advance(*rar);
    if (r == ARCHIVE_EOF) return ERAR_END_ARCHIVE;
    if (r < ARCHIVE_WARN) return ERAR_BAD_DATA;
    rar->entryName = AnsiEntryName(rar->entry);
    rar->entryPending = true;
    CopyName(header->ArcName, rar->name);
    CopyName(header->FileName, rar->entryName);
    la_int64_t size = archive_entry_size(rar->entry);
    header->Flags = (archive_entry_filetype(rar->entry) == AE_IFDIR ? RHDF_DIRECTORY : 0) |
                    (archive_entry_is_data_encrypted(rar->entry) > 0 ? RHDF_ENCRYPTED : 0);
    header->PackSize = 0;
    header->UnpSize = size > 0 ? UINT(size) : 0;
    header->HostOS = 0;
    header->FileCRC = 0;
    header->FileTime = 0;
    header->UnpVer = 0;
    header->Method = 0;
    header->FileAttr = UINT(archive_entry_mode(rar->entry));
    header->CmtSize = 0;
    header->CmtState = 0;
    return ERAR_SUCCESS;
}

UNRAR_EXPORT int RARProcessFile(HANDLE archive, int operation, char* destPath, char* destName) {
    auto* rar = static_cast<RarArchive*>(archive);
    if (!rar || !rar->entryPending) return ERAR_BAD_DATA;
    rar->entryPending = false;
    switch (operation) {
    case RAR_SKIP: return archive_read_data_skip(rar->reader) == ARCHIVE_OK ? ERAR_SUCCESS : ERAR_BAD_DATA;
    case RAR_TEST: return CopyData(*rar, -1);
    case RAR_EXTRACT: return Extract(*rar, destPath, destName);
    default: return ERAR_UNKNOWN;
    }
}
