/*
 * Shows a text window centred on the screen and remembers the last one shown in g_current, so that
 * it can be hidden without its creator. Closing with destroy deletes the object, and its
 * destructor clears g_current.
 */
#include "controls/FeedbackWnd.h"

#include <algorithm>
#include <new>

#include "controls/ScreenMetrics.h"

namespace {

CUIFeedBackMsgWnd* g_current = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CUIFeedBackMsgWnd, CMessageWnd)

BEGIN_MESSAGE_MAP(CUIFeedBackMsgWnd, CMessageWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CUIFeedBackMsgWnd::CUIFeedBackMsgWnd() : CMessageWnd(nullptr) {}

CUIFeedBackMsgWnd::~CUIFeedBackMsgWnd() {
    if (g_current == this) g_current = nullptr;
    if (m_hWnd) DestroyWindow();
}

void CUIFeedBackMsgWnd::ComputeLayout(HDC dc) {
    RECT screen;
    GetScreenRect(&screen);
    FrameBorders b = GetBorders();
    SIZE measured = MeasureText(dc, screen.right - ScaleX(30) - (b.left + b.right));
    // The text plus margins and borders, capped near the screen's width. On a 240 pixel screen,
    // with ScaleX changing nothing and no borders, a text 100 wide gives 160 and one 200 wide
    // gives 225.
    int width = std::min(int(screen.right) - ScaleX(15), int(measured.cx) + 4 * ScaleX(15) + b.left + b.right);
    int height = measured.cy + 2 * ScaleX(30) + 16 + b.bottom;
    PlaceCentred(width, height);
    // Must follow PlaceCentred, which sets the frameRect that CentredRow reads.
    textRect = CentredRow(measured.cx, measured.cy, ScaleX(30) + 16);
}

BOOL CUIFeedBackMsgWnd::Show(const WCHAR* message) {
    SetText(message);
    if (!Create(kMessageWndTemplate, nullptr)) return 0;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    // Set only after creation succeeded, so a failed Show leaves the former window current.
    g_current = this;
    return 1;
}

void CUIFeedBackMsgWnd::Close(bool destroy) {
    if (m_hWnd) ShowWindow(SW_HIDE);
    if (!destroy) return;
    delete this;
}

void CUIFeedBackMsgWnd::OnPaint() {
    CPaintDC paint(this);
    DrawWindow(paint.m_hDC);
}

CFeedbackWndBase* CreateFeedbackWnd() { return new (std::nothrow) CUIFeedBackMsgWnd(); }

CFeedbackWndBase* GetCurrentFeedbackWnd() { return g_current; }

void CloseCurrentFeedbackWnd() {
    if (g_current) g_current->Close(false);
}
