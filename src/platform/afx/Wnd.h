#pragma once
// CWnd: the class library's window object. A CWnd is attached to its window while the
// window is being created (before WM_NCCREATE), receives every message through
// WindowProc -> OnWndMsg (the message map) -> DefWindowProc, and is detached when the
// window is finally destroyed, after which PostNcDestroy runs.
//
// Child controls report to their parent with WM_COMMAND (id, notification code, control
// window) and WM_NOTIFY (NMHDR); the parent's map reaches them with ON_COMMAND,
// ON_CONTROL / ON_EN_* and ON_NOTIFY.
//
// A control that asks its parent for colours (WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC,
// WM_CTLCOLORBTN, ...) is asked back first when it has a CWnd: the parent's CWnd reflects
// the message to it, and a control whose map has ON_WM_CTLCOLOR_REFLECT answers with
//   afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);   // nCtlColor: CTLCOLOR_*
// A non-null brush is the parent's answer; null leaves the message to the parent.

#include "platform/afx/Object.h"
#include "platform/afx/Point.h"
#include "platform/afx/String.h"

class CDC;

// Messages reflected from a parent to its child control.
#define WM_REFLECT_BASE 0xBC00

// The kinds of control that ask for colours, in the order of the WM_CTLCOLOR* messages.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// What a reflected colour question carries (its lParam).
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

#define ON_WM_CTLCOLOR_REFLECT()                                                              \
    AFX_ON_WM(WM_REFLECT_BASE + WM_CTLCOLOR, {                                                 \
        auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(c.lParam);                                 \
        c.result = reinterpret_cast<LRESULT>(AFX_THIS->CtlColor(CDC::FromHandle(ctl->hDC), ctl->nCtlType)); \
    })

// Flags of m_nFlags.
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010

// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001
#define MLF_SHOWONIDLE 0x0004

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to a window; FromHandle makes a temporary wrapper for a window
    // without one (kept until that window is destroyed).
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();

    // Creation. A null class name is the class library's default window class
    // ("AfxWnd", with double taps).
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // Message handling.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PostNcDestroy();
    // The default handling of the message being handled.
    LRESULT Default();
    // Pre-translation from the window of pMsg up through its parents and owners, to
    // hWndStop at most.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Modal loops (CDialog::DoModal runs one).
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Window wrappers.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCWSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    int m_nFlags = 0;
    int m_nModalResult = 0;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    // Default handlers; each passes the message on to the default handling.
    afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnFontChange();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnEnable(BOOL bEnable);

    // The owner that modal and modeless windows created with pParent take: the top-level
    // window of pParent (the main window when null), then its last active popup.
    static HWND GetSafeOwner(CWnd* pParent);

    WNDPROC m_pfnSuper = nullptr;

private:
    friend class CWndManager;
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    void FinishDestroy();
};

// The window procedure of every window that has a CWnd.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the next window created on this thread attach to pWnd.
void AfxHookWindowCreate(CWnd* pWnd);
bool AfxUnhookWindowCreate();
// The whole pre-translate-translate-dispatch of one message; false on WM_QUIT.
BOOL AfxPumpMessage();
