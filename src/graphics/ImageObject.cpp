/*
 * Loads pictures through the Imaging API and draws them from one of two states: as an IImage drawn
 * anew on each call, or as a bitmap rendered once into a memory DC. The loaders create an IImage
 * and pass it to Attach, which replaces the old picture, reads the sizes and, if asked, calls
 * Prerender to switch to the second state. Callers give source rectangles in full picture pixels;
 * the drawing methods convert them to the decoded bitmap's pixels or to the image's physical
 * units. The tiled and nine-part drawing is built from the simpler draws.
 */
#include "graphics/ImageObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/MemoryDC.h"
#include "platform/win/Resource.h"

namespace {

// Releases a COM pointer and clears it.
template <class T>
void Drop(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// Returns a reference the caller must release, or null on failure. COM has to be initialised on
// the calling thread.
IImagingFactory* CreateImagingFactory() {
    IImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return nullptr;
    return factory;
}

CImageObject::CImageObject() = default;

CImageObject::~CImageObject() { Release(); }

void CImageObject::Release() {
    if (cached) {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // in first.
        SelectObject(cacheDC, previous);
        DeleteObject(cache);
        DeleteDC(cacheDC);
    } else {
        Drop(image);
    }
    image = nullptr;
    width = height = 0;
    decodedWidth = decodedHeight = 0;
    cache = nullptr;
    previous = nullptr;
    cacheDC = nullptr;
    cached = false;
}

// Takes over the caller's reference to picture without adding one. A null picture empties the
// object, and keepImage overrides prerender.
bool CImageObject::Attach(IImage* picture, bool keepImage, bool prerender) {
    Release();
    image = picture;
    if (image) {
        ImageInfo info{};
        if (SUCCEEDED(image->GetImageInfo(&info))) {
            width = static_cast<int>(info.Width);
            height = static_cast<int>(info.Height);
        }
        // Starts from the picture's own size, so if the call fills nothing in, the picture counts
        // as not reduced.
        SIZE decoded{width, height};
        image->GetDecodedSize(&decoded);
        decodedWidth = static_cast<int>(decoded.cx);
        decodedHeight = static_cast<int>(decoded.cy);
        image->GetPhysicalDimension(&physical);
        if (!keepImage && prerender) Prerender(true);
    }
    return HasPicture();
}

bool CImageObject::LoadFile(const std::u16string& path, bool keepImage, bool prerender, SIZE least) {
    IImagingFactory* factory = CreateImagingFactory();
    IImage* picture = nullptr;
    if (factory)
        factory->CreateImageFromFileAtSize(reinterpret_cast<const WCHAR*>(path.c_str()), UINT(least.cx),
                                           UINT(least.cy), &picture);
    // The image holds what it needs itself, so the factory can be released before the image is
    // used.
    Drop(factory);
    return Attach(picture, keepImage, prerender);
}

bool CImageObject::LoadMemory(const void* data, size_t size, bool keepImage, bool prerender, SIZE least) {
    // Returns before Attach, so the present picture stays. A failed decode instead reaches Attach
    // with null and empties the object.
    if (!data || size == 0) return false;
    IImagingFactory* factory = CreateImagingFactory();
    IImage* picture = nullptr;
    // The API takes a 32-bit size; a larger buffer is refused here because the cast would cut its
    // size.
    if (factory && size <= 0xFFFFFFFFu)
        factory->CreateImageFromBufferAtSize(data, static_cast<UINT>(size), BufferDisposalFlagNone, UINT(least.cx),
                                             UINT(least.cy), &picture);
    Drop(factory);
    return Attach(picture, keepImage, prerender);
}

bool CImageObject::ReadReducibleSize(const std::u16string& path, SIZE* size) {
    IImagingFactory* factory = CreateImagingFactory();
    bool ok = factory && SUCCEEDED(factory->GetReducibleSizeFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), size));
    Drop(factory);
    return ok;
}

bool CImageObject::ReadReducibleSize(const void* data, size_t size, SIZE* pictureSize) {
    if (!data || size == 0 || size > 0xFFFFFFFFu) return false;
    IImagingFactory* factory = CreateImagingFactory();
    bool ok = factory && SUCCEEDED(factory->GetReducibleSizeFromBuffer(data, static_cast<UINT>(size), pictureSize));
    Drop(factory);
    return ok;
}

bool CImageObject::LoadResource(HINSTANCE module, int resourceId, bool keepImage, bool prerender) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), u"GIF");
    DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (size == 0) return Attach(nullptr, keepImage, prerender);
    // Resource bytes live as long as the module, so the image may keep pointing at them.
    const void* data = LockResource(::LoadResource(module, resource));
    IImagingFactory* factory = CreateImagingFactory();
    IImage* picture = nullptr;
    if (factory && data) factory->CreateImageFromBuffer(data, size, BufferDisposalFlagNone, &picture);
    Drop(factory);
    return Attach(picture, keepImage, prerender);
}

// Draws the image once at its decoded size into a bitmap that later draws copy from. Returns 1 on
// success. On failure it returns 0 and leaves image in place, so drawing goes on through the image
// itself.
int CImageObject::Prerender(bool releaseImage) {
    if (!image) return 0;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a one-pixel monochrome bitmap and
    // would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, decodedWidth, decodedHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = dc && bitmap ? SelectObject(dc, bitmap) : nullptr;
    bool drawn = false;
    if (old) {
        RECT all{0, 0, decodedWidth, decodedHeight};
        // An opaque picture covers every pixel, so only one with alpha shows the key colour.
        ImageInfo info{};
        // When the image information cannot be read, the picture is treated as having alpha, so
        // the bitmap never starts with undefined pixels showing through.
        if (FAILED(image->GetImageInfo(&info)) || (info.Flags & ImageFlagsHasAlpha)) {
            HBRUSH brush = CreateSolidBrush(key.ToColorRef());
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
        drawn = SUCCEEDED(image->Draw(dc, &all, nullptr));
    }
    // Cleans up whichever of the steps succeeded, in the order GDI needs: deselect, delete the
    // bitmap, delete the DC.
    if (!drawn) {
        if (old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return 0;
    }
    cacheDC = dc;
    cache = bitmap;
    previous = old;
    cached = true;
    if (releaseImage) image->Release();
    image = nullptr;  // when not released it belongs elsewhere
    return 1;
}

// Renders the source's image over another key colour into a bitmap of this object's own. The
// source must still hold its image, so a prerendered one gives false and leaves this object
// unchanged.
bool CImageObject::ShareWithKeyColour(const CImageObject& source, RGBColour keyColour) {
    if (!source.image) return false;
    Release();
    image = source.image;  // borrowed: no reference of its own
    width = source.width;
    height = source.height;
    decodedWidth = source.decodedWidth;
    decodedHeight = source.decodedHeight;
    physical = source.physical;
    key = keyColour;
    // Passing false keeps Prerender from releasing the source's reference.
    if (Prerender(false)) return true;
    // Without this, the next Release would drop a reference this object never took.
    image = nullptr;  // the borrowed image stays the source's alone
    width = height = decodedWidth = decodedHeight = 0;
    return false;
}

// The smaller of the two axis ratios, or 1 without a size: a 1000 x 800 picture decoded to 500 x
// 401 gives 0.5.
double CImageObject::DecodedScale() const {
    if (width <= 0 || height <= 0) return 1;
    return std::min(double(decodedWidth) / width, double(decodedHeight) / height);
}

// Exchanges ownership along with the pointers, so no reference counts change. Every member has to
// be swapped: a cache paired with the wrong cached flag would be released the wrong way.
void CImageObject::Swap(CImageObject& other) {
    std::swap(image, other.image);
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(decodedWidth, other.decodedWidth);
    std::swap(decodedHeight, other.decodedHeight);
    std::swap(physical, other.physical);
    std::swap(cache, other.cache);
    std::swap(previous, other.previous);
    std::swap(cacheDC, other.cacheDC);
    std::swap(key, other.key);
    std::swap(cached, other.cached);
    std::swap(smooth, other.smooth);
}

RECT CImageObject::ToDecoded(const RECT& r) const {
    if (!IsReduced()) return r;
    double kx = double(decodedWidth) / width, ky = double(decodedHeight) / height;
    // Edges are rounded instead of widths, so rectangles that touch in the picture still touch in
    // the bitmap. At a scale of 0.25, an edge at 10 becomes 2.5 and rounds to 3.
    auto at = [](LONG v, double k) { return static_cast<LONG>(std::lround(v * k)); };
    return RECT{at(r.left, kx), at(r.top, ky), at(r.right, kx), at(r.bottom, ky)};
}

bool CImageObject::StretchCopy(HDC hdc, const RECT& source, const RECT& d) {
    RECT s = ToDecoded(source);
    // The DC belongs to the caller, so its stretch mode is put back afterwards.
    int mode = GetStretchBltMode(hdc);
    if (smooth) SetStretchBltMode(hdc, BILINEAR);
    BOOL ok = StretchBlt(hdc, d.left, d.top, Width(d), Height(d), cacheDC, s.left, s.top, Width(s), Height(s), SRCCOPY);
    SetStretchBltMode(hdc, mode);
    return ok;
}

// IImage::Draw takes its source rectangle in hundredths of a millimetre. For a picture 200 pixels
// wide with physical.cx 5292, pixel 100 becomes 2646; a zero width or height gives 0 instead of a
// division by zero.
RECT CImageObject::ToPhysical(const RECT& r) const {
    auto x = [&](LONG v) { return width ? static_cast<LONG>(static_cast<double>(v) / width * physical.cx) : 0; };
    auto y = [&](LONG v) { return height ? static_cast<LONG>(static_cast<double>(v) / height * physical.cy) : 0; };
    return RECT{x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

// stretch matters only for the cached bitmap, where false shows the top left part at 1:1. The
// image itself is scaled into d either way.
bool CImageObject::DrawWhole(HDC hdc, const RECT& d, bool stretch) {
    if (cached) {
        if (stretch)
            return StretchBlt(hdc, d.left, d.top, Width(d), Height(d), cacheDC, 0, 0, decodedWidth, decodedHeight,
                              SRCCOPY);
        return Draw(hdc, RECT{0, 0, Width(d), Height(d)}, d, false);
    }
    return image && SUCCEEDED(image->Draw(hdc, &d, nullptr));
}

bool CImageObject::Draw(HDC hdc, const RECT& s, const RECT& d, bool stretch) {
    if (cached) {
        if (stretch) return StretchCopy(hdc, s, d);
        // At 1:1 the size comes from d, and the right and bottom of s are not used.
        if (!IsReduced()) return BitBlt(hdc, d.left, d.top, Width(d), Height(d), cacheDC, s.left, s.top, SRCCOPY);
        // 1:1 in picture pixels is a stretch of the fewer pixels decoded.
        return StretchCopy(hdc, RECT{s.left, s.top, s.left + Width(d), s.top + Height(d)}, d);
    }
    if (!image) return false;
    RECT mapped = ToPhysical(s);
    return SUCCEEDED(image->Draw(hdc, &d, &mapped));
}

// From the bitmap, pixels of the key colour are left out and the target shows through. Without a
// bitmap the image's own alpha does this.
bool CImageObject::DrawKeyed(HDC hdc, const RECT& s, const RECT& d) {
    if (cached) {
        RECT c = ToDecoded(s);
        return TransparentImage(hdc, d.left, d.top, Width(d), Height(d), cacheDC, c.left, c.top, Width(c), Height(c),
                                key.ToColorRef());
    }
    if (!image) return false;
    RECT mapped = ToPhysical(s);
    return SUCCEEDED(image->Draw(hdc, &d, &mapped));
}

void CImageObject::DrawTiled(HDC hdc, const RECT& s, const RECT& d) {
    LONG sw = Width(s), sh = Height(s);
    if (sw <= 0 || sh <= 0 || !HasPicture()) return;
    // Only the tiles that reach the DC's clip are drawn, however small the tile.
    RECT clip{};
    if (GetClipBox(hdc, &clip) == ERROR) return;
    // Skips whole tiles only, so the pattern stays aligned to d: with tiles 10 wide and a clip
    // starting 35 pixels in, drawing begins at 30.
    LONG x0 = d.left + std::max<LONG>(0, (clip.left - d.left) / sw) * sw;
    LONG y0 = d.top + std::max<LONG>(0, (clip.top - d.top) / sh) * sh;
    LONG x1 = std::min(d.right, clip.right), y1 = std::min(d.bottom, clip.bottom);
    for (LONG x = x0; x < x1; x += sw) {
        for (LONG y = y0; y < y1; y += sh) {
            // The last tile is cut at the destination's edge and not shrunk: a width of 25 with
            // tiles of 10 gives pieces of 10, 10 and 5.
            LONG pw = std::min(sw, d.right - x), ph = std::min(sh, d.bottom - y);
            RECT piece{s.left, s.top, s.left + pw, s.top + ph}, at{x, y, x + pw, y + ph};
            if (cached) Draw(hdc, piece, at, false);
            else DrawKeyed(hdc, piece, at);
        }
    }
}

void CImageObject::DrawTiled(HDC hdc, const RECT& destination) {
    DrawTiled(hdc, RECT{0, 0, width, height}, destination);
}

// Keeps the four corners at their size and fills the edges and the centre between them. c is the
// centre in picture pixels, d the whole target. outCentre is set only when the centre is left to
// the caller, and not on the early returns.
bool CImageObject::DrawNineGrid(HDC hdc, const RECT& d, const RECT& c, bool drawCentre, bool stretch,
                                RECT* outCentre) {
    if (!HasPicture()) return false;
    const LONG W = width, H = height;
    // Too narrow for the two fixed sides: only the picture's left part, stretched to the height.
    if (W - (c.right - c.left) > Width(d)) return Draw(hdc, RECT{0, 0, Width(d), H}, d, true);
    if (c.right - c.left >= W || c.bottom - c.top >= H) return false;
    const LONG right = W - c.right, bottom = H - c.bottom;
    // The fixed sides are taken off the target: from 0 to 100 with sides of 10 each, the inner
    // part runs from 10 to 90.
    RECT inner{d.left + c.left, d.top + c.top, d.right - right, d.bottom - bottom};
    auto part = [&](const RECT& source, const RECT& target) {
        if (stretch) Draw(hdc, source, target, true);
        else DrawTiled(hdc, source, target);
    };
    if (drawCentre) part(c, inner);
    else if (outCentre) *outCentre = inner;
    part(RECT{c.left, 0, c.right, c.top}, RECT{inner.left, d.top, inner.right, d.top + c.top});
    part(RECT{c.left, c.bottom, c.right, H}, RECT{inner.left, inner.bottom, inner.right, d.bottom});
    part(RECT{0, c.top, c.left, c.bottom}, RECT{d.left, inner.top, d.left + c.left, inner.bottom});
    part(RECT{c.right, c.top, W, c.bottom}, RECT{inner.right, inner.top, d.right, inner.bottom});
    auto corner = [&](const RECT& source, LONG x, LONG y) {
        // Corners are drawn keyed, so rounded ones let the background show through.
        DrawKeyed(hdc, source, RECT{x, y, x + Width(source), y + Height(source)});
    };
    corner(RECT{0, 0, c.left, c.top}, d.left, d.top);
    corner(RECT{c.right, 0, W, c.top}, inner.right, d.top);
    corner(RECT{0, c.bottom, c.left, H}, d.left, inner.bottom);
    corner(RECT{c.right, c.bottom, W, H}, inner.right, inner.bottom);
    return true;
}

// Works only while the IImage is held; a prerendered picture returns false. The turned picture
// goes into out already prerendered.
bool CImageObject::Rotate(float degrees, CImageObject& out) {
    if (!image) return false;
    IImagingFactory* factory = CreateImagingFactory();
    IBitmapImage* bitmap = nullptr;
    IBasicBitmapOps* ops = nullptr;
    IBitmapImage* turned = nullptr;
    IImage* result = nullptr;
    bool ok = factory &&
              SUCCEEDED(factory->CreateBitmapFromImage(image, 0, 0, PixelFormatDontCare, InterpolationHintDefault,
                                                       &bitmap)) &&
              SUCCEEDED(bitmap->QueryInterface(IID_IBasicBitmapOps, reinterpret_cast<void**>(&ops))) &&
              SUCCEEDED(ops->Rotate(degrees, InterpolationHintDefault, &turned)) &&
              SUCCEEDED(turned->QueryInterface(IID_IImage, reinterpret_cast<void**>(&result)));
    // Each step runs only if the one before succeeded, and the pointers start as null, so these
    // calls release just what was created. result has its own reference and outlives turned.
    Drop(turned);
    Drop(ops);
    Drop(bitmap);
    Drop(factory);
    if (!ok) return false;
    out.Attach(result, false, true);
    return true;
}

// Cuts the picture to a rounded rectangle with two AND copies and one OR: the picture is blacked
// out outside the shape, the target inside it, and the two are then combined.
void CImageObject::DrawRounded(HDC hdc, const RECT& destination, int ellipseWidth, int ellipseHeight) {
    int w = Width(destination), h = Height(destination);
    CMemoryDC mask, picture;
    if (!mask.Create(hdc, w, h, false) || !picture.Create(hdc, w, h, true)) return;
    PatBlt(mask.dc, 0, 0, w, h, WHITENESS);
    HGDIOBJ oldBrush = SelectObject(mask.dc, GetStockObject(BLACK_BRUSH));
    // Inset by one pixel, so the outermost pixels of the target keep their background.
    RoundRect(mask.dc, 1, 1, w - 1, h - 1, ellipseWidth, ellipseHeight);
    SelectObject(mask.dc, oldBrush);
    DrawWhole(picture.dc, RECT{0, 0, w, h}, true);
    // Copying a one-bit mask to a colour DC turns 0 bits into the text colour and 1 bits into the
    // background colour. These settings invert the mask, so the rounded area turns white and keeps
    // the picture while the outside turns black.
    SetBkColor(picture.dc, RGB(0, 0, 0));
    SetTextColor(picture.dc, RGB(255, 255, 255));
    BitBlt(picture.dc, 0, 0, w, h, mask.dc, 0, 0, SRCAND);
    // Here the mask must come out black inside and white outside, which relies on hdc having black
    // text and a white background, the GDI defaults.
    BitBlt(hdc, destination.left, destination.top, w, h, mask.dc, 0, 0, SRCAND);
    BitBlt(hdc, destination.left, destination.top, w, h, picture.dc, 0, 0, SRCPAINT);
}
