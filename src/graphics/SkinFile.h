#pragma once
// Skin files ("Skin.qms"): INI files that name, for any element or colour of a UI
// style, a picture with its drawing mode or an RGB colour. Sections are the element
// and colour names of UIStyleTables.h; the style reads them in LoadSkinFile.

#include <string>

#include "graphics/RGBColour.h"
#include "graphics/SkinElement.h"

class CIniFile;

// One image section into description (reset first). A picture path beginning with "."
// is taken relative to skinFolder. True when the element is to be replaced: a picture
// is named and, for the nine-grid modes, a centre of four numbers is given whose
// right and bottom are not left of or above its left and top.
bool ReadSkinImageElement(const CIniFile& ini, const WCHAR* section, SkinElementDesc& description,
                          const std::u16string& skinFolder);
// One colour section ("RGB" = "red green blue", each kept in one byte); colour is
// changed only when it returns true.
bool ReadSkinColour(const CIniFile& ini, const WCHAR* section, RGBColour& colour);
