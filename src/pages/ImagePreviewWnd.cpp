/*
 * Shows a picture, upright or turned, in a skinned frame at the centre of the screen. SetPicture
 * must come before the modal run, whose OnInitDialog calls Relayout; the first ComputeLayout
 * decodes the picture and makes the turned copy. ComputeLayout then derives the rectangles that
 * painting and moving use. DrawWindow paints from a cached bitmap of the whole window, so whatever
 * changes the size or the picture shown must release the cache.
 */
#include "pages/ImagePreviewWnd.h"

#include <algorithm>

#include "books/ImageLink.h"
#include "controls/MessageWnd.h"
#include "controls/MsgBoxWnd.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "platform/shell/Shell.h"

namespace {

constexpr RGBColour kInsideColour{216, 233, 236, 0};

// Halves rounding down for negative values too: -3 gives -2, where plain division would give -1.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

}  // namespace

IMPLEMENT_DYNAMIC(CImagePreviewWnd, CBaseDialog)

BEGIN_MESSAGE_MAP(CImagePreviewWnd, CBaseDialog)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The preview is made from the same empty pop-up frame as the message windows.
CImagePreviewWnd::CImagePreviewWnd(CWnd* parent) : CBaseDialog(kMessageWndTemplate, parent) {}

// The pictures are released here, before the member bytes, which they may still read, is
// destroyed.
CImagePreviewWnd::~CImagePreviewWnd() {
    cache.Release();
    rotated.Release();
    picture.Release();
}

// Only the pointer is kept, so the picture must outlive the preview.
void CImagePreviewWnd::SetPicture(ImageLink* picture_, const RECT& place) {
    link = picture_;
    area = place;
}

BOOL CImagePreviewWnd::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_SIZEDLG);
    Relayout();
    return TRUE;
}

// Claims the erasing as done, because DrawWindow covers the whole frame; a separate erase would
// only flicker.
BOOL CImagePreviewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

FrameBorders CImagePreviewWnd::GetFrameBorders() const {
    return SkinFrameBorders(GetCurrentUIStyle()->GetPreviewFrameImage(), frameCentre);
}

void CImagePreviewWnd::MakePictures() {
    // Set before anything can fail, because area is narrowed by the borders below and a second run
    // would narrow it again.
    picturesMade = true;
    FrameBorders b = GetFrameBorders();
    area.left += b.left;
    area.top += b.top;
    area.right -= b.right;
    area.bottom -= b.bottom;
    if (link) {
        bytes = link->data;
        // Kept as decoded, so that it can be turned; pre-rendered only once the turned
        // copy exists.
        picture.LoadMemory(link->Data(), link->dataSize, true, false);
    }
    if (!picture.Rotate(90.0f, rotated)) ShowMessageBox(owner, u"旋转图片失败", kMessageBoxOk);
    picture.Prerender(true);
}

void CImagePreviewWnd::ComputeLayout() {
    if (!picturesMade) MakePictures();
    // A place smaller than the borders has negative sides by now; unclamped, they would become
    // huge in the casts to uint32_t.
    int areaWidth = std::max(0, int(area.right - area.left)), areaHeight = std::max(0, int(area.bottom - area.top));
    int dw = 0, dh = 0;
    if (link) {
        const CImageObject& shown = showRotated ? rotated : picture;
        // The fitting must use the sides as shown: a 300 by 200 picture counts as 200 by 300 once
        // turned.
        link->naturalWidth = uint32_t(shown.width);
        link->naturalHeight = uint32_t(shown.height);
        link->FitInto(uint32_t(areaWidth), uint32_t(areaHeight));
        dw = int(link->displayWidth);
        dh = int(link->displayHeight);
    }
    FrameBorders b = GetFrameBorders();
    int bordersX = b.left + b.right, bordersY = b.top + b.bottom;
    int frameWidth = bordersX + dw, frameHeight = bordersY + dh;
    // A small picture still gets a frame half the area's size, but only when both sides fall
    // short. In an area of 800 by 600, a 300 by 200 frame grows to 400 by 300, while one of 300 by
    // 350 stays.
    if (frameWidth < areaWidth / 2 && frameHeight < areaHeight / 2) {
        frameWidth = areaWidth / 2;
        frameHeight = areaHeight / 2;
    }
    frameRect = RECT{0, 0, frameWidth, frameHeight};
    // Centres the picture between the borders. With borders of 10, a picture 200 wide in a frame
    // 400 wide starts at 10 + 180 / 2 = 100.
    int left = b.left + FloorHalf(frameWidth - dw - bordersX), top = b.top + FloorHalf(frameHeight - dh - bordersY);
    pictureRect = RECT{left, top, left + dw, top + dh};
    RECT screen;
    GetScreenRect(&screen);
    int x = (screen.right - frameWidth) / 2, y = (screen.bottom - frameHeight) / 2;
    windowRect = RECT{x, y, x + frameWidth, y + frameHeight};
}

void CImagePreviewWnd::Relayout() {
    RECT before = frameRect;
    ComputeLayout();
    // The cache depends on the frame's size and not on the window's position, so a mere move keeps
    // it.
    if (before.right != frameRect.right || before.bottom != frameRect.bottom) cache.Release();
    if (m_hWnd) MoveWindow(&windowRect, FALSE);
}

void CImagePreviewWnd::ShowRotated(bool turned) {
    if (turned == showRotated) return;
    showRotated = turned;
    ComputeLayout();
    // Released even when the size is unchanged, as with a square picture, because the cache still
    // shows the other orientation.
    cache.Release();
    if (!m_hWnd) return;
    // Moved with repaint, so that what the frame covered before and covers no more is
    // drawn again by the windows behind it.
    MoveWindow(&windowRect, TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

bool CImagePreviewWnd::OnKeyUpHook(UINT vk) {
    switch (vk) {
    case VK_RETURN: OnOK(); break;
    case VK_LEFT: ShowRotated(true); break;
    case VK_RIGHT: ShowRotated(false); break;
    default: break;
    }
    return true;
}

void CImagePreviewWnd::OnLButtonUp(UINT, CPoint) { OnOK(); }

void CImagePreviewWnd::DrawWindow(HDC dc) {
    if (cache.IsEmpty()) {
        // On failure nothing is drawn and the cache stays empty, so the next paint tries again.
        if (cache.Create(dc, frameRect.right, frameRect.bottom, true) == 0) return;
        // The order matters: the fill lies beneath the frame, and the picture goes on top of both.
        cache.Fill(kInsideColour, frameRect);
        if (CSkinElement* frame = GetCurrentUIStyle()->GetPreviewFrameImage()) frame->Draw(cache.dc, frameRect);
        CImageObject& shown = showRotated ? rotated : picture;
        if (shown.HasPicture())
            shown.Draw(cache.dc, RECT{0, 0, shown.width, shown.height}, pictureRect, true);
    }
    BitBlt(dc, 0, 0, cache.width, cache.height, cache.dc, 0, 0, SRCCOPY);
}

void CImagePreviewWnd::OnPaint() {
    CPaintDC paint(this);
    DrawWindow(paint.m_hDC);
}

HBITMAP CImagePreviewWnd::CreateSnapshot() {
    return RenderPicture(frameRect.right, frameRect.bottom, [this](HDC dc) { DrawWindow(dc); });
}

int ShowImagePreview(CReaderEngine* engine, ImageLink* picture, const RECT* source, CWnd* parent) {
    CImagePreviewWnd preview(parent);
    preview.SetOwnerView(engine);
    RECT place{0, 0, 0, 0};
    // Without a place on the page, the whole screen bounds the picture.
    if (source) place = *source;
    else GetScreenRect(&place);
    preview.SetPicture(picture, place);
    return int(preview.DoModal());
}
