#pragma once
// The bar of up to three text buttons (left, middle, right) along a page's bottom, as
// the toolbar panel holds and draws it.

#include <string>

#include "controls/UIItem.h"
#include "graphics/RGBColour.h"

class CButtonBarItem : public CUIItem {
public:
    static constexpr int kButtonCount = 3;

    CButtonBarItem();
    // Index 0 to 2; an empty text means no button there; any other index is ignored.
    void SetButton(int index, const std::u16string& text, int buttonCommand);
    void EnableButton(int index, bool enable);
    bool IsButtonEnabled(int index) const;
    // 0 for an index without a button.
    int GetButtonCommand(int index) const;
    // An index or -1.
    void SetPressedButton(int index) { pressed = index; }
    int GetPressedButton() const { return pressed; }
    // The button whose third of the bar holds the point, or -1.
    int HitButton(int x, int y) const;

    // Drawn into target instead of the own rectangle when target is given.
    void Draw(HDC dc, const RECT* target, int scrollY) override;

protected:
    bool HasButton(int index) const;
    RECT CellRect(int index) const;

    std::u16string texts[kButtonCount];
    int commands[kButtonCount] = {0, 0, 0};
    bool buttonEnabled[kButtonCount] = {true, true, true};
    int pressed = -1;
    RGBColour normalColour;
    RGBColour highlightColour;
    RGBColour disabledColour;
};
