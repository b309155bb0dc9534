#include "engine/document/WinCEPictureDocument.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/EngineServices.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/paint/DCRef.h"
#include "engine/paint/WinCEPicturePainter.h"
#include "engine/tools/WinCEDefaultTool2.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kOrientationCount = 4;
// Pictures up to this size on both sides are redrawn from the picture itself.
constexpr int kLargestUncachedSide = 1000;

// The scale of the zoom copy of a w x h picture; 0 when it gets none.
double ZoomCacheFactor(int w, int h) {
    if (w <= kLargestUncachedSide && h <= kLargestUncachedSide) return 0;
    const int longest = std::max(w, h);
    // 1, 1/2, 1/3 ... as the picture grows by 800 pixels; the first step is held to 800.
    double factor = 1.0 / ((longest + 400) / 800);
    return factor > 0.99 ? 800.0 / longest : factor;
}

// Screen pixels per picture pixel of what the viewport shows; 0 when it shows nothing.
double ShownScale(const PictureViewport& viewport) {
    double shown = viewport.sourceRect.right - viewport.sourceRect.left;
    if (!viewport.IsValid() || shown <= 0) return 0;
    return (viewport.viewRect.right - viewport.viewRect.left) / shown;
}

// The pixels to decode of a picture of size `whole` shown at `zoom`: one per screen
// pixel at least, and as many as its zoom copy takes, so that the copy is made from
// the picture's own detail; 0 x 0 (all of them) from a zoom of 1 on.
SIZE PixelsToDecode(SIZE whole, double zoom) {
    double scale = std::max(zoom, ZoomCacheFactor(whole.cx, whole.cy));
    if (scale >= 1) return SIZE{0, 0};
    // A hair below the exact product, so that rounding never asks for one pixel more.
    auto side = [scale](LONG n) { return std::max<LONG>(1, LONG(std::ceil(n * scale - 1e-6))); };
    return SIZE{side(whole.cx), side(whole.cy)};
}

bool ReadReducibleSize(CImageBuffer& image, SIZE* whole) {
    DWORD size = 0;
    const BYTE* data = image.GetData(size);
    return data ? CImageObject::ReadReducibleSize(data, size, whole)
                : CImageObject::ReadReducibleSize(image.GetName(), whole);
}

bool Decode(CImageBuffer& image, SIZE least, CImageObject& into) {
    DWORD size = 0;
    const BYTE* data = image.GetData(size);
    return data ? into.LoadMemory(data, size, false, true, least)
                : into.LoadFile(image.GetName(), false, true, least);
}

}  // namespace

CWinCEPictureDocument::CWinCEPictureDocument(CWinCEReaderEngine* engine)
    : CPictureDocument(engine), engine_(engine) {
    GetToolSet().AddTool(new CWinCEDefaultTool2());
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
    detailRefused_ = false;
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
    RECT view{0, 0, 0, 0};
    if (GetEngine()) GetEngine()->GetViewRect(view);
    CImageBuffer* image = GetSource()->GetImage();
    // A picture that can be decoded reduced is placed first from its header, so that only
    // the pixels its fit shows are decoded.
    SIZE least{0, 0}, whole{0, 0};
    if (image && ReadReducibleSize(*image, &whole)) {
        PictureViewport planned;
        planned.ApplyMode(view, whole.cx, whole.cy, settings.ZoomMode, settings.AlignMode);
        double zoom = ShownScale(planned);
        if (zoom > 0) least = PixelsToDecode(whole, zoom);
    }
    if (!image || !Decode(*image, least, picture_)) {
        // Nothing is placed, so that zoom, fit and drags leave the empty view alone.
        viewport_ = PictureViewport();
        return 0;
    }
    viewport_.ApplyMode(view, picture_.width, picture_.height, settings.ZoomMode, settings.AlignMode);
    return 1;
}

void CWinCEPictureDocument::EnsurePictureDetail() {
    if (!picture_.IsReduced() || detailRefused_ || !IsOpen()) return;
    double zoom = ShownScale(viewport_);
    if (zoom <= picture_.DecodedScale()) return;
    CImageBuffer* image = GetSource()->GetImage();
    CImageObject sharper;
    sharper.key = picture_.key;
    sharper.smooth = picture_.smooth;
    const SIZE whole{picture_.width, picture_.height};
    if (!image || !Decode(*image, PixelsToDecode(whole, zoom), sharper) || sharper.width != whole.cx ||
        sharper.height != whole.cy) {
        // The pixels there are keep showing, rather than a failed decode at every paint.
        detailRefused_ = true;
        return;
    }
    picture_.Swap(sharper);
}

void CWinCEPictureDocument::PrescalePicture() {
    if (!zoomCache_.IsEmpty()) return;
    const int w = picture_.width, h = picture_.height;
    zoomCacheFactor_ = 0;
    const double factor = ZoomCacheFactor(w, h);
    if (factor == 0) return;
    const int cw = int(w * factor), ch = int(h * factor);
    HDC screen = GetDC(nullptr);
    int made = zoomCache_.Create(screen, cw, ch, true);
    ReleaseDC(nullptr, screen);
    if (!made) return;
    RECT all{0, 0, cw, ch};
    if (picture_.cached) SetStretchBltMode(zoomCache_.dc, BILINEAR);
    else zoomCache_.Fill(Settings().pictureStyle.background.colour, all);
    if (!picture_.DrawWhole(zoomCache_.dc, all, true)) {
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
