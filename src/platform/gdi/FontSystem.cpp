// EnumFontFamiliesW, AddFontResourceW and RemoveFontResourceW over fontconfig.

#include "platform/gdi/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

namespace gdi {

namespace {

// Goes up by one on each successful add or remove; a call that fails before changing anything
// leaves it as it was.
unsigned g_generation = 1;

// Font files added for the run, once per successful add (each add needs a remove).
std::vector<std::string>& AddedFonts() {
    // Allocated once and not freed, so the list can still be used while other statics are being
    // destroyed at exit.
    static std::vector<std::string>* fonts = new std::vector<std::string>();
    return *fonts;
}

int FaceCount(const std::string& file) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return 0;
    FT_Face face = nullptr;
    int count = 0;
    // A negative face index makes FreeType examine the file and report num_faces without choosing
    // a face; a file it cannot open leaves the count at 0.
    if (!FT_New_Face(lib, file.c_str(), -1, &face)) {
        count = static_cast<int>(face->num_faces);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return count;
}

std::string HostPath(LPCWSTR path) { return path && *path ? DevicePathToHost(path) : std::string(); }

struct FamilyStyle {
    std::u16string family;
    int weight = FW_NORMAL;
    bool italic = false;
    bool scalable = true;
};

// An empty family puts no condition in the pattern and so lists every font; otherwise one entry
// comes back for each style of that family.
std::vector<FamilyStyle> ListFonts(const std::string& family) {
    std::vector<FamilyStyle> out;
    if (!EnsureFontConfig()) return out;
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // FcFontList keeps only these properties and returns distinct combinations, so fonts that
    // agree in all four give one entry.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_SCALABLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) return out;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* name = nullptr;
        // The first name is the one the font gives in English; with a family asked for,
        // the name that matched it.
        int chosen = 0;
        // A font with the names A and B that was asked for as B stops at k = 1 and is reported as
        // B. With no exact match, chosen stays 0.
        if (!family.empty()) {
            for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch; ++k)
                if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
                    chosen = k;
                    break;
                }
        }
        if (FcPatternGetString(font, FC_FAMILY, chosen, &name) != FcResultMatch) continue;
        FamilyStyle style;
        style.family = Utf8ToUtf16(reinterpret_cast<const char*>(name));
        // These defaults stand when the font has no such property, as a failed get leaves its
        // variable untouched.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcBool scalable = FcTrue;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        // fontconfig counts weight on its own scale: its regular 80 becomes 400 and its bold 200
        // becomes 700.
        style.weight = FcWeightToOpenType(weight);
        style.italic = slant != FC_SLANT_ROMAN;
        style.scalable = scalable == FcTrue;
        // The name must leave room for the closing zero in lfFaceName; Describe copies it without
        // checking the length again.
        if (style.family.size() < LF_FACESIZE) out.push_back(style);
    }
    FcFontSetDestroy(set);
    return out;
}

void Describe(const FamilyStyle& s, LOGFONTW* lf, TEXTMETRICW* tm) {
    *lf = LOGFONTW{};
    *tm = TEXTMETRICW{};
    lf->lfHeight = -16;
    lf->lfWeight = s.weight;
    lf->lfItalic = s.italic ? 1 : 0;
    lf->lfCharSet = DEFAULT_CHARSET;
    std::copy(s.family.begin(), s.family.end(), lf->lfFaceName);
    tm->tmWeight = s.weight;
    tm->tmItalic = lf->lfItalic;
    tm->tmCharSet = DEFAULT_CHARSET;
}

}  // namespace

bool EnsureFontConfig() {
    // The first call decides: a failure is remembered and not tried again.
    static bool ready = FcInit() == FcTrue;
    return ready;
}

unsigned FontGeneration() { return g_generation; }

}  // namespace gdi

using namespace gdi;

// Returns the callback's last value, 1 when there was no font to report, and 0 for a bad DC or a
// null callback.
int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM param) {
    if (!FindDC(hdc) || !proc) return 0;
    std::string wanted = family ? Utf16ToUtf8(family) : std::string();
    std::vector<FamilyStyle> fonts = ListFonts(wanted);
    if (wanted.empty()) {
        // One entry per family, in code-unit order.
        std::map<std::u16string, FamilyStyle> families;
        for (const FamilyStyle& f : fonts) {
            // emplace keeps the first font seen under a key, so names that differ only in ASCII
            // case become one family, spelled as first met.
            families.emplace(AsciiLowerString(f.family), FamilyStyle{f.family, FW_NORMAL, false, f.scalable});
        }
        fonts.clear();
        for (auto& entry : families) fonts.push_back(entry.second);
    }
    int result = 1;
    for (const FamilyStyle& f : fonts) {
        LOGFONTW lf;
        TEXTMETRICW tm;
        Describe(f, &lf, &tm);
        result = proc(&lf, &tm, f.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, param);
        if (!result) break;
    }
    return result;
}

int AddFontResourceW(LPCWSTR path) {
    std::string file = HostPath(path);
    if (file.empty() || !EnsureFontConfig()) return 0;
    // Counted before fontconfig sees the file, because the count is the return value and an
    // unreadable file must not be registered.
    int faces = FaceCount(file);
    if (faces <= 0) return 0;
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())) != FcTrue) return 0;
    AddedFonts().push_back(file);
    ++g_generation;
    return faces;
}

BOOL RemoveFontResourceW(LPCWSTR path) {
    std::string file = HostPath(path);
    std::vector<std::string>& added = AddedFonts();
    auto it = std::find(added.begin(), added.end(), file);
    if (it == added.end()) return FALSE;
    // Erases a single entry: after adding A, A and B, removing A once leaves A and B, so the font
    // stays available.
    added.erase(it);
    // fontconfig only forgets all added fonts at once: forget them and add back the rest.
    FcConfigAppFontClear(nullptr);
    // The set drops duplicates, so a file added several times is handed back to fontconfig once.
    for (const std::string& f : std::set<std::string>(added.begin(), added.end()))
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(f.c_str()));
    ++g_generation;
    return TRUE;
}
