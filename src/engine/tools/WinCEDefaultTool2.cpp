/*
 * Works the picture view from the strokes CGestureTool records. While the pen moves, OnStrokeMove
 * zooms if the stroke began and still is in the right edge strip, and otherwise drags the picture.
 * OnStrokeEnd then closes an edge zoom with a repaint, or carries a quick drag on and pulls back
 * what went beyond the bounds. zoomBase_ tells it which of the two took place, and movedX_ and
 * movedY_ hold the scroll to carry on with.
 */
#include "engine/tools/WinCEDefaultTool2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/ScrollDecay.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/document/WinCEPictureDocument.h"
#include "engine/tools/ToolActions.h"
#include "graphics/FramePacer.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kQuickStrokeMs = 400;
constexpr unsigned kKineticFrameMs = 20;
constexpr double kZoomStepShare = 0.05;  // of the view's height per zoom step
constexpr double kZoomStep = 0.1;
constexpr int kDragThresholdUnits = 5;   // design units of a 240 x 320 screen

// The drag threshold in pixels along x and y: design units of a screen 240 wide in
// portrait and 320 in landscape, as the controls scale them.
POINT DragThreshold() {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    bool portrait = w <= h;
    // A 480 x 640 screen gives 480 * 5 / 240 = 10 pixels each way; on 800 x 480 it is 12 along x,
    // cut from 12.5, and 10 along y.
    return POINT{int(w * kDragThresholdUnits / (portrait ? 240.0 : 320.0)),
                 int(h * kDragThresholdUnits / (portrait ? 320.0 : 240.0))};
}

}  // namespace

CWinCEPictureDocument* CWinCEDefaultTool2::Pictures() const {
    CBookDocument* document = GetDocument();
    if (!document || document->GetKind() != kPictureDocument || !document->IsOpen()) return nullptr;
    // The kind alone does not prove the class; a picture document of another class gives null
    // here.
    return dynamic_cast<CWinCEPictureDocument*>(document);
}

RECT CWinCEDefaultTool2::View() const {
    CReaderEngine* engine = Engine();
    return engine ? engine->GetSettings().viewLayout.view : RECT{0, 0, 0, 0};
}

int CWinCEDefaultTool2::CornerSide() const {
    RECT view = View();
    // A view of 480 x 640 has corners of 60 pixels, and an edge strip over its last 60 columns.
    return std::min(RectWidth(view), RectHeight(view)) / 8;
}

bool CWinCEDefaultTool2::InEdgeStrip(const POINT& p) const {
    RECT view = View();
    return p.x >= view.right - CornerSide() && p.x < view.right && p.y >= view.top && p.y < view.bottom;
}

void CWinCEDefaultTool2::Reset() {
    // OnPenUp calls Reset after the handlers, so OnStrokeEnd still sees the drag totals cleared
    // here.
    CGestureTool::Reset();
    dragX_ = dragY_ = -1;
    movedX_ = movedY_ = 0;
}

void CWinCEDefaultTool2::OnZoom(int kind) {
    if (kind == kZoomSpread) RunFunction(Engine(), kFnZoomIn);
    if (kind == kZoomPinch) RunFunction(Engine(), kFnZoomOut);
    // With the state idle, the coming pen-up only clears the stroke and reports no tap or stroke
    // end.
    state_ = kIdle;
}

void CWinCEDefaultTool2::OnTap(int, int row, DWORD) {
    if (points_.empty()) return;
    const POINT p = points_.back();
    const RECT view = View();
    const int side = CornerSide();
    bool top = p.y < view.top + side, bottom = p.y >= view.bottom - side;
    bool left = p.x < view.left + side, right = p.x >= view.right - side;
    // Corners come before rows, because they lie inside the zones that turn pictures: in a 480 x
    // 640 view a tap at (30, 30) changes the fit and does not turn back.
    if (top && left) return RunFunction(Engine(), kFnNextFitMode);
    if (top && right) return RunFunction(Engine(), kFnQuickSettings);
    if (bottom && left) return RunFunction(Engine(), kFnRotatePictureLeft);
    if (bottom && right) return RunFunction(Engine(), kFnRotatePictureRight);
    if (row == 1) TapPrevPage();
    if (row == 3) TapNextPage();
    if (row == 2) {
        ToggleFullScreen();
        if (CBookDocument* document = GetDocument(); document && !document->IsAutoPlayStopped()) document->StopAutoPlay();
    }
}

void CWinCEDefaultTool2::OnStrokeMove(DWORD) {
    if (!Pictures() || points_.empty()) return;
    // Judged anew at each move by the first and the latest point, so a pen that leaves the strip
    // drags from then on.
    if (InEdgeStrip(points_.front()) && InEdgeStrip(points_.back())) {
        EdgeZoom();
        return;
    }
    DragPicture();
}

void CWinCEDefaultTool2::EdgeZoom() {
    CWinCEPictureDocument* pictures = Pictures();
    // Runs once per stroke: the zoom at its start stays the base for all later moves. OnStrokeMove
    // has already made sure that there is a picture document.
    if (zoomBase_ == 0) {
        zoomBase_ = pictures->GetProgress();
        shownZoom_ = zoomBase_;
        pictures->PrescalePicture();
    }
    if (!(zoomBase_ > 0)) return;
    double stepPixels = kZoomStepShare * RectHeight(View());
    // Counted from the first point and not from the last move, so rounding does not add up and a
    // pen that returns restores the zoom. In a view 640 high a step is 32 pixels: 100 up is 3
    // steps, taking 1.0 to 1.3.
    int steps = stepPixels > 0 ? int(double(points_.front().y - points_.back().y) / stepPixels) : 0;
    double zoom = std::clamp(zoomBase_ + kZoomStep * steps, kMinEdgeZoom, kMaxEdgeZoom);
    // Moves within one step give the same value and cost no repaint.
    if (zoom == shownZoom_) return;
    shownZoom_ = zoom;
    pictures->GetViewport()->ZoomTo(zoom);
    // Drawn from the down-scaled copy while the pen moves; the stroke's end draws it
    // in full.
    pictures->RepaintArea(true, nullptr);
    Engine()->RefreshStatusInfo(false, true);
}

void CWinCEDefaultTool2::DragPicture() {
    CWinCEPictureDocument* pictures = Pictures();
    if (pictures->IsWholeVisible()) return;
    if (dragX_ < 0 && dragY_ < 0) {
        dragX_ = points_.front().x;
        dragY_ = points_.front().y;
        movedX_ = movedY_ = 0;
    }
    const POINT now = points_.back();
    const POINT least = DragThreshold();
    int dx = now.x - dragX_, dy = now.y - dragY_;
    // The drag origin stays put until the threshold is reached, so slow moves add up: with a
    // threshold of 10, three moves of 4 pixels scroll by 12 at the third.
    if (std::abs(dx) < least.x && std::abs(dy) < least.y) return;
    // The picture follows the pen.
    pictures->ScrollBy(POINT{-dx, -dy});
    movedX_ -= dx;
    movedY_ -= dy;
    dragX_ = now.x;
    dragY_ = now.y;
}

void CWinCEDefaultTool2::OnStrokeEnd(DWORD elapsed) {
    CReaderEngine* engine = Engine();
    // Ends an edge zoom before the kinetic part, so a zoom stroke never throws the picture.
    if (zoomBase_ > 0) {
        zoomBase_ = 0;
        shownZoom_ = 0;
        if (engine) engine->Invalidate(false, nullptr);
        return;
    }
    CWinCEPictureDocument* pictures = Pictures();
    if (!pictures || !engine) return;
    // The totals are scroll amounts, already opposite to the pen's way, so a quick stroke scrolls
    // the same distance once more.
    if ((movedX_ || movedY_) && elapsed < kQuickStrokeMs) PlayKinetic(movedX_, movedY_);
    // A picture dragged beyond its bounds springs back, quick stroke or slow.
    POINT back = pictures->GetViewport()->GetOverscrollPixels();
    if (back.x || back.y) PlayKinetic(back.x, back.y);
    engine->Invalidate(false, nullptr);
}

void CWinCEDefaultTool2::PlayKinetic(int dx, int dy) {
    CWinCEPictureDocument* pictures = Pictures();
    if (!pictures) return;
    ScrollDecay x, y;
    x.initial = dx;
    y.initial = dy;
    int givenX = 0, givenY = 0;
    for (int frame = 0; frame < kScrollDecaySteps; ++frame) {
        FramePacer pacer(kKineticFrameMs);
        // Scrolling takes whole pixels, so each eased step is rounded and what was really given is
        // summed up.
        int stepX = int(std::lround(ScrollDecayStep(&x)));
        int stepY = int(std::lround(ScrollDecayStep(&y)));
        if (stepX || stepY) pictures->ScrollBy(POINT{stepX, stepY});
        givenX += stepX;
        givenY += stepY;
    }
    // Makes up for the rounding: if the steps came to 98 of 100 pixels, this scrolls the last 2
    // and the picture ends exactly on target.
    if (givenX != dx || givenY != dy) pictures->ScrollBy(POINT{dx - givenX, dy - givenY});
}
