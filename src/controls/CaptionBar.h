#pragma once
// The caption bar at the top of the reading screen: reading progress on the left, the
// book's title in the middle, the clock on the right. Each quarter-width end and the
// middle is a tap zone: progress opens quick positioning, the title the book menu, the
// clock the day/night choice.

#include "controls/TransparentBar.h"

class CCaptionbar : public CTransparentBar {
    DECLARE_DYNAMIC(CCaptionbar)

public:
    CCaptionbar() = default;
    ~CCaptionbar() override;

    void Draw(HDC dc, const RECT& rect) override;
    // The zone of a client x: 0 left quarter, 1 middle, 2 right quarter, -1 outside.
    int HitTestZone(int x, int y) const;
    // The title shown in the middle: the book file's name, "[format]-entry" for an entry
    // of a container, "Quillmere" without a book.
    std::u16string GetTitle() const;

    int GetPressedZone() const { return pressedZone; }
    int GetReleasedZone() const { return releasedZone; }
    bool GetDisplayFlag() const { return displayFlag; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int pressedZone = -1;
    int releasedZone = -1;
    bool displayFlag = true;
    HFONT font = nullptr;

private:
    void RunZone(int zone);
    void OpenBookMenu();
    // The zone's highlight when pressed, then its text in the zone's colour.
    void DrawZoneText(HDC dc, const RECT& zone, RECT text, const std::u16string& content, UINT align, bool pressed,
                      const RGBColour& colour, const RGBColour& highlight);
    void RepaintNow();

    int fontHeight_ = 0;  // the height the font was made for; it follows rotations
};
