#pragma once
// Themes: a text style saved as "Theme.qmt" in a folder of its own under the program
// folder's "\Themes", with a copy of its background picture, so that the folder can be
// copied to another device as it is. Loading one is the store's ReadThemeFile.

#include <string>

#include "platform/win/WinTypes.h"

class CFileSystem;
class CSettingsStore;
struct LayoutStyle;

// The longest path a theme's files may have.
constexpr size_t kMaxThemePathChars = MAX_PATH - 1;

// A name the user typed can only be one folder name: not empty, not "." or "..", and
// without \ / : * ? " < > | or control characters.
bool IsValidThemeName(const WCHAR* name);
// A valid name whose theme file's path is not too long: one that can be saved.
bool IsAcceptedThemeName(CFileSystem& fileSystem, const WCHAR* name);

// path = the theme's folder; the folder (and "\Themes", so that the first theme of a
// fresh program folder can be saved at all) is created when missing. FALSE
// and path empty for a name that is no valid folder name or makes its files' paths too
// long; FALSE with path set when the folder could not be created.
BOOL GetThemeFolderPath(CFileSystem& fileSystem, std::u16string& path, const WCHAR* name);

// Saves the style as the theme of that name, over an existing one. TRUE only when the
// folder, the picture copy and the theme file were all written: a theme that was not
// saved must not be reported as saved.
BOOL SaveTheme(CFileSystem& fileSystem, CSettingsStore& store, const LayoutStyle& style, const WCHAR* name);
