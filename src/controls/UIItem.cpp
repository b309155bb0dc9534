/*
 * Gives items their shared geometry, hit testing and drawing offsets. A Draw calls BeginDraw
 * first, since ToDrawing and the helpers built on it use the offset stored there; repaints and
 * commands go through the host.
 */
#include "controls/UIItem.h"

#include "controls/ItemDrawing.h"
#include "graphics/UIStyle.h"
#include "platform/gdi/WinGdi.h"

void CUIItem::SetBounds(int x, int y, int width, int height) { rect = RECT{x, y, x + width, y + height}; }

bool CUIItem::HitTest(POINT pt) {
    return enabled && pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

void CUIItem::Invalidate(bool updateNow) {
    if (host) host->InvalidateItem(this, updateNow);
}

bool CUIItem::BeginDraw(const RECT* clip, int scrollY, bool clipTested) {
    if (!IsVisible()) return false;
    if (clipTested && clip) {
        RECT overlap;
        // Compares the unscrolled rect, so clip must be in content coordinates too.
        if (!IntersectRect(&overlap, &rect, clip)) return false;
    }
    drawOffsetX = 0;
    drawOffsetY = scrollY;
    return true;
}

// With a scroll offset of 100, a top of 250 lands at 150.
RECT CUIItem::ToDrawing(const RECT& content) const {
    return RECT{content.left - drawOffsetX, content.top - drawOffsetY, content.right - drawOffsetX,
                content.bottom - drawOffsetY};
}

void CUIItem::DrawFocusHighlight(HDC dc) const {
    if (focused) GetCurrentUIStyle()->GetListHighlightImage()->Draw(dc, ToDrawing(rect));
}

void CUIItem::DrawSeparator(HDC dc) const {
    RECT r = ToDrawing(rect);
    DrawSeparatorLines(dc, r.left, r.right, r.bottom);
}

void CUIItem::NotifyCommand() {
    if (host) host->OnItemCommand(this);
}
