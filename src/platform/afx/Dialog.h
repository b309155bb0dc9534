#pragma once
// CDialog: a dialog made from a template id, run modally (DoModal, nested to any depth
// on the one thread) or modeless (Create). DoModal disables the owner while it runs,
// shows the dialog when its loop first goes idle, and afterwards enables and
// re-activates the owner before the dialog window is destroyed. A template id that is
// not registered makes DoModal return -1 and Create FALSE.
//
// Enter gives OnOK, Escape and Back give OnCancel (through IDOK / IDCANCEL), as the
// platform's dialog keyboard handling does; WM_CLOSE gives OnCancel.

#include "platform/afx/DialogFrame.h"
#include "platform/afx/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;  // the template id
    CWnd* m_pParentWnd = nullptr;

protected:
    CDialog();
    afx_msg void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    DECLARE_MESSAGE_MAP()

private:
    // A dialog is made from its template only: the window form stays out of reach.
    using CWnd::Create;
    BOOL CreateFromFrame(const DialogFrame* frame, HWND owner);
};
