/*
 * Hosts one button bar in a window of its own and turns taps and keys into commands for the parent
 * window. Both inputs work in two halves: going down highlights a live button, and coming up posts
 * its command and clears the highlight. The bar holds the buttons and the pressed index, while the
 * panel keeps only the press position and the font. Each change of the highlight is painted at
 * once through RepaintNow.
 */
#include "controls/ToolbarPanel.h"

#include <cstdlib>

#include "controls/ScreenMetrics.h"
#include "graphics/MemoryDC.h"

namespace {
constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | 4;
}  // namespace

IMPLEMENT_DYNAMIC(CToolbarPanel, CWnd)

BEGIN_MESSAGE_MAP(CToolbarPanel, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CToolbarPanel::~CToolbarPanel() {
    if (font) DeleteObject(font);
}

BOOL CToolbarPanel::Create(const RECT& rect, UINT id, CWnd* parent) {
    return CWnd::Create(nullptr, nullptr, kPanelStyle, rect, parent, id);
}

void CToolbarPanel::Move(int x, int y, int width, int height) {
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, x, y, width, height, SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    // The bar's bounds are relative to the panel, so they start at 0,0 wherever the panel itself
    // is placed.
    bar.SetBounds(0, 0, width, height);
}

void CToolbarPanel::SetBarWidth(int width) {
    bar.SetWidth(width);
    if (m_hWnd) Invalidate(TRUE);
}

void CToolbarPanel::PaintTo(HDC dc, RECT area) {
    // Created at the first paint, when a DC is at hand to take the typeface from, then reused
    // until the destructor deletes it.
    if (!font) font = CreateSizedFont(dc, GetStdHeight(kStdHeightUIFont));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    bar.Draw(dc, &area, 0);
    if (previous) SelectObject(dc, previous);
}

void CToolbarPanel::OnPaint() {
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    if (client.right <= client.left || client.bottom <= client.top) return;
    CMemoryDC surface(paint.m_hDC, client.right, client.bottom, true);
    if (surface.IsEmpty()) return;
    PaintTo(surface.dc, client);
    BitBlt(paint.m_hDC, 0, 0, client.right, client.bottom, surface.dc, 0, 0, SRCCOPY);
}

// Reports the background as handled, because OnPaint copies a complete picture over it; erasing
// first would flicker.
BOOL CToolbarPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CToolbarPanel::RepaintNow() {
    if (!m_hWnd) return;
    Invalidate(TRUE);
    UpdateWindow();
}

bool CToolbarPanel::IsLive(int index) const { return index >= 0 && bar.IsButtonEnabled(index); }

void CToolbarPanel::OnLButtonDown(UINT, CPoint point) {
    pressX = point.x;
    pressY = point.y;
    // The pen is followed out of the panel, so that its release clears the highlight.
    SetCapture();
    int i = bar.HitButton(point.x, point.y);
    if (IsLive(i)) {
        bar.SetPressedButton(i);
        RepaintNow();
    }
}

void CToolbarPanel::OnLButtonUp(UINT, CPoint point) {
    // A tap must end within 10 units of its start in both directions. The button is the one under
    // the release point, not the one remembered from the press.
    bool near = std::abs(pressX - point.x) < ScaleX(10) && std::abs(pressY - point.y) < ScaleY(10);
    int i = bar.HitButton(point.x, point.y);
    // The capture may have passed to another window in the meantime, and then it is not this
    // panel's to release.
    if (GetCapture() == this) ReleaseCapture();
    if (near && IsLive(i)) {
        HWND parent = ::GetParent(m_hWnd);
        if (parent) ::PostMessageW(parent, WM_COMMAND, static_cast<WPARAM>(bar.GetButtonCommand(i)), 0);
    }
    pressX = pressY = 0;
    // Done for every release, tap or not, so that no button stays highlighted after the pen has
    // slid away.
    bar.SetPressedButton(-1);
    RepaintNow();
}

int CToolbarPanel::ButtonOfKey(UINT vk) {
    if (vk == VK_LEFT || vk == VK_F1) return 0;
    if (vk == VK_RIGHT || vk == VK_F2) return 2;
    // The middle button, index 1, has no key.
    return -1;
}

bool CToolbarPanel::OnKeyDown(UINT vk) {
    int i = ButtonOfKey(vk);
    // A key without a button, or a button without a command, is reported as unhandled so that the
    // caller can use the key otherwise.
    if (i < 0 || bar.GetButtonCommand(i) <= 0) return false;
    // A disabled button still consumes its key, but is neither highlighted here nor sends anything
    // in OnKeyUp.
    if (!IsLive(i)) return true;
    bar.SetPressedButton(i);
    RepaintNow();
    return true;
}

bool CToolbarPanel::OnKeyUp(UINT vk) {
    int i = ButtonOfKey(vk);
    if (i < 0 || bar.GetButtonCommand(i) <= 0) return false;
    if (!IsLive(i)) return true;
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (parent) ::PostMessageW(parent, WM_COMMAND, static_cast<WPARAM>(bar.GetButtonCommand(i)), 0);
    bar.SetPressedButton(-1);
    RepaintNow();
    return true;
}
