#pragma once
// Static text, edit box and push button whose background and text colours the dialog
// chooses, instead of the system's: each answers the colour question it asks its
// parent itself (reflected back to it by the class library) with its own colours and
// a solid brush of its background colour. The static can draw its text without a
// background of its own cell (transparent); the edit box turns white while it may be
// edited.

#include "platform/afx/AfxWin.h"

// The colours one control answers with, and the brush of its background.
class ControlColours {
public:
    // Starts from a system colour (COLOR_WINDOW, COLOR_BTNFACE, ...); the text is black.
    explicit ControlColours(int systemColour);

    COLORREF BackColour() const { return backColour_; }

    // Each repaints the control, if it has a window, without erasing.
    void SetBackColour(CWnd& control, COLORREF colour);
    void SetTextColour(CWnd& control, COLORREF colour);
    // Readies dc (its text drawn over no background of its own when transparent) and
    // gives the brush to paint the control's background with.
    HBRUSH Answer(CDC* dc, bool transparent) const;

private:
    CBrush brush_;
    COLORREF backColour_;
    COLORREF textColour_ = RGB(0, 0, 0);
};

class CColorStatic : public CStatic {
    DECLARE_DYNAMIC(CColorStatic)

public:
    CColorStatic();

    void SetBackColour(COLORREF colour) { colours_.SetBackColour(*this, colour); }
    void SetTextColour(COLORREF colour) { colours_.SetTextColour(*this, colour); }
    // Takes effect at the next painting.
    void SetTransparent(bool transparent) { transparent_ = transparent; }

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    ControlColours colours_;
    bool transparent_ = false;
};

class CColorEdit : public CEdit {
    DECLARE_DYNAMIC(CColorEdit)

public:
    CColorEdit();

    void SetBackColour(COLORREF colour) { colours_.SetBackColour(*this, colour); }
    void SetTextColour(COLORREF colour) { colours_.SetTextColour(*this, colour); }
    // Read-only keeps the background colour; editable, the background becomes white.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    ControlColours colours_;
};

class CColorButton : public CButton {
    DECLARE_DYNAMIC(CColorButton)

public:
    CColorButton();

    void SetBackColour(COLORREF colour) { colours_.SetBackColour(*this, colour); }
    void SetTextColour(COLORREF colour) { colours_.SetTextColour(*this, colour); }

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    ControlColours colours_;
};
