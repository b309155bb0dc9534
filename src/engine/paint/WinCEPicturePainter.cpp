/*
 * Paints a picture document in two steps: first the picture, stretched from the zoom cache or from
 * the decoded picture, then the background colour around it. Paint and PaintArea both remember the
 * document and end in Draw, which sets up clipping and calls DrawPicture. DrawPicture reports
 * through dest which rectangle it covered, and Draw takes that rectangle out of the clip before
 * filling, so the picture is not painted over.
 */
#include "engine/paint/WinCEPicturePainter.h"

#include <algorithm>

#include "engine/ReaderEngine.h"
#include "engine/document/WinCEPictureDocument.h"
#include "engine/paint/DCRef.h"

namespace {

const WCHAR kNotShownText[] = u"无法显示图片";

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsDrawable(const RECT& source) { return source.right > source.left && source.bottom > source.top; }

void FillBackground(HDC hdc, const RECT& area, const RGBColour& colour) {
    HBRUSH brush = CreateSolidBrush(colour.ToColorRef());
    FillRect(hdc, &area, brush);
    DeleteObject(brush);
}

// Light text on a dark background, dark text on a light one.
COLORREF ContrastWith(const RGBColour& c) {
    // The weights add up to 1000, so the result stays within 0 to 255. Pure blue gives 29 and gets
    // light text; pure green gives 149 and gets dark text.
    int luminance = (c.red * 299 + c.green * 587 + c.blue * 114) / 1000;
    return luminance < 128 ? RGB(224, 224, 224) : RGB(48, 48, 48);
}

}  // namespace

void CWinCEPicturePainter::Paint(CDCRef& dc, CBookDocument* document, const RECT& view, const RECT* dirty) {
    // The cast gives null for any other kind of document, and nothing is painted then.
    document_ = dynamic_cast<CWinCEPictureDocument*>(document);
    if (!document_ || !document_->GetEngine()) return;
    Draw(dc.GetDC(), view, dirty ? *dirty : view, nullptr, document_->GetEngine()->GetSettings(), false);
}

void CWinCEPicturePainter::PaintArea(CDCRef& dc, CWinCEPictureDocument* document, bool useCache, const RECT& view,
                                     const RECT* exclude) {
    document_ = document;
    if (!document_ || !document_->GetEngine()) return;
    Draw(dc.GetDC(), view, view, exclude, document_->GetEngine()->GetSettings(), useCache);
}

void CWinCEPicturePainter::Draw(HDC hdc, const RECT& view, const RECT& clip, const RECT* exclude,
                                const ReadingSettings& settings, bool useCache) {
    if (!hdc || !document_) return;
    // The clip first and then the exclusion: selecting a region replaces the one before.
    bool clipped = exclude || !SameRect(clip, view);
    if (!SameRect(clip, view)) {
        HRGN region = CreateRectRgnIndirect(&clip);
        SelectClipRgn(hdc, region);
        // SelectClipRgn keeps a copy of the region, so the handle can go at once.
        DeleteObject(region);
    }
    if (exclude) ExcludeClipRect(hdc, exclude->left, exclude->top, exclude->right, exclude->bottom);
    RECT dest = view;
    bool drawn = DrawPicture(hdc, useCache, dest);
    if (clipped) SelectClipRgn(hdc, nullptr);
    // Everything the picture did not cover is background; with nothing drawn that is the
    // whole view, so that no earlier picture stays behind.
    const RGBColour& background = settings.pictureStyle.background.colour;
    if (drawn) {
        ExcludeClipRect(hdc, dest.left, dest.top, dest.right, dest.bottom);
        FillBackground(hdc, view, background);
        SelectClipRgn(hdc, nullptr);
    } else {
        FillBackground(hdc, view, background);
        // The message needs an open document without a picture. A picture that is merely out of
        // view, or a document not open, leaves plain background.
        if (document_->IsOpen() && !document_->GetPicture().HasPicture()) SayNotShown(hdc, view, settings);
    }
}

bool CWinCEPicturePainter::DrawPicture(HDC hdc, bool useCache, RECT& dest) {
    RECT source{};
    const CMemoryDC& cache = document_->GetZoomCache();
    // An empty cache is no failure: the picture itself is drawn instead.
    if (useCache && !cache.IsEmpty()) {
        if (!document_->GetCacheRects(source, dest) || !IsDrawable(source)) return false;
        SetStretchBltMode(hdc, BILINEAR);
        return StretchBlt(hdc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, cache.dc,
                          source.left, source.top, source.right - source.left, source.bottom - source.top,
                          SRCCOPY) != FALSE;
    }
    document_->EnsurePictureDetail();
    if (!document_->GetViewport()->GetDrawRects(&source, &dest) || !IsDrawable(source)) return false;
    return document_->GetPicture().Draw(hdc, source, dest, true);
}

void CWinCEPicturePainter::SayNotShown(HDC hdc, const RECT& view, const ReadingSettings& settings) {
    const FontStyle& style = settings.pictureStyle.font;
    LOGFONTW lf{};
    // A negative height asks for character height. The floor of 8 also keeps out zero, which would
    // mean the default size.
    lf.lfHeight = -std::max(style.size, 8);
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the terminator.
    std::copy_n(style.face.c_str(), std::min<size_t>(style.face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    int mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF colour = SetTextColor(hdc, ContrastWith(settings.pictureStyle.background.colour));
    RECT area = view;
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(hdc, kNotShownText, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(hdc, colour);
    SetBkMode(hdc, mode);
    // The font has to leave the device context before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(font);
}
