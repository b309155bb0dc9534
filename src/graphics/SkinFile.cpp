/*
 * Applies a skin file to a style by reading its INI sections over the built-in defaults.
 * LoadSkinFile walks kSkinSections: a colour section is parsed straight into the style's colours,
 * while an image section goes into a temporary SkinElementDesc and then through ReplaceElement,
 * which loads the picture and puts the former description back if it does not load or fit. A bad
 * section therefore costs only its own entry, and LoadSkinFile still returns true.
 */
#include "graphics/SkinFile.h"

#include "books/FileSystem.h"
#include "books/IniFile.h"
#include "graphics/UIStyle.h"
#include "graphics/UIStyleTables.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

namespace {

// The colour flag tells what id indexes: the style's colours when true, its elements when false.
// The section name is looked up by id in the defaults tables and used without a null check, so an
// id listed here needs a row there.
struct SkinSection {
    bool colour;
    int id;
};

// The order sections are read in; each touches only its own element or colour.
const SkinSection kSkinSections[] = {
    {false, kElementTaskBar},
    {false, kElementTaskBarHighlight},
    {true, kColourTaskBarHighlightText},
    {true, kColourTaskBarPercentText},
    {true, kColourTaskBarTitleText},
    {true, kColourTaskBarTimeText},
    {false, kElementReaderToolbar},
    {false, kElementToolbarSeparator},
    {false, kElementToolbarIcons},
    {false, kElementToolbarPressedIcons},
    {false, kElementPictureToolbarIcons},
    {false, kElementPictureToolbarPressedIcons},
    {false, kElementPreviewFrame},
    {false, kElementMessageBox},
    {true, kColourMessageBoxText},
    {true, kColourMessageBoxButtonText},
    {false, kElementWelcome},
    {false, kElementPopupMenu},
    {false, kElementPopupMenuHead},
    {false, kElementPopupBlueButton},
    {false, kElementPopupBlackButton},
    {false, kElementPopupGreenButton},
    {true, kColourPopupMenuText},
    {false, kElementSwitchOn},
    {false, kElementSwitchOff},
    {false, kElementEditBox},
    {false, kElementCaptionBar},
    {true, kColourCaptionText},
    {false, kElementProgressBack},
    {false, kElementProgressFront},
    {false, kElementTextToolbar},
    {false, kElementTextToolbarHighlight},
    {true, kColourTextToolbarText},
    {true, kColourTextToolbarDisabledText},
    {true, kColourTextToolbarHighlightText},
    {true, kColourSettingsText},
    {true, kColourSettingsHighlightText},
    {true, kColourSettingsDisabledText},
    {true, kColourSettingsDescriptionText},
    {true, kColourSettingsArrow},
    {false, kElementOptionButton},
    {false, kElementListHighlight},
    {true, kColourSettingsBack},
    {true, kColourSeparator1},
    {true, kColourSeparator2},
    {false, kElementFolderIcon},
    {false, kElementParentFolderIcon},
    {false, kElementTxtIcon},
    {false, kElementUmdIcon},
    {false, kElementChmIcon},
    {false, kElementHtmlIcon},
    {false, kElementZipIcon},
    {false, kElementEpubIcon},
    {false, kElementFb2Icon},
    {false, kElementRarIcon},
    {false, kElementPdfIcon},
    {false, kElementPdbIcon},
    {false, kElementPictureIcon},
    {false, kElementThemeIcon},
    {false, kElementFontIcon},
    {false, kElementBookmarkIcon},
};

constexpr int kMaxDrawMode = kSkinDrawNineGridStretch;

bool IsNineGrid(int mode) { return mode >= kSkinDrawNineGridTiled && mode <= kSkinDrawNineGridStretch; }

// count integers as "%d %d ..." reads them: each after optional white space.
bool ScanInts(const std::u16string& text, int count, int* out) {
    const WCHAR* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        const WCHAR* end = p;
        LONG value = WcsToL(p, &end, 10);
        // An end that has not moved means no number was found. For "10 20" and a count of 3 the
        // third pass fails after two values are already stored, so out is complete only on true.
        // Text after the last wanted number is ignored.
        if (end == p) return false;
        out[i] = int(value);
        p = end;
    }
    return true;
}

// A nine-grid centre must lie inside the picture, or the frame is drawn from pixels
// that are not there.
bool CentreFitsPicture(CSkinElement& element) {
    if (!IsNineGrid(element.drawMode)) return true;
    const CImageObject* picture = element.GetImage();
    const RECT& c = element.centre;
    // Right and bottom are exclusive, so a centre may reach the picture's edge: 0 0 30 30 fits a
    // picture of 30 by 30, while a right of 31 does not.
    return picture && c.left >= 0 && c.top >= 0 && c.right <= picture->width && c.bottom <= picture->height;
}

// The element keeps its default unless the skin's picture loads and fits.
void ReplaceElement(CUIStyle& style, CSkinElement* element, const SkinElementDesc& description) {
    // This copies the description without the picture, so going back to it loads the former
    // picture anew.
    SkinElementDesc previous = *element;
    style.SetElement(element, description);
    if (!element->IsLoaded() || !CentreFitsPicture(*element)) style.SetElement(element, previous);
}

}  // namespace

bool ReadSkinImageElement(const CIniFile& ini, const WCHAR* section, SkinElementDesc& description,
                          const std::u16string& skinFolder) {
    description = SkinElementDesc();
    std::u16string path;
    LONG transparent = 0, mode = kSkinDrawStretch;
    ini.GetString(section, u"图片路径", path);
    ini.GetInt(section, u"是否透明", transparent);
    ini.GetInt(section, u"绘制方式", mode);
    description.transparent = transparent != 0;
    // A mode above the last known one falls back to stretching: 7 becomes 0.
    description.drawMode = mode > kMaxDrawMode ? kSkinDrawStretch : int(mode);  // a negative mode draws nothing
    if (!path.empty()) description.path = CFileSystem().ResolvePath(skinFolder, path);
    if (IsNineGrid(description.drawMode)) {
        std::u16string text;
        int c[4];
        if (!ini.GetString(section, u"图片中心区域", text) || !ScanInts(text, 4, c)) return false;
        // Equal edges pass, so 10 10 10 10 gives an empty centre. On a false return the
        // description is already partly filled and is not meant to be used.
        if (c[0] > c[2] || c[1] > c[3]) return false;
        description.centre = RECT{c[0], c[1], c[2], c[3]};
    }
    return !description.path.empty();
}

bool ReadSkinColour(const CIniFile& ini, const WCHAR* section, RGBColour& colour) {
    std::u16string text;
    int rgb[3];
    if (!ini.GetString(section, u"RGB", text) || !ScanInts(text, 3, rgb)) return false;
    // Each number keeps its low byte: 256 becomes 0 and -1 becomes 255.
    colour = RGBColour{BYTE(rgb[0]), BYTE(rgb[1]), BYTE(rgb[2]), 0};
    return true;
}

bool CUIStyle::LoadSkinFile(const WCHAR* path) {
    if (!path || !*path || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return false;
    CIniFile ini;
    if (!ini.Load(path)) return false;
    // Colours go straight in: the defaults must be there first, or they would overwrite them.
    BuildDefaults();
    std::u16string file(path);
    size_t separator = file.find_last_of(u"\\/");
    // For "\Skins\Blue\Skin.qms" the folder is "\Skins\Blue", without the last separator; a bare
    // file name gives an empty folder.
    std::u16string folder = separator == std::u16string::npos ? std::u16string() : file.substr(0, separator);
    for (const SkinSection& s : kSkinSections) {
        if (s.colour) {
            // The result can be ignored because a missing or malformed section leaves the default
            // colour in place.
            ReadSkinColour(ini, FindColourDefault(s.id)->section, colours[s.id]);
            continue;
        }
        SkinElementDesc description;
        if (ReadSkinImageElement(ini, FindElementDefaults(s.id)->section, description, folder))
            ReplaceElement(*this, &elements[s.id], description);
    }
    return true;
}

bool CExternalUIStyle::LoadSkinFile(const WCHAR* path) {
    // The base builds the defaults only after the file has been read, so they are built here
    // first: a style whose skin file fails still has its pictures and colours.
    BuildDefaults();
    if (!CUIStyle::LoadSkinFile(path)) return false;
    skinPath = path;
    return true;
}
