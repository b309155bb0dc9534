#pragma once
// The interface of "UnRAR.dll", the RAR module loaded at run time from the program
// folder: the records and the four entry points with their published names, values
// and layouts. Names of archives, folders and entries are 8-bit strings in the
// device's ANSI code page.

#include "platform/win/WinTypes.h"

#define ERAR_SUCCESS 0
#define ERAR_END_ARCHIVE 10
#define ERAR_NO_MEMORY 11
#define ERAR_BAD_DATA 12
#define ERAR_BAD_ARCHIVE 13
#define ERAR_UNKNOWN_FORMAT 14
#define ERAR_EOPEN 15
#define ERAR_ECREATE 16
#define ERAR_ECLOSE 17
#define ERAR_EREAD 18
#define ERAR_EWRITE 19
#define ERAR_SMALL_BUF 20
#define ERAR_UNKNOWN 21

#define RAR_OM_LIST 0
#define RAR_OM_EXTRACT 1

#define RAR_SKIP 0
#define RAR_TEST 1
#define RAR_EXTRACT 2

// Flags of a header: the entry is encrypted; the entry is a folder (all three
// dictionary bits set).
#define RHDF_ENCRYPTED 0x04
#define RHDF_DIRECTORY 0xE0

struct RAROpenArchiveData {
    char* ArcName;
    UINT OpenMode;
    UINT OpenResult;
    char* CmtBuf;
    UINT CmtBufSize;
    UINT CmtSize;
    UINT CmtState;
};

struct RARHeaderData {
    char ArcName[260];
    char FileName[260];
    UINT Flags;
    UINT PackSize;
    UINT UnpSize;
    UINT HostOS;
    UINT FileCRC;
    UINT FileTime;
    UINT UnpVer;
    UINT Method;
    UINT FileAttr;
    char* CmtBuf;
    UINT CmtBufSize;
    UINT CmtSize;
    UINT CmtState;
};

typedef HANDLE (*RAROpenArchiveProc)(RAROpenArchiveData* archiveData);
typedef int (*RARCloseArchiveProc)(HANDLE archive);
// The header of the next entry; an entry whose data was neither extracted, tested nor
// skipped is passed over.
typedef int (*RARReadHeaderProc)(HANDLE archive, RARHeaderData* headerData);
// For the entry of the last header: RAR_SKIP, RAR_TEST or RAR_EXTRACT into destPath
// (the entry's own path below it) or, when given, to the file destName.
typedef int (*RARProcessFileProc)(HANDLE archive, int operation, char* destPath, char* destName);
