// Fonts as GDI objects, text metrics, measuring and ExtTextOutW.

#include "platform/gdi/Text.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Blend.h"
#include "platform/gdi/Fill.h"

namespace gdi {

namespace {

inline bool HighSurrogate(WCHAR c) { return c >= 0xD800 && c < 0xDC00; }
inline bool LowSurrogate(WCHAR c) { return c >= 0xDC00 && c < 0xE000; }

// The character at text[i] and how many code units it takes.
char32_t CharAt(const WCHAR* text, int n, int i, int* units) {
    // A surrogate pair carries ten bits in each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A half without its partner is returned as it is and takes one unit, so callers
    // still advance.
    if (HighSurrogate(text[i]) && i + 1 < n && LowSurrogate(text[i + 1])) {
        *units = 2;
        return 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    *units = 1;
    return text[i];
}

// An upright rectangle relative to the reference point, turned with the text into
// surface coordinates.
RECT Turned(int turns, int x, int y, int u0, int v0, int u1, int v1) {
    // u runs along the text and v down its lines; each turn is 90 degrees counter-clockwise. With
    // one turn at (100, 100), u 0 to 30 and v 0 to 10 become x 100 to 110 and y 70 to 100.
    switch (turns) {
    case 1: return RECT{x + v0, y - u1, x + v1, y - u0};
    case 2: return RECT{x - u1, y - v1, x - u0, y - v0};
    case 3: return RECT{x - v1, y + u0, x - v0, y + u1};
    default: return RECT{x + u0, y + v0, x + u1, y + v1};
    }
}

// The unit step along the text, in agreement with Turned: one turn moves the pen up, so y falls.
void Direction(int turns, int* ux, int* uy) {
    static const int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, -1, 0, 1};
    *ux = kDx[turns & 3];
    *uy = kDy[turns & 3];
}

// Rounded division by 255 without a divide, for products up to 255 * 255: 32640 gives 128.
inline uint32_t Div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Each channel has its own coverage, red first. The two weights sum to 255, so no channel
// overflows into the next, and dest keeps its top byte.
inline uint32_t BlendLcd(uint32_t text, uint32_t dest, const uint8_t* cov) {
    uint32_t out = dest & 0xFF000000;
    for (int k = 0; k < 3; ++k) {
        int shift = 16 - 8 * k;  // red, green, blue
        uint32_t a = cov[k], t = (text >> shift) & 0xFF, d = (dest >> shift) & 0xFF;
        out |= Div255(t * a + d * (255 - a)) << shift;
    }
    return out;
}

// piece must lie inside the glyph's box at (gx, gy), because the coverage pointer is computed from
// it unchecked. Coverage rows are packed, with one byte per pixel or three for Lcd.
void BlendPiece(const Surface& s, const Glyph& g, int gx, int gy, const RECT& piece, COLORREF colour) {
    uint32_t rgb = ColourToRgb(colour);
    bool lcd = g.render == GlyphRender::Lcd;
    int channels = lcd ? 3 : 1;
    bool wide = s.format == PixelFormat::Rgb32 || s.format == PixelFormat::Argb32;
    uint32_t monoInk = EncodeColour(s.format, colour);
    for (int y = piece.top; y < piece.bottom; ++y) {
        const uint8_t* cov = g.coverage.data() +
                             (static_cast<size_t>(y - gy) * g.width + (piece.left - gx)) * channels;
        uint32_t* row = wide ? reinterpret_cast<uint32_t*>(s.Row(y)) : nullptr;
        for (int x = piece.left; x < piece.right; ++x, cov += channels) {
            if (lcd ? (cov[0] | cov[1] | cov[2]) == 0 : *cov == 0) continue;
            if (s.format == PixelFormat::Mono) {
                // Masks cannot blend, so ink is set from half coverage up; for Lcd the middle
                // channel decides.
                if ((lcd ? cov[1] : *cov) >= 128) WritePixel(s, x, y, monoInk);
                continue;
            }
            // Formats narrower than 32 bits are widened to 0xFFRRGGBB for blending and encoded
            // again on the way out.
            uint32_t d = wide ? row[x] : (0xFF000000u | ColourToRgb(DecodeColour(s.format, ReadPixel(s, x, y))));
            uint32_t out;
            if (lcd) out = BlendLcd(rgb, d, cov);
            else if (*cov == 255) out = (d & 0xFF000000) | rgb;
            else out = (d & 0xFF000000) | (BlendConstant(rgb, d, *cov) & 0x00FFFFFF);
            // An Rgb32 pixel must keep its top byte zero, while Argb32 keeps the alpha it had.
            if (wide) row[x] = s.format == PixelFormat::Rgb32 ? (out & 0x00FFFFFF) : out;
            else WritePixel(s, x, y, EncodeColour(s.format, RgbToColour(out)));
        }
    }
}

void DrawGlyph(const Target& t, const Glyph& g, int gx, int gy, const RECT* clip, COLORREF colour) {
    RECT area{gx, gy, gx + g.width, gy + g.height};
    if (clip) area = RectIntersection(area, *clip);
    ForEachClipped(t, area, [&](const RECT& piece) {
        BlendPiece(t.surface, g, gx, gy, piece, colour);
        t.Touched(piece);
    });
}

}  // namespace

RealizedFont* SelectedFont(DCObject* dc) {
    FontObject* f = FindFont(dc->font);
    if (!f) return nullptr;
    // The realized font is cached in the object and rebuilt when FontGeneration() has changed, so
    // a pointer from an earlier call should not be kept across such a change.
    if (!f->realized || f->generation != FontGeneration()) {
        f->realized = Realize(f->logFont);
        f->generation = FontGeneration();
    }
    return f->realized.get();
}

// partial[i] receives the extent up to and including unit i. Both halves of a surrogate pair get
// the extent of the whole character.
int MeasureRun(RealizedFont& font, const WCHAR* text, int n, int* partial) {
    int extent = 0;
    for (int i = 0; i < n;) {
        int units;
        char32_t c = CharAt(text, n, i, &units);
        extent += font.Advance(c);
        for (int k = 0; k < units; ++k)
            if (partial) partial[i + k] = extent;
        i += units;
    }
    return extent;
}

RECT RunCell(const RealizedFont& font, int x, int y, int length) {
    return Turned(font.QuarterTurns(), x, y, 0, 0, length, font.Metrics().height);
}

void DrawRunLine(const Target& t, const RealizedFont& font, int x, int y, int offset, int length, int lineOffset,
                 const RECT* clip, COLORREF colour) {
    const FontMetrics& m = font.Metrics();
    RECT r = Turned(font.QuarterTurns(), x, y, offset, lineOffset, offset + length, lineOffset + m.lineThickness);
    if (clip) r = RectIntersection(r, *clip);
    FillNative(t, r, EncodeColour(t.surface.format, colour));
}

// Draws background, glyphs and lines in that order, so that later parts stay visible. total is
// summed beforehand because the background and the lines need the whole length.
void DrawRun(const Target& t, RealizedFont& font, int x, int y, const WCHAR* text, int n, const INT* dx,
             const RECT* clip, bool opaque) {
    const FontMetrics& m = font.Metrics();
    int ux, uy;
    Direction(font.QuarterTurns(), &ux, &uy);
    int total = 0;
    if (dx) {
        for (int i = 0; i < n; ++i) total += dx[i];
    } else {
        total = MeasureRun(font, text, n, nullptr);
    }
    if (opaque) {
        RECT cell = RunCell(font, x, y, total);
        if (clip) cell = RectIntersection(cell, *clip);
        FillNative(t, cell, EncodeColour(t.surface.format, t.dc->bkColour));
    }
    COLORREF colour = t.dc->textColour;
    int pen = 0;
    for (int i = 0; i < n;) {
        int units;
        char32_t c = CharAt(text, n, i, &units);
        // left and top are added without turning, so they must already be surface offsets. A
        // character without a glyph still moves the pen.
        if (const Glyph* g = font.GetGlyph(c))
            DrawGlyph(t, *g, x + ux * pen + g->left, y + uy * pen + g->top, clip, colour);
        if (dx) {
            // A pair uses two dx entries, and both count towards the advance.
            for (int k = 0; k < units; ++k) pen += dx[i + k];
        } else {
            pen += font.Advance(c);
        }
        i += units;
    }
    if (m.underline) DrawRunLine(t, font, x, y, 0, total, m.underlineOffset, clip, colour);
    if (m.strikeOut) DrawRunLine(t, font, x, y, 0, total, m.strikeOffset, clip, colour);
}

}  // namespace gdi

using namespace gdi;

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) return nullptr;
    auto f = std::make_unique<FontObject>();
    f->logFont = *font;
    // The table takes over the object; the font is realized only when SelectedFont first needs it.
    return static_cast<HFONT>(HandleTable::Instance().Add(std::move(f)));
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
    DCObject* dc = FindDC(hdc);
    RealizedFont* font = dc ? SelectedFont(dc) : nullptr;
    if (!font || !tm) return FALSE;
    const FontMetrics& m = font->Metrics();
    *tm = TEXTMETRICW{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x20;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = m.italic ? 1 : 0;
    tm->tmUnderlined = m.underline ? 1 : 0;
    tm->tmStruckOut = m.strikeOut ? 1 : 0;
    // Cannot be null, since SelectedFont has just found the same handle.
    FontObject* f = FindFont(dc->font);
    tm->tmPitchAndFamily = static_cast<BYTE>((f->logFont.lfPitchAndFamily & 0xF0) | 0x07);  // variable, vector, TrueType
    tm->tmCharSet = f->logFont.lfCharSet;
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
    DCObject* dc = FindDC(hdc);
    RealizedFont* font = dc ? SelectedFont(dc) : nullptr;
    if (!font) return 0;
    const std::u16string& name = font->FaceName();
    // The size query counts the terminating zero, the copy below does not: a five-letter name
    // gives 6 here and 5 there, or 3 with count 4.
    if (!face) return static_cast<int>(name.size()) + 1;
    if (count <= 0) return 0;
    int n = std::min(static_cast<int>(name.size()), count - 1);
    std::copy(name.begin(), name.begin() + n, face);
    face[n] = 0;
    return n;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    Target t;
    if (!GetTarget(hdc, &t)) return FALSE;
    RealizedFont* font = SelectedFont(t.dc);
    if (!font || (count > 0 && !text)) return FALSE;
    RECT clip{};
    if (rect) clip = t.ToSurface(*rect);
    // Needs only rect, so a call with no text still paints it.
    if ((options & ETO_OPAQUE) && rect) FillNative(t, clip, EncodeColour(t.surface.format, t.dc->bkColour));
    if (count == 0) return TRUE;
    DrawRun(t, *font, x + t.dx, y + t.dy, text, static_cast<int>(count), dx,
            (options & ETO_CLIPPED) && rect ? &clip : nullptr, t.dc->bkMode == OPAQUE);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT partial,
                           LPSIZE size) {
    DCObject* dc = FindDC(hdc);
    RealizedFont* font = dc ? SelectedFont(dc) : nullptr;
    if (!font || count < 0 || (count > 0 && !text)) return FALSE;
    // Collected even when partial is null, because fit is computed from them.
    std::vector<int> extents(count);
    int total = MeasureRun(*font, text, count, extents.data());
    if (partial) std::copy(extents.begin(), extents.end(), partial);
    // Counts the units whose extent is at most maxExtent: 5, 12, 20 with a limit of 12 gives 2.
    // The search needs ascending extents, and equal ones keep a surrogate pair together.
    if (fit) *fit = static_cast<int>(std::upper_bound(extents.begin(), extents.end(), maxExtent) - extents.begin());
    if (size) *size = SIZE{total, font->Metrics().height};
    return TRUE;
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths) {
    DCObject* dc = FindDC(hdc);
    RealizedFont* font = dc ? SelectedFont(dc) : nullptr;
    // The upper limit also keeps ++c from wrapping, which would make the loop endless if last were
    // the largest UINT.
    if (!font || !widths || last < first || last > 0x10FFFF) return FALSE;
    for (UINT c = first; c <= last; ++c) widths[c - first] = font->Advance(c);
    return TRUE;
}
