#pragma once
// The child window that shows a page's rows: a vertical list of item controls that the
// pen scrolls by dragging, with a kinetic fling and a bounce back at the ends, that Up
// and Down move the focus through, and that reports a tapped row (or Enter) to the
// page as WM_COMMAND with the row's command id. It is the items' host.

#include <vector>

#include "controls/UIItem.h"
#include "platform/afx/AfxWin.h"

class CScrollPanel : public CWnd, public IUIItemHost {
    DECLARE_DYNAMIC(CScrollPanel)

public:
    static constexpr UINT kControlId = 2003;

    CScrollPanel() = default;
    ~CScrollPanel() override;

    BOOL Create(const RECT& rect, UINT id, CWnd* parent);
    void Move(int x, int y, int width, int height);

    // The panel does not own its items.
    virtual void AddItem(IUIItem* item);
    // Keys go to the focused item when it is enabled; Up and Down first move the focus.
    virtual bool OnKeyUp(UINT vk);
    virtual bool OnKeyDown(UINT vk);

    void SetFocusItem(IUIItem* item);
    IUIItem* GetFocusItem() const { return focus; }
    // Without repainting.
    void SetScrollPos(int offset) { scrollOffset = offset; }
    int GetScrollPos() const { return scrollOffset; }
    void SetScrollLock(bool lock) { scrollLock = lock; }
    // Locks scrolling when every row fits in viewHeight.
    void UpdateScrollLock(int viewHeight);
    // The largest item bottom (0 without items) and the largest offset that keeps the
    // panel full.
    void GetScrollRange(int* maxOffset, int* contentBottom);
    bool IsContentYVisible(int y);
    void SetItemsWidth(int width);
    // Paints the band area of dc in the panel's client coordinates (the context's
    // origin is the panel's top-left corner).
    void PaintTo(HDC dc, RECT area);

    void InvalidateItem(IUIItem* item, bool updateNow) override;
    void OnItemCommand(IUIItem* item) override;
    // Sets the offset and repaints the whole panel.
    void ScrollTo(int offset) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // The offset the content is shown at: during a drag it follows the pen before the
    // offset is committed.
    int EffectiveOffset() const { return scrollOffset + pressY - lastY; }
    int ClientHeight() const;
    // Moves what is on the screen by dy (down when positive) and paints what the move
    // uncovered, to match an offset already changed.
    void ScrollContents(int dy);
    float FlingSpeed();
    void Fling(float speed);
    void BounceBack();
    void PenDown(int x, int y);

    int IndexOf(const IUIItem* item) const;
    int ItemTop(int index) const;
    int ItemBottom(int index) const;
    // The item at the top edge of the view, or the next one after it that can take the
    // focus; -1 when none.
    int FirstFocusable() const;
    void MoveFocusTo(IUIItem* item);
    void FocusOnlyItem();
    void FocusUp();
    void FocusDown();
    void SendCommandOf(IUIItem* item);

    HFONT font = nullptr;
    std::vector<IUIItem*> items;
    IUIItem* focus = nullptr;
    bool scrollLock = false;
    bool penDown = false;
    int offsetX = 0;
    int scrollOffset = 0;
    int pressX = 0, pressY = 0;
    int lastX = 0, lastY = 0;
    DWORD pressTick = 0;
    DWORD scrollTime = 0;
};
