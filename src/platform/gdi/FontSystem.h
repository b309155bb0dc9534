#pragma once
// The installed fonts: fontconfig's set plus the font files added for this run.

#include <string>

namespace gdi {

// Initialises fontconfig once; false when it cannot be.
bool EnsureFontConfig();

}  // namespace gdi
