/*
 * Draws the title row if BeginDraw lets it, with picture and text sharing the one rectangle that
 * ToDrawing gives.
 */
#include "controls/CaptionItem.h"

#include "controls/ItemDrawing.h"
#include "graphics/UIStyle.h"

void CCaptionItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY)) return;
    CUIStyle* style = GetCurrentUIStyle();
    RECT area = ToDrawing(rect);
    style->GetCaptionBarImage()->Draw(dc, area);
    DrawItemText(dc, title, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, style->GetCaptionTextColour());
}
