#pragma once
// The icon toolbar at the bottom of the reading screen: one skin icon per reader
// function, spread evenly over the bar. A tap runs the function through the engine (or,
// in a page's preview of the bar, posts it to the parent); the auto-play button stays
// pressed while text scrolls or a slide show runs.

#include <vector>

#include "controls/TransparentBar.h"

// The height of the reading toolbar.
int GetToolbarHeight();

class CColorToolbar : public CTransparentBar {
    DECLARE_DYNAMIC(CColorToolbar)

public:
    CColorToolbar() = default;

    void SetItems(const std::vector<int>& ids);
    const std::vector<int>& GetItems() const { return items; }
    void Draw(HDC dc, const RECT& rect) override;

    // The side of the square icons, 0 when no item has a picture.
    int GetIconSize() const;
    // The item whose span holds the client point, -1 for none.
    int HitTestItem(int x, int y) const;
    // The horizontal span of item i in client pixels, the bar's full height.
    RECT GetItemRect(int index) const;

    int GetActiveIndex() const { return activeIndex; }
    void SetActiveIndex(int index) { activeIndex = index; }
    int GetItemCount() const { return int(items.size()); }
    int GetHotIndex() const { return hotIndex; }
    void SetPostToParent(bool on) { postToParent = on; }
    void SetMargin(int pixels) { margin = pixels; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    int margin = 0;
    int activeIndex = -1;  // the item run last
    int hotIndex = -1;     // the item under the pen
    bool postToParent = false;
    std::vector<int> items;  // reader functions, in display order

private:
    // The distance from one item's start to the next for an icon size.
    double GetStep(int iconSize) const;
    void InvalidateItem(int index);
    // The pressed look: under the pen, or the auto-play button while auto-play runs.
    bool ShowsPressed(int index) const;
};
