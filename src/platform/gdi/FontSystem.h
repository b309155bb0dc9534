#pragma once
// The installed fonts: fontconfig's set plus the font files added for this run.

#include <string>

namespace gdi {

// Initialises fontconfig once; false when it cannot be.
bool EnsureFontConfig();

std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const char* text);

}  // namespace gdi
