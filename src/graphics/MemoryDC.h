#pragma once
// The off-screen surface every screen is drawn on before it is copied to the window, the
// copies of screen and bitmap areas that transitions work on, and three small fills.

#include <cstdint>

#include "graphics/RGBColour.h"
#include "platform/gdi/WinGdi.h"

// A memory DC with a bitmap selected into it; empty when dc is null.
class CMemoryDC {
public:
    CMemoryDC() = default;
    CMemoryDC(HDC reference, int cx, int cy, bool colour);
    CMemoryDC(HDC reference, HBITMAP bitmap);
    ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    // A new DC compatible with the reference (null: the screen) holding a new cx x cy
    // bitmap: compatible with the reference DC when colour, else one bit per pixel (a
    // mask). 0 when the surface could not be made (the holder is then empty), so that
    // callers can skip their drawing. An earlier content is released first.
    int Create(HDC reference, int cx, int cy, bool colour);
    // Selects a given bitmap into a new DC; owns: the holder deletes it on release. 0
    // when the bitmap is not usable (stale, or selected elsewhere).
    int Attach(HDC reference, HBITMAP bitmap, bool owns = false);
    void Fill(const RGBColour& colour, const RECT& area);
    bool IsEmpty() const { return dc == nullptr; }
    void Release();
    // Gives the bitmap to the caller; the DC stays held until Release.
    HBITMAP DetachBitmap();
    // A copy of a screen area from its left-top corner.
    bool CaptureScreen(const RECT& area);

    HDC dc = nullptr;
    int width = 0;
    int height = 0;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    bool ownsBitmap = false;
};

// A new bitmap holding the screen area (origin 0,0 at its left-top corner); the caller
// deletes it. Null when it cannot be made.
HBITMAP CaptureScreenRect(const RECT& area);
// A new bitmap holding the area of the source bitmap (its left-top corner at 0,0).
HBITMAP CopyBitmapRect(HBITMAP source, const RECT& area);
// One colour laid over the area with a constant alpha (0 leaves it, 255 paints it).
void AlphaFillRect(HDC target, const RECT& area, const RGBColour& colour, uint8_t alpha);
// A two-colour gradient from the left-top corner to the right-bottom one.
void GradientFillRect(HDC target, const RECT& area, const RGBColour& from, const RGBColour& to, bool vertical);
// Left half from left to middle, right half from middle to right, both horizontal.
void DrawShadowGradient(HDC target, const RECT& area, const RGBColour& left, const RGBColour& middle,
                        const RGBColour& right);
// Turns a bitmap grey in place from its 5-5-5 blue channel; gives up silently when the
// bitmap cannot be read or copied.
void MakeGrayBitmap(HBITMAP bitmap);
