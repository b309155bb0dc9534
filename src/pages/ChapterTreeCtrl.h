#pragma once
// The contents tree of the CHM page: the platform's tree view, where a tap anywhere on a
// row (not only on its text) selects it, and a drag selects nothing.

#include "platform/afx/TreeCtrl.h"

class CChapterTreeCtrl : public CTreeCtrl {
public:
    CChapterTreeCtrl() = default;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // Where the pen went down, (-1, -1) while it is up.
    POINT press{-1, -1};
};
