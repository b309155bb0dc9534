/*
 * Checks the device-context and drawing-object wrappers against the headless screen and the handle
 * table. Two tests make a window through MakeWindow, use a DC object inside an inner scope, and
 * look at the effect once that scope has closed: screen pixels, a handle count, an empty update
 * area. The last test needs no window and covers wrapper identity, selection into a memory DC and
 * objects without a handle.
 */
#include <gtest/gtest.h>

#include "platform/afx/DC.h"
#include "platform/afx/Wnd.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Handle.h"
#include "platform/win/WindowTestSupport.h"

using AfxDC = qmtest::WindowTest;
using qmtest::Rgb;

namespace {

// The rectangle is in screen coordinates and its far edges become a size: {20, 20, 60, 60} gives a
// 40x40 window. A failed creation is recorded but does not stop the calling test.
HWND MakeWindow(CWnd* w, RECT r) {
    EXPECT_TRUE(w->CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr));
    return w->m_hWnd;
}

TEST_F(AfxDC, ClientDCDrawsOnTheWindowAndGivesItsDCBack) {
    CWnd window;
    MakeWindow(&window, RECT{20, 20, 60, 60});
    GetStockObject(WHITE_BRUSH);  // the stock objects are made at first use
    // Counted once the window exists, so a difference afterwards means that the scope below kept a
    // DC or a brush.
    size_t handles = HandleTable::Instance().Count();
    {
        CClientDC dc(&window);
        ASSERT_NE(dc.m_hDC, nullptr);
        RECT r{0, 0, 5, 5};
        dc.FillSolidRect(&r, RGB(1, 2, 3));
        CBrush brush(RGB(9, 8, 7));
        RECT s{5, 0, 10, 5};
        dc.FillRect(&s, brush);
    }
    EXPECT_EQ(HandleTable::Instance().Count(), handles);
    EXPECT_EQ(ScreenBuffer::Instance().Row(20)[20], Rgb(1, 2, 3));
    // Screen column 26 is client x 6, inside the second rectangle, which covers 5 to 9.
    EXPECT_EQ(ScreenBuffer::Instance().Row(20)[26], Rgb(9, 8, 7));
    window.DestroyWindow();
}

TEST_F(AfxDC, PaintDCValidatesTheUpdateArea) {
    CWnd window;
    HWND hwnd = MakeWindow(&window, RECT{0, 0, 30, 30});
    InvalidateRect(hwnd, nullptr, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    {
        CPaintDC dc(&window);
        EXPECT_EQ(dc.m_hDC, dc.m_ps.hdc);
        EXPECT_EQ(dc.m_ps.rcPaint.right, 30);
    }
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    window.DestroyWindow();
}

TEST_F(AfxDC, WrappersAndObjects) {
    HDC hdc = CreateCompatibleDC(nullptr);
    CDC* a = CDC::FromHandle(hdc);
    EXPECT_EQ(CDC::FromHandle(hdc), a);
    EXPECT_EQ(a->GetSafeHdc(), hdc);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    DeleteDC(hdc);
    {
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        // The object already holds a DC, so a second creation is refused instead of replacing it.
        EXPECT_FALSE(mem.CreateCompatibleDC(nullptr));
        CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
        HGDIOBJ old = mem.SelectObject(pen);
        EXPECT_EQ(old, GetStockObject(BLACK_PEN));
        // The old pen goes back first, so that the pen is no longer selected when it is deleted.
        mem.SelectObject(old);
        HGDIOBJ handle = pen.m_hObject;
        EXPECT_TRUE(pen.DeleteObject());
        EXPECT_FALSE(DeleteObject(handle));  // deleted already
    }
    CBrush empty;
    EXPECT_FALSE(empty.DeleteObject());
    EXPECT_FALSE(empty.Attach(nullptr));
}

}  // namespace
