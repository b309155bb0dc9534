#pragma once
// A page's title row: the caption-bar picture with the title centred on it.

#include <string>

#include "controls/UIItem.h"

class CCaptionItem : public CUIItem {
public:
    void SetTitle(const std::u16string& text) { title = text; }
    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    bool CanFocus() override { return false; }

protected:
    std::u16string title;
};
