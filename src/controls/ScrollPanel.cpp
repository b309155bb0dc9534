/*
 * Shows a vertical list of items through a window onto taller content, moving existing pixels and
 * painting only the uncovered strip while the pen drags. A press records its position, moves shift
 * the picture through lastY, and the release commits the distance to scrollOffset before Fling and
 * BounceBack animate it. Painting and invalidation go through EffectiveOffset, which joins the
 * committed offset with the drag in progress, so the press and last positions must be equal
 * whenever no drag is running. The arrow keys take another path: they move the focus and set
 * scrollOffset directly.
 */
#include "controls/ScrollPanel.h"

#include <algorithm>
#include <cstdlib>

#include "controls/ScreenMetrics.h"
#include "controls/ScrollDecay.h"
#include "graphics/FramePacer.h"
#include "graphics/MemoryDC.h"
#include "graphics/UIStyle.h"
#include "platform/win/Clock.h"

namespace {
constexpr DWORD kFlingWindowMs = 400;  // a drag released later than this does not fling
constexpr unsigned kStepMs = 20;       // one frame of a fling or bounce
constexpr DWORD kPanelStyle = 0x50010004;
}  // namespace

IMPLEMENT_DYNAMIC(CScrollPanel, CWnd)

BEGIN_MESSAGE_MAP(CScrollPanel, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CScrollPanel::~CScrollPanel() {
    // The font is the panel's own, created by PaintTo at the first paint.
    if (font) DeleteObject(font);
}

BOOL CScrollPanel::Create(const RECT& rect, UINT id, CWnd* parent) {
    return CWnd::Create(nullptr, nullptr, kPanelStyle, rect, parent, id);
}

void CScrollPanel::Move(int x, int y, int width, int height) {
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, x, y, width, height, SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

void CScrollPanel::AddItem(IUIItem* item) {
    // The order of adding is also the order in which hit tests and the arrow keys walk the rows.
    // Only the pointer is kept, so an item must stay alive while the panel uses it.
    items.push_back(item);
    item->SetHost(this);
}

// Geometry

int CScrollPanel::ClientHeight() const {
    // Without a window the height is 0, and GetScrollRange then reports the whole content height
    // as the largest offset.
    RECT client{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&client);
    return client.bottom - client.top;
}

int CScrollPanel::IndexOf(const IUIItem* item) const {
    auto it = std::find(items.begin(), items.end(), item);
    // A null item gives -1 as well, which FocusUp and FocusDown read as "nothing focused yet".
    return item && it != items.end() ? static_cast<int>(it - items.begin()) : -1;
}

int CScrollPanel::ItemTop(int index) const {
    RECT r;
    items[index]->GetRect(&r);
    return r.top;
}

int CScrollPanel::ItemBottom(int index) const {
    RECT r;
    items[index]->GetRect(&r);
    return r.bottom;
}

void CScrollPanel::GetScrollRange(int* maxOffset, int* contentBottom) {
    int bottom = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) bottom = std::max(bottom, ItemBottom(i));
    if (contentBottom) *contentBottom = bottom;
    // Rows ending at 500 in a panel 300 high give 200; rows ending at 250 give 0, never a negative
    // offset.
    if (maxOffset) *maxOffset = std::max(0, bottom - ClientHeight());
}

void CScrollPanel::UpdateScrollLock(int viewHeight) {
    int contentBottom = 0;
    GetScrollRange(nullptr, &contentBottom);
    scrollLock = viewHeight >= contentBottom;
}

bool CScrollPanel::IsContentYVisible(int y) {
    int e = EffectiveOffset();
    return e <= y && y < e + ClientHeight();
}

void CScrollPanel::SetItemsWidth(int width) {
    for (IUIItem* item : items) item->SetWidth(width);
    if (m_hWnd) Invalidate(FALSE);
}

// Painting

void CScrollPanel::PaintTo(HDC dc, RECT area) {
    if (!font) font = CreateSizedFont(dc, GetStdHeight(kStdHeightUIFont));
    // The previous font is selected back at the end, because the DC belongs to the caller and a
    // font should not be deleted while it is still selected.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    HBRUSH back = CreateSolidBrush(GetCurrentUIStyle()->GetSettingsBackColour().ToColorRef());
    FillRect(dc, &area, back);
    DeleteObject(back);
    int e = EffectiveOffset();
    RECT content = area;
    // The items are clipped in content coordinates: at offset 100 a band from 0 to 50 becomes 100
    // to 150, and 99 to 150 after the extra pixel below.
    OffsetRect(&content, 0, e);
    // A separator's second line lies one pixel below its item: the item ending just
    // above the band draws too, so that a band painted alone matches a whole repaint.
    content.top -= 1;
    for (IUIItem* item : items) item->Draw(dc, &content, e);
    if (previous) SelectObject(dc, previous);
}

void CScrollPanel::OnPaint() {
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    // The band spans the full width but only the rows that need painting. The surface has the size
    // of the whole client area, so the same coordinates serve for both drawing and copying.
    RECT band{client.left, paint.m_ps.rcPaint.top, client.right, paint.m_ps.rcPaint.bottom};
    if (band.bottom <= band.top || client.right <= client.left) return;
    CMemoryDC surface(paint.m_hDC, client.right - client.left, client.bottom - client.top, true);
    if (surface.IsEmpty()) return;
    PaintTo(surface.dc, band);
    BitBlt(paint.m_hDC, band.left, band.top, band.right - band.left, band.bottom - band.top, surface.dc, band.left,
           band.top, SRCCOPY);
}

BOOL CScrollPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CScrollPanel::InvalidateItem(IUIItem* item, bool updateNow) {
    if (!item || !m_hWnd) return;
    RECT r;
    item->GetRect(&r);
    // Item rectangles are in content coordinates and the window wants client ones, hence the
    // negative offset.
    OffsetRect(&r, 0, -EffectiveOffset());
    InvalidateRect(&r, FALSE);
    if (updateNow) UpdateWindow();
}

void CScrollPanel::ScrollTo(int offset) {
    scrollOffset = offset;
    if (m_hWnd) Invalidate(TRUE);
}

void CScrollPanel::ScrollContents(int dy) {
    if (dy == 0 || !m_hWnd) return;
    RECT client, uncovered{0, 0, 0, 0};
    GetClientRect(&client);
    HDC dc = ::GetDC(m_hWnd);
    // Copies the pixels already on the screen and reports the strip left bare: a dy of -12
    // uncovers 12 pixels at the bottom. UpdateWindow then paints that strip at once, so that the
    // next step of a drag or an animation moves finished pixels. The offset has to be changed
    // before the call, or the strip would be drawn for the old position.
    ScrollDC(dc, 0, dy, &client, &client, nullptr, &uncovered);
    ::ReleaseDC(m_hWnd, dc);
    InvalidateRect(&uncovered, FALSE);
    UpdateWindow();
}

// Commands and focus

void CScrollPanel::SendCommandOf(IUIItem* item) {
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    // Posted rather than sent, so the page acts on the command only after the current pen or key
    // handler has finished with the panel and its items.
    if (parent) ::PostMessageW(parent, WM_COMMAND, static_cast<WPARAM>(item->GetCommand()), 0);
}

void CScrollPanel::OnItemCommand(IUIItem* item) {
    if (item) SendCommandOf(item);
}

void CScrollPanel::SetFocusItem(IUIItem* item) {
    if (focus && focus != item) {
        focus->KillFocus();
        InvalidateItem(focus, false);
    }
    focus = item;
    if (item) {
        item->SetFocus();
        InvalidateItem(item, false);
    }
}

// Unlike SetFocusItem it neither accepts null nor invalidates the new item: the callers follow it
// with a repaint of either that row or the whole panel, depending on whether they scroll.
void CScrollPanel::MoveFocusTo(IUIItem* item) {
    if (focus && focus != item) {
        focus->KillFocus();
        InvalidateItem(focus, false);
    }
    focus = item;
    item->SetFocus();
}

int CScrollPanel::FirstFocusable() const {
    // A point in content coordinates, one pixel below the view's top edge. If no item lies there
    // the answer is -1, even when focusable rows follow further down.
    POINT top{10, scrollOffset + 1};
    int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        if (!items[i]->HitTest(top)) continue;
        for (int j = i; j < n; ++j)
            if (items[j]->CanFocus()) return j;
        return -1;
    }
    return -1;
}

void CScrollPanel::FocusOnlyItem() {
    IUIItem* item = items.front();
    if (focus == item) return;
    MoveFocusTo(item);
    InvalidateItem(item, true);
}

void CScrollPanel::FocusUp() {
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    if (n == 1) return FocusOnlyItem();
    int i = IndexOf(focus);
    if (i == 0) return;
    // With nothing focused, the search starts from what is in view rather than from the end of the
    // list, and the row found is aligned with the top edge.
    if (i < 0) {
        int first = FirstFocusable();
        if (first < 0) return;
        MoveFocusTo(items[first]);
        scrollOffset = ItemTop(first);
        Invalidate(FALSE);
        return;
    }
    int j = i - 1;
    while (j >= 0 && !items[j]->CanFocus()) --j;
    // No row above can take the focus, so the key scrolls to the very top instead, which brings
    // rows that cannot be focused, if there are any, into view.
    if (j < 0) {
        if (scrollOffset != 0) {
            scrollOffset = 0;
            Invalidate(FALSE);
        }
        return;
    }
    MoveFocusTo(items[j]);
    // A row whose top is in view needs only its own repaint; otherwise the view moves up just far
    // enough to start at that row.
    if (ItemTop(j) >= scrollOffset) {
        InvalidateItem(items[j], true);
    } else {
        scrollOffset = ItemTop(j);
        Invalidate(FALSE);
    }
}

void CScrollPanel::FocusDown() {
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    if (n == 1) return FocusOnlyItem();
    int i = IndexOf(focus);
    if (i == n - 1) return;
    int height = ClientHeight();
    if (i <= 0) {
        int first = FirstFocusable();
        if (first < 0) return;
        MoveFocusTo(items[first]);
        bool wholeInView = ItemTop(first) >= scrollOffset && ItemBottom(first) <= scrollOffset + height;
        if (!wholeInView) scrollOffset = ItemTop(first);
        Invalidate(FALSE);
        return;
    }
    int j = i + 1;
    while (j < n && !items[j]->CanFocus()) ++j;
    if (j == n) return;
    MoveFocusTo(items[j]);
    if (scrollOffset + height >= ItemBottom(j)) {
        InvalidateItem(items[j], true);
    } else {
        // Puts the row's bottom on the view's bottom edge: in a view 300 high, a row ending at 340
        // gives offset 40.
        scrollOffset = ItemBottom(j) - height;
        Invalidate(FALSE);
    }
}

bool CScrollPanel::OnKeyUp(UINT vk) {
    if (focus && focus->IsEnabled()) return focus->OnKeyUp(vk);
    return false;
}

bool CScrollPanel::OnKeyDown(UINT vk) {
    if (vk == VK_UP) FocusUp();
    if (vk == VK_DOWN) FocusDown();
    // Reads the focus after a possible move, so the arrow key that moved it is also handed to the
    // newly focused row.
    if (focus && focus->IsEnabled()) return focus->OnKeyDown(vk);
    return false;
}

// Pen

void CScrollPanel::PenDown(int x, int y) {
    // Equal press and last positions make the drag distance 0, so EffectiveOffset starts out as
    // scrollOffset.
    pressX = lastX = x;
    pressY = lastY = y;
    // Cleared before the search, so that a press beside the rows, or on one that cannot take the
    // focus, leaves nothing for the release to activate.
    SetFocusItem(nullptr);
    POINT content{x + offsetX, y + scrollOffset};
    for (IUIItem* item : items) {
        if (item->CanFocus() && item->HitTest(content)) {
            SetFocusItem(item);
            item->OnMouseDown(content);
            break;
        }
    }
    pressTick = GetTickCount();
    scrollTime = 0;
    // Keeps the moves and the release coming here when the pen slides out of the panel.
    SetCapture();
    penDown = true;
}

void CScrollPanel::OnLButtonDown(UINT, CPoint point) { PenDown(point.x, point.y); }
void CScrollPanel::OnLButtonDblClk(UINT, CPoint point) { PenDown(point.x, point.y); }

void CScrollPanel::OnMouseMove(UINT, CPoint point) {
    if (!penDown) return;
    // What is waiting to be painted is painted at the offset it was asked for, before
    // the pixels move.
    UpdateWindow();
    int x = point.x, y = point.y;
    int previousY = lastY;
    // lastY advances only when the pen has gone more than 2 units, so smaller moves add up against
    // the old position until they are worth a scroll.
    bool moves = !scrollLock && std::abs(y - lastY) > ScaleY(2);
    if (moves) {
        lastX = x;
        lastY = y;
    }
    if (focus) {
        // Uses the committed offset, not the one shown: the focus is lost once the pen leaves the
        // place where the row was pressed, even though the row travels along with it.
        POINT content{x + offsetX, y + scrollOffset};
        if (focus->HitTest(content))
            focus->OnMouseMove(content);
        else
            SetFocusItem(nullptr);
    }
    if (moves) {
        // The time spent repainting is summed up and later taken off the drag's duration, so that
        // slow painting does not turn a quick flick into a slow drag.
        DWORD start = GetTickCount();
        ScrollContents(y - previousY);
        scrollTime += GetTickCount() - start;
    }
}

// Returns a signed distance in pixels, positive when the pen went down: the drag's share of the
// screen height times the content lying in that direction. On a 640-pixel screen, a drag of -160
// is -0.25; with content ending at 2000 and offset 400, that makes 1600 * -0.25 = -400. It reads
// the press and last positions, so it must run before the release clears them.
float CScrollPanel::FlingSpeed() {
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenHeight <= 0) return 0;
    float r = std::clamp(static_cast<float>(lastY - pressY) / static_cast<float>(screenHeight), -1.0f, 1.0f);
    int contentBottom = 0;
    GetScrollRange(nullptr, &contentBottom);
    int e = EffectiveOffset();
    float d = r < 0 ? static_cast<float>(contentBottom - e)
                    : static_cast<float>((lastY - pressY) + ClientHeight() + e);
    return d * r;
}

void CScrollPanel::Fling(float speed) {
    ScrollDecay decay{speed, 0.3, 0};
    int height = ClientHeight();
    if (speed > 0) {
        if (scrollOffset < 1) return;
        // The fling may run past the top by about half a view, which BounceBack then takes back. A
        // distance of 400 starts with steps of 0.7 * 400 / 4 = 70 pixels.
        for (int n = 0; n < kScrollDecaySteps && scrollOffset > -(height / 2); ++n) {
            FramePacer frame(kStepMs);
            int s = static_cast<int>(ScrollDecayStep(&decay) + 0.5);
            scrollOffset -= s;
            ScrollContents(s);
        }
        return;
    }
    int contentBottom = 0;
    GetScrollRange(nullptr, &contentBottom);
    // With content ending at 1000 in a view 300 high, the limit is 850, which is 150 past the
    // largest resting offset of 700. Content shorter than the view counts as one view high.
    int limit = std::max(contentBottom, height) - height / 2;
    if (scrollOffset <= 0 || scrollOffset >= limit) return;
    for (int n = 0; n < kScrollDecaySteps && scrollOffset < limit; ++n) {
        FramePacer frame(kStepMs);
        // The distance is negative here, so subtracting 0.5 before the cast rounds to the nearest
        // pixel; subtracting the negative step then raises the offset.
        int s = static_cast<int>(ScrollDecayStep(&decay) - 0.5);
        scrollOffset -= s;
        ScrollContents(s);
    }
}

void CScrollPanel::BounceBack() {
    int maxOffset = 0;
    GetScrollRange(&maxOffset, nullptr);
    if (scrollOffset < 0) {
        ScrollDecay decay{static_cast<double>(-scrollOffset), 0.3, 0};
        for (int n = 0; n < kScrollDecaySteps && scrollOffset < 1; ++n) {
            FramePacer frame(kStepMs);
            // The cap keeps a rounded-up step from carrying the content beyond the top edge.
            int s = std::min(static_cast<int>(ScrollDecayStep(&decay) + 0.5), -scrollOffset);
            scrollOffset += s;
            ScrollContents(-s);
        }
        // Rounding can leave pixels over: an overrun of 1 gives 0.175 + 0.5, cut to 0, and the
        // later steps are smaller still. The remainder is moved in one go so that the panel rests
        // exactly at 0.
        if (scrollOffset < 0) {
            int rest = -scrollOffset;
            scrollOffset = 0;
            ScrollContents(-rest);
        }
    } else if (scrollOffset > maxOffset) {
        ScrollDecay decay{static_cast<double>(scrollOffset - maxOffset), 0.3, 0};
        for (int n = 0; n < kScrollDecaySteps && scrollOffset > maxOffset; ++n) {
            // The bounce at the end takes twice as long a step as the one at the top.
            Sleep(kStepMs);
            FramePacer frame(kStepMs);
            int s = std::min(static_cast<int>(ScrollDecayStep(&decay) + 0.5), scrollOffset - maxOffset);
            scrollOffset -= s;
            ScrollContents(s);
        }
        if (scrollOffset > maxOffset) {
            int rest = scrollOffset - maxOffset;
            scrollOffset = maxOffset;
            ScrollContents(rest);
        }
    }
}

void CScrollPanel::OnLButtonUp(UINT, CPoint point) {
    if (!penDown) return;
    UpdateWindow();
    int x = point.x, y = point.y;
    // Speed and shown offset are both taken from the drag positions, so they are read before those
    // are reset below.
    float speed = FlingSpeed();
    int tolerance = std::max(ScaleX(15), ScaleY(15));
    int downY = pressY;
    int shown = EffectiveOffset();
    // Commits the drag up to the release point: pressed at 200 and released at 150 with offset
    // 100, the new offset is 150.
    if (!scrollLock) scrollOffset = pressY + scrollOffset - y;
    // From here EffectiveOffset equals scrollOffset, which the animations rely on, as they change
    // scrollOffset alone.
    pressX = pressY = lastX = lastY = 0;
    // The last moves too small to scroll by are committed with the rest: the screen
    // follows, so that what is shown matches the offset.
    ScrollContents(shown - EffectiveOffset());
    // Only vertical travel decides between a drag and a tap; a drag drops the focus and so sends
    // no command.
    if (std::abs(downY - y) >= tolerance) {
        if (focus) SetFocusItem(nullptr);
        if (!scrollLock) {
            // Unsigned subtraction keeps the duration right even when the tick counter wraps
            // around to 0 during the drag.
            if (GetTickCount() - scrollTime - pressTick < kFlingWindowMs) Fling(speed);
            BounceBack();
        }
    } else if (focus) {
        // With scrolling unlocked, y plus the newly committed offset is the content height first
        // pressed, so a slight slip of the pen does not shift the point the item gets.
        focus->OnMouseUp(POINT{x + offsetX, y + scrollOffset});
        SendCommandOf(focus);
    }
    ReleaseCapture();
    penDown = false;
    scrollTime = 0;
    pressTick = 0;
}
