/*
 * Wraps the platform's file calls and lists folders in natural order. A listing turns each name
 * found into a FileEntry, which splits itself on construction, and the set orders the entries with
 * CompareFileItems. The previous or next file is found by listing the current file's folder
 * afresh, dropping the sub-folders and stepping once from the current entry, so no listing is kept
 * between calls.
 */
#include "books/FileSystem.h"

#include <iterator>

#include "books/Paths.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

namespace {

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// < 0, 0 or > 0 for two runs of decimal digits compared by value.
int CompareNumbers(const std::u16string& a, const std::u16string& b) {
    // Padding both runs to one width makes text order equal numeric order: "9" and "10" compare as
    // "09" and "10". No integer is built, so a long run cannot overflow.
    size_t width = a.size() > b.size() ? a.size() : b.size();
    std::u16string pa = std::u16string(width - a.size(), u'0') + a;
    std::u16string pb = std::u16string(width - b.size(), u'0') + b;
    return pa.compare(pb);
}

FileNameFilter FilterOfKind(int kind) {
    if (kind == kTextDocumentKind) return IsTextBookFile;
    if (kind == kPictureDocumentKind) return IsPictureBookFile;
    // Null marks a kind without neighbours; GetNeighbourFile has to stop on it, because ListFolder
    // takes a null filter to mean that all files are shown.
    return nullptr;
}

}  // namespace

FileEntry::FileEntry(const std::u16string& entryName, bool isFolder) : name(entryName), isFile(isFolder ? 0 : 1) {
    SplitName();
}

void FileEntry::SplitName() {
    stem.clear();
    number.clear();
    extension.clear();
    if (!isFile || name.empty()) return;
    size_t dot = name.rfind(u'.');
    // Only the last dot starts the extension: "2020.05.txt" gives the stem "2020.", the number
    // "05" and "txt". Without a dot the digits are looked for at the end of the whole name.
    size_t cut = dot == std::u16string::npos ? name.size() : dot;
    if (dot != std::u16string::npos) extension = name.substr(dot + 1);
    size_t start = cut;
    while (start > 0 && IsDigit(name[start - 1])) --start;
    number = name.substr(start, cut - start);
    stem = name.substr(0, start);
}

bool CompareFileItems(const FileEntry& a, const FileEntry& b) {
    if (a.isFile != b.isFile) return a.isFile < b.isFile;
    if (!a.isFile) return a.name < b.name;
    if (int c = CompareOrdinalNoCase(a.stem, b.stem)) return c < 0;
    if (a.number.empty() != b.number.empty()) return a.number.empty();
    if (int c = CompareNumbers(a.number, b.number)) return c < 0;
    // Keeps "a01" and "a1" apart: their values are equal, and without this step the set would take
    // them for one file and drop the second.
    if (int c = a.number.compare(b.number)) return c < 0;
    return CompareOrdinalNoCase(a.extension, b.extension) < 0;
}

std::u16string CFileSystemBase::ResolvePath(const std::u16string& baseFolder, const std::u16string& path) {
    if (!path.empty() && path[0] == u'.') return baseFolder + path.substr(1);
    return path;
}

std::u16string CFileSystemBase::GetAppRelativePath(const std::u16string& path) {
    return ResolvePath(GetAppFolderPath(nullptr), path);
}

const WCHAR* CFileSystem::GetModulePath() {
    static WCHAR modulePath[kModulePathChars];
    GetModuleFileNameW(nullptr, modulePath, kModulePathChars);
    return modulePath;
}

std::u16string CFileSystem::GetAppFolderPath(const WCHAR* subPath) {
    WCHAR module[kModulePathChars];
    // A program path too long for the buffer gives no folder at all: the sub-path
    // alone would name a file in the root folder.
    if (!GetModuleFileNameW(nullptr, module, kModulePathChars)) return std::u16string();
    const WCHAR* slash = WcsRChr(module, u'\\');
    std::u16string folder = slash ? std::u16string(module, size_t(slash - module)) : std::u16string();
    if (subPath) folder += subPath;
    return folder;
}

int CFileSystem::GetPrevFileInFolder(int kind, const WCHAR* currentPath, std::u16string& out) {
    return GetNeighbourFile(kind, currentPath, -1, out);
}

int CFileSystem::GetNextFileInFolder(int kind, const WCHAR* currentPath, std::u16string& out) {
    return GetNeighbourFile(kind, currentPath, 1, out);
}

int CFileSystem::GetNeighbourFile(int kind, const WCHAR* currentPath, int step, std::u16string& out) {
    const WCHAR* name = GetFileName(currentPath);
    const WCHAR* dir = GetFileDir(currentPath);
    if (!name || !*name || !dir || !*dir) return 0;
    std::u16string folder = dir;  // the folder buffer is shared: copy it before listing
    FileNameFilter filter = FilterOfKind(kind);
    if (!filter) return 0;
    FileList list;
    ListFolder(folder.c_str(), list, filter, u"\\*.*");
    // ListFolder adds sub-folders whatever the filter, and they sort first; left in, the entry
    // before the first file could be a folder.
    for (auto it = list.begin(); it != list.end();) it = it->isFile ? std::next(it) : list.erase(it);
    // The lookup uses the listing's own order, so a path that differs from the stored name only in
    // letter case still finds its row.
    auto current = list.find(FileEntry(name, false));
    if (current == list.end()) return 0;
    // Stepping back from begin() is undefined, so the first file is answered here; the last one is
    // caught by the end() test below.
    if (step < 0 && current == list.begin()) return 0;
    auto neighbour = step < 0 ? std::prev(current) : std::next(current);
    if (neighbour == list.end()) return 0;
    out = folder + u"\\" + neighbour->name;
    return 1;
}

int CFileSystem::FileExists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

int CFileSystem::IsFolder(const WCHAR* path) {
    DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int CFileSystem::CreateFolder(const WCHAR* path) { return CreateDirectoryW(path, nullptr) ? 1 : 0; }

int CFileSystem::DeleteFile(const WCHAR* path) { return DeleteFileW(path) ? 1 : 0; }

int CFileSystem::CopyFile(const WCHAR* source, const WCHAR* target, int failIfExists) {
    return CopyFileW(source, target, failIfExists) ? 1 : 0;
}

int CFileSystem::ListFolder(const WCHAR* folder, FileList& list, FileNameFilter filter, const WCHAR* pattern) {
    if (!folder || !*folder || !pattern) return 0;
    bool root = folder[1] == 0 && (folder[0] == u'\\' || folder[0] == u'/');
    // The pattern brings its own separator, so the root folder is searched by the pattern alone:
    // "\" plus "\*.*" would begin with two separators.
    std::u16string search = root ? std::u16string(pattern) : folder + std::u16string(pattern);
    WIN32_FIND_DATAW data;
    // Only names and folders count here: the status of each file is not asked for.
    HANDLE find = FindFirstFileExW(search.c_str(), FindExInfoNameAndKind, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (isFolder || !filter || filter(data.cFileName)) list.insert(FileEntry(data.cFileName, isFolder));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return 1;
}
