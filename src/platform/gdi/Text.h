#pragma once
// Text runs shared by ExtTextOutW and DrawTextW.

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObjects.h"

namespace gdi {

// The realized font selected into a DC (null when no font can be had).
RealizedFont* SelectedFont(DCObject* dc);

// Width of n code units along the text; partial (when given) receives the extent after
// each unit (the second unit of a surrogate pair adds nothing).
int MeasureRun(RealizedFont& font, const WCHAR* text, int n, int* partial);

// Draws n code units with the reference point at (x, y) in surface coordinates, each
// character advanced by dx[i] when given, else by its own width; clip (surface
// coordinates, optional) narrows the target's clip. An opaque background fills the
// character cells first.
void DrawRun(const Target& t, RealizedFont& font, int x, int y, const WCHAR* text, int n, const INT* dx,
             const RECT* clip, bool opaque);

// The cell rectangle (surface coordinates) of a run of the given length, turned with the font.
RECT RunCell(const RealizedFont& font, int x, int y, int length);

// A line under the characters from offset to offset + length of a run at (x, y).
void DrawRunLine(const Target& t, const RealizedFont& font, int x, int y, int offset, int length, int lineOffset,
                 const RECT* clip, COLORREF colour);

}  // namespace gdi
