#pragma once
// Resources of the program's own module: a table of (type, id) to bytes that the
// program registers at start-up (the platform itself links against none of it).

#include <cstddef>

#include "platform/win/WinTypes.h"

#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#endif

struct ResourceEntry {
    const WCHAR* type;  // e.g. u"GIF"
    int id;
    const void* data;
    size_t size;
};

// Adds a table of resources; the entries must live as long as the program.
void RegisterResources(const ResourceEntry* entries, size_t count);

// The name is an integer id (MAKEINTRESOURCE); the type an integer id or a string,
// compared ignoring case. The module is the program's own whatever is passed.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
inline HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) { return FindResourceW(module, name, type); }
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
