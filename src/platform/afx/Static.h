#pragma once
// CStatic: the class library's wrapper of the system's static text control, the window
// class "STATIC" (WC_STATIC).
//
// The control shows its window text in its font (WM_SETFONT), broken at words to its
// width, left-aligned, centred or right-aligned by its style; "&" marks the next
// character unless SS_NOPREFIX is set. It takes its colours from the parent's answer to
// WM_CTLCOLORSTATIC: the background is filled with the brush the parent returns (a
// hollow brush leaves whatever is beneath), and the text is drawn in the context's text
// colour, background colour and background mode as the parent left them. Without an
// answer it draws in the system's static colours (grey text while disabled).

#include "platform/afx/Wnd.h"

#define WC_STATIC u"STATIC"

#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_NOPREFIX 0x00000080L

// Registers the window class, once; the class library calls it before its first window.
void AfxRegisterStaticClass();

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic() = default;

    BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

private:
    using CWnd::Create;
};
