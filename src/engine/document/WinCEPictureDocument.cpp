#include "engine/document/WinCEPictureDocument.h"

#include <algorithm>
#include <memory>

#include "engine/EngineServices.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/paint/DCRef.h"
#include "engine/paint/WinCEPicturePainter.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kOrientationCount = 4;
// Pictures up to this size on both sides are redrawn from the picture itself.
constexpr int kLargestUncachedSide = 1000;

}  // namespace

CWinCEPictureDocument::CWinCEPictureDocument(CWinCEReaderEngine* engine)
    : CPictureDocument(engine), engine_(engine) {
    // The picture pen tool joins the tool set here once the pen tools exist.
}

CWinCEPictureDocument::~CWinCEPictureDocument() { CWinCEPictureDocument::Close(); }

BOOL CWinCEPictureDocument::Close() {
    ClearPicture();
    return CPictureDocument::Close();
}

void CWinCEPictureDocument::ClearPicture() {
    picture_.Release();
    zoomCache_.Release();
    zoomCacheFactor_ = 0;
}

HWND CWinCEPictureDocument::GetHostWindow() { return engine_ ? engine_->GetHostWindow() : nullptr; }

CPagePainter* CWinCEPictureDocument::CreatePainter() { return new CWinCEPicturePainter(); }

// ---- The picture --------------------------------------------------------------------

BOOL CWinCEPictureDocument::LoadPicture() {
    if (!IsOpen()) return 0;
    ClearPicture();
    ReadingSettings& settings = Settings();
    // Transparent parts of a picture show the background behind pictures.
    picture_.key = settings.pictureStyle.background.colour;
    CImageBuffer* image = GetSource()->GetImage();
    bool loaded = false;
    if (image) {
        DWORD size = 0;
        const BYTE* data = image->GetData(size);
        loaded = data ? picture_.LoadMemory(data, size, false, true) : picture_.LoadFile(image->GetName(), false, true);
    }
    if (!loaded) {
        // Nothing is placed, so that zoom, fit and drags leave the empty view alone.
        viewport_ = PictureViewport();
        return 0;
    }
    RECT view{0, 0, 0, 0};
    if (GetEngine()) GetEngine()->GetViewRect(view);
    viewport_.ApplyMode(view, picture_.width, picture_.height, settings.ZoomMode, settings.AlignMode);
    return 1;
}

void CWinCEPictureDocument::PrescalePicture() {
    if (!zoomCache_.IsEmpty()) return;
    const int w = picture_.width, h = picture_.height;
    zoomCacheFactor_ = 0;
    if (w <= kLargestUncachedSide && h <= kLargestUncachedSide) return;
    const int longest = std::max(w, h);
    // 1, 1/2, 1/3 ... as the picture grows by 800 pixels; the first step is held to 800.
    double factor = 1.0 / ((longest + 400) / 800);
    if (factor > 0.99) factor = 800.0 / longest;
    const int cw = int(w * factor), ch = int(h * factor);
    HDC screen = GetDC(nullptr);
    int made = zoomCache_.Create(screen, cw, ch, true);
    ReleaseDC(nullptr, screen);
    if (!made) return;
    bool drawn;
    if (picture_.cached) {
        SetStretchBltMode(zoomCache_.dc, BILINEAR);
        drawn = StretchBlt(zoomCache_.dc, 0, 0, cw, ch, picture_.cacheDC, 0, 0, w, h, SRCCOPY) != FALSE;
    } else {
        RECT all{0, 0, cw, ch};
        zoomCache_.Fill(Settings().pictureStyle.background.colour, all);
        drawn = picture_.DrawWhole(zoomCache_.dc, all, true);
    }
    if (!drawn) {
        zoomCache_.Release();
        return;
    }
    zoomCacheFactor_ = factor;
}

BOOL CWinCEPictureDocument::GetCacheRects(RECT& source, RECT& dest) {
    DRect shown;
    if (zoomCache_.IsEmpty() || !viewport_.GetDrawRects(&shown, &dest)) return 0;
    const double kx = double(zoomCache_.width) / viewport_.pictureWidth;
    const double ky = double(zoomCache_.height) / viewport_.pictureHeight;
    DRect scaled{shown.left * kx, shown.top * ky, shown.right * kx, shown.bottom * ky};
    RoundDRect(scaled, &source);
    source.left = std::clamp<LONG>(source.left, 0, zoomCache_.width);
    source.right = std::clamp<LONG>(source.right, 0, zoomCache_.width);
    source.top = std::clamp<LONG>(source.top, 0, zoomCache_.height);
    source.bottom = std::clamp<LONG>(source.bottom, 0, zoomCache_.height);
    return 1;
}

// ---- Drawing on the host window -----------------------------------------------------

void CWinCEPictureDocument::RepaintArea(bool useCache, const RECT* exclude) {
    // A private engine has no window: GetDC of nothing would draw on the screen.
    if (!engine_ || !GetHostWindow()) return;
    auto* painter = static_cast<CWinCEPicturePainter*>(GetPainter());
    std::unique_ptr<CDCRef> dc(engine_->GetViewDC());
    RECT view;
    engine_->GetViewRect(view);
    painter->PaintArea(*dc, this, useCache, view, exclude);
}

BOOL CWinCEPictureDocument::ScrollBy(POINT drag) {
    if (!viewport_.IsValid()) return 0;
    if (!engine_ || !GetHostWindow()) return CPictureDocument::ScrollBy(drag);
    POINT along = viewport_.GetScrollAxes(drag);
    RECT view;
    engine_->GetViewRect(view);
    std::unique_ptr<CDCRef> dc(engine_->GetViewDC());
    ScrollDC(*dc, -along.x, 0, &view, &view, nullptr, nullptr);
    ScrollDC(*dc, 0, -along.y, &view, &view, nullptr, nullptr);
    // What is still on screen after the move need not be drawn again.
    RECT kept = view;
    if (!IsRectEmpty(&kept)) OffsetRect(&kept, -along.x, -along.y);
    viewport_.ScrollBy(along);
    RepaintArea(false, &kept);
    return 1;
}

// ---- The slide show -----------------------------------------------------------------

BOOL CWinCEPictureDocument::SetSlideTimer(bool on) {
    HWND host = GetHostWindow();
    if (slideTimer_) KillTimer(host, CWinCEReaderEngine::kAutoPlayTimer);
    slideTimer_ = 0;
    if (!on) return 1;
    UINT interval = UINT(Settings().WaitTime) * 1000u;
    if (host) slideTimer_ = SetTimer(host, CWinCEReaderEngine::kAutoPlayTimer, interval, nullptr);
    return slideTimer_ != 0;
}

void CWinCEPictureDocument::OnTimer(UINT_PTR id) {
    if (id == CWinCEReaderEngine::kAutoPlayTimer && IsOpen()) OnSlideTimer();
}

void CWinCEPictureDocument::OnSlideTimer() {
    // Held while a page is open or the layout changes, as text auto-scroll is.
    if (!IsOpen() || !engine_ || Settings().autoPlayPaused) return;
    CPictureLayoutBook* source = GetSource();
    if (source->GetCurrentIndex() + 1 < source->GetEntryCount()) {
        PageDown();
        engine_->PageCommand(kFnAutoPlay, nullptr);
    } else {
        StopAutoPlay();
        engine_->SetFullScreen(false);
    }
}

// ---- Commands -----------------------------------------------------------------------

BOOL CWinCEPictureDocument::ExecuteCommand(int function, int argument) {
    switch (function) {
        case kFnQuickSettings:
            if (IsOpen()) ShowPictureSettings();
            return 1;
        case kFnRotatePictureLeft:
            RotateLeft();
            return 1;
        case kFnRotatePictureRight:
            RotateRight();
            return 1;
        default:
            return CPictureDocument::ExecuteCommand(function, argument);
    }
}

void CWinCEPictureDocument::ShowPictureSettings() {
    if (!engine_) return;
    ReadingSettings& settings = Settings();
    int align = settings.AlignMode, zoom = settings.ZoomMode;
    auto show = GetEngineServices().ShowPicNormalSettingDlg;
    engine_->BeginModal();
    if (show) show(engine_, nullptr);
    engine_->EndModal();
    if (settings.AlignMode == align && settings.ZoomMode == zoom) return;
    RECT view;
    engine_->GetViewRect(view);
    viewport_.ApplyMode(view, picture_.width, picture_.height, settings.ZoomMode, settings.AlignMode);
    ViewChanged();
}

void CWinCEPictureDocument::RotateLeft() {
    int orientation = Settings().orientation - 1;
    Rotate(orientation < 1 ? kOrientationCount : orientation);
}

void CWinCEPictureDocument::RotateRight() {
    int orientation = Settings().orientation + 1;
    Rotate(orientation > kOrientationCount ? 1 : orientation);
}

void CWinCEPictureDocument::Rotate(int orientation) {
    if (engine_) engine_->RotateDisplay(orientation);
}
