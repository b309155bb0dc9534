#pragma once
// printf-style formatting into UTF-16, with the handheld's conventions (the host's wide
// printf differs and is never used):
//   %s and %ls take a UTF-16 string (const WCHAR*), %hs and %S a narrow one;
//   %c and %lc a UTF-16 unit, %hc a narrow character;
//   %d %i %u %x %X %o take an int; with l they take a 32-bit LONG/DWORD (not the
//   host's 64-bit long); ll and I64 take 64 bits; z takes a size_t; %p a pointer;
//   %f %e %g (and upper case) a double; flags - + space # 0, width and precision
//   (also *), and %%.
// A null string prints as "(null)"; an unknown conversion is copied as it stands.

#include <cstdarg>
#include <string>

#include "platform/win/WinTypes.h"

std::u16string FormatWideV(const WCHAR* format, va_list args);
std::u16string FormatWide(const WCHAR* format, ...);
