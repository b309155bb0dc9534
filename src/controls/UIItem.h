#pragma once
// Item controls: light objects without a window that a panel holds, positions, paints
// and feeds with pen and key input. Rectangles are in content coordinates (the panel's
// coordinates before scrolling); drawing subtracts the scroll offset it is given.

#include "controls/UIItemHost.h"
#include "platform/win/WinTypes.h"

class IUIItem {
public:
    virtual ~IUIItem() = default;
    virtual void Draw(HDC dc, const RECT* clip, int scrollY) = 0;
    virtual bool HitTest(POINT pt) = 0;
    virtual void SetBounds(int x, int y, int width, int height) = 0;
    virtual void GetRect(RECT* out) = 0;
    virtual void SetCommand(int id) = 0;
    virtual int GetCommand() = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHost(IUIItemHost* host) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() = 0;
    virtual bool CanFocus() = 0;
    virtual void Invalidate(bool updateNow) = 0;
    virtual void OnMouseDown(POINT pt) = 0;
    virtual void OnMouseUp(POINT pt) = 0;
    virtual void OnMouseMove(POINT pt) = 0;
    virtual void SetFocus() = 0;
    virtual void KillFocus() = 0;
    virtual bool HasFocus() = 0;
    // True when the key was consumed.
    virtual bool OnKeyUp(UINT vk) = 0;
    virtual bool OnKeyDown(UINT vk) = 0;
};

// Everything but the drawing.
class CUIItem : public IUIItem {
public:
    void SetBounds(int x, int y, int width, int height) override;
    void GetRect(RECT* out) override { *out = rect; }
    // Enabled items only; left and top inclusive.
    bool HitTest(POINT pt) override;
    void SetCommand(int id) override { command = id; }
    int GetCommand() override { return command; }
    void SetWidth(int width) override { rect.right = rect.left + width; }
    void SetHost(IUIItemHost* itemHost) override { host = itemHost; }
    void SetVisible(bool isVisible) override { visible = isVisible; }
    bool IsVisible() override { return visible; }
    void SetEnabled(bool isEnabled) override { enabled = isEnabled; }
    bool IsEnabled() override { return enabled; }
    // Disabled items take the focus too.
    bool CanFocus() override { return IsVisible(); }
    void Invalidate(bool updateNow) override;
    void OnMouseDown(POINT) override {}
    void OnMouseUp(POINT) override {}
    void OnMouseMove(POINT) override {}
    // The flag only: the panel repaints.
    void SetFocus() override { focused = true; }
    void KillFocus() override { focused = false; }
    bool HasFocus() override { return focused; }
    bool OnKeyUp(UINT) override { return false; }
    bool OnKeyDown(UINT) override { return false; }

protected:
    // False when the item is not to be drawn (hidden, or outside the clip when
    // clipTested); otherwise records the offset every drawing call subtracts.
    bool BeginDraw(const RECT* clip, int scrollY, bool clipTested = true);
    // A content rectangle where it lands on the drawing context.
    RECT ToDrawing(const RECT& content) const;
    // The list highlight over the item when it has the focus.
    void DrawFocusHighlight(HDC dc) const;
    // The two-line separator along the item's bottom.
    void DrawSeparator(HDC dc) const;
    // Tells the host to send the command; nothing without a host.
    void NotifyCommand();

    RECT rect{0, 0, 0, 0};
    int command = 0;
    bool focused = false;
    bool visible = true;
    IUIItemHost* host = nullptr;
    bool enabled = true;
    int drawOffsetX = 0;
    int drawOffsetY = 0;
};
