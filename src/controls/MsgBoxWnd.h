#pragma once
// The modal message box: a text over one button ("确 定") or two ("确 定" and "放 弃"),
// chosen by pen, or by Left, Right and Enter.

#include "controls/MessageWnd.h"

class CReaderEngine;

// What a message box offers and answers.
enum MessageBoxType {
    kMessageBoxOk = 0,     // one button: IDOK
    kMessageBoxYesNo = 4,  // IDYES for "确 定", IDNO for "放 弃"
};

class CMsgBoxWnd : public CMessageWnd {
    DECLARE_DYNAMIC(CMsgBoxWnd)

public:
    CMsgBoxWnd();

    // Any type but the two above lays out and answers the keys like one button, but
    // shows none.
    void SetType(int boxType);
    int GetSelected() const { return selected; }
    const RECT& GetButtonArea() const { return buttonArea; }
    // The rectangle of button 0 or 1 in the window; empty where there is none.
    RECT GetButtonRect(int index) const;

    bool OnKeyUpHook(UINT vk) override;
    void DrawWindow(HDC dc) override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void ComputeLayout(HDC dc) override;
    int ButtonCount() const { return type == kMessageBoxYesNo ? 2 : 1; }
    // The button under a point of the window, -1 for none.
    int ButtonAt(POINT pt) const;
    void Choose(int index);
    void SelectNow(int index);

    int type = kMessageBoxOk;
    int selected = -1;
    RECT buttonArea{0, 0, 0, 0};
    int buttonWidth, buttonHeight, buttonGap;
    int results[2] = {IDOK, IDOK};
};

// Runs a message box over the current page for the engine and returns the button's
// answer: IDOK, IDYES or IDNO, IDCANCEL when the box was cancelled.
int ShowMessageBox(CReaderEngine* engine, const WCHAR* text, int type);
