/*
 * Paints a picture, or a plain colour when none is loaded, and then the centred text over it
 * unless that is hidden.
 */
#include "controls/PreviewItem.h"

#include "controls/ItemDrawing.h"
#include "graphics/UIStyle.h"

// Both colours are copied from the current style at construction, so a later change of style does
// not reach an existing item.
CPreviewItem::CPreviewItem()
    : textColour(GetCurrentUIStyle()->GetSettingsTextColour()),
      backColour(GetCurrentUIStyle()->GetSettingsBackColour()) {}

void CPreviewItem::SetTextColor(COLORREF colour) { textColour = RGBColourFrom(colour); }

void CPreviewItem::SetBackColor(COLORREF colour) {
    backColour = RGBColourFrom(colour);
    picture.Release();
}

bool CPreviewItem::LoadPicture(const std::u16string& path) { return picture.LoadFile(path, false, true); }

void CPreviewItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY)) return;
    RECT area = ToDrawing(rect);
    if (picture.HasPicture()) {
        picture.DrawWhole(dc, area, true);
    } else {
        // The brush belongs to this call and is deleted once the area is filled.
        HBRUSH brush = CreateSolidBrush(backColour.ToColorRef());
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    if (!hideText) DrawItemText(dc, text, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, textColour);
}
