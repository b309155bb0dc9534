/*
 * Turns a LOGFONTW into a RealizedFont that measures and renders characters with FreeType, finding
 * the font files through fontconfig. Realize looks for an existing realization and otherwise calls
 * Build, which matches a family, opens the primary and fallback faces, decides on synthetic styles
 * and rotation, and computes the metrics. From then on Advance and GetGlyph fill their caches on
 * demand through Impl::Load. Open faces are shared between realized fonts while sizes are not, so
 * a font's own size has to be activated before each glyph is loaded.
 */
#include "platform/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/gdi/FontSystem.h"
#include "platform/win/WideString.h"

namespace gdi {

const char16_t kDefaultFace[] = u"WenQuanYi Micro Hei";

namespace {

constexpr int kDefaultCharHeight = 16;
constexpr int kMaxCharHeight = 1024;
// Beyond this many bytes of rendered glyphs a font starts its cache afresh.
constexpr size_t kGlyphCacheLimit = size_t(16) << 20;

}  // namespace

LOGFONTW DefaultLogFont() {
    LOGFONTW lf{};
    // Negative asks for the em size itself; a positive height would mean the whole cell (see
    // EmSize).
    lf.lfHeight = -kDefaultCharHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The array's end includes its terminator, so the name is copied with it.
    std::copy(std::begin(kDefaultFace), std::end(kDefaultFace), lf.lfFaceName);
    return lf;
}

// One open face of a font file, shared by every realized font that uses it.
struct FaceEntry {
    FT_Face face = nullptr;
    ~FaceEntry() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// Started once; a failure is remembered as null and not retried. Nothing here shuts the library
// down, so faces held by static caches can still be released at exit.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) l = nullptr;
        return l;
    }();
    return library;
}

std::shared_ptr<FaceEntry> OpenFace(const std::string& file, int index) {
    // Weak references: a face closes when the last realized font using it goes, and is opened
    // again on demand.
    static std::map<std::pair<std::string, int>, std::weak_ptr<FaceEntry>> faces;
    auto key = std::make_pair(file, index);
    if (auto existing = faces[key].lock()) return existing;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    auto entry = std::make_shared<FaceEntry>();
    if (FT_New_Face(lib, file.c_str(), index, &entry->face)) {
        // Keeps the entry's destructor from releasing a face that was never opened. Failures are
        // not remembered, so a later call tries the file again.
        entry->face = nullptr;
        return nullptr;
    }
    faces[key] = entry;
    return entry;
}

bool SameFamily(const char* a, const std::string& b) { return AsciiEqualNoCase(a, b); }

struct Match {
    std::string file;
    int index = 0;
    std::u16string family;  // as the font names itself
};

// The installed font of that family nearest the weight and slant; false when no
// installed family has that name.
bool MatchFamily(const std::string& family, int weight, bool italic, Match* out) {
    if (!EnsureFontConfig() || family.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has its own weight scale, so the OpenType value (400, 700) has to be converted.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // Fontconfig answers with its nearest font even when the family is not installed, so a match
    // alone proves nothing; the names below decide.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance in different languages; matching one is
    // enough, and that one becomes the reported name.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (SameFamily(reinterpret_cast<const char*>(name), family)) {
            found = true;
            break;
        }
    }
    FcChar8* file = nullptr;
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        out->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out->index);
        // The strings belong to match, so they are copied before it is destroyed.
        out->family = Utf8ToUtf16(reinterpret_cast<const char*>(name));
    } else {
        found = false;
    }
    FcPatternDestroy(match);
    return found;
}

// Long (26.6) pixels from font units at an em size in 26.6.
long Scale(long units, long em26_6, int unitsPerEm) {
    return unitsPerEm > 0 ? units * em26_6 / unitsPerEm : 0;
}

// Adds half a pixel and shifts, which rounds negative values to the nearest pixel too: -40 gives
// -1.
int Round26_6(long v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

struct RealizedFont::Impl {
    LOGFONTW logFont{};
    std::shared_ptr<FaceEntry> primary, fallback;
    // Owned by this font alone, while the faces they belong to may be shared with others.
    FT_Size primarySize = nullptr, fallbackSize = nullptr;
    std::u16string faceName;
    bool syntheticBold = false, syntheticItalic = false;
    int turns = 0;
    GlyphRender render = GlyphRender::Grey;
    FT_Int32 loadFlags = 0;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
    FontMetrics metrics;
    // Indexed by character up to 0xFFFF, with -1 for "not measured yet". The table takes 128 KB
    // per font; characters above it go into farAdvances.
    std::vector<int16_t> advances = std::vector<int16_t>(0x10000, -1);
    std::map<char32_t, int> farAdvances;
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs;
    size_t glyphBytes = 0;

    // The sizes go first: this body runs before the members release their faces, and releasing the
    // last reference to a face would free its sizes with it.
    ~Impl() {
        if (primarySize) FT_Done_Size(primarySize);
        if (fallbackSize) FT_Done_Size(fallbackSize);
    }

    // Activates the face that has the character and loads its glyph (not rendered).
    FT_Face Load(char32_t c, FT_Int32 flags) {
        FT_Face face = primary->face;
        FT_UInt index = FT_Get_Char_Index(face, c);
        FT_Size size = primarySize;
        // The fallback serves only characters the primary face lacks. If neither has the
        // character, index 0 stays and the primary's missing-glyph shape is loaded.
        if (!index && fallback) {
            FT_UInt other = FT_Get_Char_Index(fallback->face, c);
            if (other) {
                face = fallback->face;
                index = other;
                size = fallbackSize;
            }
        }
        // Another realized font may have left its own size active on the shared face. The loaded
        // glyph sits in the face's single slot, so it must be used before the next load.
        FT_Activate_Size(size);
        if (FT_Load_Glyph(face, index, flags)) return nullptr;
        return face;
    }

    int Advance(char32_t c) {
        int16_t* slot = c < 0x10000 ? &advances[c] : nullptr;
        if (slot && *slot >= 0) return *slot;
        if (!slot) {
            auto it = farAdvances.find(c);
            if (it != farAdvances.end()) return it->second;
        }
        FT_Face face = Load(c, loadFlags);
        // A character that fails to load advances by 0, and that result is cached like any other.
        int advance = face ? Round26_6(face->glyph->advance.x) : 0;
        // Matches the extra column Embolden adds; characters of zero width stay at zero.
        if (advance > 0 && syntheticBold) advance += 1;
        // Keeps the value within int16_t and non-negative, so that a cached advance cannot be
        // mistaken for the -1 marker.
        advance = std::clamp(advance, 0, 0x7FFF);
        if (slot) *slot = static_cast<int16_t>(advance);
        else farAdvances[c] = advance;
        return advance;
    }

    std::unique_ptr<Glyph> Render(char32_t c);
};

namespace {

// Copies FreeType's bitmap into coverage values: one per pixel, or R, G, B per pixel
// for sub-pixel bitmaps (vertical ones are turned into rows of three here).
bool CopyBitmap(const FT_Bitmap& bm, GlyphRender render, Glyph* g) {
    int rows = static_cast<int>(bm.rows), cols = static_cast<int>(bm.width);
    // The pitch is signed and can differ from the width, so rows are addressed through it and not
    // by the column count.
    auto byteAt = [&](int r, int c) { return bm.buffer[static_cast<ptrdiff_t>(r) * bm.pitch + c]; };
    switch (bm.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        g->width = cols;
        g->height = rows;
        g->coverage.resize(static_cast<size_t>(cols) * rows);
        // Eight pixels to a byte, leftmost in the high bit: column 10 is bit 5 of byte 1. Values
        // become 0 or 255, so such a bitmap also works in a font rendered in grey.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                g->coverage[static_cast<size_t>(r) * cols + c] = ((byteAt(r, c >> 3) >> (7 - (c & 7))) & 1) ? 255 : 0;
        break;
    case FT_PIXEL_MODE_GRAY:
        g->width = cols;
        g->height = rows;
        g->coverage.resize(static_cast<size_t>(cols) * rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) g->coverage[static_cast<size_t>(r) * cols + c] = byteAt(r, c);
        break;
    case FT_PIXEL_MODE_LCD:
        // FreeType gives sub-pixel bitmaps three columns per pixel: 9 columns make 3 pixels.
        g->width = cols / 3;
        g->height = rows;
        g->coverage.resize(static_cast<size_t>(cols) * rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < g->width * 3; ++c) g->coverage[static_cast<size_t>(r) * g->width * 3 + c] = byteAt(r, c);
        break;
    case FT_PIXEL_MODE_LCD_V:
        g->width = cols;
        // Here the rows are tripled instead: source row 4 is the second value of pixel row 1.
        g->height = rows / 3;
        g->coverage.resize(static_cast<size_t>(cols) * g->height * 3);
        for (int r = 0; r < g->height; ++r)
            for (int c = 0; c < cols; ++c)
                for (int k = 0; k < 3; ++k)
                    g->coverage[(static_cast<size_t>(r) * cols + c) * 3 + k] = byteAt(3 * r + k, c);
        break;
    default: return false;
    }
    g->render = render;
    return true;
}

// Synthetic bold: every pixel also covers its right neighbour, one pixel wider.
void Embolden(Glyph* g) {
    int channels = g->render == GlyphRender::Lcd ? 3 : 1;
    int w = g->width + 1;
    std::vector<uint8_t> out(static_cast<size_t>(w) * g->height * channels, 0);
    for (int r = 0; r < g->height; ++r)
        for (int c = 0; c < w; ++c)
            for (int k = 0; k < channels; ++k) {
                auto at = [&](int col) -> uint8_t {
                    return col >= 0 && col < g->width ? g->coverage[(static_cast<size_t>(r) * g->width + col) * channels + k]
                                                      : 0;
                };
                out[(static_cast<size_t>(r) * w + c) * channels + k] = std::max(at(c), at(c - 1));
            }
    g->coverage.swap(out);
    g->width = w;
}

// Turns an upright glyph by quarter turns counter-clockwise about the reference point.
void Turn(Glyph* g, int turns) {
    if (turns == 0) return;
    int channels = g->render == GlyphRender::Lcd ? 3 : 1;
    int w = g->width, h = g->height;
    bool swap = turns % 2 == 1;
    int nw = swap ? h : w, nh = swap ? w : h;
    std::vector<uint8_t> out(g->coverage.size());
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int ni, nj;
            switch (turns) {
            case 1: ni = j; nj = w - 1 - i; break;          // (u, v) -> (v, -u)
            case 2: ni = w - 1 - i; nj = h - 1 - j; break;  // (u, v) -> (-u, -v)
            default: ni = h - 1 - j; nj = i; break;         // (u, v) -> (-v, u)
            }
            for (int k = 0; k < channels; ++k)
                out[(static_cast<size_t>(nj) * nw + ni) * channels + k] =
                    g->coverage[(static_cast<size_t>(j) * w + i) * channels + k];
        }
    // Sub-pixels that end up in reverse order on screen swap red and blue.
    if (channels == 3 && turns >= 2)
        for (size_t p = 0; p + 2 < out.size(); p += 3) std::swap(out[p], out[p + 2]);
    // The box turns with its pixels. With left 1, width 3 and top 2, one turn gives left 2 and top
    // -4: the old right edge at 4 has become the upper edge.
    int l = g->left, t = g->top;
    switch (turns) {
    case 1: g->left = t; g->top = -(l + w); break;
    case 2: g->left = -(l + w); g->top = -(t + h); break;
    default: g->left = -(t + h); g->top = l; break;
    }
    g->coverage.swap(out);
    g->width = nw;
    g->height = nh;
}

}  // namespace

std::unique_ptr<Glyph> RealizedFont::Impl::Render(char32_t c) {
    FT_Face face = Load(c, loadFlags);
    if (!face) return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // Slanting works on the outline, so it has to happen before rendering; a face's own bitmap
    // cannot be slanted this way.
    if (syntheticItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, renderMode)) return nullptr;
    auto g = std::make_unique<Glyph>();
    if (!CopyBitmap(slot->bitmap, render, g.get())) return nullptr;
    g->left = slot->bitmap_left;
    // FreeType measures up from the baseline, a Glyph down from the top of the cell: ascent 15 and
    // bitmap_top 12 give top 3.
    g->top = metrics.ascent - slot->bitmap_top;
    // Blank characters such as the space have nothing to embolden or turn; GetGlyph stores them as
    // null.
    if (g->width <= 0 || g->height <= 0) return g;
    // Bold comes before the turn so that the added column widens the glyph along its line of text.
    if (syntheticBold) Embolden(g.get());
    Turn(g.get(), turns);
    return g;
}

RealizedFont::RealizedFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RealizedFont::~RealizedFont() = default;
const FontMetrics& RealizedFont::Metrics() const { return impl_->metrics; }
const std::u16string& RealizedFont::FaceName() const { return impl_->faceName; }
int RealizedFont::QuarterTurns() const { return impl_->turns; }
int RealizedFont::Advance(char32_t c) { return impl_->Advance(c); }

// Returns null for characters that are blank or cannot be rendered, and caches that answer too, so
// they are not tried again. The pointer belongs to the cache, and a later call may empty the
// cache: use one glyph before asking for the next uncached one.
const Glyph* RealizedFont::GetGlyph(char32_t c) {
    Impl& m = *impl_;
    auto it = m.glyphs.find(c);
    if (it != m.glyphs.end()) return it->second.get();
    // Tested before the new glyph is added, so the total can pass the limit by one glyph, and the
    // glyph returned is never among those cleared in the same call.
    if (m.glyphBytes > kGlyphCacheLimit) {
        m.glyphs.clear();
        m.glyphBytes = 0;
    }
    std::unique_ptr<Glyph> g = m.Render(c);
    if (g && g->coverage.empty()) g.reset();
    const Glyph* result = g.get();
    if (g) m.glyphBytes += g->coverage.size() + sizeof(Glyph);
    m.glyphs.emplace(c, std::move(g));
    return result;
}

namespace {

// Reads turns and the synthetic flags, so Build must set those first. Cases that leave render and
// renderMode alone keep the defaults, grey and normal.
void ChooseRendering(RealizedFont::Impl* m) {
    bool turned = m->turns % 2 == 1;
    switch (m->logFont.lfQuality) {
    case NONANTIALIASED_QUALITY:
        m->render = GlyphRender::Mono;
        m->loadFlags = FT_LOAD_TARGET_MONO;
        m->renderMode = FT_RENDER_MODE_MONO;
        break;
    case ANTIALIASED_QUALITY:
        m->loadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
        break;
    case CLEARTYPE_QUALITY:
    case CLEARTYPE_COMPAT_QUALITY:
        m->render = GlyphRender::Lcd;
        // Text turned sideways is rendered with sub-pixels stacked vertically, so that after the
        // quarter turn they lie side by side on screen.
        m->loadFlags = (turned ? FT_LOAD_TARGET_LCD_V : FT_LOAD_TARGET_LCD) | FT_LOAD_NO_BITMAP;
        m->renderMode = turned ? FT_RENDER_MODE_LCD_V : FT_RENDER_MODE_LCD;
        break;
    default:  // the device's default: smoothed, with a face's own bitmaps where it has them
        m->loadFlags = FT_LOAD_TARGET_LIGHT;
        break;
    }
    // Synthetic styles need the outline, so a face's embedded bitmaps are ruled out.
    if (m->syntheticBold || m->syntheticItalic) m->loadFlags |= FT_LOAD_NO_BITMAP;
}

// Metrics from the face's own tables (the ascent and descent Windows fonts declare
// for the cell), at the given character height.
void ComputeMetrics(RealizedFont::Impl* m, long em26_6) {
    FT_Face f = m->primary->face;
    // FreeType's descender is negative below the baseline, while the metrics count it as a
    // positive distance.
    long ascentUnits = f->ascender, descentUnits = -f->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            descentUnits = os2->usWinDescent;
        }
        m->metrics.aveCharWidth = Round26_6(Scale(os2->xAvgCharWidth, em26_6, f->units_per_EM));
    }
    FontMetrics& mt = m->metrics;
    if (FT_IS_SCALABLE(f) && f->units_per_EM > 0) {
        mt.ascent = Round26_6(Scale(ascentUnits, em26_6, f->units_per_EM));
        mt.descent = Round26_6(Scale(descentUnits, em26_6, f->units_per_EM));
        mt.maxCharWidth = Round26_6(Scale(f->max_advance_width, em26_6, f->units_per_EM));
        // underline_position is negative below the baseline, so subtracting it moves down: ascent
        // 15 and a position of -2 pixels give 17.
        mt.underlineOffset = mt.ascent - Round26_6(Scale(f->underline_position, em26_6, f->units_per_EM));
        mt.lineThickness = std::max(1, Round26_6(Scale(f->underline_thickness, em26_6, f->units_per_EM)));
    } else {
        mt.ascent = Round26_6(f->size->metrics.ascender);
        mt.descent = Round26_6(-f->size->metrics.descender);
        mt.maxCharWidth = Round26_6(f->size->metrics.max_advance);
        mt.underlineOffset = mt.ascent + 1;
    }
    mt.height = std::max(1, mt.ascent + mt.descent);
    // What the cell has beyond the em size: a cell of 19 at an em of 16 has an internal leading of
    // 3.
    mt.internalLeading = std::max(0, mt.height - Round26_6(em26_6));
    // Faces with no usable average width get half the em size, 8 pixels at 16.
    if (mt.aveCharWidth <= 0) mt.aveCharWidth = std::max(1, Round26_6(em26_6) / 2);
    if (mt.maxCharWidth <= 0) mt.maxCharWidth = Round26_6(em26_6);
    mt.strikeOffset = mt.ascent - mt.ascent / 3;
    // Keeps the underline inside the cell even when the face places it lower.
    mt.underlineOffset = std::min(mt.underlineOffset, mt.height - mt.lineThickness);
    mt.weight = m->logFont.lfWeight > 0 ? m->logFont.lfWeight : FW_NORMAL;
    mt.italic = m->logFont.lfItalic != 0;
    mt.underline = m->logFont.lfUnderline != 0;
    mt.strikeOut = m->logFont.lfStrikeOut != 0;
}

// Returns the em size in 26.6 pixels, so a height of -16 gives 1024. Zero selects the default
// height, and both signs are limited to kMaxCharHeight.
long EmSize(FT_Face f, LONG height) {
    if (height < 0) return std::min<long>(-static_cast<long>(height), kMaxCharHeight) * 64;
    if (height == 0) return kDefaultCharHeight * 64;
    // A positive height is the whole cell: ascent plus descent.
    long cell = f->ascender - f->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)))
        if (os2->usWinAscent + os2->usWinDescent > 0) cell = os2->usWinAscent + os2->usWinDescent;
    long h = std::min<long>(height, kMaxCharHeight);
    if (cell <= 0 || !FT_IS_SCALABLE(f)) return h * 64;
    // A cell of 20 pixels in a face with 2048 units per em and 2560 per cell gives 20 * 64 * 2048
    // / 2560 = 1024, an em of 16 pixels. The result is at least one pixel.
    return std::max<long>(64, h * 64 * f->units_per_EM / cell);
}

FT_Size MakeSize(FT_Face face, long em26_6) {
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size)) return nullptr;
    // FreeType sets the dimensions of whichever size is active, so the new one has to be activated
    // before the calls below.
    FT_Activate_Size(size);
    if (FT_IS_SCALABLE(face)) {
        // At 72 dots per inch a point is a pixel, so the em size passes through unchanged.
        FT_Set_Char_Size(face, 0, em26_6, 72, 72);
    } else if (face->num_fixed_sizes > 0) {
        // A face with bitmaps only gets its first size, whatever em was asked for.
        FT_Select_Size(face, 0);
    }
    return size;
}

void SayChineseFontMissing() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "quillmere: the font \"%s\" (package fonts-wqy-microhei) is not installed; "
                         "Chinese text will not show\n", Utf16ToUtf8(kDefaultFace).c_str());
}

// Tries the requested family, then the default face, then DejaVu Sans, and returns null when none
// of them is installed or the face cannot be opened and sized.
std::shared_ptr<RealizedFont> Build(const LOGFONTW& lf) {
    // A name may fill the whole array without a terminator, so the search stops at the array's
    // end.
    std::u16string requested(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0'));
    bool italic = lf.lfItalic != 0;
    int weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    Match match, fallbackMatch;
    bool haveFallback = MatchFamily(Utf16ToUtf8(kDefaultFace), FW_NORMAL, false, &fallbackMatch);
    if (!haveFallback) SayChineseFontMissing();
    if (!MatchFamily(Utf16ToUtf8(requested), weight, italic, &match)) {
        if (!MatchFamily(Utf16ToUtf8(kDefaultFace), weight, italic, &match) &&
            !MatchFamily("DejaVu Sans", weight, italic, &match))
            return nullptr;
    }
    auto impl = std::make_unique<RealizedFont::Impl>();
    impl->logFont = lf;
    impl->primary = OpenFace(match.file, match.index);
    if (!impl->primary) return nullptr;
    // When the primary already is the default face, a fallback could add no characters.
    if (haveFallback && (fallbackMatch.file != match.file || fallbackMatch.index != match.index))
        impl->fallback = OpenFace(fallbackMatch.file, fallbackMatch.index);
    impl->faceName = match.family;
    // What the face itself is decides what must be made up (fontconfig reports the
    // weight and slant asked for when it would synthesise them).
    FT_Face face = impl->primary->face;
    int faceWeight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    // The weight in the OS/2 table is finer than the bold flag and replaces it where it is set.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        if (os2->usWeightClass > 0) faceWeight = os2->usWeightClass;
    // Weight 700 from a 400 face is made up; a face of 600 is left as it is.
    impl->syntheticBold = weight >= FW_SEMIBOLD && faceWeight < FW_SEMIBOLD;
    impl->syntheticItalic = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    // Brings the angle, in tenths of a degree, into 0..3599 and then to the nearest quarter turn:
    // -900 becomes 2700 and 3 turns, while 3200 gives 3650 / 900 = 4, which wraps to 0.
    int tenths = ((lf.lfEscapement % 3600) + 3600) % 3600;
    impl->turns = ((tenths + 450) / 900) % 4;
    ChooseRendering(impl.get());
    long em = EmSize(impl->primary->face, lf.lfHeight);
    impl->primarySize = MakeSize(impl->primary->face, em);
    if (!impl->primarySize) return nullptr;
    if (impl->fallback) {
        impl->fallbackSize = MakeSize(impl->fallback->face, em);
        // The font still works without its fallback, and Load must not find a fallback face that
        // has no size.
        if (!impl->fallbackSize) impl->fallback.reset();
    }
    FT_Activate_Size(impl->primarySize);
    ComputeMetrics(impl.get(), em);
    return std::make_shared<RealizedFont>(std::move(impl));
}

}  // namespace

std::shared_ptr<RealizedFont> Realize(const LOGFONTW& logFont) {
    // Fonts of one description share their realization until the installed fonts change;
    // the last few stay realized after their fonts are deleted, for fonts made per paint.
    static std::map<std::string, std::weak_ptr<RealizedFont>> realized;
    static std::deque<std::shared_ptr<RealizedFont>> recent;
    static unsigned generation = 0;
    if (generation != FontGeneration()) {
        realized.clear();
        recent.clear();
        generation = FontGeneration();
    }
    // The key is the raw bytes of the structure, so whatever follows the name's terminator is
    // zeroed; otherwise equal descriptions could give different keys.
    LOGFONTW lf = logFont;
    auto end = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0');
    std::fill(end, lf.lfFaceName + LF_FACESIZE, u'\0');
    std::string key(reinterpret_cast<const char*>(&lf), sizeof(LOGFONTW));
    std::shared_ptr<RealizedFont> font = realized[key].lock();
    if (!font) {
        font = Build(lf);
        if (!font) return nullptr;
        realized[key] = font;
        // Drops only entries whose fonts are gone; fonts still in use stay, so the map can remain
        // above 256.
        if (realized.size() > 256)
            for (auto it = realized.begin(); it != realized.end();)
                it = it->second.expired() ? realized.erase(it) : std::next(it);
    }
    // Holds strong references to at most eight fonts. The oldest entry leaves first, and using a
    // font again does not move it back in the queue.
    if (std::find(recent.begin(), recent.end(), font) == recent.end()) {
        recent.push_back(font);
        if (recent.size() > 8) recent.pop_front();
    }
    return font;
}

}  // namespace gdi
