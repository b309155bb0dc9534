/*
 * Prepares what lies behind a page: colours scaled channel by channel, a half-strength black laid
 * over an area, and a picture stretched into a memory surface, which gets that same black over it
 * at night.
 */
#include "engine/paint/PageBackground.h"

#include <algorithm>

#include "graphics/ImageObject.h"

namespace {

// The cap comes before the cast, so 200 times 1.5 is stored as 255, not wrapped round from 300.
BYTE Scaled(BYTE channel, float factor) { return BYTE(std::min(255.0f, float(channel) * factor)); }

}  // namespace

RGBColour ScaleColour(const RGBColour& colour, float factor) {
    return RGBColour{Scaled(colour.red, factor), Scaled(colour.green, factor), Scaled(colour.blue, factor),
                     colour.reserved};
}

RGBColour GetBackgroundColour(const LayoutStyle& style) {
    return ScaleColour(style.background.colour, style.night ? 0.5f : 1.0f);
}

void DarkenForNight(HDC target, const RECT& area) { AlphaFillRect(target, area, RGBColour{0, 0, 0, 0}, 128); }

bool StretchPictureToSurface(CMemoryDC& surface, HDC reference, CImageObject& picture, const RECT& source, int width,
                             int height, bool night) {
    // Released before any test, so no failing return leaves an earlier picture behind.
    surface.Release();
    if (!picture.HasPicture() || width <= 0 || height <= 0) return false;
    if (!surface.Create(reference, width, height, true)) return false;
    RECT whole{0, 0, width, height};
    picture.smooth = true;
    if (!picture.Draw(surface.dc, source, whole, true)) {
        surface.Release();
        return false;
    }
    if (night) DarkenForNight(surface.dc, whole);
    return true;
}
