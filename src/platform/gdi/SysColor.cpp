// The system colours of the device's default scheme, and their brushes.

#include "platform/gdi/Fill.h"

namespace {

constexpr int kColourCount = COLOR_STATICTEXT + 1;

// Indexed by the COLOR_ constants, so the order of the rows must follow their values.
const COLORREF kSysColours[kColourCount] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(192, 192, 192),  // COLOR_STATIC
    RGB(0, 0, 0),        // COLOR_STATICTEXT
};

// The flag may or may not be set on an index; both forms reach the same entry.
int ColourIndex(int index) { return index & ~SYS_COLOR_INDEX_FLAG; }

}  // namespace

COLORREF GetSysColor(int index) {
    int i = ColourIndex(index);
    // An unknown index gives 0, which is black and cannot be told from a real black entry.
    return i >= 0 && i < kColourCount ? kSysColours[i] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    static HBRUSH brushes[kColourCount] = {};
    int i = ColourIndex(index);
    if (i < 0 || i >= kColourCount) return nullptr;
    // Created on first use and then shared by all callers. A failed creation leaves null here, so
    // the next call tries again.
    if (!brushes[i]) {
        brushes[i] = CreateSolidBrush(kSysColours[i]);
        if (gdi::BrushObject* b = gdi::FindBrush(brushes[i])) b->stock = true;
    }
    return brushes[i];
}

namespace gdi {

bool BrushColour(HBRUSH brush, COLORREF* colour) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // A brush handle may be a colour index plus one instead of an object, so small values are
    // tested before the lookup: COLOR_WINDOW + 1 is 6 and selects entry 5, white.
    if (value >= 1 && value <= static_cast<uintptr_t>(kColourCount)) {
        *colour = kSysColours[value - 1];
        return true;
    }
    BrushObject* b = FindBrush(brush);
    // An unknown or hollow brush reports false and leaves *colour unset.
    if (!b || b->hollow) return false;
    *colour = b->colour;
    return true;
}

}  // namespace gdi
