#pragma once
// The page curl of the curling transitions: the top-right corner of the turning page is
// folded back along a line that starts at the corner and flattens as the turn goes on,
// showing the page underneath beyond the fold and the back of the turning page as a
// white flap.

#include "platform/gdi/WinGdi.h"

constexpr int kMaxCurlPoints = 4;

// The flap at a progress between 0 and 1, in area coordinates: three points while the
// fold meets the right edge, four once it meets the bottom edge (the last two may lie
// below the page). No points at 0 or 1, or outside that range.
void BuildCurlPolygon(int width, int height, float progress, POINT* points, int* count);

// The region of a closed polygon, its edges included, made of one span a scan line;
// null for no points. The caller deletes it.
HRGN PolygonToRegion(const POINT* points, int count);

// One curl frame: drawn on the work surface (at least the area's size) from the two
// pages (area-sized) and copied into the area of the target.
void DrawCurlFrame(HDC target, HDC work, HDC revealedPage, HDC turningPage, const RECT& area, float progress);
