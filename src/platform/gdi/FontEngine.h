#pragma once
// Fonts over fontconfig and FreeType: a logical font is realized once into a face at a
// pixel size with its metrics, advances and rendered glyphs cached. A face name no
// installed font has falls back to the default CJK font, and characters the chosen face
// lacks come from that font too, so Chinese text always shows.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

namespace gdi {

// The family of the system font and of every fallback.
extern const char16_t kDefaultFace[];
// The system font: the default face at a character height of 16 pixels.
LOGFONTW DefaultLogFont();

enum class GlyphRender : uint8_t { Mono, Grey, Lcd };

// A rendered glyph in device orientation. The bitmap's top-left corner lies at
// (left, top) from the text's reference point (the top-left corner of the upright
// character cell, turned with the text).
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    GlyphRender render = GlyphRender::Grey;
    std::vector<uint8_t> coverage;  // width × height values, three (R, G, B) per pixel for Lcd
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int underlineOffset = 0;  // below the cell top, upright
    int strikeOffset = 0;
    int lineThickness = 1;
};

class RealizedFont {
public:
    struct Impl;
    explicit RealizedFont(std::unique_ptr<Impl> impl);
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const FontMetrics& Metrics() const;
    const std::u16string& FaceName() const;
    // Quarter turns counter-clockwise of the text (escapement 2700 gives 3).
    int QuarterTurns() const;
    // Advance of a character along the text, in pixels.
    int Advance(char32_t c);
    // The rendered glyph (null when it has no pixels).
    const Glyph* GetGlyph(char32_t c);

private:
    std::unique_ptr<Impl> impl_;
};

// The realized form of a logical font (shared by every font of the same description
// while the set of installed fonts stays the same).
std::shared_ptr<RealizedFont> Realize(const LOGFONTW& logFont);
// Changes whenever fonts are added or removed, so realized fonts are made anew.
unsigned FontGeneration();

}  // namespace gdi
