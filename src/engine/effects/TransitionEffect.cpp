#include "engine/effects/TransitionEffect.h"

#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "engine/paint/DCRef.h"
#include "graphics/ImageObject.h"
#include "graphics/MemoryDC.h"
#include "graphics/Transition.h"
#include "graphics/UIStyle.h"
#include "platform/win/Module.h"
#include "platform/win/WinUser.h"

namespace {

// The built-in picture laid over the old page by the paper turns, whatever the skin.
constexpr int kPaperTintResource = 90;

// The turn's side bars: the idle background (the skin's welcome picture) at the area's size.
void MakeIdleBackground(CReaderEngine* engine, HWND window, HDC target, const RECT& area, CMemoryDC* out) {
    if (!out->Create(target, area.right - area.left, area.bottom - area.top, true)) return;
    CDCRef dc(window, out->dc, false);
    engine->PaintIdleBackground(dc);
}

// The paper tint at its own size.
void MakePaperTint(HDC target, CMemoryDC* out) {
    CImageObject tint;
    if (!tint.LoadResource(GetModuleHandleW(nullptr), kPaperTintResource, false, true)) return;
    if (!out->Create(target, tint.width, tint.height, true)) return;
    tint.DrawWhole(out->dc, RECT{0, 0, tint.width, tint.height}, false);
}

const FXRecord& Record(CReaderEngine* engine, int index) { return engine->GetSettings().animation.records[index]; }

bool ShowsPictures(CReaderEngine* engine) { return engine->GetDocumentKind() == kPictureDocument; }

// The page turns: the page moves, the record of the book's kind is chosen, and the page
// sound starts before the first frame, so that sound and animation overlap.
void TurnPage(CTransitionEffect* effect, CReaderEngine* engine, int function, int textRecord, int pictureRecord) {
    if (engine->HasDocument()) engine->TurnPage(function);
    effect->fx = Record(engine, ShowsPictures(engine) ? pictureRecord : textRecord);
    if (engine->GetSettings().animation.UseSound) effect->PlayPageSound();
}

}  // namespace

// ---- CTransitionEffect -------------------------------------------------------------

void CTransitionEffect::SelectAndRedraw(CReaderEngine* engine) {
    SelectFX(engine);
    engine->Invalidate(true, nullptr);
}

void CTransitionEffect::PlayPageSound() { GetCurrentUIStyle()->PlayPageSound(); }

void CTransitionEffect::CaptureAndPlay(HWND window, CReaderEngine* engine) {
    RECT view;
    engine->GetViewRect(view);
    RECT onScreen = view;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    HBITMAP oldPicture = CaptureScreenRect(onScreen);
    SelectFX(engine);

    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    HDC windowDC = GetDC(window);
    CMemoryDC surface;
    HBITMAP painted = nullptr, cropped = nullptr;
    if (oldPicture && surface.Create(windowDC, client.right, client.bottom, true)) {
        engine->Invalidate(false, nullptr);
        CDCRef dc(window, surface.dc, false);
        engine->Paint(dc, surface.dc);
        painted = surface.DetachBitmap();
        if (!engine->GetSettings().viewLayout.fullScreen) cropped = CopyBitmapRect(painted, view);
    }
    HBITMAP newPicture = engine->GetSettings().viewLayout.fullScreen ? painted : cropped;
    // Without either picture there is nothing to animate: the new state shows at once.
    Play(engine, window, windowDC, oldPicture, newPicture, nullptr);
    if (cropped) DeleteObject(cropped);
    surface.Release();
    if (painted) DeleteObject(painted);
    if (oldPicture) DeleteObject(oldPicture);
    ReleaseDC(window, windowDC);
}

void CTransitionEffect::CaptureScreenAndPlay(HWND window, CReaderEngine* engine, HBITMAP newPicture) {
    if (engine->GetSettings().viewLayout.fullScreen) {
        CaptureAndPlay(window, engine);
        return;
    }
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HBITMAP oldPicture = CaptureScreenRect(screen);
    SelectFX(engine);
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    if (display) {
        Play(engine, window, display, oldPicture, newPicture, &screen);
        DeleteDC(display);
    } else {
        engine->Invalidate(true, nullptr);
    }
    if (oldPicture) DeleteObject(oldPicture);
}

void CTransitionEffect::PlayFX(CReaderEngine* engine, HWND window, HDC target, HBITMAP oldPicture,
                               HBITMAP newPicture, const FXRecord& record, const RECT* area) {
    fx = record;
    Play(engine, window, target, oldPicture, newPicture, area);
}

// ---- CNoEffect ---------------------------------------------------------------------

CNoEffect::CNoEffect() { fx = FXRecord(); }

void CNoEffect::SelectFX(CReaderEngine*) { fx.type = kTransitionNone; }

void CNoEffect::Play(CReaderEngine* engine, HWND window, HDC target, HBITMAP oldPicture, HBITMAP newPicture,
                     const RECT* area) {
    RECT r;
    if (area) r = *area;
    else engine->GetViewRect(r);
    // No transition (any type outside 1..13 counts as none) or a picture that could not
    // be had: a plain repaint, so the screen never stays behind.
    if (!IsAnimatedTransition(fx.type) || !oldPicture || !newPicture) {
        engine->Invalidate(true, nullptr);
        return;
    }
    CMemoryDC frameImage;
    if (fx.type == kTransitionTurn) MakeIdleBackground(engine, window, target, r, &frameImage);
    if (fx.type == kTransitionPaperBack || fx.type == kTransitionPaperForward) MakePaperTint(target, &frameImage);
    PlayTransitionFX(oldPicture, newPicture, target, r, fx, frameImage.IsEmpty() ? nullptr : &frameImage);
}

// ---- The changes -------------------------------------------------------------------

void CNextPageEffect::SelectFX(CReaderEngine* engine) {
    TurnPage(this, engine, kFnNextPage, kFxTxtNextPage, kFxPicNextPage);
}

void CPrevPageEffect::SelectFX(CReaderEngine* engine) {
    TurnPage(this, engine, kFnPreviousPage, kFxTxtPrevPage, kFxPicPrevPage);
}

void CFullScreenEffect::SelectFX(CReaderEngine* engine) {
    fx = Record(engine, engine->GetSettings().viewLayout.fullScreen ? kFxFullScreen : kFxNonFullScreen);
}

void CFileChangedEffect::SelectFX(CReaderEngine* engine) { fx = Record(engine, kFxFileChanged); }

void CSlidePlayEffect::SelectFX(CReaderEngine* engine) { fx = Record(engine, kFxSlidePlay); }
