#pragma once
// Solid fills shared by the drawing calls.

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Fills a rectangle of surface coordinates, clipped to the target, with a native value.
void FillNative(const Target& t, const RECT& surfaceRect, uint32_t native);
// The colour a brush paints with: a brush handle or a system colour index + 1. False
// for a hollow or unknown brush.
bool BrushColour(HBRUSH brush, COLORREF* colour);

}  // namespace gdi
