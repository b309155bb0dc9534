#pragma once
// Drawing steps the item controls and panels share, in the current style's colours.

#include <string>

#include "graphics/RGBColour.h"
#include "platform/gdi/WinGdi.h"

// A GDI colour value as a skin colour.
inline RGBColour RGBColourFrom(COLORREF c) { return RGBColour{GetRValue(c), GetGValue(c), GetBValue(c), 0}; }

// Text on a transparent background; prefixes are not interpreted (titles and file
// names may hold "&").
void DrawItemText(HDC dc, const std::u16string& text, RECT area, UINT format, const RGBColour& colour);
// A filled polygon without outline.
void FillPolygon(HDC dc, const POINT* points, int count, const RGBColour& colour);
// A line in the first separator colour along y = bottom - 1 and one in the second
// colour a pixel lower, from left to right (the end point left out).
void DrawSeparatorLines(HDC dc, int left, int right, int bottom);
// The colour of a settings row's text: the disabled colour wins over the highlight when
// disabledFirst, the highlight wins otherwise.
RGBColour RowTextColour(bool enabled, bool focused, bool disabledFirst, const RGBColour& normal);
