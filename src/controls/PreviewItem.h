#pragma once
// A preview area: a picture stretched over it, or a plain colour, with a centred text.

#include <string>

#include "controls/UIItem.h"
#include "graphics/ImageObject.h"
#include "graphics/RGBColour.h"

class CPreviewItem : public CUIItem {
public:
    CPreviewItem();
    void SetText(const std::u16string& newText) { text = newText; }
    void SetTextColor(COLORREF colour);
    // Also drops the picture, so that the colour shows.
    void SetBackColor(COLORREF colour);
    // The file as a pre-rendered picture; false when it cannot be read (the colour shows).
    bool LoadPicture(const std::u16string& path);
    void SetHideText(bool hide) { hideText = hide; }

    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    bool CanFocus() override { return false; }

protected:
    std::u16string text;
    RGBColour textColour;
    RGBColour backColour;
    bool hideText = false;
    CImageObject picture;
};
