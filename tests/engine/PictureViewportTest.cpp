/*
 * Checks the geometry that decides which part of a picture appears where in a view. Each test fits
 * a picture through ApplyMode, then zooms, scrolls or resizes it and compares sourceRect, the
 * shown part in picture pixels, with numbers worked out by hand. That rectangle may reach past the
 * picture, and the excess is margin; GetDrawRects clips it and gives the matching place on the
 * screen. Zoom is screen pixels per picture pixel, so view size divided by source size must give
 * it back. Modes and alignments appear in the tables as bare numbers: 1 whole, 2 fit width, 3 fit
 * height, 4 actual size, 5 free zoom; 1 top left, 2 centre, 3 top right.
 */
#include "engine/picture/PictureViewport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Slack for results such as 1000 / 3 that a double cannot hold exactly.
constexpr double kNear = 1e-9;

// The trace carries the case's name, because a failure here would otherwise point only at this
// helper and not at the table row.
void ExpectRect(const DRect& actual, const DRect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.left, expected.left, kNear);
    EXPECT_NEAR(actual.top, expected.top, kNear);
    EXPECT_NEAR(actual.right, expected.right, kNear);
    EXPECT_NEAR(actual.bottom, expected.bottom, kNear);
}

// Integer rectangles are compared exactly, since the way they are rounded is part of what is
// tested.
void ExpectRect(const RECT& actual, const RECT& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// False for NaN as well as for infinities, so it catches both 0 / 0 and x / 0 in any edge.
bool IsFinite(const DRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// Starts from a default viewport each time, so no state passes between cases. Mode 5 would leave
// that viewport unfitted, because ApplyMode ignores free zoom; tests that need it call ZoomTo
// afterwards.
PictureViewport Fitted(const RECT& view, int width, int height, int mode, int align = kPictureAlignCentre) {
    PictureViewport vp;
    vp.ApplyMode(view, width, height, mode, align);
    return vp;
}

// The origin is off zero on purpose: code that took right and bottom for width and height would
// give wrong results here.
const RECT kView200x300 = {10, 20, 210, 320};
const RECT kView240x320 = {0, 0, 240, 320};
// Picture width seen when 1000 x 500 is fitted by height into 200 x 300: the zoom is 300 / 500 =
// 0.6, and 200 / 0.6 = 333.33.
const double kThird = 1000.0 / 3;

// In the first row the zoom is 200 / 1000 = 0.2, so the 300 pixel high view spans 1500 picture
// pixels. The picture has 500, which leaves 500 above and 500 below: top -500, bottom 1000. In the
// odd-sized row (101 - 240) / 2 = -69.5 becomes -69, and the right edge follows as -69 + 240 =
// 171.
TEST(PictureViewportTest, FitsPlaceThePictureAsEachModeSays) {
    struct Case {
        const char* what;
        RECT view;
        int width, height, mode, align;
        DRect source;
        // Whole and fit width reset the alignment to centre, whatever was passed. Fit height and
        // actual size keep it, even the unknown 7 and even where a small picture is centred
        // regardless.
        int alignmentAfter;
    } cases[] = {
        {"whole, wide picture: margins above and below", kView200x300, 1000, 500, 1, 3, {0, -500, 1000, 1000}, 2},
        {"whole, tall picture: margins left and right", {0, 0, 300, 200}, 500, 1000, 1, 1, {-500, 0, 1000, 1000}, 2},
        {"width, shorter picture: centred vertically", kView200x300, 1000, 500, 2, 1, {0, -500, 1000, 1000}, 2},
        {"width, taller picture: from the top", kView200x300, 500, 1000, 2, 2, {0, 0, 500, 750}, 2},
        {"height, top left", kView200x300, 1000, 500, 3, 1, {0, 0, kThird, 500}, 1},
        {"height, centre", kView200x300, 1000, 500, 3, 2, {kThird, 0, 2 * kThird, 500}, 2},
        {"height, top right", kView200x300, 1000, 500, 3, 3, {2 * kThird, 0, 1000, 500}, 3},
        {"height, unknown alignment acts as top left", kView200x300, 1000, 500, 3, 7, {0, 0, kThird, 500}, 7},
        {"height, narrower picture: centred whatever the alignment", {0, 0, 300, 200}, 500, 1000, 3, 3,
         {-500, 0, 1000, 1000}, 3},
        {"actual, centre, small picture", kView240x320, 100, 100, 4, 2, {-70, -110, 170, 210}, 2},
        {"actual, centre, odd differences truncate toward zero", kView240x320, 101, 101, 4, 2, {-69, -109, 171, 211},
         2},
        {"actual, top left, small picture centred", kView240x320, 100, 100, 4, 1, {-70, -110, 170, 210}, 1},
        {"actual, top left, large picture", kView240x320, 1000, 800, 4, 1, {0, 0, 240, 320}, 1},
        {"actual, top right, large picture", kView240x320, 1000, 800, 4, 3, {760, 0, 1000, 320}, 3},
        {"actual, top right, narrow picture centred across", kView240x320, 100, 1000, 4, 3, {-70, 0, 170, 320}, 3},
        {"actual, centre, large picture", kView240x320, 1000, 800, 4, 2, {380, 240, 620, 560}, 2},
    };
    for (const Case& c : cases) {
        PictureViewport vp = Fitted(c.view, c.width, c.height, c.mode, c.align);
        ExpectRect(vp.sourceRect, c.source, c.what);
        EXPECT_EQ(vp.mode, c.mode) << c.what;
        EXPECT_EQ(vp.alignment, c.alignmentAfter) << c.what;
        ExpectRect(vp.viewRect, c.view, c.what);
    }
}

// The first fit leaves a view, a picture size and a source behind; the ignored call must not
// replace any of them, or the later SetFit calls would work from the 10 x 10 picture.
TEST(PictureViewportTest, FreeZoomModeAppliesNothingAndSetFitsReuseTheStoredInputs) {
    PictureViewport vp = Fitted(kView200x300, 1000, 500, kPictureModeFitHeight, kPictureAlignTopRight);
    const DRect before = vp.sourceRect;
    vp.ApplyMode(kView240x320, 10, 10, kPictureModeFreeZoom, kPictureAlignTopLeft);
    ExpectRect(vp.sourceRect, before, "free zoom applied");
    // The picture size is checked too, because storing the new inputs without refitting would
    // leave them at odds with sourceRect.
    EXPECT_EQ(vp.pictureWidth, 1000);

    vp.SetFitPage();
    ExpectRect(vp.sourceRect, {0, -500, 1000, 1000}, "SetFitPage");
    vp.SetFitHeight(kPictureAlignTopLeft);
    ExpectRect(vp.sourceRect, {0, 0, kThird, 500}, "SetFitHeight");
    // One picture pixel per screen pixel, so the source is as large as the stored view, 200 x 300,
    // and starts at the picture's corner.
    vp.SetActualSize(kPictureAlignTopLeft);
    ExpectRect(vp.sourceRect, {0, 0, 200, 300}, "SetActualSize");
    vp.SetFitWidth();
    EXPECT_EQ(vp.mode, kPictureModeFitWidth);
}

TEST(PictureViewportTest, DrawRectsClipThePictureAndPlaceItOnScreen) {
    struct Case {
        const char* what;
        PictureViewport vp;
        BOOL result;
        RECT source, dest;
        DRect exactSource;
    };
    // Whole gives a zoom of 0.5. At 1.0 the source becomes 100..300 on both axes, and scrolling by
    // -150 makes it -50..150. Clipping leaves 0..150 of the picture, drawn 50 pixels into the
    // view.
    PictureViewport zoomed = Fitted({0, 0, 200, 200}, 400, 400, kPictureModeWhole);
    zoomed.ZoomTo(1.0);
    zoomed.ScrollBy({-150, -150});  // the picture's top left corner moves into the view
    PictureViewport away = zoomed;
    // The source now starts at 950, beyond the picture's right edge at 400. The call returns 0 but
    // still writes its rectangles, and they are inverted: source 950..400, destination 0..-550.
    // Callers must go by the result before they draw.
    away.ScrollBy({1000, 0});
    Case cases[] = {
        {"whole wide picture in an offset view", Fitted(kView200x300, 1000, 500, 1), 1, {0, 0, 1000, 500},
         {10, 120, 210, 220}, {0, 0, 1000, 500}},
        {"small picture centred at actual size", Fitted(kView240x320, 100, 100, 4), 1, {0, 0, 100, 100},
         {70, 110, 170, 210}, {0, 0, 100, 100}},
        {"fractional source keeps its width through the rounding", Fitted(kView200x300, 1000, 500, 3), 1,
         {333, 0, 666, 500}, {10, 20, 210, 320}, {kThird, 0, 2 * kThird, 500}},
        {"picture partly outside, top left", zoomed, 1, {0, 0, 150, 150}, {50, 50, 200, 200}, {0, 0, 150, 150}},
        {"picture wholly outside", away, 0, {950, 0, 400, 150}, {0, 50, -550, 200}, {950, 0, 400, 150}},
    };
    // The integer and the exact overload must agree on the result and the destination. Only the
    // source differs: 333.33..666.67 becomes 333..666, not 667, so its width stays 333 and the
    // scale does not shift with the position.
    for (const Case& c : cases) {
        RECT source, dest;
        EXPECT_EQ(c.vp.GetDrawRects(&source, &dest), c.result) << c.what;
        ExpectRect(source, c.source, c.what);
        ExpectRect(dest, c.dest, c.what);
        DRect exact;
        RECT dest2;
        EXPECT_EQ(c.vp.GetDrawRects(&exact, &dest2), c.result) << c.what;
        ExpectRect(exact, c.exactSource, c.what);
        ExpectRect(dest2, c.dest, c.what);
    }
}

// The steps run in order on one viewport, so a refused zoom must show the values of the step
// before it. The centre stays at (200, 200): at 2.0 the view spans 200 / 2 = 100 picture pixels,
// hence 150..250.
TEST(PictureViewportTest, ZoomKeepsTheCentreAndSetsTheMode) {
    PictureViewport vp = Fitted({0, 0, 200, 200}, 400, 400, kPictureModeWhole);
    struct Step {
        // Exactly 1.0 selects actual size and any other accepted zoom selects free zoom, even 0.5,
        // which gives the same source as the whole fit.
        double zoom;
        int mode;
        DRect source;
        double readBack;
    } steps[] = {
        {1.0, 4, {100, 100, 300, 300}, 1.0},
        {2.0, 5, {150, 150, 250, 250}, 2.0},
        {0, 5, {150, 150, 250, 250}, 2.0},  // not greater than 0: nothing
        {-1, 5, {150, 150, 250, 250}, 2.0},
        {std::nan(""), 5, {150, 150, 250, 250}, 2.0},
        {0.5, 5, {0, 0, 400, 400}, 0.5},
        {1.0, 4, {100, 100, 300, 300}, 1.0},
    };
    for (const Step& s : steps) {
        vp.ZoomTo(s.zoom);
        EXPECT_EQ(vp.mode, s.mode) << s.zoom;
        ExpectRect(vp.sourceRect, s.source, "after zoom");
        EXPECT_DOUBLE_EQ(vp.GetZoom(), s.readBack) << s.zoom;
    }
    vp.alignment = kPictureAlignTopRight;
    // Close to 1.0 is not snapped to actual size, and zooming leaves the alignment alone.
    vp.ZoomTo(1.05);
    EXPECT_EQ(vp.mode, kPictureModeFreeZoom);
    EXPECT_EQ(vp.alignment, kPictureAlignTopRight);
}

// The zoom is held to a range in which the shown part never collapses to a point (which
// later divides by zero) nor grows beyond what doubles and the integer rectangles hold.
TEST(PictureViewportTest, ExtremeZoomsAreHeldToTheRange) {
    struct Case {
        double zoom, kept;
    } cases[] = {
        {1e300, kPictureMaxZoom},
        {std::numeric_limits<double>::infinity(), kPictureMaxZoom},
        {1e-300, kPictureMinZoom},
        {std::numeric_limits<double>::denorm_min(), kPictureMinZoom},
    };
    for (const Case& c : cases) {
        PictureViewport vp = Fitted({0, 0, 200, 200}, 400, 400, kPictureModeWhole);
        vp.ZoomTo(c.zoom);
        EXPECT_EQ(vp.mode, kPictureModeFreeZoom);
        ASSERT_TRUE(IsFinite(vp.sourceRect)) << c.zoom;
        // The looser tolerance suits the size of these numbers: at the smallest zoom the source is
        // very wide, and a double's absolute precision falls as its value grows.
        EXPECT_NEAR(vp.sourceRect.right - vp.sourceRect.left, 200 / c.kept, 1e-6) << c.zoom;
        EXPECT_NEAR((vp.sourceRect.left + vp.sourceRect.right) / 2, 200, 1e-6) << c.zoom;
        const double zoom = vp.GetZoom();
        EXPECT_TRUE(std::isfinite(zoom) && zoom >= 0) << c.zoom;
        // Done twice so that the distances add up, at both ends of the zoom range. The source has
        // to stay finite, and the picture has to end up wholly outside the view.
        vp.ScrollBy({INT_MAX, INT_MIN});
        vp.ScrollBy({INT_MAX, INT_MIN});
        ASSERT_TRUE(IsFinite(vp.sourceRect)) << c.zoom;
        RECT source, dest;
        EXPECT_EQ(vp.GetDrawRects(&source, &dest), 0) << c.zoom;
        // The destination is written even when nothing is to be drawn. Held within 2^29, its edges
        // can be added or subtracted in 32 bits without overflow.
        for (LONG v : {dest.left, dest.top, dest.right, dest.bottom}) EXPECT_LE(std::abs(double(v)), 1 << 29);
    }
}

TEST(PictureViewportTest, ResizingTheViewRefitsOrKeepsCentreAndZoom) {
    const RECT turned = {0, 0, 300, 200};
    // Free zoom and actual size keep their centre point and zoom.
    for (double zoom : {1.0, 1.5}) {
        // At zoom 1.0 the source is 400..600 by 350..650, and the scroll moves its centre to (530,
        // 460). The 300 x 200 view must then show 380..680 by 360..560.
        PictureViewport vp = Fitted(kView200x300, 1000, 1000, kPictureModeWhole);
        vp.ZoomTo(zoom);
        vp.ScrollBy({30, -40});
        const DRect before = vp.sourceRect;
        const int mode = vp.mode;
        vp.SetViewRect(turned);
        ExpectRect(vp.viewRect, turned, "view stored");
        EXPECT_EQ(vp.mode, mode);
        EXPECT_NEAR((vp.sourceRect.left + vp.sourceRect.right) / 2, (before.left + before.right) / 2, kNear);
        EXPECT_NEAR((vp.sourceRect.top + vp.sourceRect.bottom) / 2, (before.top + before.bottom) / 2, kNear);
        // Both axes are checked, since a resize that kept the old source would stretch the picture
        // differently across and down.
        EXPECT_NEAR(300 / (vp.sourceRect.right - vp.sourceRect.left), zoom, kNear);
        EXPECT_NEAR(200 / (vp.sourceRect.bottom - vp.sourceRect.top), zoom, kNear);
    }
    // Fitted modes fit the new view, the fit-height one with its alignment.
    for (int mode : {1, 2, 3}) {
        PictureViewport vp = Fitted(kView200x300, 1000, 500, mode, kPictureAlignTopRight);
        vp.SetViewRect(turned);
        // The reference uses the alignment the viewport now holds, not the one passed in, because
        // whole and fit width have reset it to centre. For fit height the result is 250..1000
        // across: the zoom is 0.4, and 300 / 0.4 = 750 pixels are held to the right edge.
        const PictureViewport fresh = Fitted(turned, 1000, 500, mode, vp.alignment);
        ExpectRect(vp.sourceRect, fresh.sourceRect, "refitted");
        EXPECT_EQ(vp.mode, mode);
    }
}

// A fitted axis has nothing to scroll, so its part of the movement is dropped: fit width keeps y
// and fit height keeps x. An unknown mode such as 6 scrolls on neither axis.
TEST(PictureViewportTest, ScrollAxesFollowTheMode) {
    struct Case {
        int mode;
        POINT axes;
    } cases[] = {{1, {0, 0}}, {2, {0, -7}}, {3, {5, 0}}, {4, {5, -7}}, {5, {5, -7}}, {6, {0, 0}}};
    for (const Case& c : cases) {
        PictureViewport vp = Fitted(kView240x320, 1000, 800, kPictureModeActualSize);
        // Set directly, without refitting, so that the picture and source are the same in each row
        // and only the mode can make the difference.
        vp.mode = c.mode;
        const POINT axes = vp.GetScrollAxes({5, -7});
        EXPECT_EQ(axes.x, c.axes.x) << c.mode;
        EXPECT_EQ(axes.y, c.axes.y) << c.mode;
    }
}

TEST(PictureViewportTest, ScrollByConvertsScreenPixelsToPicturePixels) {
    PictureViewport vp = Fitted({0, 0, 200, 200}, 400, 400, kPictureModeWhole);
    vp.ZoomTo(0.5);  // two picture pixels a screen pixel
    // The distance is divided by the zoom: 10 / 0.5 = 20 and -20 / 0.5 = -40. A positive x moves
    // the source right, so the picture itself moves left.
    vp.ScrollBy({10, -20});
    ExpectRect(vp.sourceRect, {20, -40, 420, 360}, "scrolled");
}

// GetOverscroll gives the way back in picture pixels, GetOverscrollPixels the same in screen
// pixels, truncated toward zero. In the second row the zoom is 200 / 500 = 0.4 and the source
// 0..750 down; moved by 500 it ends at 1250, which is 250 past the picture's 1000, so the way back
// is -250, or -100 on the screen.
TEST(PictureViewportTest, OverscrollSpringsBackWithinTheModesLimits) {
    struct Case {
        // The last actual size rows differ: a picture that overflows the view on one axis is
        // pulled back to its centred margins on the other, -75 to -70. One that fits on both axes
        // is left where it is as long as all of it shows.
        const char* what;
        RECT view;
        int width, height, mode, align;
        DRect offset;  // dx, dy applied to the placed source (left and top used)
        DVector back;
        POINT pixels;
    } cases[] = {
        {"fit width pulled down past the top", kView200x300, 500, 1000, 2, 2, {0, -100}, {0, 100}, {0, 40}},
        {"fit width pushed past the bottom", kView200x300, 500, 1000, 2, 2, {0, 500}, {0, -250}, {0, -100}},
        {"fit width keeps no horizontal part", kView200x300, 500, 1000, 2, 2, {-80, -100}, {0, 100}, {0, 40}},
        {"fit height keeps no vertical part", kView200x300, 1200, 600, 3, 1, {-50, -60}, {50, 0}, {25, 0}},
        {"fit height past the right edge", kView200x300, 1200, 600, 3, 3, {10, 0}, {-10, 0}, {-5, 0}},
        {"actual size: both axes", kView240x320, 1000, 800, 4, 2, {-500, -300}, {120, 60}, {120, 60}},
        {"actual size: pixels truncate toward zero", kView240x320, 1000, 800, 4, 1, {-10.6, 0}, {10.6, 0}, {10, 0}},
        {"actual size, beyond the right and bottom", kView240x320, 1000, 800, 4, 1, {770.7, 490}, {-10.7, -10},
         {-10, -10}},
        {"actual size of a narrow picture: its centred margins are home", kView240x320, 100, 1000, 4, 2, {-5, 0},
         {5, 0}, {5, 0}},
        {"actual size of a small picture stays whole", kView240x320, 100, 100, 4, 2, {-5, 3}, {0, 0}, {0, 0}},
        {"whole picture never springs", kView200x300, 1000, 500, 1, 2, {-400, -400}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        PictureViewport vp = Fitted(c.view, c.width, c.height, c.mode, c.align);
        // Moves the source directly rather than through ScrollBy, which takes whole screen pixels
        // and could not express offsets such as -10.6.
        DRectOffset(vp.sourceRect, c.offset.left, c.offset.top);
        const DVector v = vp.GetOverscroll();
        EXPECT_NEAR(v.x, c.back.x, kNear) << c.what;
        EXPECT_NEAR(v.y, c.back.y, kNear) << c.what;
        const POINT p = vp.GetOverscrollPixels();
        EXPECT_EQ(p.x, c.pixels.x) << c.what;
        EXPECT_EQ(p.y, c.pixels.y) << c.what;
    }
    // Free zoom never springs back, however far away the picture is.
    PictureViewport free = Fitted(kView240x320, 1000, 800, kPictureModeActualSize);
    free.ZoomTo(1.5);
    // Far beyond the picture's 1000 x 800, where actual size would return a large distance.
    free.ScrollBy({5000, 5000});
    EXPECT_EQ(free.GetOverscroll().x, 0);
    EXPECT_EQ(free.GetOverscrollPixels().y, 0);
}

// From whole, the margins decide. A picture with margins left and right already fills the height,
// so fit height would change nothing and actual size comes next; otherwise fit height follows.
// After that the cycle is fit height, actual size, fit width, and whole is not returned to.
TEST(PictureViewportTest, NextFitModeAndWholeVisibility) {
    struct Case {
        const char* what;
        RECT view;
        int width, height, mode;
        int next;
        // Measured on the source and not on the mode: fit width shows all of a 1000 x 500 picture,
        // but only 750 of the 1000 rows of a 500 x 1000 one.
        BOOL whole;
    } cases[] = {
        {"whole, tall picture (margins left and right)", {0, 0, 300, 200}, 500, 1000, 1, 4, 1},
        {"whole, wide picture", kView200x300, 1000, 500, 1, 3, 1},
        {"whole, same shape as the view", kView200x300, 400, 600, 1, 3, 1},
        {"width, wide picture covers it all", kView200x300, 1000, 500, 2, 3, 1},
        {"width, tall picture", kView200x300, 500, 1000, 2, 3, 0},
        {"height", kView200x300, 1000, 500, 3, 4, 0},
        {"actual size of a large picture", kView240x320, 1000, 800, 4, 2, 0},
        {"actual size of a small picture", kView240x320, 100, 100, 4, 2, 1},
    };
    for (const Case& c : cases) {
        const PictureViewport vp = Fitted(c.view, c.width, c.height, c.mode);
        EXPECT_EQ(vp.NextFitMode(), c.next) << c.what;
        EXPECT_EQ(vp.IsWholeVisible(), c.whole) << c.what;
    }
    PictureViewport vp = Fitted(kView240x320, 1000, 800, kPictureModeWhole);
    // Free zoom goes on to fit width, as actual size does.
    vp.ZoomTo(1.3);
    EXPECT_EQ(vp.NextFitMode(), kPictureModeFitWidth);
    // A mode outside the known range starts the cycle again from whole.
    vp.mode = 9;
    EXPECT_EQ(vp.NextFitMode(), kPictureModeWhole);
}

// No picture, or a view without area: everything is neutral, nothing divides by zero.
TEST(PictureViewportTest, InvalidViewportsDoNothing) {
    struct Case {
        const char* what;
        RECT view;
        int width, height;
    } cases[] = {
        {"no picture", kView240x320, 0, 0},
        {"no picture height", kView240x320, 100, 0},
        {"negative picture size", kView240x320, -5, 100},
        {"empty view", {10, 10, 10, 50}, 100, 100},
        {"inverted view", {50, 50, 10, 10}, 100, 100},
    };
    for (const Case& c : cases) {
        // Free zoom is left out because ApplyMode would not store the inputs at all.
        for (int mode : {1, 2, 3, 4}) {
            PictureViewport vp;
            vp.ApplyMode(c.view, c.width, c.height, mode, kPictureAlignTopRight);
            EXPECT_FALSE(vp.IsValid()) << c.what;
            // The inputs are kept although they cannot be used, even a negative width. A later
            // view with room can then be fitted from them.
            EXPECT_EQ(vp.pictureWidth, c.width) << c.what;
            ExpectRect(vp.viewRect, c.view, c.what);
            EXPECT_TRUE(DRectIsZero(vp.sourceRect)) << c.what << " mode " << mode;
            vp.ZoomTo(2.0);
            vp.ScrollBy({10, 10});
            EXPECT_TRUE(DRectIsZero(vp.sourceRect)) << c.what;
            // A zoom of 2.0 would normally switch to free zoom; refusing it has to leave the mode
            // alone too, or the pending fit would be lost.
            EXPECT_EQ(vp.mode, mode) << c.what;
            // The neutral zoom is 1.0 and not 0, so a caller may divide by it.
            EXPECT_EQ(vp.GetZoom(), 1.0) << c.what;
            EXPECT_EQ(vp.NextFitMode(), kPictureModeWhole) << c.what;
            EXPECT_EQ(vp.IsWholeVisible(), 0) << c.what;
            EXPECT_EQ(vp.GetScrollAxes({3, 4}).x, 0) << c.what;
            EXPECT_EQ(vp.GetOverscroll().y, 0) << c.what;
            EXPECT_EQ(vp.GetOverscrollPixels().x, 0) << c.what;
            // Recognisable values, to show that with no valid viewport the outputs are not
            // written. This differs from a valid picture out of sight, where the result is also 0
            // but the rectangles are filled in.
            RECT source = {1, 2, 3, 4}, dest = {5, 6, 7, 8};
            EXPECT_EQ(vp.GetDrawRects(&source, &dest), 0) << c.what;
            ExpectRect(source, {1, 2, 3, 4}, "source untouched");
            ExpectRect(dest, {5, 6, 7, 8}, "dest untouched");
        }
    }
    PictureViewport none;
    // Unlike ApplyMode, SetViewRect needs a picture size already stored; without one it drops the
    // view.
    none.SetViewRect(kView240x320);
    ExpectRect(none.viewRect, {0, 0, 0, 0}, "no picture: view not replaced");
}

// A view that loses its area and gets it back leaves the picture as it was; a picture
// fitted while the view had no area is fitted when it gets some.
TEST(PictureViewportTest, AViewWithoutAreaIsNotFittedInto) {
    PictureViewport vp = Fitted(kView240x320, 1000, 800, kPictureModeWhole);
    vp.ZoomTo(1.5);
    vp.ScrollBy({20, 30});
    const PictureViewport before = vp;
    // Storing this view would lose the zoom and centre, since neither can be worked out from a
    // height of 0.
    vp.SetViewRect({0, 0, 240, 0});
    ExpectRect(vp.viewRect, kView240x320, "empty view ignored");
    ExpectRect(vp.sourceRect, before.sourceRect, "source kept");
    vp.SetViewRect(kView240x320);
    ExpectRect(vp.sourceRect, before.sourceRect, "same view again");
    EXPECT_EQ(vp.mode, kPictureModeFreeZoom);

    for (int mode : {1, 2, 3, 4}) {
        // ApplyMode keeps the picture, mode and alignment although the view is empty. Actual size
        // is the telling case: it normally keeps its centre on a resize, but there is no source
        // yet, so it must be placed by its alignment, at 760..1000 across for top right.
        PictureViewport early = Fitted({0, 0, 0, 0}, 1000, 800, mode, kPictureAlignTopRight);
        early.SetViewRect(kView240x320);
        const PictureViewport fresh = Fitted(kView240x320, 1000, 800, mode, kPictureAlignTopRight);
        ExpectRect(early.sourceRect, fresh.sourceRect, "fitted once the view has room");
        EXPECT_TRUE(early.IsValid());
    }
}

// At a zoom of 0.2 the 500 pixel high picture takes 100 of the view's 300, so it starts 100 below
// the top: -400 + 100 = -300.
TEST(PictureViewportTest, ViewsAnywhereOnTheCoordinatePlane) {
    // A view at negative coordinates places the picture there.
    PictureViewport vp = Fitted({-500, -400, -300, -100}, 1000, 500, kPictureModeWhole);
    RECT source, dest;
    ASSERT_EQ(vp.GetDrawRects(&source, &dest), 1);
    ExpectRect(dest, {-500, -300, -300, -200}, "negative view");

    // The widest view there is: its size is taken without overflowing 32 bits.
    const RECT huge = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    for (int mode : {1, 2, 3, 4}) {
        PictureViewport big = Fitted(huge, 1000, 500, mode);
        ASSERT_TRUE(big.IsValid());
        ASSERT_TRUE(IsFinite(big.sourceRect)) << mode;
        EXPECT_GT(big.sourceRect.right - big.sourceRect.left, 0) << mode;
        // The result is not compared; what counts is that the edges stay in order after conversion
        // to integers.
        big.GetDrawRects(&source, &dest);
        EXPECT_LE(dest.left, dest.right) << mode;
        EXPECT_TRUE(std::isfinite(big.GetZoom())) << mode;
        big.ZoomTo(3);
        ASSERT_TRUE(IsFinite(big.sourceRect)) << mode;
        // Called only to run the conversion to screen pixels at these extents; its value is not
        // checked.
        big.GetOverscrollPixels();
    }
}

// An all-zero rectangle stands for no source, as in a viewport without a picture, and moving it
// would make it look like a real one.
TEST(PictureViewportTest, OffsetLeavesAnAllZeroRectangleAlone) {
    DRect zero;
    DRectOffset(zero, 5, 6);
    EXPECT_TRUE(DRectIsZero(zero));
    // One edge other than zero is enough to make it a real rectangle, even with no width, and then
    // it moves.
    DRect r{0, 0, 0, 1};
    EXPECT_FALSE(DRectIsZero(r));
    DRectOffset(r, 5, -6);
    ExpectRect(r, {5, -6, 5, -5}, "offset");
}

}  // namespace
