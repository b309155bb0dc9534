/*
 * Plays the change from one picture to another by drawing frames straight into the target.
 * PlayTransition attaches both bitmaps to memory DCs, gathers them with the area and timings in a
 * Player, and calls the function that kPlayers holds for the type. The animated players turn a
 * step number into an offset, size, alpha or curl progress and draw inside Frame or CurlFrame,
 * which keep the time. The curls and zooms also need a work surface and copy the new picture at
 * once when it cannot be created.
 */
#include "graphics/Transition.h"

#include <cmath>

#include "graphics/Easing.h"
#include "graphics/FramePacer.h"
#include "graphics/PageCurl.h"
#include "platform/win/Clock.h"

namespace {

constexpr float kZoomGrowth = 0.6f;      // the zoom goes from scale 1.0 to 1.6
constexpr double kTurnSqueeze = 0.9;     // the turn squeezes the old picture to a tenth
constexpr BYTE kPaperTintAlpha = 90;
constexpr double kFadeInFirstAlpha = 20;

// Everything a transition type draws with, and the pacing of its frames.
struct Player {
    HDC target;
    RECT area;
    int L, T, R, B, W, H;
    HDC oldDC, newDC;
    int oldHeight, newHeight;
    int frames;
    unsigned minFrameMs, sleepMs;
    CMemoryDC* frameImage;

    bool HasFrameImage() const { return frameImage && !frameImage->IsEmpty(); }

    // One frame: drawn, then sleepMs slept, then the rest of minFrameMs waited out.
    template <class Draw>
    void Frame(Draw&& draw) const {
        // The pacer is made before the drawing and lives to the end of the function, so drawing
        // and sleep both count towards minFrameMs: with 40, a drawing of 10 ms and a sleep of 15
        // leave 15 to wait.
        FramePacer pacer(minFrameMs);
        draw();
        Sleep(sleepMs);
    }
    // The curls do without the sleep after drawing.
    template <class Draw>
    void CurlFrame(Draw&& draw) const {
        FramePacer pacer(minFrameMs);
        draw();
    }
    // Frames 1..frames, each given its eased offset along size, taken up to the next
    // whole pixel.
    template <class Draw>
    void EachOffset(int size, Draw&& draw) const {
        // The easing arguments are step, start value, change and number of steps, so the offset
        // grows from near 0 and reaches size at the last step, where the new picture fills the
        // area.
        for (int i = 1; i <= frames; ++i)
            Frame([&] { draw(static_cast<int>(std::ceil(EaseOutQuint(i, 0, size, frames)))); });
    }
    void CopyNew() const { BitBlt(target, L, T, W, H, newDC, 0, 0, SRCCOPY); }
};

using PlayFn = void (*)(const Player&);

void PlayNone(const Player& p) { p.CopyNew(); }

void PlayScrollLeft(const Player& p) {
    // With W = 100 and x = 30, columns 30 to 99 of the old picture move to the left edge and the
    // first 30 columns of the new one fill the right. The two parts always add up to W, so no gap
    // needs clearing.
    p.EachOffset(p.W, [&](int x) {
        BitBlt(p.target, p.L, p.T, p.W - x, p.H, p.oldDC, x, 0, SRCCOPY);
        BitBlt(p.target, p.R - x, p.T, x, p.H, p.newDC, 0, 0, SRCCOPY);
    });
}

void PlayScrollRight(const Player& p) {
    // With W = 100 and x = 30 the old picture starts 30 pixels in, and the new one enters with its
    // last columns, 70 to 99, at the left edge.
    p.EachOffset(p.W, [&](int x) {
        BitBlt(p.target, p.L + x, p.T, p.W - x, p.H, p.oldDC, 0, 0, SRCCOPY);
        BitBlt(p.target, p.L, p.T, x, p.H, p.newDC, p.W - x, 0, SRCCOPY);
    });
}

void PlayScrollUp(const Player& p) {
    p.EachOffset(p.H, [&](int y) {
        BitBlt(p.target, p.L, p.T, p.W, p.H - y, p.oldDC, 0, y, SRCCOPY);
        BitBlt(p.target, p.L, p.B - y, p.W, y, p.newDC, 0, 0, SRCCOPY);
    });
}

void PlayScrollDown(const Player& p) {
    p.EachOffset(p.H, [&](int y) {
        BitBlt(p.target, p.L, p.T + y, p.W, p.H - y, p.oldDC, 0, 0, SRCCOPY);
        BitBlt(p.target, p.L, p.T, p.W, y, p.newDC, 0, p.H - y, SRCCOPY);
    });
}

void PlaySlideIn(const Player& p) {
    // The part above the incoming picture is not drawn at all, so the target must already show the
    // old picture when this starts.
    p.EachOffset(p.H, [&](int y) { BitBlt(p.target, p.L, p.B - y, p.W, y, p.newDC, 0, 0, SRCCOPY); });
}

void PlaySlideOut(const Player& p) {
    // A new picture of the screen's size (taller than the area) is read at the area's
    // own place in it.
    bool sameHeight = p.oldHeight == p.newHeight;
    int sx = sameHeight ? 0 : p.L, sy = sameHeight ? 0 : p.T;
    p.EachOffset(p.H, [&](int y) {
        BitBlt(p.target, p.L, p.T, p.W, y, p.newDC, sx, sy, SRCCOPY);
        BitBlt(p.target, p.L, p.T + y, p.W, p.H - y, p.oldDC, 0, 0, SRCCOPY);
    });
}

void PlayCurl(const Player& p, bool forward) {
    CMemoryDC work;
    if (work.Create(p.target, p.W, p.H, true)) {
        // The loop stops one step short because the finished state is the plain copy below. With
        // 10 frames the progress runs from 0.1 to 0.9 forward and from 0.9 down to 0.1 backward.
        for (int k = 1; k < p.frames; ++k) {
            int i = forward ? k : p.frames - k;
            float progress = static_cast<float>(i) / p.frames;
            p.CurlFrame([&] {
                // Playing backward also swaps the two pictures, so that the falling progress ends
                // on the new one.
                if (forward) DrawCurlFrame(p.target, work.dc, p.newDC, p.oldDC, p.area, progress);
                else DrawCurlFrame(p.target, work.dc, p.oldDC, p.newDC, p.area, progress);
            });
        }
    }
    p.CopyNew();
}

void PlayCurlIn(const Player& p) { PlayCurl(p, true); }
void PlayCurlOut(const Player& p) { PlayCurl(p, false); }

// One zoom frame: the enlarged picture centred on the work surface at step i, the other
// blended over it, the whole copied into the area.
void ZoomFrame(const Player& p, HDC work, int i, HDC enlarged, HDC over, BYTE alpha) {
    int x, y, w, h;
    // The shorter side is eased and the longer one follows from the ratio, which keeps the
    // picture's shape. For an area of 100 by 200 the last step is about 160 by 320, placed near
    // -30, -60 so that it stays centred and the overhang is clipped.
    if (p.H >= p.W) {
        w = static_cast<int>(std::ceil(EaseInQuint(i, p.W, kZoomGrowth * p.W, p.frames)));
        float r = static_cast<float>(p.H) / p.W;
        h = static_cast<int>(std::ceil(w * r));
        x = (p.W - w) / 2;
        y = static_cast<int>(p.H - w * r) / 2;
    } else {
        h = static_cast<int>(std::ceil(EaseInQuint(i, p.H, kZoomGrowth * p.H, p.frames)));
        float r = static_cast<float>(p.W) / p.H;
        w = static_cast<int>(std::ceil(h * r));
        y = (p.H - h) / 2;
        x = static_cast<int>(p.W - h * r) / 2;
    }
    StretchBlt(work, x, y, w, h, enlarged, 0, 0, p.W, p.H, SRCCOPY);
    // The alpha format is 0, so one constant alpha applies to the whole picture. Blending happens
    // on the work surface, and the target receives only the finished frame.
    AlphaBlend(work, 0, 0, p.W, p.H, over, 0, 0, p.W, p.H, BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0});
    BitBlt(p.target, p.L, p.T, p.W, p.H, work, 0, 0, SRCCOPY);
}

void PlayZoom(const Player& p, bool fadeIn) {
    if (p.frames < 1) return;
    CMemoryDC work;
    if (!work.Create(p.target, p.W, p.H, true)) {
        p.CopyNew();
        return;
    }
    if (fadeIn) {
        for (int i = 1; i <= p.frames; ++i) {
            // The alpha climbs from just above 20 to 255, so the last frame shows the new picture
            // opaque at its own size and no closing copy is needed.
            auto alpha = static_cast<BYTE>(std::ceil(EaseInQuint(i, kFadeInFirstAlpha, 255 - kFadeInFirstAlpha, p.frames)));
            p.Frame([&] { ZoomFrame(p, work.dc, i, p.oldDC, p.newDC, alpha); });
        }
    } else {
        // Counting down to 0 inclusive draws one frame more than frames. It starts with the old
        // picture opaque and ends with alpha 0 and scale 1.0, which is the new picture alone.
        for (int i = p.frames; i >= 0; --i) {
            auto alpha = static_cast<BYTE>(std::ceil(EaseInQuint(i, 0, 255, p.frames)));
            p.Frame([&] { ZoomFrame(p, work.dc, i, p.newDC, p.oldDC, alpha); });
        }
    }
}

void PlayZoomFadeIn(const Player& p) { PlayZoom(p, true); }
void PlayShrinkFadeOut(const Player& p) { PlayZoom(p, false); }

// The turn's bars at both sides: the frame image's own left and right edges, or black.
void DrawSideBars(const Player& p, int width) {
    if (width <= 0) return;
    if (p.HasFrameImage()) {
        BitBlt(p.target, p.L, p.T, width, p.H, p.frameImage->dc, 0, 0, SRCCOPY);
        BitBlt(p.target, p.R - width, p.T, width, p.H, p.frameImage->dc, p.frameImage->width - width, 0, SRCCOPY);
    } else {
        PatBlt(p.target, p.L, p.T, width, p.H, BLACKNESS);
        PatBlt(p.target, p.R - width, p.T, width, p.H, BLACKNESS);
    }
}

void PlayTurn(const Player& p) {
    // Each half gets the same whole number of frames, so an odd count drops one: 15 gives 7 and 7.
    int half = p.frames / 2;
    for (int i = 1; i <= half; ++i) {
        p.Frame([&] {
            // At the end of this half k is about 900 for a W of 1000, leaving the old picture 100
            // wide between bars of 450.
            int k = static_cast<int>(std::ceil(EaseInCubic(i, 0, kTurnSqueeze * p.W, half)));
            DrawSideBars(p, k / 2);
            if (p.W - k > 0) StretchBlt(p.target, p.L + k / 2, p.T, p.W - k, p.H, p.oldDC, 0, 0, p.W, p.H, SRCCOPY);
        });
    }
    for (int j = 1; j <= half; ++j) {
        p.Frame([&] {
            int d = static_cast<int>(std::ceil(EaseOutExpo(j, 0, p.W, half)));
            DrawSideBars(p, (p.W - d) / 2);
            if (d > 0) StretchBlt(p.target, p.L + (p.W - d) / 2, p.T, d, p.H, p.newDC, 0, 0, p.W, p.H, SRCCOPY);
        });
    }
}

// The paper turns lay the frame image over the old picture itself.
void TintOldPicture(const Player& p) {
    if (!p.HasFrameImage()) return;
    // The picture behind oldDC is the caller's bitmap, so the tint stays in it afterwards. The
    // frame image is stretched to the area and laid on at 90 of 255, about a third.
    AlphaBlend(p.oldDC, 0, 0, p.W, p.H, p.frameImage->dc, 0, 0, p.frameImage->width, p.frameImage->height,
               BLENDFUNCTION{AC_SRC_OVER, 0, kPaperTintAlpha, 0});
}

// The width still covered by the old paper at step i, shrinking from W to 0.
int PaperEdge(const Player& p, int i) { return static_cast<int>(std::ceil(EaseInCubic(i, p.W, -p.W, p.frames))); }

void PlayPaperBack(const Player& p) {
    SetStretchBltMode(p.target, BILINEAR);
    TintOldPicture(p);
    // The whole old picture goes up first because the frames below paint only the growing left
    // part.
    BitBlt(p.target, p.L, p.T, p.W, p.H, p.oldDC, 0, 0, SRCCOPY);
    for (int i = 1; i <= p.frames; ++i) {
        p.Frame([&] {
            int j = PaperEdge(p, i);
            // With W = 100 and an edge of 60, the whole new picture is squeezed into the left 40
            // columns. At the last step the edge is 0 and it has its full width.
            if (p.W - j > 0) StretchBlt(p.target, p.L, p.T, p.W - j, p.H, p.newDC, 0, 0, p.W, p.H, SRCCOPY);
        });
    }
}

void PlayPaperForward(const Player& p) {
    TintOldPicture(p);
    SetStretchBltMode(p.target, BILINEAR);
    // Holds the edge of the frame before, so that each frame copies only the strip just uncovered:
    // going from 80 to 60 copies columns 60 to 79 of the new picture, then squeezes the old one
    // into the first 60.
    int previous = p.W;
    for (int i = 1; i <= p.frames; ++i) {
        p.Frame([&] {
            int j = PaperEdge(p, i);
            BitBlt(p.target, p.L + j, p.T, previous - j, p.H, p.newDC, j, 0, SRCCOPY);
            StretchBlt(p.target, p.L, p.T, j, p.H, p.oldDC, 0, 0, p.W, p.H, SRCCOPY);
            previous = j;
        });
    }
    p.CopyNew();
}

// Indexed by the TransitionType value, so the order must match the enum. A type added there
// without an entry here would leave a null pointer to be called.
const PlayFn kPlayers[kTransitionTypeCount] = {
    PlayNone,       PlayScrollLeft, PlayScrollRight, PlayScrollUp,      PlayScrollDown,
    PlaySlideIn,    PlaySlideOut,   PlayCurlIn,      PlayCurlOut,       PlayZoomFadeIn,
    PlayShrinkFadeOut, PlayTurn,    PlayPaperBack,   PlayPaperForward,
};

int BitmapHeight(HBITMAP bitmap) {
    BITMAP bm{};
    return GetObject(bitmap, sizeof(bm), &bm) ? bm.bmHeight : 0;
}

unsigned NotNegative(int ms) { return ms > 0 ? static_cast<unsigned>(ms) : 0u; }

}  // namespace

void PlayTransition(HBITMAP oldPicture, HBITMAP newPicture, HDC target, const RECT& area, int type, int frames,
                    unsigned minFrameMs, unsigned sleepMs, CMemoryDC* frameImage) {
    int W = area.right - area.left, H = area.bottom - area.top;
    if (W <= 0 || H <= 0) return;
    CMemoryDC newSurface, oldSurface;
    // Without the new picture there is nothing to end on, so the target stays untouched.
    if (!newSurface.Attach(target, newPicture)) return;
    // An unknown type, or an old picture that cannot be drawn, shows the new one at once.
    bool animated = IsAnimatedTransition(type) && oldSurface.Attach(target, oldPicture);
    // The values are matched to Player's fields by position, so a field added or moved there must
    // be added or moved here too.
    Player p{target,
             area,
             area.left,
             area.top,
             area.right,
             area.bottom,
             W,
             H,
             oldSurface.dc,
             newSurface.dc,
             BitmapHeight(oldPicture),
             newSurface.height,
             frames,
             minFrameMs,
             sleepMs,
             frameImage};
    // The player runs to its end inside this call, while the two surfaces whose DCs it holds still
    // exist.
    kPlayers[animated ? type : kTransitionNone](p);
}

void PlayTransitionFX(HBITMAP oldPicture, HBITMAP newPicture, HDC target, const RECT& area, const FXRecord& fx,
                      CMemoryDC* frameImage) {
    // A negative pacing would read as a wait of weeks.
    PlayTransition(oldPicture, newPicture, target, area, fx.type, fx.frames, NotNegative(fx.speed),
                   NotNegative(fx.sleep), frameImage);
}
