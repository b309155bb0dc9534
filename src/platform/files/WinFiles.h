#pragma once
// The device's file calls over the host file system. Paths are device paths:
// "\" (or "/") separators, no drive letters, "\Storage Card\..." for the memory card
// (the host folder QUILLMERE_CARD, by default the user's home folder) and "\a\b" for
// the host path "/a/b" otherwise. A device path without a leading separator starts at
// the root, as the device has no current folder. "." and ".." are resolved by name,
// never above the root. File names are compared as the host compares them.

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

#ifndef ERROR_SHARING_VIOLATION
#define ERROR_SHARING_VIOLATION 32L
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112L
#endif
#ifndef ERROR_NEGATIVE_SEEK
#define ERROR_NEGATIVE_SEEK 131L
#endif
#ifndef ERROR_DIR_NOT_EMPTY
#define ERROR_DIR_NOT_EMPTY 145L
#endif
#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);
// Reads until count bytes or the end of the file; TRUE with 0 bytes at the end.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped);
// Writes all count bytes or fails; *written holds what reached the file.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);

// The pattern's last part may hold "*" and "?" (matched ignoring case; "*.*" matches
// every name). "." and ".." are never returned, nor names longer than cFileName holds.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
// What FindFirstFileExW fills in. FindExInfoNameAndKind is this platform's own: the
// name and the directory, archive and hidden attributes only, from the folder's listing
// without the status of each file (which costs a lookup per name); the read-only
// attribute, the times, the size and the object id are left 0. Listings that only tell
// folders from files use it.
enum FINDEX_INFO_LEVELS { FindExInfoStandard = 0, FindExInfoNameAndKind = 0x100 };
enum FINDEX_SEARCH_OPS { FindExSearchNameMatch = 0 };
// The search continues with FindNextFileW at the same level. Only name matches are
// searched; the filter and the flags are not read.
HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS search,
                        LPVOID filter, DWORD flags);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

DWORD GetFileAttributesW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR path);
// The copy is written beside the target and renamed over it, so the target is either
// the old file or the whole copy.
BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists);
// Fails when the target exists.
BOOL MoveFileW(LPCWSTR source, LPCWSTR target);
// MOVEFILE_REPLACE_EXISTING replaces the target in one step (the atomic rename).
BOOL MoveFileExW(LPCWSTR source, LPCWSTR target, DWORD flags);

// The program file: the program folder (QUILLMERE_HOME, by default the folder holding
// the executable) and the executable's name, as a device path. A buffer too small for
// the whole path gets an empty string and the result 0 (ERROR_INSUFFICIENT_BUFFER):
// a cut path would name another file. Only the program itself (module null) is known.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// Everything after the program name on the command line, as one string: a host path
// becomes the device path of the same file, a relative one is made absolute first.
LPWSTR GetCommandLineW();
// The host's temporary folder as a device path ending in "\". Returns the length, or
// the size needed (terminator included) when the buffer is too small.
DWORD GetTempPathW(DWORD size, LPWSTR buffer);

// Writes a whole file so that it is replaced in one step: the bytes go to a new file
// in the same folder, every byte is checked, the file is flushed to disk and renamed
// over the old one. On failure the old file is left as it was and FALSE is returned.
BOOL WriteFileAtomically(LPCWSTR path, LPCVOID data, DWORD size);
// The same for a host path, for platform modules that keep files of their own: the
// error code, ERROR_SUCCESS when the file was replaced.
DWORD ReplaceHostFileAtomically(const std::string& hostPath, const void* data, size_t size);
// Removes the temporary files of writers of hostPath that died before renaming. Only
// while no other writer of that file can be at work (under a lock of its folder).
void RemoveAbandonedTemporaries(const std::string& hostPath);

// The program folder as a host path: QUILLMERE_HOME, else the executable's folder.
std::string HostProgramFolder();

// The device-path mapping, for every platform module that reaches host files.
std::string DevicePathToHost(const WCHAR* devicePath);
std::string DevicePathToHost(const std::u16string& devicePath);
// An absolute or relative host path (relative to the current folder) as a device path.
std::u16string HostPathToDevice(const std::string& hostPath);
// The command line made of the arguments after the program name (GetCommandLineW).
std::u16string CommandLineFromArguments(const std::vector<std::string>& arguments);
