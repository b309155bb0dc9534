/*
 * Holds the elements and colours of a user interface style, and the one style in use. Valid
 * lookups by command, file extension or id end in GetElement, which has the defaults built and
 * loads the element's picture if it has a source and is not loaded. BuildDefaultsFrom fills both
 * sets once from the classic or modern table, guarded by defaultsBuilt. CreateUIStyle replaces the
 * style in g_currentStyle, and GetCurrentUIStyle makes a modern one when there is none.
 */
#include "graphics/UIStyle.h"

#include <cstring>

#include "books/ByteStream.h"
#include "books/FileSystem.h"
#include "graphics/LargeScreen.h"
#include "graphics/UIStyleTables.h"
#include "graphics/WholeFile.h"
#include "platform/device/Sound.h"
#include "platform/win/WideString.h"

namespace {

constexpr DWORD kMaxPageSoundBytes = 16u << 20;
constexpr int kSmallScreenIdOffset = 100;

CUIStyle* g_currentStyle = nullptr;

struct FileTypeIcon {
    const WCHAR* extension;
    int element;
};

const FileTypeIcon kFileTypeIcons[] = {
    {u"DIR_UP", kElementParentFolderIcon}, {u"DIR", kElementFolderIcon}, {u"TXT", kElementTxtIcon},
    {u"FB2", kElementFb2Icon},           {u"UMD", kElementUmdIcon},     {u"CHM", kElementChmIcon},
    {u"HTML", kElementHtmlIcon},         {u"HTM", kElementHtmlIcon},    {u"XHTML", kElementHtmlIcon},
    {u"XML", kElementHtmlIcon},          {u"EPUB", kElementEpubIcon},   {u"ZIP", kElementZipIcon},
    {u"RAR", kElementRarIcon},           {u"PDF", kElementPdfIcon},     {u"PDB", kElementPdbIcon},
    {u"PIC", kElementPictureIcon},       {u"JPG", kElementPictureIcon}, {u"PNG", kElementPictureIcon},
    {u"GIF", kElementPictureIcon},       {u"BMP", kElementPictureIcon}, {u"CBZ", kElementPictureIcon},
    {u"CBR", kElementPictureIcon},       {u"QMI", kElementPictureIcon}, {u"QMA", kElementPictureIcon},
    {u"QMT", kElementThemeIcon},         {u"TTF", kElementFontIcon},    {u"BM", kElementBookmarkIcon},
};

// The sound is handed over without its size: the player reads as many bytes as the RIFF
// header says, so the header must not promise more than the file holds.
bool IsWholeWavImage(const BYTE* bytes, DWORD size) {
    // The size test comes first: it keeps the comparisons inside the buffer and the subtraction
    // below from wrapping around.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    // The length is stored low byte first and leaves out the first 8 bytes: 24 08 00 00 in hex is
    // 2084, so the file must hold at least 2092 bytes.
    DWORD body = DWORD(bytes[4]) | DWORD(bytes[5]) << 8 | DWORD(bytes[6]) << 16 | DWORD(bytes[7]) << 24;
    return body <= size - 8;
}

bool IsToolbarCommand(int command) { return command >= kFirstToolbarCommand && command <= kLastToolbarCommand; }

}  // namespace

CUIStyle::~CUIStyle() {
    // The sound plays from this buffer without waiting: it stops before the buffer goes.
    if (pageSound) PlaySoundW(nullptr, nullptr, 0);
    delete pageSound;
}

CSkinElement* CUIStyle::GetToolbarIcon(int command) {
    if (!IsToolbarCommand(command)) return &elements[kElementNone];
    return GetElement(&elements[kElementFirstToolbarIcon + command - kFirstToolbarCommand]);
}

CSkinElement* CUIStyle::GetToolbarPressedIcon(int command) {
    if (!IsToolbarCommand(command)) return &elements[kElementNone];
    return GetElement(&elements[kElementFirstPressedToolbarIcon + command - kFirstToolbarCommand]);
}

int CUIStyle::GetFileTypeIconId(const WCHAR* extension) {
    if (extension) {
        // The comparison ignores case and the table has no dots, so "txt" matches and ".txt" does
        // not.
        for (const FileTypeIcon& icon : kFileTypeIcons)
            if (lstrcmpiW(extension, icon.extension) == 0) return icon.element;
    }
    return kElementNone;
}

CSkinElement* CUIStyle::GetFileTypeIcon(const WCHAR* extension) {
    return GetElementById(GetFileTypeIconId(extension));
}

CGifAnimation* CUIStyle::GetMenuAnimation() {
    // A frame count of 0 means not loaded, so a failed load is tried again at the next call.
    if (menuBanner.frameCount == 0) menuBanner.Load(CFileSystem().GetAppFolderPath(u"\\Pagewright.dat").c_str());
    return &menuBanner;
}

void CUIStyle::PlayPageSound() {
    // Unlike the menu animation, a sound that is missing or malformed is remembered as failed, so
    // later page turns do not read the disk again.
    if (!pageSound && !pageSoundFailed) {
        std::u16string path = CFileSystem().GetAppFolderPath(u"\\Sound\\Page.wav");
        DWORD size = 0;
        BYTE* bytes = ReadWholeFile(path.c_str(), kMaxPageSoundBytes, &size);
        if (bytes && IsWholeWavImage(bytes, size)) {
            pageSound = new CMemoryStream(bytes, size, path);
        } else {
            delete[] bytes;
            pageSoundFailed = true;
        }
    }
    if (pageSound)
        PlaySoundW(reinterpret_cast<LPCWSTR>(pageSound->GetBuffer()), nullptr, SND_MEMORY | SND_ASYNC);
}

CSkinElement* CUIStyle::GetElement(CSkinElement* element) {
    BuildDefaults();
    // Icons cut from a strip have neither resource nor path, so they count as empty and are passed
    // over; their strips are loaded when the defaults are built.
    if (!element->IsEmpty() && !element->IsLoaded()) element->Load();
    return element;
}

CSkinElement* CUIStyle::SetElement(CSkinElement* element, const SkinElementDesc& description) {
    BuildDefaults();  // built later, the defaults would overwrite the new description
    element->Assign(description);
    // Loading at once lets the caller ask IsLoaded straight away, as ReplaceElement does to decide
    // whether to go back.
    return GetElement(element);
}

CSkinElement* CUIStyle::GetElementById(int id) {
    if (id < 0 || id >= kElementNone) return &elements[kElementNone];
    return GetElement(&elements[id]);
}

void CUIStyle::BuildDefaultsFrom(bool classic) {
    if (defaultsBuilt) return;
    const bool large = IsLargeScreen();
    for (const UIElementDefaults& row : kUIElementDefaults) {
        // The index -1 marks an element with a picture of its own, not a square of a strip.
        const SkinPicture& p = (classic ? row.classic : row.modern).For(large);
        elements[row.element].SetResource(p.resourceId, p.transparent, p.drawMode, -1, &p.centre);
    }
    // The icons are squares of the strips, which are loaded now.
    auto link = [this](int strip, int pressedStrip, const int* commands, size_t count) {
        // Load is called directly because GetElement would call BuildDefaults again while
        // defaultsBuilt is still false.
        elements[strip].Load();
        elements[pressedStrip].Load();
        for (size_t square = 0; square < count; ++square) {
            int offset = commands[square] - kFirstToolbarCommand;
            // The place in the command list picks the square and the command picks the element:
            // the third command listed shows square 2. The icons point at the strip element's own
            // image object, so a skin that reloads that strip changes them too.
            elements[kElementFirstToolbarIcon + offset].SetIcon(&elements[strip].image, true, int(square));
            elements[kElementFirstPressedToolbarIcon + offset].SetIcon(&elements[pressedStrip].image, true,
                                                                       int(square));
        }
    };
    link(kElementToolbarIcons, kElementToolbarPressedIcons, kToolbarStripCommands.data(), kToolbarStripCommands.size());
    link(kElementPictureToolbarIcons, kElementPictureToolbarPressedIcons, kPictureToolbarStripCommands.data(),
         kPictureToolbarStripCommands.size());
    for (const UIColourDefault& c : kUIColourDefaults) colours[c.colour] = c.value;
    defaultsBuilt = true;
}

CUIStyle* GetCurrentUIStyle() {
    if (!g_currentStyle) g_currentStyle = new CModernUIStyle();
    return g_currentStyle;
}

int GetCurrentUIStyleType() { return GetCurrentUIStyle()->GetStyleType(); }

void CreateUIStyle(int type, const WCHAR* skinPath) {
    // A built-in style already in use is kept, while a skin file is always loaded anew, since its
    // path or contents may differ.
    if (type != kUIStyleSkinFile && type == GetCurrentUIStyleType()) return;
    if (type != kUIStyleSkinFile && type != kUIStyleClassic && type != kUIStyleModern) return;
    // This ends the life of the old style's elements, so element pointers obtained earlier must
    // not be used after a change of style.
    delete g_currentStyle;
    if (type == kUIStyleSkinFile) {
        auto* external = new CExternalUIStyle();
        g_currentStyle = external;
        // The result is not needed: if the skin cannot be read, the new style stays in use with
        // its defaults.
        external->LoadSkinFile(skinPath);
    } else if (type == kUIStyleClassic) {
        g_currentStyle = new CClassicUIStyle();
    } else {
        g_currentStyle = new CModernUIStyle();
    }
}

// Small-screen resources are numbered 100 above their large-screen twins: 300 becomes 400.
int ScreenResId(int id) { return IsLargeScreen() ? id : id + kSmallScreenIdOffset; }
