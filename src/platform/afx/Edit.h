#pragma once
// CEdit: the class library's wrapper of the system's single-line edit control, the
// window class "EDIT" (WC_EDIT).
//
// The control keeps its text as its window text (WM_SETTEXT / WM_GETTEXT), shows a
// caret that blinks while it has the focus, takes typed characters as WM_CHAR one UTF-16
// unit at a time (so Chinese from the input method or the backend's text input arrives
// as it is typed; a surrogate pair goes in whole), places the caret and selects with the
// pen, and tells its parent with WM_COMMAND (EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE then
// EN_CHANGE after every change, EN_MAXTEXT when typed text was cut at the limit or, for
// an edit without ES_AUTOHSCROLL, at its right edge). It takes its colours from the
// parent's answer to WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while read-only or disabled).
//
// Keys: Left, Right, Home and End move the caret (a selection collapses first), Delete
// and Back delete. Enter and Escape are left to the dialog.

#include "platform/afx/Point.h"
#include "platform/afx/Wnd.h"

#define WC_EDIT u"EDIT"

// Registers the window class, once; the class library calls it before its first window.
void AfxRegisterEditClass();

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The selection in characters (UTF-16 units): start in the low word, end in the high.
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    // nStartChar -1 removes the selection; nEndChar -1 runs to the end of the text.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);

    // The most characters the user may type; 0 lifts the limit. Text set as the window
    // text is not cut.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax);
    UINT GetLimitText() const;

    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);

    // Client coordinates of a character's top left ((-1, -1) past the last one), and
    // the character boundary nearest a point.
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const;

private:
    using CWnd::Create;
};
