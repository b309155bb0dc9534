#pragma once
// The text document's pen tool: the device tool with the long press (the pen held for
// a second in the top or bottom third keeps turning pages until it is lifted) and links
// to pictures (a menu to view the picture or follow the link).

#include "engine/tools/WinCEDefaultTool.h"

class CWinCEDefaultToolEx : public CWinCEDefaultTool {
public:
    static constexpr UINT kLongPressMs = 1000;
    static constexpr unsigned kRepeatMs = 50;  // at most one page turn this often

    CWinCEDefaultToolEx() = default;
    ~CWinCEDefaultToolEx() override;
    CWinCEDefaultToolEx(const CWinCEDefaultToolEx&) = delete;
    CWinCEDefaultToolEx& operator=(const CWinCEDefaultToolEx&) = delete;

    const WCHAR* GetName() const override { return u"WinCETextDocument.DefaultToolEx"; }
    void OnPenDown(UINT flags, int x, int y) override;
    void OnPenUp(UINT flags, int x, int y) override;
    void OnLinkTap(const LinkRecord& link) override;
    // Serves the window's messages and turns a page every 50 ms or more (none at the
    // end of the book in that direction) until the pen goes down or up again. Only
    // pages turn: a link under the pen is not followed again and again.
    virtual void OnLongPress(int x, int y);

    UINT_PTR GetLongPressTimer() const { return timerId_; }

private:
    static void CALLBACK LongPressTimerProc(HWND, UINT, UINT_PTR id, DWORD);
    void KillLongPressTimer();
    // The long-press timer fired for this tool.
    void OnLongPressTimer();
    // The picture of a link over the view, in a help file that holds it.
    void PreviewLinkedPicture(const LinkRecord& link);

    UINT_PTR timerId_ = 0;
};
