/*
 * Keeps sourceRect, the part of the picture plane shown in viewRect, and derives zoom, scrolling
 * and painting from that pair. The fits go through Store, which records view, picture size, mode
 * and alignment, and place sourceRect only if picture and view both have an area. Zooming,
 * dragging and resizing then change sourceRect but keep the view's aspect ratio, so one horizontal
 * scale serves both axes. After a drag, GetOverscroll compares it with a fresh fit, and
 * GetDrawRects clips it to the picture and maps what is left to the screen.
 */
#include "engine/picture/PictureViewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Coordinates handed to the integer rounding stay within this, so that a picture scrolled
// or zoomed far out of view still gives rectangles whose sides and widths fit 32 bits.
constexpr double kRoundLimit = 1 << 29;

// v held to -limit..limit; NaN, which nothing here should produce, becomes -limit.
double Bounded(double v, double limit) { return v >= -limit ? (v <= limit ? v : limit) : -limit; }

void RoundBounded(DRect d, RECT* r) {
    d.left = Bounded(d.left, kRoundLimit);
    d.top = Bounded(d.top, kRoundLimit);
    d.right = Bounded(d.right, kRoundLimit);
    d.bottom = Bounded(d.bottom, kRoundLimit);
    RoundDRect(d, r);
}

// The bound comes before the cast because converting a double beyond the range of LONG is
// undefined in C++. The fraction is dropped, so -1.5 gives -1.
LONG TruncBounded(double v) {
    return static_cast<LONG>(Bounded(v, static_cast<double>(std::numeric_limits<LONG>::max())));
}

// Half the difference, truncated toward zero, taken on integers as the fits want it.
double HalfDifference(long long a, long long b) { return static_cast<double>((a - b) / 2); }

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool HasArea(const DRect& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

bool DRectIsZero(const DRect& r) { return r.left == 0.0 && r.top == 0.0 && r.right == 0.0 && r.bottom == 0.0; }

void DRectOffset(DRect& r, double dx, double dy) {
    if (DRectIsZero(r)) return;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

BOOL PictureViewport::IsValid() const { return pictureWidth > 0 && pictureHeight > 0 && !IsEmpty(viewRect); }

double PictureViewport::ViewWidth() const { return static_cast<double>(viewRect.right) - viewRect.left; }

double PictureViewport::ViewHeight() const { return static_cast<double>(viewRect.bottom) - viewRect.top; }

// The values are stored even when nothing can be placed, because SetViewRect later fits the
// picture from the stored size, mode and alignment. On false the caller must return at once: the
// fits divide by the view's width and height.
bool PictureViewport::Store(const RECT& view, int width, int height, int viewMode, int align) {
    viewRect = view;
    pictureWidth = width;
    pictureHeight = height;
    mode = viewMode;
    alignment = align;
    if (IsValid()) return true;
    sourceRect = DRect{};  // nothing to place, and nothing to divide by
    return false;
}

// ---- Fitting -----------------------------------------------------------------------

void PictureViewport::FitPage(const RECT& view, int width, int height) {
    if (!Store(view, width, height, kPictureModeWhole, kPictureAlignCentre)) return;
    const double W = width, H = height;
    const double sx = W / ViewWidth(), sy = H / ViewHeight();
    // The axis with more picture pixels per screen pixel sets the scale, and the other gets equal
    // margins. A 1000x500 picture in a 500x500 view has sx 2 and sy 1, so hs is 1000 and y is
    // -250: the source runs from -250 to 750.
    if (sx > sy) {
        const double hs = (H / sy) * sx, y = (H - hs) * 0.5;
        sourceRect = {0, y, W, y + hs};
    } else {
        const double ws = (W / sx) * sy, x = (W - ws) * 0.5;
        sourceRect = {x, 0, x + ws, H};
    }
}

void PictureViewport::FitWidth(const RECT& view, int width, int height) {
    if (!Store(view, width, height, kPictureModeFitWidth, kPictureAlignCentre)) return;
    const double W = width, H = height;
    // The picture rows that fit at this scale: an 800x1200 picture in a 400x300 view gives 600, so
    // its upper half shows first.
    const double hs = W / ViewWidth() * ViewHeight();
    if (hs > H) {
        const double d = (hs - H) * 0.5;
        sourceRect = {0, -d, W, hs - d};
    } else {
        sourceRect = {0, 0, W, hs};
    }
}

void PictureViewport::FitHeight(const RECT& view, int width, int height, int align) {
    if (!Store(view, width, height, kPictureModeFitHeight, align)) return;
    const double W = width, H = height;
    const double ws = H / ViewHeight() * ViewWidth();
    // Alignment counts only when the picture is wider than the view. A 2000x1000 picture in a
    // 500x500 view gives ws 1000, shown as columns 500 to 1500 centred, 1000 to 2000 top right,
    // and 0 to 1000 otherwise.
    if (ws > W) {
        const double d = (ws - W) * 0.5;
        sourceRect = {-d, 0, ws - d, H};
    } else if (align == kPictureAlignCentre) {
        const double x = (W - ws) * 0.5;
        sourceRect = {x, 0, x + ws, H};
    } else if (align == kPictureAlignTopRight) {
        sourceRect = {W - ws, 0, W, H};
    } else {
        sourceRect = {0, 0, ws, H};
    }
}

void PictureViewport::ActualSize(const RECT& view, int width, int height, int align) {
    if (!Store(view, width, height, kPictureModeActualSize, align)) return;
    const long long vw = static_cast<long long>(view.right) - view.left;
    const long long vh = static_cast<long long>(view.bottom) - view.top;
    if (align == kPictureAlignCentre) {
        const double x = HalfDifference(width, vw), y = HalfDifference(height, vh);
        sourceRect = {x, y, x + vw, y + vh};
        return;
    }
    if (align == kPictureAlignTopRight) {
        sourceRect = {static_cast<double>(width - vw), 0, static_cast<double>(width), static_cast<double>(vh)};
        // Here left is minus the whole spare width, so moving by half of it evens the margins: a
        // picture 300 wide in a view of 500 goes from -200..300 to -100..400.
        if (sourceRect.left < 0) DRectOffset(sourceRect, sourceRect.left * -0.5, 0);  // narrower: centred
    } else {
        sourceRect = {0, 0, static_cast<double>(vw), static_cast<double>(vh)};
        if (width < vw) DRectOffset(sourceRect, HalfDifference(width, vw), 0);
    }
    if (height < vh) DRectOffset(sourceRect, 0, HalfDifference(height, vh));
}

void PictureViewport::ApplyMode(const RECT& view, int width, int height, int viewMode, int align) {
    switch (viewMode) {
        case kPictureModeWhole: FitPage(view, width, height); break;
        case kPictureModeFitWidth: FitWidth(view, width, height); break;
        case kPictureModeFitHeight: FitHeight(view, width, height, align); break;
        case kPictureModeActualSize: ActualSize(view, width, height, align); break;
        default: break;
    }
}

// This and the next three pass viewRect by reference, and Store assigns it to itself, which
// changes nothing. Fitting again discards any scrolling.
void PictureViewport::SetFitPage() { FitPage(viewRect, pictureWidth, pictureHeight); }

void PictureViewport::SetFitWidth() { FitWidth(viewRect, pictureWidth, pictureHeight); }

void PictureViewport::SetFitHeight(int align) { FitHeight(viewRect, pictureWidth, pictureHeight, align); }

void PictureViewport::SetActualSize(int align) { ActualSize(viewRect, pictureWidth, pictureHeight, align); }

// ---- Zoom and view -----------------------------------------------------------------

void PictureViewport::ZoomTo(double zoom) {
    // Written as a negation so that NaN is refused together with zero and negative factors.
    if (!(zoom > 0) || !IsValid()) return;
    zoom = std::min(std::max(zoom, kPictureMinZoom), kPictureMaxZoom);
    const DRect& s = sourceRect;
    const double cx = (s.right + s.left) * 0.5, cy = (s.bottom + s.top) * 0.5;
    const double k = 1.0 / zoom;
    const double hw = ViewWidth() * k * 0.5, hh = ViewHeight() * k * 0.5;
    sourceRect = {cx - hw, cy - hh, hw + cx, hh + cy};
    // The mode decides what follows a drag: at exactly 1.0 GetOverscroll can ask for a spring
    // back, in free zoom it does not.
    mode = zoom == 1.0 ? kPictureModeActualSize : kPictureModeFreeZoom;
}

double PictureViewport::GetZoom() const {
    RECT source, dest;
    // This also fails when the picture is scrolled wholly out of view, so 1.0 is returned then
    // too. On success the source has nonzero sides to divide by.
    if (!GetDrawRects(&source, &dest)) return 1.0;
    auto extent = [](LONG from, LONG to) { return static_cast<double>(to) - from; };
    const double zx = extent(dest.left, dest.right) / extent(source.left, source.right);
    const double zy = extent(dest.top, dest.bottom) / extent(source.top, source.bottom);
    return zx < zy ? zx : zy;
}

void PictureViewport::SetViewRect(const RECT& view) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return;
    // A view without area has nothing to fit into; the picture comes back as it was when
    // the view has room again.
    if (IsEmpty(view)) return;
    // The picture was fitted while the view had no room: fit it now.
    if (IsEmpty(viewRect)) {
        ApplyMode(view, pictureWidth, pictureHeight, mode, alignment);
        return;
    }
    switch (mode) {
        case kPictureModeWhole: FitPage(view, pictureWidth, pictureHeight); return;
        case kPictureModeFitWidth: FitWidth(view, pictureWidth, pictureHeight); return;
        case kPictureModeFitHeight: FitHeight(view, pictureWidth, pictureHeight, alignment); return;
        case kPictureModeActualSize:
        case kPictureModeFreeZoom: break;
        default: return;
    }
    const DRect& s = sourceRect;
    const double cx = (s.right + s.left) * 0.5, cy = (s.bottom + s.top) * 0.5;
    // ViewWidth and ViewHeight still describe the old view here and so give the old scale, which
    // is why viewRect is assigned last. With 200 picture pixels across a view of 400, widening it
    // to 600 gives w 300.
    const double w = (static_cast<double>(view.right) - view.left) * (s.right - s.left) / ViewWidth();
    const double h = (static_cast<double>(view.bottom) - view.top) * (s.bottom - s.top) / ViewHeight();
    sourceRect = {cx - w * 0.5, cy - h * 0.5, w * 0.5 + cx, h * 0.5 + cy};
    viewRect = view;
}

int PictureViewport::NextFitMode() const {
    if (!IsValid()) return kPictureModeWhole;
    switch (mode) {
        case kPictureModeWhole:
            // Already filling the height, fit height would look the same.
            return sourceRect.left < 0 && sourceRect.right >= pictureWidth ? kPictureModeActualSize
                                                                            : kPictureModeFitHeight;
        // Relies on the numeric order of the modes: 2 leads to 3 and 3 to 4. Actual size then goes
        // back to fit width, so the cycle does not return to the whole page.
        case kPictureModeFitWidth:
        case kPictureModeFitHeight: return mode + 1;
        case kPictureModeActualSize:
        case kPictureModeFreeZoom: return kPictureModeFitWidth;
        default: return kPictureModeWhole;
    }
}

BOOL PictureViewport::IsWholeVisible() const {
    if (!IsValid()) return 0;
    if (mode == kPictureModeWhole) return 1;
    const DRect picture{0, 0, static_cast<double>(pictureWidth), static_cast<double>(pictureHeight)};
    return DRectContains(sourceRect, picture, false) ? 1 : 0;
}

// ---- Scrolling ---------------------------------------------------------------------

POINT PictureViewport::GetScrollAxes(POINT drag) const {
    if (!IsValid()) return {0, 0};
    switch (mode) {
        case kPictureModeFitWidth: return {0, drag.y};
        case kPictureModeFitHeight: return {drag.x, 0};
        case kPictureModeActualSize:
        case kPictureModeFreeZoom: return drag;
        default: return {0, 0};
    }
}

// The mode is not looked at here, so a caller that wants the fitted axis to stay still must pass
// the drag through GetScrollAxes first. With 800 picture pixels across a view of 400, k is 2 and a
// drag of 10 moves the source by 20.
void PictureViewport::ScrollBy(POINT drag) {
    if (!IsValid()) return;
    const double k = (sourceRect.right - sourceRect.left) / ViewWidth();
    DRectOffset(sourceRect, drag.x * k, drag.y * k);
}

DVector PictureViewport::GetOverscroll() const {
    // Free zoom never springs back; the whole picture has nowhere to spring to.
    if (mode < kPictureModeFitWidth || mode > kPictureModeActualSize) return {};
    if (!IsValid() || IsWholeVisible()) return {};
    // A fresh fit gives the resting position. The limits enclose both it and the picture, so along
    // an axis where the picture is larger than the view it may stop anywhere between its edges,
    // and where it is smaller it returns to its fitted margins.
    PictureViewport home;
    home.ApplyMode(viewRect, pictureWidth, pictureHeight, mode, alignment);
    const DRect& h = home.sourceRect;
    const double left = std::min(0.0, h.left), top = std::min(0.0, h.top);
    const double right = std::max(static_cast<double>(pictureWidth), h.right);
    const double bottom = std::max(static_cast<double>(pictureHeight), h.bottom);
    const DRect& s = sourceRect;
    // The result is what must be added to the source to bring it back. With limits 0 and 1200, a
    // source at -50..550 gives 50 and one at 650..1250 gives -50.
    auto back = [](double lo, double hi, double from, double to) {
        return from < lo ? lo - from : to > hi ? hi - to : 0.0;
    };
    DVector v;
    if (mode != kPictureModeFitWidth) v.x = back(left, right, s.left, s.right);
    if (mode != kPictureModeFitHeight) v.y = back(top, bottom, s.top, s.bottom);
    return v;
}

POINT PictureViewport::GetOverscrollPixels() const {
    const DVector v = GetOverscroll();
    const double width = sourceRect.right - sourceRect.left;
    if (!(width > 0)) return {0, 0};
    const double s = ViewWidth() / width;
    return {TruncBounded(v.x * s), TruncBounded(v.y * s)};
}

// ---- Drawing -----------------------------------------------------------------------

bool PictureViewport::IsPlaced() const { return IsValid() && HasArea(sourceRect); }

BOOL PictureViewport::GetDrawRects(DRect* source, RECT* dest) const {
    if (!IsPlaced()) return 0;
    const DRect& s = sourceRect;
    const double W = pictureWidth, H = pictureHeight;
    // For a picture wholly out of view this comes out inverted: with W 1000 and a source at
    // 1200..2000 it is 1200..1000, which the IsEmpty test at the end turns into 0. Both rectangles
    // are written by then, so they mean something only on a nonzero result.
    const DRect clipped{std::max(s.left, 0.0), std::max(s.top, 0.0), std::min(s.right, W), std::min(s.bottom, H)};
    const double scale = 1 / ((s.right - s.left) / ViewWidth());
    DRect onScreen;
    onScreen.left = (clipped.left - s.left) * scale + viewRect.left;
    // For a source of -250..750 in a 500x500 view at the origin, scale is 0.5 and the clipped top
    // 0 lands at 125. The 500 picture rows then end at 375.
    onScreen.top = (clipped.top - s.top) * scale + viewRect.top;
    onScreen.right = scale * (clipped.right - clipped.left) + onScreen.left;
    onScreen.bottom = scale * (clipped.bottom - clipped.top) + onScreen.top;
    RoundBounded(onScreen, dest);
    *source = clipped;
    RECT r;
    RoundBounded(clipped, &r);
    return !IsEmpty(r) && r.right >= 0 && r.left <= pictureWidth && r.bottom >= 0 && r.top <= pictureHeight;
}

BOOL PictureViewport::GetDrawRects(RECT* source, RECT* dest) const {
    // Tested here as well because the 0 of the other overload does not tell nothing placed from
    // out of view, and source must stay untouched in the first case.
    if (!IsPlaced()) return 0;
    DRect clipped;
    const BOOL inView = GetDrawRects(&clipped, dest);
    RoundBounded(clipped, source);
    return inView;
}
