#pragma once
// The page background as the text painter draws it, in pieces the bars over the page
// share so that they show the same colour or picture: night dimming, and a picture (or a
// part of it) stretched once into a surface of its own.

#include "engine/ReadingSettings.h"
#include "graphics/MemoryDC.h"

class CImageObject;

// Every channel multiplied by the factor and capped at 255; the fourth byte kept.
RGBColour ScaleColour(const RGBColour& colour, float factor);
// The style's background colour as drawn: halved at night.
RGBColour GetBackgroundColour(const LayoutStyle& style);
// Lays black at half strength over the area, the night look of a picture.
void DarkenForNight(HDC target, const RECT& area);
// A width x height surface holding the source part of the picture stretched smoothly
// over all of it, darkened at night. False, with the surface empty, when the picture
// holds nothing or the surface cannot be made.
bool StretchPictureToSurface(CMemoryDC& surface, HDC reference, CImageObject& picture, const RECT& source, int width,
                             int height, bool night);
