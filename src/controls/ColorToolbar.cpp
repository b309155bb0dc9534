/*
 * Spreads a row of icon buttons over the bar, draws them and sends the tapped one's function to
 * the engine or the parent window. GetIconSize and GetStep set the spacing that both drawing and
 * hit testing use. Between press and release hotIndex follows the pen, and it decides which icon
 * is lit and which function runs.
 */
#include "controls/ColorToolbar.h"

#include <cmath>

#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "graphics/UIStyle.h"
#include "platform/afx/DC.h"
#include "platform/win/WinUser.h"

namespace {

// Separators show only on a bar of a few wide buttons.
constexpr size_t kMaxItemsWithSeparators = 5;

}  // namespace

int GetToolbarHeight() { return GetStdHeight(kStdHeightIconToolbar); }

IMPLEMENT_DYNAMIC(CColorToolbar, CTransparentBar)

BEGIN_MESSAGE_MAP(CColorToolbar, CTransparentBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CColorToolbar::SetItems(const std::vector<int>& ids) {
    items = ids;
    // Both indexes refer to the old list and could lie past the end of the new one.
    hotIndex = -1;
    activeIndex = -1;
}

// The height of the first loaded icon serves as width and height for all. With none loaded the
// result is 0: Draw then stops after the background and no tap hits.
int CColorToolbar::GetIconSize() const {
    CUIStyle* style = GetCurrentUIStyle();
    for (int id : items) {
        CSkinElement* icon = style->GetToolbarIcon(id);
        if (icon && icon->IsLoaded()) return icon->GetImage()->height;
    }
    return 0;
}

double CColorToolbar::GetStep(int iconSize) const {
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    double n = double(items.size());
    double width = double(client.right - client.left);
    double gap = 0;
    // Free width is shared out evenly: five icons of 32 with a margin of 5 in a width of 320 leave
    // 150, so the gap is 30 and the step 62. A single item, or icons that do not fit, get no gap
    // and a step of just the icon size.
    if (items.size() > 1 && n * iconSize + 2.0 * margin < width) gap = float((width - 2.0 * margin - n * iconSize) / n);
    return iconSize + gap;
}

RECT CColorToolbar::GetItemRect(int index) const {
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    double step = GetStep(GetIconSize());
    // Only the first item is pushed in by the margin. With a step of 62 the spans are 5 to 62,
    // then 62 to 124; neighbours truncate the same product, so they meet without a hole.
    int left = index == 0 ? margin : int(std::trunc(index * step));
    return RECT{left, client.top, int(std::trunc((index + 1) * step)), client.bottom};
}

int CColorToolbar::HitTestItem(int x, int y) const {
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    int size = GetIconSize();
    if (size <= 0 || y < 0 || y >= client.bottom) return -1;
    double step = GetStep(size);
    for (size_t i = 0; i < items.size(); ++i) {
        // The first item is hit from x 0 on, margin included, and points beyond the last step hit
        // nothing.
        if (double(x) >= double(i) * step && double(x) < double(i + 1) * step) return int(i);
    }
    return -1;
}

bool CColorToolbar::ShowsPressed(int index) const {
    if (index == hotIndex) return true;
    // The auto-play button stays lit for as long as auto-play runs, not just while it is held.
    return items[size_t(index)] == kFnAutoPlay && engine && engine->IsAutoPlayActive();
}

void CColorToolbar::Draw(HDC dc, const RECT& rect) {
    CUIStyle* style = GetCurrentUIStyle();
    CSkinElement* back = style->GetReaderToolbarImage();
    if (back->transparent) DrawBackground(dc, rect);
    back->Draw(dc, rect);
    int size = GetIconSize();
    if (size <= 0) return;
    int height = rect.bottom - rect.top;
    // Centred vertically; an icon taller than the bar is aligned to the top instead.
    int top = height >= size ? rect.top + (height - size) / 2 : rect.top;
    for (size_t i = 0; i < items.size(); ++i) {
        int id = items[i];
        CSkinElement* icon = ShowsPressed(int(i)) ? style->GetToolbarPressedIcon(id) : style->GetToolbarIcon(id);
        // An item without a loaded icon is left blank but keeps its place in the row.
        if (!icon || !icon->IsLoaded()) continue;
        RECT span = GetItemRect(int(i));
        // Centred in its span: 62 to 124 with size 32 puts the icon at 77 to 109.
        int left = rect.left + (span.left + span.right - size) / 2;
        icon->Draw(dc, RECT{left, top, left + size, top + size});
    }
    CSkinElement* separator = style->GetToolbarSeparatorImage();
    if (items.size() > kMaxItemsWithSeparators || !separator->IsLoaded()) return;
    int width = separator->GetImage()->width;
    // Separators stand between items, so none follows the last.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        int boundary = rect.left + GetItemRect(int(i)).right;
        separator->Draw(dc, RECT{boundary - width / 2, rect.top, boundary - width / 2 + width, rect.bottom});
    }
}

void CColorToolbar::InvalidateItem(int index) {
    // Accepts -1, so callers can pass hotIndex without checking whether anything is lit.
    if (index < 0 || index >= int(items.size())) return;
    RECT r = GetItemRect(index);
    InvalidateRect(&r, FALSE);
}

void CColorToolbar::OnPaint() { PaintBuffered(); }

// The bar's window class reports a quick second tap as a double tap: it is a tap too.
void CColorToolbar::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CColorToolbar::OnLButtonDown(UINT, CPoint point) {
    InvalidateItem(hotIndex);
    UpdateWindow();
    hotIndex = HitTestItem(point.x, point.y);
    // The release comes here wherever it happens, so that no button stays pressed.
    SetCapture();
    InvalidateItem(hotIndex);
    UpdateWindow();
}

void CColorToolbar::OnMouseMove(UINT, CPoint point) {
    // Only a pen that went down on the bar drags the highlight along; a hovering mouse
    // presses nothing.
    if (::GetCapture() != m_hWnd) return;
    int under = HitTestItem(point.x, point.y);
    if (under == hotIndex) return;
    // The old item must be invalidated before hotIndex changes, or its highlight would stay on the
    // screen.
    InvalidateItem(hotIndex);
    hotIndex = under;
    InvalidateItem(hotIndex);
    UpdateWindow();
}

void CColorToolbar::OnLButtonUp(UINT, CPoint point) {
    // The capture goes before the function runs, so that a window it opens can receive the mouse.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    int under = HitTestItem(point.x, point.y);
    // Since hotIndex moved with the pen, the button under the release runs, not the one first
    // pressed; letting go off the items runs nothing.
    if (under == hotIndex && under != -1) {
        activeIndex = under;
        int function = items[size_t(under)];
        if (postToParent) {
            // A posted command runs later from the message loop, whereas the engine call below
            // finishes before the highlight is cleared.
            if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, WPARAM(function), 0);
        } else if (engine) {
            engine->ExecuteCommand(function);
        }
    }
    // The function may have changed the items (another document): nothing is lit then.
    if (!m_hWnd) return;
    InvalidateItem(hotIndex);
    hotIndex = -1;
    UpdateWindow();
}
