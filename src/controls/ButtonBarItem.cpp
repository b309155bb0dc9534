/*
 * Draws a bar split into three equal cells and tells which cell's button a point falls on. Each
 * button is a text, a command and an enabled flag under the same index, and an empty text leaves
 * the cell blank and untappable. CellRect is the shared geometry of drawing and hit testing. The
 * pressed index is only stored and shown here; running a command is left to the caller.
 */
#include "controls/ButtonBarItem.h"

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"

CButtonBarItem::CButtonBarItem()
    : normalColour(GetCurrentUIStyle()->GetTextToolbarTextColour()),
      highlightColour(GetCurrentUIStyle()->GetTextToolbarHighlightTextColour()),
      disabledColour(GetCurrentUIStyle()->GetTextToolbarDisabledTextColour()) {}

static bool ValidIndex(int index) { return index >= 0 && index < CButtonBarItem::kButtonCount; }

void CButtonBarItem::SetButton(int index, const std::u16string& text, int buttonCommand) {
    if (!ValidIndex(index)) return;
    texts[index] = text;
    commands[index] = buttonCommand;
}

void CButtonBarItem::EnableButton(int index, bool enable) {
    if (ValidIndex(index)) buttonEnabled[index] = enable;
}

// Looks at the flag alone, which starts out true, so an index with no text still reports enabled.
bool CButtonBarItem::IsButtonEnabled(int index) const { return ValidIndex(index) && buttonEnabled[index]; }

int CButtonBarItem::GetButtonCommand(int index) const { return ValidIndex(index) ? commands[index] : 0; }

bool CButtonBarItem::HasButton(int index) const { return ValidIndex(index) && !texts[index].empty(); }

RECT CButtonBarItem::CellRect(int index) const {
    // Integer division: a bar 320 wide gives cells of 106, and the last two pixels on the right
    // belong to no cell.
    int w = (rect.right - rect.left) / 3;
    return RECT{rect.left + index * w, rect.top, rect.left + (index + 1) * w, rect.bottom};
}

int CButtonBarItem::HitButton(int x, int y) const {
    for (int i = 0; i < kButtonCount; ++i) {
        // Only missing buttons are passed over; a disabled one is still returned.
        if (!HasButton(i)) continue;
        RECT cell = CellRect(i);
        if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) return i;
    }
    return -1;
}

void CButtonBarItem::Draw(HDC dc, const RECT* target, int scrollY) {
    if (!IsVisible()) return;
    drawOffsetX = 0;
    drawOffsetY = scrollY;
    RECT own = rect;
    // CellRect works from rect, so the target stands in for it while drawing and the last line
    // puts the own rectangle back. A return added in between would leave the item moved.
    if (target) rect = *target;
    CUIStyle* style = GetCurrentUIStyle();
    style->GetTextToolbarImage()->Draw(dc, ToDrawing(rect));
    const int m = ScaleX(10);
    bool onlyMiddle = texts[0].empty() && texts[2].empty();
    static const UINT kAlign[kButtonCount] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < kButtonCount; ++i) {
        if (texts[i].empty()) continue;
        RECT cell = CellRect(i);
        // A middle button standing alone gets the whole width for its text and highlight.
        if (i == 1 && onlyMiddle) cell = RECT{rect.left, rect.top, CellRect(2).right, rect.bottom};
        cell = ToDrawing(cell);
        RECT textArea = cell;
        if (i == 0) textArea.left += m;
        if (i == 2) textArea.right -= m;
        RGBColour colour = buttonEnabled[i] ? normalColour : disabledColour;
        // A disabled button never shows as pressed, even when its index is the pressed one.
        if (i == pressed && buttonEnabled[i]) {
            style->GetTextToolbarHighlightImage()->Draw(dc, cell);
            colour = highlightColour;
        }
        DrawItemText(dc, texts[i], textArea, kAlign[i] | DT_VCENTER | DT_SINGLELINE, colour);
    }
    rect = own;
}
