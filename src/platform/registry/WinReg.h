#pragma once
// The registry: keys and typed values under the predefined root keys, kept in one file
// of the program folder ("Registry.dat", RegistryStore.h) that is replaced atomically
// on every change. Key and value names are compared ignoring the case of ASCII
// letters and keep the case they were created with. Every call returns ERROR_SUCCESS
// or an error code; none sets the last error.

#include "platform/win/WinTypes.h"

typedef DWORD REGSAM;
typedef LONG LSTATUS;

// The predefined keys, with their documented (sign-extended) values.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

// Access rights: accepted and, as on the device, not enforced.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_CREATED_NEW_KEY 0x0001
#define REG_OPENED_EXISTING_KEY 0x0002

// Sub-key paths are names joined by "\" (one trailing "\" is allowed); null or empty
// names the key itself. A handle whose key was deleted answers ERROR_KEY_DELETED.
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// Creates every missing key on the path; only REG_OPTION_NON_VOLATILE keys exist.
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition);
// A null or empty value name is the key's default value. With lpData null, *lpcbData
// receives the size; a buffer too small gives ERROR_MORE_DATA and the size needed.
// The data comes back exactly as it was stored (a string keeps or lacks its zero).
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData);
LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// Deletes the sub-key with everything below it, as the device does.
LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
// Closing a predefined key does nothing and succeeds.
LSTATUS RegCloseKey(HKEY hKey);
