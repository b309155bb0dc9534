/*
 * Paints a window that shows text, with a font as the state it keeps per window. OnStaticMessage
 * offers a message first to the shared text control handler, passing it the font to work on; a
 * WM_PAINT that the handler leaves unclaimed goes to Paint.
 */
#include "platform/afx/Static.h"

#include "platform/afx/StandardControl.h"

namespace {

struct StaticState {
    HFONT font = nullptr;
};

// Alignment is a value in the low two bits rather than separate flags, so it is compared under a
// mask; 0 and 3 both stay left-aligned. Style 0x81 gives DT_WORDBREAK, DT_CENTER and DT_NOPREFIX.
UINT TextFormat(DWORD style) {
    UINT format = DT_WORDBREAK;
    if ((style & 0x3) == SS_CENTER) format |= DT_CENTER;
    else if ((style & 0x3) == SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

void Paint(HWND hwnd, const StaticState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) {
        EndPaint(hwnd, &ps);
        return;
    }
    HBRUSH background =
        AskParentColours(hwnd, dc, WM_CTLCOLORSTATIC, IsWindowEnabled(hwnd) ? COLOR_STATICTEXT : COLOR_GRAYTEXT,
                         COLOR_STATIC);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, background);
    DrawControlText(hwnd, dc, s.font, client, TextFormat(StyleOf(hwnd)));
    EndPaint(hwnd, &ps);
}

bool OnStaticMessage(HWND hwnd, StaticState& s, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleTextControlMessage(hwnd, &s.font, message, wParam, lParam, result)) return true;
    if (message != WM_PAINT) return false;
    Paint(hwnd, s);
    return true;
}

}  // namespace

void AfxRegisterStaticClass() { RegisterControlClass(WC_STATIC, ControlProc<StaticState, OnStaticMessage>, 0); }

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    AfxRegisterStaticClass();
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}
