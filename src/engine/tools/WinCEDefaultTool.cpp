/*
 * Gives the strokes told apart by CTextDefaultTool their effect on the open text. Taps pass
 * through TapIsUsedUp, then a link lookup, then the row's function; drags scroll step by step, and
 * flicks turn pages, navigate or fling. Taps and flicks share swallowNextTap_, which a fling sets
 * and the next tap clears. Handlers fetch the document and engine anew through the base class,
 * because a fling can serve messages that replace the book.
 */
#include "engine/tools/WinCEDefaultTool.h"

#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/document/TextDocumentBase.h"

namespace {

constexpr float kFlickReach = -2000;  // ms of pen travel a flick scrolls, backward for a down stroke
constexpr double kFlingUnitShare = 1.5;  // of the view across the lines
constexpr int kZoomStep = 2;

}  // namespace

void CWinCEDefaultTool::Reset() {
    CTextDefaultTool::Reset();
    swallowNextTap_ = false;
    pendingZoom_ = 0;
}

void CWinCEDefaultTool::TapNextPage() {
    CTextDocumentBase* text = TextDocument();
    const ReadingSettings* settings = Settings();
    // A held press stops at the end of the book instead of running on into the next file. Engine()
    // is not null here, since settings came from it.
    if (text && settings && settings->AutoNextFile && state_ != kLongPress && text->IsAtEnd()) {
        Engine()->ExecuteCommand(Engine()->IsChm() ? kFnNextChapter : kFnNextFile);
        return;
    }
    CTextDefaultTool::TapNextPage();
}

bool CWinCEDefaultTool::TapIsUsedUp(int column, int row) {
    // Tested first, so that any tap clears the flag, even one outside the view.
    if (swallowNextTap_) {
        swallowNextTap_ = false;
        return true;
    }
    if (column == 0 || row == 0) return true;
    CBookDocument* document = GetDocument();
    CReaderEngine* engine = Engine();
    if (document && engine && !document->IsAutoPlayStopped()) {
        // Read before StopAutoPlay, so that it describes the motion the tap interrupted.
        bool fling = engine->GetSettings().runningScroll.IsFling();
        document->StopAutoPlay();
        // A tap in row 1 or 3 that stops automatic scrolling turns no page as well; in row 2 it
        // goes on to a link or full screen.
        if (!fling && row != 2) {
            engine->Invalidate(false, nullptr);
            return true;
        }
    }
    return false;
}

void CWinCEDefaultTool::TapRow(int row) {
    if (row == 1) TapPrevPage();
    if (row == 2) ToggleFullScreen();
    if (row == 3) TapNextPage();
}

void CWinCEDefaultTool::OnTapZone(int x, int y, int column, int row) {
    if (TapIsUsedUp(column, row)) return;
    if (CReaderEngine* engine = Engine()) {
        // A link wins over the zone it lies in.
        if (const LinkRecord* link = engine->LinkAtPoint(x, y)) {
            OnLinkTap(*link);
            return;
        }
    }
    TapRow(row);
}

void CWinCEDefaultTool::OnFlick(int direction, float vx, float vy) {
    const ReadingSettings* settings = Settings();
    if (!settings) return;
    switch (direction) {
        // The page follows the pen: a stroke forward along the line brings back the previous one.
        case kAlongForward:
            if (settings->GTL2RIsNavigation)
                TapNavigatePrev();
            else
                TapPrevPage();
            return;
        case kAlongBack:
            if (settings->GTL2RIsNavigation)
                TapNavigateNext();
            else
                TapNextPage();
            return;
        case kAcrossEarlier:
        case kAcrossLater:
            break;
        default:
            return;
    }
    if (CTextDocumentBase* text = TextDocument(); text && settings->GTT2BIsAniScroll) {
        bool vertical = settings->viewLayout.verticalText;
        const RECT& view = settings->viewLayout.view;
        // Strokes towards later lines have a positive speed in both layouts and scroll back: 0.3
        // pixels per ms gives -600. In a view 400 across the lines the unit is 600.
        double velocity = double((vertical ? vx : vy) * kFlickReach);
        double unit = kFlingUnitShare * (vertical ? RectWidth(view) : RectHeight(view));
        if (!text->KineticFling(velocity, unit, 0)) swallowNextTap_ = true;
        // The fling served messages: what they did to the book is not this tool's to
        // follow up.
        if (!DocumentIsCurrent()) return;
    }
    // Reached with or without a fling before it. The engine is still there, as DocumentIsCurrent
    // has just checked it after a fling.
    Engine()->ExecuteCommand(direction == kAcrossEarlier ? kFnScrollFaster : kFnScrollSlower);
}

void CWinCEDefaultTool::OnDrag(int x, int y, int dx, int dy) {
    CTextDocumentBase* text = TextDocument();
    CReaderEngine* engine = Engine();
    if (!text || !engine) return;
    ReadingSettings& settings = engine->GetSettings();
    if (!settings.viewLayout.IsInTapArea(x, y) || settings.runningScroll.IsRunning()) return;
    // The first drag step marks the motion as a fling, by which TapIsUsedUp tells it from
    // automatic scrolling.
    if (!settings.runningScroll.IsFling()) {
        settings.runningScroll.SetFling();
        settings.scrollCounter = 0;
        settings.autoPlayPaused = false;
    }
    // The same sign as in OnFlick: a pen moving 10 pixels down upright text, or 10 left across
    // vertical text, scrolls by -10.
    int pixels = settings.viewLayout.verticalText ? dx : -dy;
    if (pixels != 0) text->ScrollStep(pixels);
}

void CWinCEDefaultTool::OnDragEnd(int x, int y, int, int) {
    CReaderEngine* engine = Engine();
    if (!TextDocument() || !engine) return;
    const ReadingSettings& settings = engine->GetSettings();
    if (settings.viewLayout.IsInTapArea(x, y) && !settings.runningScroll.IsRunning()) engine->Invalidate(false, nullptr);
}

void CWinCEDefaultTool::OnZoom(int kind) {
    CReaderEngine* engine = Engine();
    if (!engine || !engine->GetSettings().EnableMP) return;
    if (kind == kZoomSpread || kind == kZoomPinch) {
        pendingZoom_ = kind;
    } else if (kind == kZoomEnded && pendingZoom_) {
        // Works on a copy and hands it over through ApplyFontStyle. However many spreads were
        // reported, the size changes by one step: 20 asks for 22, or 18 after a pinch.
        FontStyle font = engine->GetSettings().textStyle.font;
        font.SetSize(font.size + (pendingZoom_ == kZoomSpread ? kZoomStep : -kZoomStep));
        pendingZoom_ = 0;
        engine->ApplyFontStyle(font);
    }
    // Drops the stroke the fingers began, so that lifting them makes no tap or flick.
    state_ = kIdle;
}
