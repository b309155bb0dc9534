#pragma once
// CButton: the class library's wrapper of the system's push button, the window class
// "BUTTON" (WC_BUTTON), in its two push styles (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, which
// has a heavier frame).
//
// The pen pushes the button: it looks pushed while the pen, held down on it, is over
// it, and lifting the pen over it sends BN_CLICKED to the parent (WM_COMMAND); a tap
// takes the focus. With the focus, Space pushes it and its release clicks. BM_SETSTATE
// shows it pushed or not; BM_GETSTATE answers BST_PUSHED and BST_FOCUS.
//
// It takes its colours from the parent's answer to WM_CTLCOLORBTN: the face is filled
// with the brush the parent returns, and the caption, centred on one line, is drawn in
// the context's text colour, background colour and background mode as the parent left
// them. Without an answer it draws in the system's button colours (grey text while
// disabled).

#include "platform/afx/Wnd.h"

#define WC_BUTTON u"BUTTON"

#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_TYPEMASK 0x0000000FL

#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3

#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Registers the window class, once; the class library calls it before its first window.
void AfxRegisterButtonClass();

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton() = default;

    BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    UINT GetState() const;
    // Shows the button pushed (TRUE) or not.
    void SetState(BOOL bHighlight);

private:
    using CWnd::Create;
};
