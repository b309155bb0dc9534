#pragma once
// The device's multibyte code pages: 936 (Simplified Chinese, GBK) and 950
// (Traditional Chinese, BIG5) with the C library's tables, and UTF-8. The ANSI code
// page of the device is 936.

#include "platform/win/WinTypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001u
#define MB_USEGLYPHCHARS 0x00000004u
#define MB_ERR_INVALID_CHARS 0x00000008u

#define WC_DEFAULTCHAR 0x00000040u
#define WC_ERR_INVALID_CHARS 0x00000080u
#define WC_COMPOSITECHECK 0x00000200u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

UINT GetACP();
UINT GetOEMCP();
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
BOOL IsDBCSLeadByte(BYTE byte);

// With a byte count of -1 the source ends at (and includes) its terminating zero.
// With an output size of 0 the result is the size needed. Invalid sequences become
// "?" (U+FFFD for UTF-8), or fail the call (ERROR_NO_UNICODE_TRANSLATION) with
// MB_ERR_INVALID_CHARS. 0 on failure, with the last error set.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR out, int outChars);
// Characters without a form in the code page become the default character (the
// caller's, else "?") and *usedDefault is set. For UTF-8, unpaired surrogates become
// U+FFFD, or fail the call with WC_ERR_INVALID_CHARS; a default character is refused.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault);
