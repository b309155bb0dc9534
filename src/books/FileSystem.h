#pragma once
// The program's view of the device's files: the program folder, plain file
// operations, folder listings in natural order and the neighbouring files of a book.

#include <set>
#include <string>

#include "platform/win/WinTypes.h"

// One row of a folder listing. A file's name splits into the stem, the run of digits
// that ends it before the extension, and the extension (without its dot): Vol12.txt
// is Vol, 12 and txt. Folders have only a name.
struct FileEntry {
    FileEntry(const std::u16string& name, bool isFolder);
    void SplitName();

    std::u16string name;
    BYTE isFile;
    std::u16string stem;
    std::u16string number;
    std::u16string extension;
};

// Natural order: folders first (by name, case-sensitive), then files by stem ignoring
// case, by number as a value (a file without a number first; of equal values the one
// with more leading zeros first), then by extension ignoring case.
bool CompareFileItems(const FileEntry& a, const FileEntry& b);

struct FileItemOrder {
    bool operator()(const FileEntry& a, const FileEntry& b) const { return CompareFileItems(a, b); }
};
// A folder listing: rows equal in natural order (the same name up to letter case)
// are one row.
typedef std::set<FileEntry, FileItemOrder> FileList;
// Decides from a file's name whether a listing shows it (IsTextBookFile,
// IsPictureBookFile...).
typedef int (*FileNameFilter)(const WCHAR* name);

// Document kinds whose neighbouring files can be asked for.
constexpr int kTextDocumentKind = 1;
constexpr int kPictureDocumentKind = 3;

class CFileSystemBase {
public:
    virtual ~CFileSystemBase() = default;
    // A path starting with "." is taken relative to the base folder (the "." is
    // replaced by it); any other path is returned unchanged.
    virtual std::u16string ResolvePath(const std::u16string& baseFolder, const std::u16string& path);
    virtual std::u16string GetAppRelativePath(const std::u16string& path);
    virtual const WCHAR* GetModulePath() = 0;
    virtual std::u16string GetAppFolderPath(const WCHAR* subPath) = 0;
    virtual int GetPrevFileInFolder(int kind, const WCHAR* currentPath, std::u16string& out) = 0;
    virtual int GetNextFileInFolder(int kind, const WCHAR* currentPath, std::u16string& out) = 0;
    virtual int FileExists(const WCHAR* path) = 0;
    virtual int IsFolder(const WCHAR* path) = 0;
    virtual int CreateFolder(const WCHAR* path) = 0;
    virtual int DeleteFile(const WCHAR* path) = 0;
    virtual int CopyFile(const WCHAR* source, const WCHAR* target, int failIfExists) = 0;
};

class CFileSystem : public CFileSystemBase {
public:
    static constexpr int kModulePathChars = 1024;

    // The program file's path, in a buffer that every call overwrites.
    const WCHAR* GetModulePath() override;
    // The program folder (without a trailing separator) followed by subPath unchanged,
    // so callers pass it with its leading separator: "\Fonts\", "\PagewrightSet.ini".
    // Empty when the program's path is longer than its buffer.
    std::u16string GetAppFolderPath(const WCHAR* subPath) override;
    // The book (kind 1) or picture (kind 3) file before or after the current one in its
    // folder's natural order; 0 at either end, for a file the kind does not show, in the
    // root folder and for any other kind.
    int GetPrevFileInFolder(int kind, const WCHAR* currentPath, std::u16string& out) override;
    int GetNextFileInFolder(int kind, const WCHAR* currentPath, std::u16string& out) override;
    int FileExists(const WCHAR* path) override;
    int IsFolder(const WCHAR* path) override;
    int CreateFolder(const WCHAR* path) override;
    int DeleteFile(const WCHAR* path) override;
    int CopyFile(const WCHAR* source, const WCHAR* target, int failIfExists) override;

    // Adds the folder's sub-folders (always) and the files the filter accepts (all with
    // a null filter) to list; pattern is the search pattern with its separator, "\*.*".
    // 0 when the folder cannot be searched or is empty.
    int ListFolder(const WCHAR* folder, FileList& list, FileNameFilter filter, const WCHAR* pattern);

private:
    int GetNeighbourFile(int kind, const WCHAR* currentPath, int step, std::u16string& out);
};
