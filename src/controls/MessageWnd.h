#pragma once
// What the message box and the please-wait window share: a small skinned window centred
// on the screen over the current page, its text word-wrapped on the skin picture
// "消息提示框背景" with the page behind showing through the picture's transparent
// parts. Both play no transitions.

#include <string>

#include "controls/BaseDialog.h"
#include "controls/FrameBorders.h"
#include "graphics/MemoryDC.h"

// The empty frame both windows are made from.
constexpr UINT kMessageWndTemplate = 215;

class CMessageWnd : public CBaseDialog {
    DECLARE_DYNAMIC(CMessageWnd)

public:
    explicit CMessageWnd(CWnd* parent);
    ~CMessageWnd() override;

    void SetText(const WCHAR* message) { text = message ? message : u""; }
    const std::u16string& GetText() const { return text; }
    const RECT& GetWindowPlace() const { return windowRect; }
    const RECT& GetTextRect() const { return textRect; }

    BOOL OnInitDialog() override;
    void PlayLeaveEffect() override {}
    // The window as it draws, into a new bitmap of its size.
    HBITMAP CreateSnapshot() override;
    // Lays the window out for the screen as it is and moves it there, without repaint.
    void Relayout() override;
    virtual void DrawWindow(HDC dc);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    // The borders of the background picture around its centre.
    FrameBorders GetBorders() const;
    // Word-wrapped in the given width, at least one line of the font high.
    SIZE MeasureText(HDC dc, int width) const;
    // windowRect, frameRect, textRect (and what a subclass adds) for the current screen.
    virtual void ComputeLayout(HDC dc) = 0;
    // Centres a window of the given size on the screen: windowRect and frameRect.
    void PlaceCentred(int width, int height);
    // A rectangle of the given size centred horizontally in the frame at top.
    RECT CentredRow(int width, int height, int top) const;
    // Background, frame and text, drawn once from the screen under the window.
    void PrepareCache(HDC reference);

    std::u16string text;
    RECT windowRect{0, 0, 0, 0};
    RECT frameRect{0, 0, 0, 0};
    RECT centre{20, 16, 137, 131};
    RECT textRect{0, 0, 0, 0};
    HFONT font = nullptr;
    CMemoryDC cache;
};
