/*
 * Keeps the objects behind GDI handles (device contexts, bitmaps, brushes, pens, fonts and
 * regions) in one handle table and looks them up by kind. A new DC starts with stock objects
 * selected, and selections are counted on the object, so DeleteObject can refuse one in use until
 * the DC lets go of it. Drawing code turns an HDC into a Target through GetTarget, which finds the
 * surface and rebuilds the clip if a change marked it dirty. That clip is the surface's bounds cut
 * by the window's visible area and by the caller's own clip. SetWindowAreaQuery must be called
 * before GetDC can serve a window.
 */
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/gdi/WindowArea.h"
#include "platform/win/WideString.h"

namespace gdi {

namespace {

// Bitmaps larger than this are refused rather than risk exhausting memory.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;
// Works together with the pixel limit: 32768 × 2048 is exactly 2^26 pixels and passes, while 32768
// × 2049 is refused although both sides are within bounds.
constexpr int kMaxBitmapSide = 32768;

HandleTable& Table() { return HandleTable::Instance(); }

// While this is null, QueryWindowArea fails and GetDC returns null for any window; screen and
// memory DCs do not need it.
WindowAreaQuery g_windowArea = nullptr;

// The device-coordinate area a DC without a clip region may draw on.
constexpr RECT kWholeDevice{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// T has to be the class that belongs to the kind, as the two are passed separately. A null handle
// is answered without asking the table.
template <class T>
T* FindKind(HGDIOBJ handle, HandleKind kind) {
    return handle ? Table().Get<T>(handle, kind) : nullptr;
}

// Indexed by stock object number; a number that Stock() gives no object stays null, and
// GetStockObject returns that null. The default bitmap has no number, so it is held apart.
struct StockObjects {
    HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
    HBITMAP defaultBitmap = nullptr;
};

// The stock mark makes DeleteObject report success without removing the object, and lets a stock
// bitmap be selected into several DCs at once.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> object) {
    object->stock = true;
    return Table().Add(std::move(object));
}

HGDIOBJ StockBrush(COLORREF colour, bool hollow) {
    auto b = std::make_unique<BrushObject>();
    b->colour = colour;
    b->hollow = hollow;
    return AddStock(std::move(b));
}

HGDIOBJ StockPen(COLORREF colour, int style) {
    auto p = std::make_unique<PenObject>();
    p->colour = colour;
    p->style = style;
    return AddStock(std::move(p));
}

StockObjects& Stock() {
    // Built on first use and never freed, so the handles stay valid for the whole run.
    static StockObjects* stock = [] {
        auto* s = new StockObjects();
        s->objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
        s->objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
        s->objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
        s->objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
        s->objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
        s->objects[NULL_BRUSH] = StockBrush(0, true);
        s->objects[WHITE_PEN] = StockPen(RGB(255, 255, 255), PS_SOLID);
        s->objects[BLACK_PEN] = StockPen(RGB(0, 0, 0), PS_SOLID);
        s->objects[NULL_PEN] = StockPen(0, PS_NULL);
        auto font = std::make_unique<FontObject>();
        font->logFont = DefaultLogFont();
        HGDIOBJ systemFont = AddStock(std::move(font));
        // Every font number shares one handle, so the fixed-pitch numbers give the same font as
        // SYSTEM_FONT.
        for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
            s->objects[i] = systemFont;
        // A memory DC holds this single one-bit pixel until a real bitmap is selected into it.
        auto bitmap = MakeBitmap(PixelFormat::Mono, 1, 1, false);
        bitmap->stock = true;
        s->defaultBitmap = static_cast<HBITMAP>(Table().Add(std::move(bitmap)));
        return s;
    }();
    return *stock;
}

// DCs live in the same table but are turned away here, which is why DeleteObject and GetObjectW
// fail on an HDC. A kind accepted here must derive from GdiObject for the cast to hold.
GdiObject* FindSelectable(HGDIOBJ handle) {
    HandleObject* o = handle ? Table().FindAny(handle) : nullptr;
    if (!o) return nullptr;
    switch (o->Kind()) {
    case HandleKind::Bitmap:
    case HandleKind::Brush:
    case HandleKind::Pen:
    case HandleKind::Font:
    case HandleKind::Region: return static_cast<GdiObject*>(o);
    default: return nullptr;
    }
}

// Puts `next` into one of a DC's typed slots (pen, brush, font or bitmap), keeping the
// selection counts of both objects; returns what the slot held.
template <class Handle>
HGDIOBJ Reselect(Handle* slot, HGDIOBJ next) {
    HGDIOBJ previous = *slot;
    // The old count drops before the new one rises, so selecting the same object again leaves its
    // count unchanged. A null handle is passed over, which lets the first selection and the final
    // release use the same code.
    if (GdiObject* old = FindSelectable(previous)) --old->selections;
    if (GdiObject* now = FindSelectable(next)) ++now->selections;
    *slot = static_cast<Handle>(next);
    return previous;
}

// Only memory DCs get a bitmap. The others note the current screen generation, so GetTarget
// notices only a change that comes after their creation.
HDC AddDC(std::unique_ptr<DCObject> dc) {
    StockObjects& stock = Stock();
    Reselect(&dc->pen, stock.objects[BLACK_PEN]);
    Reselect(&dc->brush, stock.objects[WHITE_BRUSH]);
    Reselect(&dc->font, stock.objects[SYSTEM_FONT]);
    if (dc->kind == DCKind::Memory) Reselect(&dc->bitmap, stock.defaultBitmap);
    else dc->screenGeneration = ScreenBuffer::Instance().Generation();
    return static_cast<HDC>(Table().Add(std::move(dc)));
}

bool IsDisplayName(LPCWSTR name) { return name && AsciiEqualNoCase(name, u"DISPLAY"); }

// Filled in at each call, so a DC always sees the buffer's current size and address instead of a
// stored copy.
Surface ScreenSurface() {
    ScreenBuffer& screen = ScreenBuffer::Instance();
    Surface s;
    s.format = kScreenFormat;
    s.width = screen.Width();
    s.height = screen.Height();
    s.row0 = reinterpret_cast<uint8_t*>(screen.Pixels());
    s.pitch = static_cast<ptrdiff_t>(screen.Width()) * 4;
    return s;
}

// Copies the description of the surface, not its pixels: drawing through it writes into the bitmap
// or screen buffer itself. Fails only when a memory DC's bitmap can't be found.
bool SurfaceOf(DCObject* dc, Surface* out) {
    if (dc->kind != DCKind::Memory) {
        *out = ScreenSurface();
        return true;
    }
    BitmapObject* b = FindBitmap(dc->bitmap);
    if (!b) return false;
    *out = b->surface;
    return true;
}

// A window DC draws in client coordinates within the window's visible part of the screen.
bool QueryWindowArea(DCObject* dc) {
    std::vector<RECT> visible;
    if (!g_windowArea || !g_windowArea(dc->window, &dc->deviceOrigin, &visible)) return false;
    dc->systemClip.Clear();
    for (const RECT& r : visible) dc->systemClip.AddUnion(r);
    dc->systemClip.Normalize();
    // Set even when the visible list is empty, so that a fully hidden window draws nothing;
    // without the flag it would draw on the whole screen.
    dc->hasSystemClip = true;
    dc->clipDirty = true;
    return true;
}

// The system clip is already in surface coordinates, but the user clip is kept relative to the
// DC's origin and is shifted here on a copy. With the origin at (100, 50), a user clip of (0, 0,
// 10, 10) becomes (100, 50, 110, 60).
void RebuildClip(DCObject* dc, const Surface& s) {
    RectList area(s.Bounds());
    if (dc->hasSystemClip) area.Intersect(dc->systemClip);
    if (dc->hasUserClip) {
        RectList user = dc->userClip;
        user.Offset(dc->deviceOrigin.x, dc->deviceOrigin.y);
        area.Intersect(user);
    }
    dc->clip = area.Rects();
    dc->clipDirty = false;
}

RectList& UserClip(DCObject* dc) {
    if (!dc->hasUserClip) {
        // The clip starts as everything, so a first exclusion has something to cut from. The area
        // stops at a quarter of the int range, which leaves room for shifting it by the device
        // origin later.
        dc->userClip.Set(kWholeDevice);
        dc->hasUserClip = true;
    }
    // Marked before the caller makes its change; this is enough because the clip is rebuilt only
    // at the next GetTarget.
    InvalidateClip(dc);
    return dc->userClip;
}

// Corners may come in either order. With viewport x 10 and window x 4 the shift is 6, so l = 20
// and r = 5 give 11 to 26. The device origin is left out because RebuildClip adds it. Sums are
// made in 64 bits so that extreme values can't overflow before Clamp.
RECT LogicalToDevice(const DCObject* dc, int l, int t, int r, int b) {
    int64_t dx = int64_t(dc->viewportOrg.x) - dc->windowOrg.x;
    int64_t dy = int64_t(dc->viewportOrg.y) - dc->windowOrg.y;
    return RECT{Clamp(std::min(l, r) + dx), Clamp(std::min(t, b) + dy), Clamp(std::max(l, r) + dx),
                Clamp(std::max(t, b) + dy)};
}

}  // namespace

// Gives back the selection counts; without this, objects left selected could never be deleted, nor
// a bitmap be selected into another DC.
DCObject::~DCObject() {
    Reselect(&pen, nullptr);
    Reselect(&brush, nullptr);
    Reselect(&font, nullptr);
    Reselect(&bitmap, nullptr);
}

// Takes surface coordinates. Drawing into a memory bitmap needs no mark, as it changes nothing on
// the screen.
void Target::Touched(const RECT& r) const {
    if (onScreen) ScreenBuffer::Instance().MarkDirty(r);
}

DCObject* FindDC(HDC hdc) { return FindKind<DCObject>(hdc, HandleKind::DeviceContext); }
BitmapObject* FindBitmap(HGDIOBJ h) { return FindKind<BitmapObject>(h, HandleKind::Bitmap); }
BrushObject* FindBrush(HGDIOBJ h) { return FindKind<BrushObject>(h, HandleKind::Brush); }
PenObject* FindPen(HGDIOBJ h) { return FindKind<PenObject>(h, HandleKind::Pen); }
FontObject* FindFont(HGDIOBJ h) { return FindKind<FontObject>(h, HandleKind::Font); }
RegionObject* FindRegion(HGDIOBJ h) { return FindKind<RegionObject>(h, HandleKind::Region); }

void InvalidateClip(DCObject* dc) { dc->clipDirty = true; }

// Enough for reading pixels: no clip is set, so code that draws must use GetTarget. The offsets
// turn logical into surface coordinates: viewport x 10, window x 4 and device origin x 100 give dx
// = 106.
bool GetSource(HDC hdc, Target* t) {
    DCObject* dc = FindDC(hdc);
    if (!dc || !SurfaceOf(dc, &t->surface) || !t->surface.Valid()) return false;
    t->dc = dc;
    t->dx = Clamp(int64_t(dc->viewportOrg.x) - dc->windowOrg.x + dc->deviceOrigin.x);
    t->dy = Clamp(int64_t(dc->viewportOrg.y) - dc->windowOrg.y + dc->deviceOrigin.y);
    t->onScreen = dc->kind != DCKind::Memory;
    t->clip = nullptr;
    return true;
}

bool GetTarget(HDC hdc, Target* t) {
    if (!GetSource(hdc, t)) return false;
    DCObject* dc = t->dc;
    if (t->onScreen) {
        unsigned generation = ScreenBuffer::Instance().Generation();
        if (generation != dc->screenGeneration) {
            // The screen turned: a window's place on it is asked anew.
            dc->screenGeneration = generation;
            // Needed for display DCs too, since their clip was cut to the screen's former bounds.
            dc->clipDirty = true;
            if (dc->kind == DCKind::Window) QueryWindowArea(dc);
        }
    }
    // Several clip changes in a row cost one rebuild, made at the first use after them.
    if (dc->clipDirty) RebuildClip(dc, t->surface);
    // Points into the DC, so the target must not be used after the DC is deleted, and a later
    // rebuild changes what it sees.
    t->clip = &dc->clip;
    return true;
}

std::unique_ptr<BitmapObject> MakeBitmap(PixelFormat format, int width, int height, bool bottomUp) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        int64_t(width) * height > kMaxBitmapPixels)
        return nullptr;
    size_t stride = DwordAlignedStride(format, width);
    auto b = std::make_unique<BitmapObject>();
    // calloc clears the memory, so every pixel of a new bitmap starts as zero bits.
    b->storage.reset(static_cast<uint8_t*>(std::calloc(stride, static_cast<size_t>(height))));
    if (!b->storage) return nullptr;
    Surface& s = b->surface;
    s.format = format;
    s.width = width;
    s.height = height;
    s.pitch = bottomUp ? -static_cast<ptrdiff_t>(stride) : static_cast<ptrdiff_t>(stride);
    // For a bottom-up bitmap the top row is last in memory. With a stride of 8 and 3 rows, row 0
    // starts at byte 16 and the pitch is -8, so row 2 lands on byte 0.
    s.row0 = b->storage.get() + (bottomUp ? stride * (height - 1) : 0);
    return b;
}

// Passes null through, so the result of MakeBitmap can be handed in unchecked; from here on the
// table owns the bitmap.
HBITMAP AddBitmap(std::unique_ptr<BitmapObject> bitmap) {
    if (!bitmap) return nullptr;
    return static_cast<HBITMAP>(Table().Add(std::move(bitmap)));
}

}  // namespace gdi

using namespace gdi;

// ---------------------------------------------------------------------------------
// Device contexts

HDC CreateCompatibleDC(HDC hdc) {
    // The given DC is only checked, and null is accepted; nothing of its state is carried over to
    // the new DC.
    if (hdc && !FindDC(hdc)) return nullptr;
    auto dc = std::make_unique<DCObject>();
    dc->kind = DCKind::Memory;
    return AddDC(std::move(dc));
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const void*) {
    // The name may be in any letter case. It is looked for in the device argument only when the
    // driver is null.
    if (!IsDisplayName(driver) && !(driver == nullptr && IsDisplayName(device))) return nullptr;
    auto dc = std::make_unique<DCObject>();
    dc->kind = DCKind::Display;
    return AddDC(std::move(dc));
}

HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData) {
    return CreateDCW(driver, device, output, initData);
}

BOOL DeleteDC(HDC hdc) {
    DCObject* dc = FindDC(hdc);
    // DCs of a window must go back through ReleaseDC; those for the whole screen are accepted by
    // both functions.
    if (!dc || dc->kind == DCKind::Window) return FALSE;
    return Table().Remove(hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    auto dc = std::make_unique<DCObject>();
    dc->kind = hwnd ? DCKind::Window : DCKind::Display;
    dc->window = hwnd;
    // Asked before the DC enters the table, so a failure leaves no handle behind.
    if (hwnd && !QueryWindowArea(dc.get())) return nullptr;
    return AddDC(std::move(dc));
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    HDC hdc = GetDC(hwnd);
    DCObject* dc = FindDC(hdc);
    RegionObject* region = FindRegion(clip);
    if (dc && region && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        // Works on a copy, so the caller's region keeps its place while the copy moves from the
        // DC's coordinates to the screen's.
        RectList area = region->area;
        area.Offset(dc->deviceOrigin.x, dc->deviceOrigin.y);
        // A whole-screen DC has no system clip yet, and intersecting or cutting needs an area to
        // begin with.
        if (!dc->hasSystemClip) {
            dc->systemClip.Set(kWholeDevice);
            dc->hasSystemClip = true;
        }
        // When both flags are given, intersection wins.
        if (flags & DCX_INTERSECTRGN) dc->systemClip.Intersect(area);
        else dc->systemClip.Subtract(area);
        InvalidateClip(dc);
    }
    return hdc;
}

int ReleaseDC(HWND, HDC hdc) {
    DCObject* dc = FindDC(hdc);
    // A memory DC is refused with 0 and has to be ended with DeleteDC. The window argument plays
    // no part.
    if (!dc || dc->kind == DCKind::Memory) return 0;
    return Table().Remove(hdc) ? 1 : 0;
}

void SetWindowAreaQuery(WindowAreaQuery query) { g_windowArea = query; }

// ---------------------------------------------------------------------------------
// Objects

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DCObject* dc = FindDC(hdc);
    if (!dc) return nullptr;
    PixelFormat format = kScreenFormat;
    // As on the device: a bitmap compatible with a memory DC has the format of the bitmap
    // selected into it (a new memory DC holds a one-bit bitmap).
    if (dc->kind == DCKind::Memory) {
        if (BitmapObject* selected = FindBitmap(dc->bitmap)) format = selected->surface.format;
        // The alpha format is not passed on: a bitmap compatible with an Argb32 one is made as
        // Rgb32.
        if (format == PixelFormat::Argb32) format = PixelFormat::Rgb32;
    }
    return AddBitmap(MakeBitmap(format, width, height, false));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    PixelFormat format;
    switch (bitsPerPixel) {
    case 1: format = PixelFormat::Mono; break;
    case 16: format = PixelFormat::Rgb565; break;
    case 24: format = PixelFormat::Rgb24; break;
    case 32: format = PixelFormat::Rgb32; break;
    default: return nullptr;
    }
    if (planes != 1) return nullptr;
    // Comes before the stride sums below, which rely on width and height being positive and
    // bounded.
    auto b = MakeBitmap(format, width, height, false);
    if (!b) return nullptr;
    if (bits) {
        // Rows of the given bits are padded to a multiple of 16 bits.
        size_t srcStride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        // Only the bytes that hold pixels are copied, as source and bitmap pad their rows
        // differently. A one-bit row of 17 pixels takes 3 bytes, while the source moves on by 4.
        size_t rowBytes = (static_cast<size_t>(width) * bitsPerPixel + 7) / 8;
        const uint8_t* src = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y) std::memcpy(b->surface.Row(y), src + srcStride * y, rowBytes);
    }
    return AddBitmap(std::move(b));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto b = std::make_unique<BrushObject>();
    b->colour = colour & 0x00FFFFFF;
    return static_cast<HBRUSH>(Table().Add(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    // Hands out the shared stock brush; a caller that later deletes it gets TRUE and the brush
    // stays.
    if (brush->lbStyle == BS_NULL) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (brush->lbStyle != BS_SOLID) return nullptr;
    return CreateSolidBrush(brush->lbColor);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_NULL) return nullptr;
    auto p = std::make_unique<PenObject>();
    p->style = style;
    // A width of zero or less becomes one pixel.
    p->width = std::max(width, 1);
    p->colour = colour & 0x00FFFFFF;
    return static_cast<HPEN>(Table().Add(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    return Stock().objects[index];
}

// Returns what was selected before, so the caller can put it back; for a region it returns the
// clip's complexity instead. Null means failure, and the DC then keeps its pen, brush, font and
// bitmap.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DCObject* dc = FindDC(hdc);
    GdiObject* o = FindSelectable(object);
    if (!dc || !o) return nullptr;
    switch (o->Kind()) {
    case HandleKind::Bitmap: {
        if (dc->kind != DCKind::Memory) return nullptr;
        // Has to come before the next check, which would refuse the bitmap because of its
        // selection in this very DC.
        if (object == dc->bitmap) return object;
        if (o->selections > 0 && !o->stock) return nullptr;  // a bitmap lives in one DC at a time
        HGDIOBJ previous = Reselect(&dc->bitmap, object);
        // The clip is cut to the surface's bounds, and the new bitmap may have another size.
        InvalidateClip(dc);
        return previous;
    }
    case HandleKind::Brush: return Reselect(&dc->brush, object);
    case HandleKind::Pen: return Reselect(&dc->pen, object);
    case HandleKind::Font: return Reselect(&dc->font, object);
    case HandleKind::Region:
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FindSelectable(object);
    if (!o) return FALSE;
    // Tested before the selection count, since stock objects are usually selected somewhere and
    // would otherwise report failure.
    if (o->stock) return TRUE;
    if (o->selections > 0) return FALSE;
    return Table().Remove(object) ? TRUE : FALSE;
}

namespace {

template <class T>
int CopyRecord(const T& record, int size, LPVOID buffer) {
    // A null buffer asks for the size needed. A buffer that is too small gets nothing, not a part
    // of the record.
    if (!buffer) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(buffer, &record, sizeof(T));
    return static_cast<int>(sizeof(T));
}

int BitmapRecord(const BitmapObject* b, int size, LPVOID buffer) {
    const Surface& s = b->surface;
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = s.width;
    bm.bmHeight = s.height;
    bm.bmWidthBytes = static_cast<LONG>(DwordAlignedStride(s.format, s.width));
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(BitsPerPixel(s.format));
    if (b->isDib) {
        // Gives the lowest address of the pixels, which in a bottom-up bitmap is the last row. For
        // bitmaps that are not DIBs the pointer stays null.
        bm.bmBits = s.pitch < 0 ? s.Row(s.height - 1) : s.row0;
        // The longer record is given only when the stated size has room for it; a smaller size
        // gets the plain BITMAP. This also decides which size is returned for a null buffer.
        if (size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = bm;
            ds.dsBmih = b->dibHeader;
            std::memcpy(ds.dsBitfields, b->masks, sizeof(ds.dsBitfields));
            return CopyRecord(ds, size, buffer);
        }
    }
    return CopyRecord(bm, size, buffer);
}

}  // namespace

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject* o = FindSelectable(object);
    if (!o) return 0;
    switch (o->Kind()) {
    case HandleKind::Bitmap: return BitmapRecord(static_cast<BitmapObject*>(o), size, buffer);
    case HandleKind::Font: return CopyRecord(static_cast<FontObject*>(o)->logFont, size, buffer);
    case HandleKind::Brush: {
        auto* b = static_cast<BrushObject*>(o);
        LOGBRUSH lb{b->hollow ? static_cast<UINT>(BS_NULL) : static_cast<UINT>(BS_SOLID), b->colour, 0};
        return CopyRecord(lb, size, buffer);
    }
    case HandleKind::Pen: {
        auto* p = static_cast<PenObject*>(o);
        LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->colour};
        return CopyRecord(lp, size, buffer);
    }
    default: return 0;
    }
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer) { return GetObjectW(object, size, buffer); }

// ---------------------------------------------------------------------------------
// DC state

namespace {

// Sets one field of a DC's state and returns the old value, or failure for a bad DC.
template <class T>
T Exchange(HDC hdc, T DCObject::*field, T value, T failure) {
    DCObject* dc = FindDC(hdc);
    if (!dc) return failure;
    T old = dc->*field;
    dc->*field = value;
    return old;
}

template <class T>
T Read(HDC hdc, T DCObject::*field, T failure) {
    DCObject* dc = FindDC(hdc);
    return dc ? dc->*field : failure;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    // Masking to 24 bits keeps a stored colour from ever equalling CLR_INVALID, so that value
    // clearly means failure.
    return Exchange(hdc, &DCObject::textColour, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DCObject::textColour, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    return Exchange(hdc, &DCObject::bkColour, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DCObject::bkColour, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange(hdc, &DCObject::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return Read(hdc, &DCObject::bkMode, 0); }

int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > BILINEAR) return 0;
    return Exchange(hdc, &DCObject::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DCObject::stretchMode, 0); }

namespace {
BOOL SetOrigin(HDC hdc, POINT DCObject::*field, int x, int y, LPPOINT previous) {
    // Checked first because any point is a possible origin, so Exchange has no value that could
    // stand for failure.
    if (!FindDC(hdc)) return FALSE;
    // The clip needs no rebuild: the user clip is stored in device units, so it stays in place
    // when the logical origin moves.
    POINT old = Exchange(hdc, field, POINT{x, y}, POINT{0, 0});
    if (previous) *previous = old;
    return TRUE;
}
BOOL GetOrigin(HDC hdc, POINT DCObject::*field, LPPOINT origin) {
    if (!FindDC(hdc) || !origin) return FALSE;
    *origin = Read(hdc, field, POINT{0, 0});
    return TRUE;
}
}  // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetOrigin(hdc, &DCObject::viewportOrg, x, y, previous);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) { return GetOrigin(hdc, &DCObject::viewportOrg, origin); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetOrigin(hdc, &DCObject::windowOrg, x, y, previous);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) { return GetOrigin(hdc, &DCObject::windowOrg, origin); }

// ---------------------------------------------------------------------------------
// Clipping

namespace {

// The area the target may draw on now, in surface coordinates, held as few rectangles.
RectList Drawable(const Target& t) {
    RectList area;
    for (const RECT& r : *t.clip) area.AddUnion(r);
    area.Normalize();
    return area;
}

// Measures the clip that really applies, after the surface and window limits, and not just the
// region the caller set. GetTarget brings it up to date first.
int ClipComplexity(HDC hdc) {
    Target t;
    return GetTarget(hdc, &t) ? Drawable(t).Complexity() : ERROR;
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
    DCObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    InvalidateClip(dc);
    if (!region) {
        dc->hasUserClip = false;
        dc->userClip.Clear();
        return ClipComplexity(hdc);
    }
    RegionObject* r = FindRegion(region);
    // An invalid handle leaves the former user clip in force.
    if (!r) return ERROR;
    // Copies the area, so the region can be changed or deleted afterwards without touching the DC.
    // The logical origins are not applied to it, unlike the rectangles of the two functions below.
    dc->userClip = r->area;
    dc->hasUserClip = true;
    return ClipComplexity(hdc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    RectList& clip = UserClip(dc);
    clip.Subtract(LogicalToDevice(dc, left, top, right, bottom));
    // Cutting a hole splits rectangles into pieces; merging them here keeps the list short over
    // repeated calls.
    clip.Normalize();
    return ClipComplexity(hdc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    RectList& clip = UserClip(dc);
    clip.Intersect(LogicalToDevice(dc, left, top, right, bottom));
    return ClipComplexity(hdc);
}

int GetClipBox(HDC hdc, LPRECT box) {
    Target t;
    if (!box || !GetTarget(hdc, &t)) return ERROR;
    RectList area = Drawable(t);
    // These bounds are in surface coordinates, and taking off dx and dy turns them back into
    // logical ones: a left edge of 106 with dx = 106 gives 0.
    RECT b = area.Bounds();
    *box = RECT{b.left - t.dx, b.top - t.dy, b.right - t.dx, b.bottom - t.dy};
    // Without this an empty area would come back as an empty rectangle moved by the offsets.
    if (area.Empty()) *box = RECT{0, 0, 0, 0};
    return area.Complexity();
}
