#pragma once
// The geometry of the picture view: which part of the current picture (in picture
// pixels, as doubles) shows in which rectangle of the screen. It fits pictures to the
// view, zooms about the centre of what is shown, scrolls by screen-pixel drags, says how
// far a dragged picture springs back, and turns all of it into the integer rectangles
// the painter draws with. Everything is computed in doubles; only integer rectangles and
// pixel offsets are rounded.

#include "engine/ReadingSettings.h"
#include "platform/win/WinTypes.h"

// The display modes; the first four are also the values of the ZoomMode setting.
enum PictureViewMode {
    kPictureModeWhole = 1,       // the whole picture, centred
    kPictureModeFitWidth = 2,    // the view's width, centred vertically when shorter
    kPictureModeFitHeight = 3,   // the view's height, aligned when wider
    kPictureModeActualSize = 4,  // one picture pixel per screen pixel (any zoom of 1.0)
    kPictureModeFreeZoom = 5,    // any other zoom
};

// The alignment of modes 3 and 4 (the AlignMode setting); any other value acts as top left.
enum PictureAlignment {
    kPictureAlignTopLeft = 1,   // Chinese comics
    kPictureAlignCentre = 2,    // ordinary pictures
    kPictureAlignTopRight = 3,  // Japanese comics, read from the right
};

// The zoom factors the viewport keeps to: far beyond anything a user reaches, and near
// enough that the shown part of the picture never collapses to nothing or overflows.
constexpr double kPictureMinZoom = 0.001;
constexpr double kPictureMaxZoom = 1000.0;

struct DVector {
    double x = 0;
    double y = 0;
};

// All four coordinates are 0.0.
bool DRectIsZero(const DRect& r);
// Moves r by (dx, dy); an all-zero rectangle (nothing placed) stays as it is.
void DRectOffset(DRect& r, double dx, double dy);

struct PictureViewport {
    RECT viewRect = {0, 0, 0, 0};  // the screen area of the picture
    int pictureWidth = 0;
    int pictureHeight = 0;
    // The part of the picture plane shown in viewRect, in picture pixels; it may reach
    // beyond the picture, where the view shows background. Its aspect ratio is viewRect's.
    DRect sourceRect;
    int mode = kPictureModeWhole;
    int alignment = kPictureAlignCentre;

    // A picture with a size and a view with an area.
    BOOL IsValid() const;

    // Each fit stores the view and the picture size, then places the picture and sets the
    // mode. Given no picture or no view, it stores them and places nothing.
    void FitPage(const RECT& view, int width, int height);
    void FitWidth(const RECT& view, int width, int height);
    void FitHeight(const RECT& view, int width, int height, int align);
    void ActualSize(const RECT& view, int width, int height, int align);
    // The fit of modes 1-4; free zoom (and any other mode) changes nothing.
    void ApplyMode(const RECT& view, int width, int height, int viewMode, int align);
    void SetFitPage();
    void SetFitWidth();
    void SetFitHeight(int align);
    void SetActualSize(int align);

    // Zooms about the centre of what is shown; zoom is screen pixels per picture pixel,
    // kept within kPictureMinZoom..kPictureMaxZoom. Exactly 1.0 is actual size.
    void ZoomTo(double zoom);
    // The zoom the painter's integer rectangles give; 1.0 when nothing is placed.
    double GetZoom() const;
    // The view changed size: fitted modes fit again, actual size and free zoom keep their
    // centre and zoom.
    void SetViewRect(const RECT& view);
    // The mode the fit command moves to (not applied).
    int NextFitMode() const;
    BOOL IsWholeVisible() const;

    // The part of a drag the mode lets through.
    POINT GetScrollAxes(POINT drag) const;
    // Moves the shown part by a screen vector: positive values move the picture left and up.
    void ScrollBy(POINT drag);
    // How far the picture must move back after a drag: in picture pixels, and in whole
    // screen pixels (truncated toward zero).
    DVector GetOverscroll() const;
    POINT GetOverscrollPixels() const;

    // The painter's rectangles: the source in picture pixels, clipped to the picture, and
    // the destination on screen. 0 when nothing of the picture is in view; with no picture
    // or no view, 0 and neither rectangle is touched.
    BOOL GetDrawRects(RECT* source, RECT* dest) const;
    // The same with the clipped source unrounded.
    BOOL GetDrawRects(DRect* source, RECT* dest) const;

private:
    double ViewWidth() const;
    double ViewHeight() const;
    // Valid, and the shown part has an area.
    bool IsPlaced() const;
    bool Store(const RECT& view, int width, int height, int viewMode, int align);
};
