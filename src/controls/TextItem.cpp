/*
 * Draws a settings row from the right edge leftward: each part that is drawn hands back the x
 * where the next must end, and the caption takes what remains. A value text and a check picture
 * exclude each other, since setting either one clears the other. The colours come from the style
 * current at construction, while the arrow and the pictures are fetched from the style at each
 * draw.
 */
#include "controls/TextItem.h"

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "platform/win/WinUser.h"

CTextItem::CTextItem()
    : captionColour(GetCurrentUIStyle()->GetSettingsTextColour()),
      valueColour(GetCurrentUIStyle()->GetSettingsDescriptionTextColour()) {}

void CTextItem::SetValueText(const std::u16string& text) {
    valueText = text;
    checkState = kCheckNone;
}

void CTextItem::SetCheckState(int state) {
    checkState = state;
    valueText.clear();
}

void CTextItem::SetValueColor(COLORREF colour) {
    valueColour = RGBColourFrom(colour);
}

bool CTextItem::OnKeyUp(UINT vk) {
    if (vk != VK_RETURN) return false;
    NotifyCommand();
    return true;
}

int CTextItem::DrawArrow(HDC dc, int x) {
    // An eighth of the row's height is the unit. In a row 40 high it is 5, so the triangle is 10
    // wide, spans 15 to 25 below the row's top and points right at 20.
    float p = static_cast<float>(rect.bottom - rect.top) * 0.125f;
    int top = rect.top - drawOffsetY;
    POINT points[3] = {
        {static_cast<int>(x - 2 * p), static_cast<int>(top + 3 * p)},
        {static_cast<int>(x - 2 * p), static_cast<int>(top + 5 * p)},
        {x, static_cast<int>(top + 4 * p)},
    };
    FillPolygon(dc, points, 3, GetCurrentUIStyle()->GetSettingsArrowColour());
    return static_cast<int>(x - 2 * p) - ScaleX(10);
}

int CTextItem::DrawCheckPicture(HDC dc, int x) {
    CUIStyle* style = GetCurrentUIStyle();
    CSkinElement* picture = checkState == kCheckSwitchOn    ? style->GetSwitchOnImage()
                            : checkState == kCheckSwitchOff ? style->GetSwitchOffImage()
                                                            : style->GetOptionButtonImage();
    const CImageObject* image = picture->GetImage();
    int w = image->width, h = image->height;
    int top = rect.top + (rect.bottom - rect.top - h) / 2;
    // A picture taller than the row starts at the row's top instead of reaching into the row
    // above.
    if (top < rect.top) top = rect.top;
    picture->Draw(dc, ToDrawing(RECT{x - w, top, x, top + h}));
    return x - w - ScaleX(10);
}

void CTextItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY)) return;
    const int m = ScaleX(10);
    DrawFocusHighlight(dc);
    int x = rect.right - m;
    if (showArrow) x = DrawArrow(dc, x);
    // States outside this range draw no picture, which matters because DrawCheckPicture takes
    // whatever is not a switch for a choice.
    if (checkState >= kCheckSwitchOn && checkState <= kCheckChoice) {
        x = DrawCheckPicture(dc, x);
    } else if (!valueText.empty()) {
        DrawItemText(dc, valueText, ToDrawing(RECT{rect.left, rect.top, x, rect.bottom}),
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE, RowTextColour(enabled, focused, false, valueColour));
        // Beside a value the caption ends at the middle of the row, at 120 in a row from 0 to 240,
        // however short the value is.
        x = (rect.left + rect.right) / 2;
    }
    DrawItemText(dc, caption, ToDrawing(RECT{m, rect.top, x, rect.bottom}), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                 RowTextColour(enabled, focused, false, captionColour));
    DrawSeparator(dc);
}
