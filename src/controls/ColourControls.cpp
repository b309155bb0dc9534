/*
 * Holds one control's background colour, the brush made from it and its text colour, and hands
 * them over whenever the control asks how to paint itself. The three controls forward their
 * setters and their reflected colour message to it, so a new colour is stored first and shows once
 * the invalidated control asks again.
 */
#include "controls/ColourControls.h"

ControlColours::ControlColours(int systemColour) : backColour_(GetSysColor(systemColour | SYS_COLOR_INDEX_FLAG)) {
    brush_.CreateSolidBrush(backColour_);
}

void ControlColours::SetBackColour(CWnd& control, COLORREF colour) {
    backColour_ = colour;
    // A CBrush owns one GDI handle, so the old brush goes before the new one is made.
    brush_.DeleteObject();
    brush_.CreateSolidBrush(colour);
    // Colours may be set before the window exists; they are then simply kept for its first
    // painting.
    if (control.GetSafeHwnd()) control.Invalidate(FALSE);
}

void ControlColours::SetTextColour(CWnd& control, COLORREF colour) {
    textColour_ = colour;
    if (control.GetSafeHwnd()) control.Invalidate(FALSE);
}

// The brush stays owned by this object, so the receiver must not delete it. Transparent affects
// only the cells behind the text; the brush is the same solid one.
HBRUSH ControlColours::Answer(CDC* dc, bool transparent) const {
    if (transparent) dc->SetBkMode(TRANSPARENT);
    else dc->SetBkColor(backColour_);
    dc->SetTextColor(textColour_);
    return brush_;
}

// ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() : colours_(COLOR_WINDOW) {}

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT) { return colours_.Answer(pDC, transparent_); }

// ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorEdit, CEdit)

BEGIN_MESSAGE_MAP(CColorEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorEdit::CColorEdit() : colours_(COLOR_WINDOW) {}

BOOL CColorEdit::SetReadOnly(BOOL bReadOnly) {
    SetBackColour(bReadOnly ? colours_.BackColour() : RGB(255, 255, 255));
    return CEdit::SetReadOnly(bReadOnly);
}

HBRUSH CColorEdit::CtlColor(CDC* pDC, UINT) { return colours_.Answer(pDC, false); }

// ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CColorButton, CButton)

BEGIN_MESSAGE_MAP(CColorButton, CButton)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorButton::CColorButton() : colours_(COLOR_BTNFACE) {}

HBRUSH CColorButton::CtlColor(CDC* pDC, UINT) { return colours_.Answer(pDC, false); }
