/*
 * Draws a push button and turns pen and Space input into clicks. Window messages reach
 * OnButtonMessage with the window's ButtonState; input handlers change that state, SetPushed
 * invalidates the window, and Paint shows the result. A click leaves through Release, which
 * redraws first and notifies the parent last, since the parent may destroy the button in response.
 * CButton holds no button state of its own: it sends messages to the window and reads the answers.
 */
#include "platform/afx/Button.h"

#include "platform/afx/StandardControl.h"

namespace {

struct ButtonState {
    HFONT font = nullptr;
    bool pushed = false;
    bool focused = false;
    bool tracking = false;  // the pen went down on the button and is still down
    bool spaceDown = false;
};

ButtonState* StateOf(HWND hwnd) { return ControlStates<ButtonState>::Of(hwnd); }

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
    // Pen moves call this repeatedly, so an unchanged state returns before causing a repaint.
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool InClient(HWND hwnd, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, p) != FALSE;
}

void Paint(HWND hwnd, const ButtonState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) {
        EndPaint(hwnd, &ps);
        return;
    }
    // The parent may set the context's colours while answering, so this comes before any drawing;
    // the brush it yields fills the face.
    HBRUSH face = AskParentColours(hwnd, dc, WM_CTLCOLORBTN,
                                   IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT, COLOR_BTNFACE);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, face);
    // The default button's frame is two pixels thick, any other style's one; the face and the clip
    // below are inset by the same amount.
    int frame = (StyleOf(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 2 : 1;
    FillFrame(dc, client, frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = client;
    InflateRect(&inner, -frame, -frame);
    // Pushed, the face sinks: a shadow along its top and left, the caption down a pixel.
    if (s.pushed) {
        RECT top{inner.left, inner.top, inner.right, inner.top + 1};
        RECT left{inner.left, inner.top, inner.left + 1, inner.bottom};
        FillRect(dc, &top, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &left, GetSysColorBrush(COLOR_BTNSHADOW));
        OffsetRect(&inner, 1, 1);
    }
    // Clips to the area inside the frame, so the caption of a pushed button, moved by one pixel,
    // cannot run over the frame.
    IntersectClipRect(dc, client.left + frame, client.top + frame, client.right - frame, client.bottom - frame);
    DrawControlText(hwnd, dc, s.font, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(hwnd, &ps);
}

// Ends a push; a push that ends on the button clicks it. The state may be gone after.
void Release(HWND hwnd, ButtonState& s, bool click) {
    SetPushed(hwnd, s, false);
    if (click) NotifyParent(hwnd, BN_CLICKED);
}

void PenDown(HWND hwnd) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    ButtonState* s = StateOf(hwnd);  // the focus notification may have done anything
    if (!s) return;
    s->tracking = true;
    SetCapture(hwnd);
    SetPushed(hwnd, *s, true);
}

void PenUp(HWND hwnd, ButtonState& s, LPARAM lParam) {
    if (!s.tracking) return;
    s.tracking = false;
    // Tracking is already off here because ReleaseCapture sends WM_CAPTURECHANGED, whose handler
    // would otherwise treat the push as cancelled. The state is then looked up again, as that
    // message may have reached other code.
    bool over = InClient(hwnd, lParam);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (ButtonState* still = StateOf(hwnd)) Release(hwnd, *still, over);
}

bool OnButtonMessage(HWND hwnd, ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleTextControlMessage(hwnd, &s.font, message, wParam, lParam, result)) return true;
    switch (message) {
    case WM_SETFOCUS: s.focused = true; return true;
    case WM_KILLFOCUS:
        s.focused = s.spaceDown = false;
        // While the pen is still down the pushed look follows the pen, so losing the focus only
        // cancels a push made with Space.
        if (!s.tracking) SetPushed(hwnd, s, false);
        return true;
    case WM_PAINT: Paint(hwnd, s); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: PenDown(hwnd); return true;
    case WM_MOUSEMOVE:
        // Sliding off the button raises it and sliding back pushes it again; tracking stays on
        // throughout, so only the position at pen-up decides the click.
        if (s.tracking) SetPushed(hwnd, s, InClient(hwnd, lParam));
        return true;
    case WM_LBUTTONUP: PenUp(hwnd, s, lParam); return true;
    case WM_CAPTURECHANGED:
        // Losing the capture in the middle of a push ends it without a click.
        if (s.tracking) {
            s.tracking = false;
            SetPushed(hwnd, s, false);
        }
        return true;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE) return false;
        s.spaceDown = true;
        SetPushed(hwnd, s, true);
        return true;
    case WM_KEYUP:
        // A Space release counts only if its press arrived here and the focus stayed, so a key
        // pressed in another control cannot click this one.
        if (wParam != VK_SPACE || !s.spaceDown) return false;
        s.spaceDown = false;
        Release(hwnd, s, true);
        return true;
    case BM_GETSTATE: *result = (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0); return true;
    case BM_SETSTATE: SetPushed(hwnd, s, wParam != 0); return true;
    default: return false;
    }
}

}  // namespace

void AfxRegisterButtonClass() {
    RegisterControlClass(WC_BUTTON, ControlProc<ButtonState, OnButtonMessage>, CS_DBLCLKS);
}

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    AfxRegisterButtonClass();
    return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE, 0, 0)); }

void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
