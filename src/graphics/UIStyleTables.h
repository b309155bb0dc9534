#pragma once
// The UI styles' tables: every element's skin-file section and built-in defaults in
// both styles and both screen sets, every colour's section and default, and which
// toolbar function takes which square of the icon strips.

#include <array>
#include <cstddef>

#include "graphics/UIStyle.h"

// A built-in picture: a "GIF" resource (0 for none) and how it is drawn.
struct SkinPicture {
    int resourceId;
    bool transparent;
    int drawMode;
    RECT centre;
};

// For screens whose longer side is at least 640 pixels, and for the others.
struct SkinPictureSet {
    SkinPicture large;
    SkinPicture small;
    const SkinPicture& For(bool largeScreen) const { return largeScreen ? large : small; }
};

struct UIElementDefaults {
    int element;
    const WCHAR* section;  // of skin files
    SkinPictureSet modern;
    SkinPictureSet classic;
};

struct UIColourDefault {
    int colour;
    const WCHAR* section;
    RGBColour value;  // the same in both built-in styles
};

// Every element that has a section: 0 to 25 and 86 to 101. The toolbar icons are
// squares of the strips, and element kElementNone stays empty.
extern const std::array<UIElementDefaults, 42> kUIElementDefaults;
extern const std::array<UIColourDefault, kUIColourCount> kUIColourDefaults;

// The functions whose icons are squares 0, 1, 2 ... of the main toolbar strips, and of
// the picture toolbar strips.
extern const std::array<int, 19> kToolbarStripCommands;
extern const std::array<int, 4> kPictureToolbarStripCommands;

// Null for an element or colour without a section.
const UIElementDefaults* FindElementDefaults(int element);
const UIColourDefault* FindColourDefault(int colour);
