#pragma once
// The objects behind GDI handles, and the drawing target a DC resolves to. Internal to
// the drawing layer.

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gdi/RectList.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Handle.h"

namespace gdi {

class RealizedFont;

// Objects that can be selected into DCs count their selections, so that deleting one
// still in use fails as on the device.
struct GdiObject : HandleObject {
    explicit GdiObject(HandleKind kind) : HandleObject(kind) {}
    bool stock = false;
    int selections = 0;
};

// Pixel memory from calloc: large bitmaps then come as pages the system zeroes when they
// are first touched, instead of being cleared in a pass of their own before use.
struct FreePixels {
    void operator()(uint8_t* p) const { std::free(p); }
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(HandleKind::Bitmap) {}
    Surface surface;
    std::unique_ptr<uint8_t[], FreePixels> storage;
    bool isDib = false;
    BITMAPINFOHEADER dibHeader{};
    DWORD masks[3] = {0, 0, 0};
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(HandleKind::Brush) {}
    bool hollow = false;
    COLORREF colour = 0;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(HandleKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(HandleKind::Font) {}
    LOGFONTW logFont{};
    std::shared_ptr<RealizedFont> realized;  // made on first use
    unsigned generation = 0;                 // the font generation it was made in
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(HandleKind::Region) {}
    RectList area;
};

enum class DCKind : uint8_t { Memory, Display, Window };

struct DCObject : HandleObject {
    DCObject() : HandleObject(HandleKind::DeviceContext) {}
    ~DCObject() override;

    DCKind kind = DCKind::Memory;
    HBITMAP bitmap = nullptr;  // memory DCs
    HWND window = nullptr;     // window DCs
    POINT deviceOrigin{0, 0};  // where device 0,0 lies on the surface (a window's client origin)
    RectList systemClip;       // window DCs: the visible part, in surface coordinates
    bool hasSystemClip = false;
    unsigned screenGeneration = 0;

    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT current{0, 0};
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};

    bool hasUserClip = false;
    RectList userClip;  // device coordinates

    // The effective clip in surface coordinates, rebuilt when anything it depends on changes.
    bool clipDirty = true;
    std::vector<RECT> clip;
};

// Coordinates beyond this lie outside every surface; holding values to it keeps every
// sum of a coordinate, an origin and a size inside the range of int.
constexpr int64_t kCoordLimit = int64_t(1) << 28;
inline LONG Clamp(int64_t v) { return static_cast<LONG>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v); }

// Where a DC draws: its surface, how logical coordinates map onto it and which parts
// of it may change.
struct Target {
    DCObject* dc = nullptr;
    Surface surface;
    int dx = 0;  // surface x = logical x + dx
    int dy = 0;
    const std::vector<RECT>* clip = nullptr;  // surface coordinates, never outside the surface
    bool onScreen = false;

    LONG X(int64_t logical) const { return Clamp(logical + dx); }
    LONG Y(int64_t logical) const { return Clamp(logical + dy); }
    RECT ToSurface(const RECT& logical) const {
        return RECT{X(logical.left), Y(logical.top), X(logical.right), Y(logical.bottom)};
    }
    // Tells the screen which part changed (a no-op for bitmaps).
    void Touched(const RECT& surfaceRect) const;
};

DCObject* FindDC(HDC hdc);
BitmapObject* FindBitmap(HGDIOBJ handle);
BrushObject* FindBrush(HGDIOBJ handle);
PenObject* FindPen(HGDIOBJ handle);
FontObject* FindFont(HGDIOBJ handle);
RegionObject* FindRegion(HGDIOBJ handle);

// Resolves a DC to its drawing target; false for a bad handle or a DC with nothing to
// draw on.
bool GetTarget(HDC hdc, Target* target);
// A source for blits: the DC's surface, with its coordinate mapping (no clipping).
bool GetSource(HDC hdc, Target* source);
void InvalidateClip(DCObject* dc);

// Makes a bitmap object with zeroed pixels; null when the size is not drawable or the
// memory cannot be had.
std::unique_ptr<BitmapObject> MakeBitmap(PixelFormat format, int width, int height, bool bottomUp);
HBITMAP AddBitmap(std::unique_ptr<BitmapObject> bitmap);

// The pixel format of bitmaps compatible with the screen.
constexpr PixelFormat kScreenFormat = PixelFormat::Rgb32;

// Calls fn(piece) for each part of rect (surface coordinates) inside the target's clip.
template <class Fn>
void ForEachClipped(const Target& t, const RECT& rect, Fn&& fn) {
    if (RectEmpty(rect)) return;
    for (const RECT& c : *t.clip) {
        RECT piece = RectIntersection(c, rect);
        if (!RectEmpty(piece)) fn(piece);
    }
}

}  // namespace gdi
