/*
 * GDI drawing helpers that put back the state they change in the device context, so callers can
 * use them in any order.
 */
#include "controls/ItemDrawing.h"

#include "graphics/UIStyle.h"

void DrawItemText(HDC dc, const std::u16string& text, RECT area, UINT format, const RGBColour& colour) {
    if (text.empty()) return;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, colour.ToColorRef());
    // The length is passed explicitly, and area is a copy, so the caller's rectangle stays as it
    // was.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

void FillPolygon(HDC dc, const POINT* points, int count, const RGBColour& colour) {
    HBRUSH brush = CreateSolidBrush(colour.ToColorRef());
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, count);
    SelectObject(dc, oldPen);
    // The brush has to be out of the device context before it is deleted; the stock pen needs no
    // deletion.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void DrawSeparatorLines(HDC dc, int left, int right, int bottom) {
    CUIStyle* style = GetCurrentUIStyle();
    for (int line = 0; line < 2; ++line) {
        HPEN pen = CreatePen(PS_SOLID, 1, style->GetSeparatorColour(line).ToColorRef());
        HGDIOBJ old = SelectObject(dc, pen);
        // With bottom at 50 the lines lie at 49 and 50, so the second is just outside a rectangle
        // ending at 50.
        int y = bottom - 1 + line;
        MoveToEx(dc, left, y, nullptr);
        LineTo(dc, right, y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

RGBColour RowTextColour(bool enabled, bool focused, bool disabledFirst, const RGBColour& normal) {
    CUIStyle* style = GetCurrentUIStyle();
    // A disabled row that has the focus falls through to the highlight colour unless disabledFirst
    // is set.
    if (!enabled && (disabledFirst || !focused)) return style->GetSettingsDisabledTextColour();
    if (focused) return style->GetSettingsHighlightTextColour();
    return normal;
}
