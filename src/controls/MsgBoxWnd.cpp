/*
 * Lays out, draws and runs a modal box that answers with the button picked. The type decides the
 * width, the number of buttons and their answers, and a button's index ties its rectangle, caption
 * and answer together. Pen and keys share one selected index: a press or an arrow key sets it and
 * repaints, then a release on the same button or Enter passes it to Choose, which closes the box.
 */
#include "controls/MsgBoxWnd.h"

#include <algorithm>

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "platform/shell/Shell.h"

namespace {

const WCHAR kOkCaption[] = u"确 定";
const WCHAR kDiscardCaption[] = u"放 弃";

// Edges included.
bool Within(int v, int low, int high) { return low <= v && v <= high; }

}  // namespace

IMPLEMENT_DYNAMIC(CMsgBoxWnd, CMessageWnd)

BEGIN_MESSAGE_MAP(CMsgBoxWnd, CMessageWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMsgBoxWnd::CMsgBoxWnd()
    : CMessageWnd(nullptr), buttonWidth(ScaleX(85)), buttonHeight(ScaleY(30)), buttonGap(ScaleX(10)) {}

void CMsgBoxWnd::SetType(int boxType) {
    type = boxType;
    if (type == kMessageBoxYesNo) {
        results[0] = IDYES;
        results[1] = IDNO;
    } else {
        results[0] = results[1] = IDOK;
    }
}

void CMsgBoxWnd::ComputeLayout(HDC dc) {
    RECT screen;
    GetScreenRect(&screen);
    FrameBorders b = GetBorders();
    SIZE measured = MeasureText(dc, screen.right - ScaleX(20) - (b.left + b.right));
    int areaWidth = type == kMessageBoxYesNo ? 2 * buttonWidth + buttonGap : 2 * buttonWidth - buttonGap;
    int width = std::min(int(screen.right) - ScaleX(15),
                         int(std::max<LONG>(measured.cx, areaWidth)) + ScaleX(15) + b.left + b.right);
    // With scale factors of 1 and a text 20 high, the text runs from 36 to 56 and the buttons from
    // 76 to 106; the height is 116 plus the bottom border, which leaves 10 under the buttons.
    // PlaceCentred has to come before both rows, because CentredRow centres them in frameRect.
    int height = int(b.bottom + 2.5 * ScaleX(20) + buttonHeight + measured.cy + 16);
    PlaceCentred(width, height);
    textRect = CentredRow(measured.cx, measured.cy, 16 + ScaleX(20));
    buttonArea = CentredRow(areaWidth, buttonHeight, textRect.bottom + ScaleX(20));
}

RECT CMsgBoxWnd::GetButtonRect(int index) const {
    if (type == kMessageBoxOk) return index == 0 ? buttonArea : RECT{0, 0, 0, 0};
    if (type != kMessageBoxYesNo || index < 0 || index > 1) return RECT{0, 0, 0, 0};
    int left = buttonArea.left + index * (buttonWidth + buttonGap);
    return RECT{left, buttonArea.top, left + buttonWidth, buttonArea.bottom};
}

int CMsgBoxWnd::ButtonAt(POINT pt) const {
    // Other types still count one button, with an empty rectangle; as edges are included, that
    // rectangle would match x = 0 without this test.
    if (type != kMessageBoxOk && type != kMessageBoxYesNo) return -1;
    if (!Within(pt.y, buttonArea.top, buttonArea.bottom)) return -1;
    for (int i = 0; i < ButtonCount(); ++i) {
        RECT r = GetButtonRect(i);
        if (Within(pt.x, r.left, r.right)) return i;
    }
    return -1;
}

void CMsgBoxWnd::Choose(int index) {
    CBaseDialog::OnOK();
    // Written after the base OnOK, so that the button's own answer is the one that stands.
    m_nModalResult = results[index];
}

void CMsgBoxWnd::SelectNow(int index) {
    selected = index;
    if (!m_hWnd) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CMsgBoxWnd::OnLButtonDown(UINT, CPoint point) {
    // A press beside the buttons clears the selection, and the repaint follows on release.
    selected = ButtonAt(point);
    if (selected >= 0) SelectNow(selected);
}

void CMsgBoxWnd::OnLButtonUp(UINT, CPoint point) {
    if (selected >= 0 && ButtonAt(point) == selected) {
        Choose(selected);
        return;
    }
    selected = -1;
    Invalidate(FALSE);
}

bool CMsgBoxWnd::OnKeyUpHook(UINT vk) {
    int last = ButtonCount() - 1;
    switch (vk) {
    case VK_RETURN:
        if (selected >= 0 && selected <= last) Choose(selected);
        return true;
    // Both arrows wrap: with two buttons, Left goes from 0 to 1 and Right from 1 to 0. With
    // nothing selected, either starts at button 0.
    case VK_LEFT: SelectNow(selected < 0 ? 0 : selected == 0 ? last : selected - 1); return true;
    case VK_RIGHT: SelectNow(selected < 0 || selected == last ? 0 : selected + 1); return true;
    case VK_F4: ShowTaskBar(true); return true;
    default: return false;
    }
}

void CMsgBoxWnd::DrawWindow(HDC dc) {
    CMessageWnd::DrawWindow(dc);
    if (type != kMessageBoxOk && type != kMessageBoxYesNo) return;
    CUIStyle* style = GetCurrentUIStyle();
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    const WCHAR* captions[2] = {kOkCaption, kDiscardCaption};
    for (int i = 0; i < ButtonCount(); ++i) {
        RECT r = GetButtonRect(i);
        CSkinElement* face = i == selected ? style->GetPopupBlueButtonImage() : style->GetPopupBlackButtonImage();
        if (face) face->Draw(dc, r);
        DrawItemText(dc, captions[i], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, style->GetMessageBoxButtonTextColour());
    }
    if (previous) SelectObject(dc, previous);
}

void CMsgBoxWnd::OnPaint() {
    PaintThroughSurface(frameRect.right, frameRect.bottom, [this](HDC dc) { DrawWindow(dc); });
}

int ShowMessageBox(CReaderEngine* engine, const WCHAR* text, int type) {
    CMsgBoxWnd box;
    box.SetOwnerView(engine);
    // Text and type go in before DoModal, since ComputeLayout sizes the window from both and
    // neither setter lays it out again.
    box.SetText(text);
    box.SetType(type);
    return int(box.DoModal());
}
