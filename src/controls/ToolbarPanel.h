#pragma once
// The child window along a page's bottom with up to three text buttons: a tap on a
// button, or Left and Right for the outer two, sends the button's command to the page
// as WM_COMMAND. Disabled buttons send nothing.

#include "controls/ButtonBarItem.h"
#include "platform/afx/AfxWin.h"

class CToolbarPanel : public CWnd {
    DECLARE_DYNAMIC(CToolbarPanel)

public:
    static constexpr UINT kControlId = 2001;
    static constexpr UINT kSecondControlId = 2002;

    CToolbarPanel() = default;
    ~CToolbarPanel() override;

    BOOL Create(const RECT& rect, UINT id, CWnd* parent);
    void Move(int x, int y, int width, int height);
    void SetBarWidth(int width);
    // Paints the bar into area of dc (the panel's place on a snapshot, or its client area).
    void PaintTo(HDC dc, RECT area);

    virtual bool OnKeyUp(UINT vk);
    virtual bool OnKeyDown(UINT vk);

    // The page sets the buttons here.
    CButtonBarItem bar;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // The button a key stands for (0 or 2), or -1.
    static int ButtonOfKey(UINT vk);
    // A button that is there and enabled.
    bool IsLive(int index) const;
    void RepaintNow();

    int pressX = 0, pressY = 0;
    HFONT font = nullptr;
};
