/*
 * Keeps the point where the pen went down and, when it comes up close by, selects the item under
 * it; each release resets the point.
 */
#include "pages/ChapterTreeCtrl.h"

#include <cstdlib>

#include "controls/ScreenMetrics.h"

BEGIN_MESSAGE_MAP(CChapterTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CChapterTreeCtrl::OnLButtonDown(UINT, CPoint point) {
    Default();
    press = POINT{point.x, point.y};
}

void CChapterTreeCtrl::OnLButtonUp(UINT, CPoint point) {
    Default();
    // One vertical measure for both directions: a tap, however the screen is turned.
    int threshold = ScaleY(5);
    // Both distances must be below the threshold: if it is 5, a shift of 4 selects and 5 counts as
    // a drag.
    if (press.x != -1 && std::abs(point.x - press.x) < threshold && std::abs(point.y - press.y) < threshold) {
        TVHITTESTINFO info{};
        info.pt = POINT{point.x, point.y};
        auto hit = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (hit) SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hit));
    }
    press = POINT{-1, -1};
}
