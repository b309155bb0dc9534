#pragma once
// A settings row: a caption on the left and, from the right edge, a sub-page arrow and
// either a switch or choice picture or a value text.

#include <string>

#include "controls/UIItem.h"
#include "graphics/RGBColour.h"

enum TextItemCheckState {
    kCheckNone = 0,
    kCheckSwitchOn = 1,
    kCheckSwitchOff = 2,
    kCheckChoice = 3,  // one of many
};

class CTextItem : public CUIItem {
public:
    CTextItem();
    void SetCaption(const std::u16string& text) { caption = text; }
    // Replaces any check picture.
    void SetValueText(const std::u16string& text);
    const std::u16string& GetValueText() const { return valueText; }
    // Replaces any value text.
    void SetCheckState(int state);
    int GetCheckState() const { return checkState; }
    void ShowArrow(bool show) { showArrow = show; }
    void SetValueColor(COLORREF colour);
    // A flag of the page's own; the row only keeps it.
    void SetChecked(bool checked) { pageFlag = checked; }
    bool IsChecked() const { return pageFlag; }

    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    // A tap leaves the row unhighlighted.
    void OnMouseUp(POINT) override { focused = false; }
    // Enter sends the row's command.
    bool OnKeyUp(UINT vk) override;

protected:
    // Each returns the x where the next part ends, from the right edge leftward.
    int DrawArrow(HDC dc, int x);
    int DrawCheckPicture(HDC dc, int x);

    std::u16string caption;
    std::u16string valueText;
    RGBColour captionColour;
    RGBColour valueColour;
    int checkState = kCheckNone;
    bool showArrow = true;
    bool pageFlag = false;
};
