#pragma once
// UTF-8 <-> UTF-16 for the edges of the platform (arguments, script text, captions shown
// by the host). Malformed input becomes U+FFFD; nothing is dropped silently.

#include <string>

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);
