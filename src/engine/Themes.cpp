/*
 * Validates theme names, builds and creates a theme's folder, and saves a style into it. SaveTheme
 * goes through the name check, the folder and the picture copy before the store writes the theme
 * file, so a failure in an earlier step returns before that file is touched.
 */
#include "engine/Themes.h"

#include "books/FileSystem.h"
#include "books/Paths.h"
#include "engine/SettingsStore.h"

namespace {

const WCHAR kThemesFolder[] = u"\\Themes";
const WCHAR kThemeFileName[] = u"\\Theme.qmt";
const std::u16string kForbiddenInNames = u"\\/:*?\"<>|";

bool IsControl(WCHAR c) { return c < 0x20 || c == 0x7F; }

BOOL EnsureFolder(CFileSystem& fileSystem, const std::u16string& path) {
    return fileSystem.IsFolder(path.c_str()) || fileSystem.CreateFolder(path.c_str());
}

}  // namespace

bool IsValidThemeName(const WCHAR* name) {
    if (!name || !*name) return false;
    std::u16string text(name);
    if (text == u"." || text == u"..") return false;
    for (WCHAR c : text) {
        if (IsControl(c) || kForbiddenInNames.find(c) != std::u16string::npos) return false;
    }
    return true;
}

bool IsAcceptedThemeName(CFileSystem& fileSystem, const WCHAR* name) {
    if (!IsValidThemeName(name)) return false;
    std::u16string folder = fileSystem.GetAppFolderPath(kThemesFolder) + u"\\" + name;
    // The theme file is the longest path the folder must hold (a picture's name is
    // checked when it is copied).
    return folder.size() + WideStrLen(kThemeFileName) <= kMaxThemePathChars;
}

BOOL GetThemeFolderPath(CFileSystem& fileSystem, std::u16string& path, const WCHAR* name) {
    path.clear();
    if (!IsAcceptedThemeName(fileSystem, name)) return FALSE;
    std::u16string themes = fileSystem.GetAppFolderPath(kThemesFolder);
    std::u16string folder = themes + u"\\" + name;
    path = folder;
    return EnsureFolder(fileSystem, themes) && EnsureFolder(fileSystem, folder);
}

BOOL SaveTheme(CFileSystem& fileSystem, CSettingsStore& store, const LayoutStyle& style, const WCHAR* name) {
    std::u16string folder;
    if (!GetThemeFolderPath(fileSystem, folder, name)) return FALSE;
    // Only this copy gets the rewritten picture path; the caller's style goes on pointing at the
    // original picture.
    LayoutStyle copy = style;
    if (copy.background.useImage) {
        const WCHAR* fileName = GetFileName(copy.background.image.c_str());
        if (!fileName || !*fileName) return FALSE;
        std::u16string target = folder + u"\\" + fileName;
        if (target.size() > kMaxThemePathChars) return FALSE;
        if (!fileSystem.CopyFile(copy.background.image.c_str(), target.c_str(), FALSE)) return FALSE;
        // "\Pics\sky.jpg" is stored as ".\sky.jpg". The leading "." is what makes the store
        // resolve it against the theme's folder, wherever that folder is moved.
        copy.background.image = u".\\" + std::u16string(fileName);
    }
    return store.WriteThemeFile((folder + kThemeFileName).c_str(), copy);
}
