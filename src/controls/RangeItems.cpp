/*
 * Keeps an integer inside a range and lets keys, arrows and pen change it, calling NotifyCommand
 * when such input alters the value. Subclasses supply the track rectangle, which drawing and pen
 * input both use, so the filled part and the pen's position follow the same scale. The arrow items
 * turn pen hits into Left and Right key presses, so stepping and its limits live in one place.
 * SetValue and SetRange change the state silently.
 */
#include "controls/RangeItems.h"

#include <cmath>

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "platform/win/WinUser.h"

// CRangeItem

void CRangeItem::SetRange(int minimum, int maximum) {
    min = minimum;
    max = maximum;
}

int CRangeItem::Clamped(int v) const {
    // The lower bound is tested last, so min wins if the range is reversed: 7 in a range from 10
    // to 5 gives 10.
    if (v > max) v = max;
    if (v < min) v = min;
    return v;
}

void CRangeItem::SetValue(int v) { value = Clamped(v); }

int CRangeItem::GetValue() {
    value = Clamped(value);
    return value;
}

bool CRangeItem::OnKeyDown(UINT vk) {
    if (vk == VK_LEFT) {
        if (value != min) {
            value = value - step < min ? min : value - step;
            NotifyCommand();
        }
        return true;
    }
    if (vk == VK_RIGHT) {
        if (value != max) {
            // A step that would overshoot lands on the end: 95 with step 10 and max 100 becomes
            // 100. At the end itself nothing is reported.
            value = value + step > max ? max : value + step;
            NotifyCommand();
        }
        return true;
    }
    return false;
}

// Stepping happened on key down; the release is only consumed.
bool CRangeItem::OnKeyUp(UINT vk) { return vk == VK_LEFT || vk == VK_RIGHT; }

void CRangeItem::SetValueFromPen(POINT pt) {
    RECT track;
    GetTrackRect(&track);
    int m = ScaleX(10);
    // A track without width (an item too narrow for it) has no place to point at.
    if (track.right <= track.left) return;
    // The pen may miss the track by m on either side and anywhere in the row's height, which makes
    // a thin track easy to hit.
    if (pt.x < track.left - m || pt.x >= track.right + m || pt.y < rect.top || pt.y >= rect.bottom) return;
    float along = static_cast<float>(pt.x - track.left) / static_cast<float>(track.right - track.left);
    // On a track from 50 to 250 with range 0 to 100, x = 150 gives 50 and x = 249 gives 99, as
    // fractions are cut off. The maximum needs x = 250 or more, so the margin on the right
    // matters; Clamped takes care of the overshoot.
    int v = Clamped(static_cast<int>(along * static_cast<float>(max - min) + static_cast<float>(min)));
    if (v == value) return;
    value = v;
    NotifyCommand();
}

void CRangeItem::DrawTrack(HDC dc) {
    RECT content;
    GetTrackRect(&content);
    RECT track = ToDrawing(content);
    CUIStyle* style = GetCurrentUIStyle();
    style->GetProgressBackImage()->Draw(dc, track);
    // An empty range (max equal to min) shows an empty track rather than dividing by zero.
    float filled = max > min ? static_cast<float>(Clamped(value) - min) / static_cast<float>(max - min) : 0.0f;
    RECT front = track;
    // For the same track, a value of 25 ends the front picture at 100.
    front.right = static_cast<int>(static_cast<float>(track.left) + filled * static_cast<float>(track.right - track.left));
    style->GetProgressFrontImage()->Draw(dc, front);
}

// CSliderItem

CSliderItem::CSliderItem() : margin(ScaleX(10)) {}

int CSliderItem::ArrowSize() const {
    return static_cast<int>(static_cast<float>(rect.bottom - rect.top) * arrowRatio);
}

int CSliderItem::ArrowTop() const { return rect.top + (rect.bottom - rect.top - ArrowSize()) / 2; }

int CSliderItem::GetArrowPolygon(POINT out[4], bool left) {
    int s = ArrowSize();
    int yTop = ArrowTop();
    // The apex points outwards. In a row from 0 to 240 with margin 10 and size 12, the left arrow
    // has its apex at 10 and base at 22, the right one 230 and 218.
    int base = left ? rect.left + margin + s : rect.right - margin - s;
    int apex = left ? rect.left + margin : rect.right - margin;
    out[0] = POINT{base, yTop};
    out[1] = POINT{base, yTop + s};
    out[2] = POINT{apex, yTop + s / 2};
    out[3] = POINT{base, yTop};
    return s;
}

void CSliderItem::GetTrackRect(RECT* out) {
    int s = ArrowSize();
    int yTop = ArrowTop();
    *out = RECT{rect.left + 3 * margin + s, yTop, rect.right - 3 * margin - s, yTop + s};
}

void CSliderItem::DrawArrows(HDC dc) {
    RGBColour colour = GetCurrentUIStyle()->GetSettingsArrowColour();
    for (bool left : {true, false}) {
        POINT points[4];
        GetArrowPolygon(points, left);
        for (POINT& p : points) {
            // The polygon is in the same coordinates as rect, so it is shifted by the drawing
            // offset before it is filled.
            p.x -= drawOffsetX;
            p.y -= drawOffsetY;
        }
        FillPolygon(dc, points, 4, colour);
    }
}

void CSliderItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY)) return;
    DrawFocusHighlight(dc);
    DrawTrack(dc);
    DrawArrows(dc);
    DrawSeparator(dc);
}

void CSliderItem::OnMouseDown(POINT pt) {
    int s = ArrowSize();
    bool inRow = pt.y >= rect.top && pt.y < rect.bottom;
    int leftArrowBase = rect.left + margin + s;
    int rightArrowBase = rect.right - margin - s;
    // With those numbers the track runs from 42 to 198, the left arrow takes presses below 32 and
    // the right one from 208. The track's tolerance of 10 fills exactly the space between, so the
    // zones neither overlap nor leave a gap.
    if (inRow && pt.x >= rect.left && pt.x < leftArrowBase + margin) {
        OnKeyDown(VK_LEFT);
    } else if (inRow && pt.x >= rightArrowBase - margin && pt.x < rect.right) {
        OnKeyDown(VK_RIGHT);
    } else {
        SetValueFromPen(pt);
    }
}

// CArrowChoiceItem

void CArrowChoiceItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY)) return;
    DrawFocusHighlight(dc);
    RECT track;
    GetTrackRect(&track);
    RECT area = ToDrawing(RECT{track.left, rect.top, track.right, rect.bottom});
    RGBColour colour = RowTextColour(enabled, focused, true, GetCurrentUIStyle()->GetSettingsTextColour());
    DrawItemText(dc, text, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour);
    DrawArrows(dc);
    DrawSeparator(dc);
}

// Only the release steps, since press and move are ignored; in a row from 0 to 240, x = 119 steps
// down and x = 120 up.
void CArrowChoiceItem::OnMouseUp(POINT pt) { OnKeyDown(pt.x < (rect.left + rect.right) / 2 ? VK_LEFT : VK_RIGHT); }

// CCaptionSliderItem

void CCaptionSliderItem::GetTrackRect(RECT* out) {
    int m = ScaleX(10);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int q = (width - 2 * m) / 4;
    int h = static_cast<int>(static_cast<float>(height) * 0.3f);
    // For a row 240 wide with m = 10, q is 55 and the track runs from 70 to 180, with the caption
    // to its left and the value to its right.
    out->left = static_cast<int>(q * 1.1 + rect.left + m);
    out->right = static_cast<int>(rect.right - q * 0.9 - m);
    out->top = rect.top + (height - h) / 2;
    out->bottom = out->top + h;
}

void CCaptionSliderItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY)) return;
    int m = ScaleX(10);
    CUIStyle* style = GetCurrentUIStyle();
    DrawFocusHighlight(dc);
    RECT track;
    GetTrackRect(&track);
    DrawTrack(dc);
    // The value's area starts at the track's left edge, so a long text extends over the track,
    // which is why it is drawn after it.
    DrawItemText(dc, valueText, ToDrawing(RECT{track.left, rect.top, rect.right - m, rect.bottom}),
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                 RowTextColour(enabled, focused, true, style->GetSettingsDescriptionTextColour()));
    DrawItemText(dc, caption, ToDrawing(RECT{m, rect.top, track.left, rect.bottom}),
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                 RowTextColour(enabled, focused, true, style->GetSettingsTextColour()));
    DrawSeparator(dc);
}
