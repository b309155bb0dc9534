#pragma once
// The colours of the two built-in looks. Modern: flat and light pages with dark chrome
// and one calm blue accent. Classic: slate greys with one-pixel bevels.

#include "art/Canvas.h"

namespace art::palette {

// Shared by both looks.
inline Colour Accent() { return Rgb(47, 127, 216); }
inline Colour AccentDark() { return Rgb(30, 98, 178); }
inline Colour AccentLight() { return Rgb(214, 230, 250); }
inline Colour Ink() { return Rgb(64, 64, 64); }
inline Colour SettingsBack() { return Rgb(239, 239, 239); }  // what rows and lists sit on
inline Colour White() { return Rgb(255, 255, 255); }

// Dark chrome: pop-up menus, message boxes, the reading caption bar.
inline Colour Chrome(bool classic) { return classic ? Rgb(66, 75, 88) : Rgb(40, 44, 50); }
inline Colour ChromeLight(bool classic) { return classic ? Rgb(98, 109, 124) : Rgb(58, 63, 71); }
inline Colour ChromeEdge(bool classic) { return classic ? Rgb(30, 35, 43) : Rgb(24, 26, 30); }

// The reading toolbar, on which the toolbar pictograms sit.
inline Colour ToolbarTop(bool classic) { return classic ? Rgb(212, 217, 224) : Rgb(252, 252, 253); }
inline Colour ToolbarBottom(bool classic) { return classic ? Rgb(178, 185, 195) : Rgb(241, 242, 244); }
inline Colour ToolbarMatte(bool classic) { return Mix(ToolbarTop(classic), ToolbarBottom(classic), 0.5f); }
inline Colour ToolbarInk(bool classic) { return classic ? Rgb(34, 39, 47) : Ink(); }

}  // namespace art::palette
