/*
 * Converts UTF-16 debug text to UTF-8 for standard error, ignoring null.
 */
#include "platform/win/DebugOutput.h"

#include <cstdio>

#include "platform/win/WideString.h"

void OutputDebugStringW(LPCWSTR text) {
    if (!text) return;
    std::string utf8 = Utf16ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}
