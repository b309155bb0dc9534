/*
 * Wraps a memory DC and its selected bitmap in one holder, and builds screen capture, bitmap
 * copying, translucent and gradient fills and greying on GDI calls. Create makes a bitmap and
 * hands it to Attach, which fills the fields only once every step has succeeded; Release undoes
 * both. Functions that return a bitmap detach it from a local holder first, so that the holder's
 * destructor removes just the DC.
 */
#include "graphics/MemoryDC.h"


namespace {

// A DC of the screen for the time of a call, when no reference DC was given.
class ScreenReference {
public:
    // Only a DC fetched here is released later; one passed in stays with the caller.
    explicit ScreenReference(HDC given) : dc_(given ? given : GetDC(nullptr)), own_(!given) {}
    ~ScreenReference() {
        if (own_ && dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenReference(const ScreenReference&) = delete;
    ScreenReference& operator=(const ScreenReference&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    bool own_;
};

// GradientFill takes 16-bit channels, so the byte moves into the high half: 0x80 becomes 0x8000.
COLOR16 Widen(BYTE channel) { return static_cast<COLOR16>(channel << 8); }

}  // namespace

CMemoryDC::CMemoryDC(HDC reference, int cx, int cy, bool colour) { Create(reference, cx, cy, colour); }

CMemoryDC::CMemoryDC(HDC reference, HBITMAP source) { Attach(reference, source); }

CMemoryDC::~CMemoryDC() { Release(); }

int CMemoryDC::Create(HDC reference, int cx, int cy, bool colour) {
    Release();
    ScreenReference ref(reference);
    // Compatible with the reference DC, not with the new memory DC (which would give a
    // one-bit bitmap).
    HBITMAP made = colour ? CreateCompatibleBitmap(ref.dc(), cx, cy) : CreateBitmap(cx, cy, 1, 1, nullptr);
    if (!made) return 0;
    // Ownership passes only when Attach succeeds; after a failure the new bitmap still belongs to
    // this call and is deleted here.
    if (!Attach(ref.dc(), made, true)) {
        DeleteObject(made);
        return 0;
    }
    return 1;
}

int CMemoryDC::Attach(HDC reference, HBITMAP source, bool owns) {
    Release();
    BITMAP bm{};
    // Reading the size first also rejects a stale handle before there is a DC to undo.
    if (!GetObject(source, sizeof(bm), &bm)) return 0;
    HDC made = CreateCompatibleDC(reference);
    if (!made) return 0;
    HGDIOBJ old = SelectObject(made, source);
    // A bitmap can be selected into one DC at a time, so this fails while another DC holds it.
    if (!old) {
        DeleteDC(made);
        return 0;
    }
    dc = made;
    previous = old;
    bitmap = source;
    width = bm.bmWidth;
    height = bm.bmHeight;
    ownsBitmap = owns;
    return 1;
}

void CMemoryDC::Fill(const RGBColour& colour, const RECT& area) {
    HBRUSH brush = CreateSolidBrush(colour.ToColorRef());
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void CMemoryDC::Release() {
    if (!dc) return;
    // The DC's first bitmap goes back in before anything is deleted, because GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, previous);
    DeleteDC(dc);
    if (ownsBitmap) DeleteObject(bitmap);
    dc = nullptr;
    width = height = 0;
    bitmap = nullptr;
    previous = nullptr;
    ownsBitmap = false;
}

HBITMAP CMemoryDC::DetachBitmap() {
    if (!dc) return nullptr;
    // Deselecting lets the caller select the bitmap elsewhere or delete it. Drawing through this
    // DC no longer reaches it.
    SelectObject(dc, previous);
    ownsBitmap = false;
    return bitmap;
}

bool CMemoryDC::CaptureScreen(const RECT& area) {
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    bool made = display && Create(display, area.right - area.left, area.bottom - area.top, true);
    if (made) BitBlt(dc, 0, 0, width, height, display, area.left, area.top, SRCCOPY);
    if (display) DeleteDC(display);
    return made;
}

HBITMAP CaptureScreenRect(const RECT& area) {
    CMemoryDC capture;
    if (!capture.CaptureScreen(area)) return nullptr;
    return capture.DetachBitmap();
}

HBITMAP CopyBitmapRect(HBITMAP source, const RECT& area) {
    CMemoryDC from, to;
    if (!from.Attach(nullptr, source)) return nullptr;
    // Compatible with the source's DC: the copy has the source's pixel format.
    if (!to.Create(from.dc, area.right - area.left, area.bottom - area.top, true)) return nullptr;
    BitBlt(to.dc, 0, 0, to.width, to.height, from.dc, area.left, area.top, SRCCOPY);
    return to.DetachBitmap();
}

void AlphaFillRect(HDC target, const RECT& area, const RGBColour& colour, uint8_t alpha) {
    CMemoryDC pixel;
    if (!pixel.Create(target, 1, 1, true)) return;
    SetPixel(pixel.dc, 0, 0, colour.ToColorRef());
    // The zero format field means that the pixel's own alpha is ignored and only the constant one
    // counts.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    // The single pixel is stretched over the whole area.
    AlphaBlend(target, area.left, area.top, area.right - area.left, area.bottom - area.top, pixel.dc, 0, 0, 1, 1,
               blend);
}

void GradientFillRect(HDC target, const RECT& area, const RGBColour& from, const RGBColour& to, bool vertical) {
    TRIVERTEX v[2] = {
        {area.left, area.top, Widen(from.red), Widen(from.green), Widen(from.blue), 0},
        {area.right, area.bottom, Widen(to.red), Widen(to.green), Widen(to.blue), 0},
    };
    GRADIENT_RECT rect{0, 1};
    GradientFill(target, v, 2, &rect, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void DrawShadowGradient(HDC target, const RECT& area, const RGBColour& left, const RGBColour& middle,
                        const RGBColour& right) {
    // The halves share this edge without overlapping, as right edges are exclusive: 10 to 21
    // splits into 10 to 15 and 15 to 21.
    LONG half = area.left + (area.right - area.left) / 2;
    GradientFillRect(target, RECT{area.left, area.top, half, area.bottom}, left, middle, false);
    GradientFillRect(target, RECT{half, area.top, area.right, area.bottom}, middle, right, false);
}

void MakeGrayBitmap(HBITMAP bitmap) {
    BITMAP bm{};
    if (!GetObject(bitmap, sizeof(bm), &bm)) return;
    // A 5-5-5 DIB section of the bitmap's size: whatever the bitmap's own depth, the copy
    // into it yields 16-bit pixels whose low five bits are blue.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height stores the top row first, so row y starts at stride * y.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP grey = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!grey) return;
    {
        // This inner scope ends before the section is deleted, so that work has deselected it by
        // then.
        CMemoryDC source, work;
        if (source.Attach(nullptr, bitmap) && work.Attach(nullptr, grey)) {
            BitBlt(work.dc, 0, 0, bm.bmWidth, bm.bmHeight, source.dc, 0, 0, SRCCOPY);
            // DIB rows are padded to four bytes: three pixels take 6 bytes but a stride of 8.
            size_t stride = ((static_cast<size_t>(bm.bmWidth) * 16 + 31) / 32) * 4;
            for (LONG y = 0; y < bm.bmHeight; ++y) {
                uint16_t* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + stride * y);
                // 0x421 has bits 0, 5 and 10 set, so multiplying copies blue into all three
                // fields: 10 gives 0x294A, and the largest value, 31, gives 0x7FFF, which still
                // fits.
                for (LONG x = 0; x < bm.bmWidth; ++x) row[x] = static_cast<uint16_t>((row[x] & 0x1F) * 0x421);
            }
            BitBlt(source.dc, 0, 0, bm.bmWidth, bm.bmHeight, work.dc, 0, 0, SRCCOPY);
        }
    }
    DeleteObject(grey);
}
