#pragma once
// The please-wait window: a text shown, without buttons, while a long operation runs on
// the same thread. It is modeless and painted at once when shown, since nothing pumps
// messages during the work. Its creator closes it; the engine hides the one shown last
// when it opens another book.

#include "controls/MessageWnd.h"
#include "engine/FeedbackWindow.h"

class CUIFeedBackMsgWnd : public CMessageWnd, public CFeedbackWndBase {
    DECLARE_DYNAMIC(CUIFeedBackMsgWnd)

public:
    CUIFeedBackMsgWnd();
    // No longer the current window once gone, however it went.
    ~CUIFeedBackMsgWnd() override;

    // Shows the text in a new window and makes it the current one; 0 when the window
    // cannot be made (the object then stays its owner's to close).
    BOOL Show(const WCHAR* message) override;
    // Hides the window; with destroy also destroys it and deletes this object.
    void Close(bool destroy) override;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    void ComputeLayout(HDC dc) override;
};

// A new please-wait window, not yet shown; null when it cannot be had.
CFeedbackWndBase* CreateFeedbackWnd();
// The window shown last and not closed with destroy since, or null.
CFeedbackWndBase* GetCurrentFeedbackWnd();
// Hides the current window without deleting it.
void CloseCurrentFeedbackWnd();
