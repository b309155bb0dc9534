/*
 * Collects a pen stroke point by point and sorts it out when the pen lifts. OnPenDown starts the
 * stroke, OnPenMove adds points and reports the moves, and OnPenUp calls the derived class's
 * handlers before Reset empties the stroke, so points_ is still complete inside them. A pen-down
 * during a stroke is ignored.
 */
#include "engine/tools/GestureTool.h"

#include <cstdlib>

#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/document/BookDocument.h"
#include "engine/tools/ToolActions.h"
#include "platform/win/Clock.h"

namespace {

constexpr double kTapTolerance = 0.05;  // of the view's height

int ViewHeightOf(const CReaderEngine* engine) {
    return engine ? RectHeight(engine->GetSettings().viewLayout.view) : 0;
}

}  // namespace

CReaderEngine* CGestureTool::Engine() const { return document_ ? document_->GetEngine() : nullptr; }

bool CGestureTool::IsTap() const {
    if (points_.size() < 2) return false;
    // With a view 400 high the limit is about 20 pixels: a point 15 off still passes, one 25 off
    // ends the tap. Without an engine the limit is 0, and the strict comparison then rejects every
    // stroke.
    double limit = kTapTolerance * ViewHeightOf(Engine());
    const POINT& first = points_.front();
    for (const POINT& p : points_) {
        if (!(std::abs(p.x - first.x) < limit) || !(std::abs(p.y - first.y) < limit)) return false;
    }
    return true;
}

void CGestureTool::OnPenDown(UINT, int x, int y) {
    if (state_ != kIdle) return;
    points_.assign(1, POINT{x, y});
    state_ = kPressed;
    pressTick_ = GetTickCount();
}

void CGestureTool::OnPenMove(UINT, int x, int y) {
    if (state_ != kPressed && state_ != kMoving) return;
    points_.push_back(POINT{x, y});
    if (points_.size() < 2) return;
    state_ = kMoving;
    OnStrokeMove(GetTickCount() - pressTick_);
}

void CGestureTool::OnPenUp(UINT, int x, int y) {
    // Added before IsTap runs, which gives a press without moves the two points a tap needs.
    points_.push_back(POINT{x, y});
    if (state_ == kPressed || state_ == kMoving) {
        DWORD elapsed = GetTickCount() - pressTick_;
        CReaderEngine* engine = Engine();
        if (IsTap() && engine) {
            int column = 0, row = 0;
            engine->GetSettings().viewLayout.HitTestTapZone(x, y, &column, &row);
            OnTap(column, row, elapsed);
        }
        // A tap whose pen moved slightly is in kMoving too, so OnTap can be followed by a gesture
        // or a stroke end.
        if (state_ == kMoving) {
            int code = RecognizeGesture(points_, ViewHeightOf(engine));
            if (code != kGestureNone)
                OnGesture(code, elapsed);
            else
                OnStrokeEnd(elapsed);
        }
    }
    Reset();
}

void CGestureTool::Reset() {
    points_.clear();
    state_ = kIdle;
    pressTick_ = 0;
}

void CGestureTool::TapNextPage() { RunBookFunction(Engine(), kFnNextPage); }

void CGestureTool::TapPrevPage() { RunBookFunction(Engine(), kFnPreviousPage); }

void CGestureTool::TapNavigateNext() { RunFunction(Engine(), kFnNavigateToNext); }

void CGestureTool::TapNavigatePrev() { RunFunction(Engine(), kFnNavigateToPrevious); }

void CGestureTool::ToggleFullScreen() { ToggleEngineFullScreen(Engine()); }
