/*
 * Turns pen events into taps, drags and flicks for a derived class, with state_ holding what the
 * stroke has become so far. OnPenMove takes a press to kSwipe or kDragging by the direction and
 * size of the move, and OnPenUp picks the final call from that state and the elapsed time. The
 * start point fixes direction and tap tolerance, while the last point marks how far drags have
 * been reported. busy_ shuts out pen events that arrive while a drag end or flick is being
 * handled.
 */
#include "engine/tools/TextDefaultTool.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/document/TextDocumentBase.h"
#include "engine/tools/ToolActions.h"
#include "platform/win/Clock.h"

namespace {

constexpr double kTapTolerance = 0.05;     // of the view's height
constexpr double kDirectionFactor = 1.5;   // a direction needs more than a tap's room
constexpr DWORD kHoldBeforeDragMs = 300;   // a slow move that leaves the tap becomes a drag
constexpr DWORD kQuickStrokeMs = 400;      // a drag lifted sooner flicks
constexpr double kDragStepShare = 1.0 / 60;  // of the view's height

}  // namespace

CReaderEngine* CTextDefaultTool::Engine() const { return document_ ? document_->GetEngine() : nullptr; }

CTextDocumentBase* CTextDefaultTool::TextDocument() const {
    // The kind check is what makes the static_cast below valid.
    if (!document_ || document_->GetKind() != kTextDocument || !document_->IsOpen()) return nullptr;
    return static_cast<CTextDocumentBase*>(document_);
}

const ReadingSettings* CTextDefaultTool::Settings() const {
    CReaderEngine* engine = Engine();
    return engine ? &engine->GetSettings() : nullptr;
}

bool CTextDefaultTool::DocumentIsCurrent() const {
    CReaderEngine* engine = Engine();
    return engine && engine->GetDocument() == document_ && document_->IsOpen();
}

int CTextDefaultTool::ViewHeight() const {
    const ReadingSettings* settings = Settings();
    return settings ? RectHeight(settings->viewLayout.view) : 0;
}

bool CTextDefaultTool::WithinTapTolerance(int x, int y, double factor) const {
    if (startX_ < 0 && startY_ < 0) return true;
    double limit = kTapTolerance * ViewHeight() * factor;
    return std::abs(x - startX_) < limit && std::abs(y - startY_) < limit;
}

void CTextDefaultTool::GetZones(int x, int y, int& column, int& row) const {
    column = row = 0;
    if (const ReadingSettings* settings = Settings()) settings->viewLayout.HitTestTapZone(x, y, &column, &row);
}

bool CTextDefaultTool::MovedEnough(int x, int y) const {
    // Across the lines: down the screen upright, along x in turned text, where a drag
    // scrolls; a drag along y alone would never scroll turned text.
    const ReadingSettings* settings = Settings();
    bool vertical = settings && settings->viewLayout.verticalText;
    int moved = vertical ? std::abs(x - lastX_) : std::abs(y - lastY_);
    // In a view 480 high a step is 8 pixels: 7 are held back and 9 reported, with the last point
    // left in place so that small moves add up.
    return moved > ViewHeight() * kDragStepShare;
}

int CTextDefaultTool::MoveDirection(int x, int y) {
    if ((startX_ < 0 && startY_ < 0) || WithinTapTolerance(x, y, kDirectionFactor)) return kNoDirection;
    const ReadingSettings* settings = Settings();
    bool vertical = settings && settings->viewLayout.verticalText;
    // along: the reading direction of a line; across: towards later lines.
    int along = vertical ? y - startY_ : x - startX_;
    // Lines of vertical text follow each other from right to left, so a move to the left leads to
    // later lines.
    int across = vertical ? startX_ - x : y - startY_;
    // In an upright view 400 high, 40 right and 10 down is kAlongForward, 10 right and 40 down
    // kAcrossLater. Equal distances count as across.
    if (std::abs(across) < std::abs(along)) return along > 0 ? kAlongForward : kAlongBack;
    return across > 0 ? kAcrossLater : kAcrossEarlier;
}

void CTextDefaultTool::OnPenDown(UINT, int x, int y) {
    if (state_ != kIdle || busy_) return;
    state_ = kPressed;
    startX_ = lastX_ = x;
    startY_ = lastY_ = y;
    handlingTime_ = 0;
    pressTick_ = GetTickCount();
}

void CTextDefaultTool::OnPenMove(UINT, int x, int y) {
    if (busy_) return;
    if (state_ == kPressed) {
        // Between 1 and 1.5 times the tap tolerance a move has no direction yet: in a view 400
        // high, a pen 25 pixels off becomes a drag only once 300 ms have passed.
        int d = MoveDirection(x, y);
        if (d == kAlongForward || d == kAlongBack) {
            // A swipe never turns into a drag later in the stroke; it waits for the pen-up.
            state_ = kSwipe;
            lastX_ = x;
            lastY_ = y;
        } else if (d == kAcrossEarlier || d == kAcrossLater) {
            state_ = kDragging;
        } else if (GetTickCount() - handlingTime_ - pressTick_ > kHoldBeforeDragMs && !WithinTapTolerance(x, y, 1.0)) {
            state_ = kDragging;
        }
    }
    // Tested in the same event that starts the drag, so the first OnDrag covers the way from the
    // pen-down point.
    if (state_ == kDragging && MovedEnough(x, y)) {
        DWORD before = GetTickCount();
        OnDrag(x, y, x - lastX_, y - lastY_);
        // Slow scrolling must not make a quick stroke look slow: a stroke of 500 ms with 150 spent
        // in OnDrag counts as 350 and still flicks.
        handlingTime_ += GetTickCount() - before;
        lastX_ = x;
        lastY_ = y;
    }
}

void CTextDefaultTool::OnPenUp(UINT, int x, int y) {
    if (busy_) return;
    int column = 0, row = 0;
    GetZones(x, y, column, row);
    int d = MoveDirection(x, y);
    // Taken before any handler runs, so their time does not count. The unsigned subtraction stays
    // right when the tick count wraps.
    DWORD elapsed = GetTickCount() - handlingTime_ - pressTick_;
    if (state_ == kPressed && WithinTapTolerance(x, y, 1.0)) OnTapZone(x, y, column, row);
    // A stroke up and down within one tick still has a speed.
    float per = float(std::max<DWORD>(elapsed, 1));
    float vx = float(startX_ - x) / per;
    float vy = float(y - startY_) / per;
    busy_ = true;
    if (state_ == kDragging) {
        if (elapsed >= kQuickStrokeMs) {
            OnDragEnd(x, y, x - lastX_, y - lastY_);
        } else {
            // A quick short drag flicks less far.
            const ReadingSettings* settings = Settings();
            bool vertical = settings && settings->viewLayout.verticalText;
            const RECT view = settings ? settings->viewLayout.view : RECT{0, 0, 0, 0};
            if (vertical) {
                // In a view 400 across the lines, a stroke of 60 pixels has its speed halved (60 *
                // 4 = 240), one of 100 or more keeps it.
                if (std::abs(startX_ - x) * 4 < RectWidth(view)) vx /= 2;
            } else if (std::abs(startY_ - y) * 4 < RectHeight(view)) {
                vy /= 2;
            }
            // Hands the quick drag on to the flick test below, which still drops it when the pen
            // came back near its start.
            state_ = kSwipe;
        }
    }
    if (state_ == kSwipe && !WithinTapTolerance(x, y, 1.0) && d != kNoDirection) OnFlick(d, vx, vy);
    busy_ = false;
    state_ = kIdle;
    pressTick_ = 0;
    handlingTime_ = 0;
}

void CTextDefaultTool::Reset() {
    state_ = kIdle;
    startX_ = startY_ = lastX_ = lastY_ = -1;
    pressTick_ = handlingTime_ = 0;
    busy_ = false;
}

void CTextDefaultTool::TapNextPage() { RunBookFunction(Engine(), kFnNextPage); }

void CTextDefaultTool::TapPrevPage() { RunBookFunction(Engine(), kFnPreviousPage); }

void CTextDefaultTool::TapNavigateNext() { RunFunction(Engine(), kFnNavigateToNext); }

void CTextDefaultTool::TapNavigatePrev() { RunFunction(Engine(), kFnNavigateToPrevious); }

void CTextDefaultTool::ToggleFullScreen() { ToggleEngineFullScreen(Engine()); }

void CTextDefaultTool::OnLinkTap(const LinkRecord& link) {
    if (CReaderEngine* engine = Engine()) engine->FollowLink(&link);
}
