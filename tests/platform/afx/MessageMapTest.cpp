/*
 * Checks how window messages travel through message maps to handler methods and how window objects
 * relate to window handles. The window classes here write a line to g_calls or keep a value when a
 * handler runs, and the tests send or post messages and compare what arrived, in what order and
 * with which unpacked arguments. Posted messages need a Pump before they show; sent ones are
 * answered at once. Other tests cover colour questions that go back to the control, temporary and
 * attached window objects, runtime class records, and painting through a paint DC.
 */
#include <gtest/gtest.h>

#include "platform/afx/AfxWin.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

namespace {

std::vector<std::string> g_calls;

class MessageMaps : public WindowTest {
protected:
    void SetUp() override { g_calls.clear(); }
};

// Has one handler for each map entry below. They write down their arguments after unpacking, so a
// wrong split of wParam or lParam shows up in the text.
class CLogWnd : public CWnd {
    DECLARE_DYNAMIC(CLogWnd)

protected:
    afx_msg void OnPaint() {
        g_calls.push_back("paint");
        CWnd::OnPaint();  // the default handling validates
    }
    afx_msg void OnTimer(UINT_PTR id) { g_calls.push_back("timer " + std::to_string(id)); }
    afx_msg void OnSize(UINT, int cx, int cy) { g_calls.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnLButtonDown(UINT flags, CPoint p) {
        g_calls.push_back("down " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    afx_msg void OnKeyUp(UINT vk, UINT repeat, UINT) {
        g_calls.push_back("keyup " + std::to_string(vk) + " " + std::to_string(repeat));
    }
    afx_msg void OnSettingChange(UINT flags, LPCWSTR) { g_calls.push_back("setting " + std::to_string(flags)); }
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL) {
        // The ending " other" appears when there is a second window in the change; the first
        // activation in these tests has none.
        g_calls.push_back(std::string("activate ") + (state == WA_INACTIVE ? "off" : "on") + (other ? " other" : ""));
        CWnd::OnActivate(state, other, FALSE);
    }
    afx_msg void OnHundred() { g_calls.push_back("command 100"); }
    afx_msg void OnRange(UINT id) { g_calls.push_back("range " + std::to_string(id)); }
    afx_msg LRESULT OnPostInit(WPARAM w, LPARAM) {
        g_calls.push_back("postinit " + std::to_string(w));
        // An arbitrary value for the test to find again as the result of SendMessage.
        return 77;
    }
    afx_msg void OnEditChange() { g_calls.push_back("edit changed"); }
    afx_msg void OnTreeDblClk(NMHDR* header, LRESULT* result) {
        g_calls.push_back("tree " + std::to_string(header->idFrom));
        *result = 5;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CLogWnd, CWnd)

BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYUP()
    ON_WM_SETTINGCHANGE()
    ON_WM_ACTIVATE()
    ON_COMMAND(100, &CLogWnd::OnHundred)
    ON_COMMAND_RANGE(200, 210, &CLogWnd::OnRange)
    ON_MESSAGE(WM_USER + 2, &CLogWnd::OnPostInit)
    ON_EN_CHANGE(1046, &CLogWnd::OnEditChange)
    ON_NOTIFY(NM_DBLCLK, 1048, &CLogWnd::OnTreeDblClk)
END_MESSAGE_MAP()

// A subclass whose own map takes one command and leaves the rest to the base map.
class CDerivedWnd : public CLogWnd {
protected:
    afx_msg void OnOwnHundred() { g_calls.push_back("derived 100"); }
    DECLARE_MESSAGE_MAP()
};

// The second name is the map to go on with when this one has no match. Command 100 ends here,
// while 201 goes on to the range of the base class.
BEGIN_MESSAGE_MAP(CDerivedWnd, CLogWnd)
    ON_COMMAND(100, &CDerivedWnd::OnOwnHundred)
END_MESSAGE_MAP()

// A control that answers its own colour questions while it has a brush to give, and a
// parent that answers what its controls leave.
class CReflectingStatic : public CStatic {
public:
    HBRUSH brush = nullptr;
    // Starts at a value that is none of the kinds checked, so a question that does not arrive is
    // noticed.
    UINT askedKind = 99;

protected:
    // A null answer means that the control has no opinion, and the parent is asked next. The text
    // colour is set only together with a brush, so an unanswered question leaves the DC as it was.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
        askedKind = nCtlColor;
        if (brush) pDC->SetTextColor(RGB(1, 2, 3));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CColourParentWnd : public CWnd {
public:
    HBRUSH own = nullptr;

protected:
    afx_msg LRESULT OnCtlColorStatic(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(own); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourParentWnd, CWnd)
    ON_MESSAGE(WM_CTLCOLORSTATIC, &CColourParentWnd::OnCtlColorStatic)
END_MESSAGE_MAP()

}  // namespace

// The question is sent to the parent, as a control does when it paints, and the parent's side
// hands it back to the control object first. The parent's own handler runs only if the control
// returns no brush.
TEST_F(MessageMaps, AColourQuestionGoesBackToTheControlFirst) {
    CColourParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    parent.own = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    CReflectingStatic control;
    ASSERT_TRUE(control.Create(u"", WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 5));
    HWND plain = MakeChild("plain", parent.m_hWnd, RECT{0, 20, 10, 30});
    HBRUSH mine = CreateSolidBrush(RGB(9, 9, 9));
    // A memory DC is enough here; the answers are compared as handles and the DC keeps the text
    // colour for the check.
    HDC dc = CreateCompatibleDC(nullptr);
    auto ask = [&](UINT message, HWND from) {
        return reinterpret_cast<HBRUSH>(
            parent.SendMessage(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(from)));
    };
    // Without a brush of its own, the control leaves the question to the parent.
    EXPECT_EQ(ask(WM_CTLCOLORSTATIC, control.m_hWnd), parent.own);
    EXPECT_EQ(control.askedKind, static_cast<UINT>(CTLCOLOR_STATIC));
    control.brush = mine;
    EXPECT_EQ(ask(WM_CTLCOLORSTATIC, control.m_hWnd), mine);
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    // The parent has no entry for button colours, so this brush can have come only from the
    // control.
    EXPECT_EQ(ask(WM_CTLCOLORBTN, control.m_hWnd), mine);
    EXPECT_EQ(control.askedKind, static_cast<UINT>(CTLCOLOR_BTN));
    // A window without an object of the class library, and a question from nobody.
    EXPECT_EQ(ask(WM_CTLCOLORSTATIC, plain), parent.own);
    EXPECT_EQ(ask(WM_CTLCOLORSTATIC, nullptr), parent.own);
    // Painting asks the same way: the control fills itself with its own brush.
    control.Invalidate(FALSE);
    control.UpdateWindow();
    // The mask drops the top byte and compares the colour alone; 9, 9, 9 is the control's brush.
    EXPECT_EQ(ScreenBuffer::Instance().Row(5)[5] & 0xFFFFFF, 0x090909u);
    DeleteDC(dc);
    DeleteObject(mine);
}

TEST_F(MessageMaps, EntriesUnpackTheirMessages) {
    CLogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"Log", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    // Delivers the first activation and paint, which come after the size message from the
    // creation.
    Pump();
    w.SetTimer(4, 10, nullptr);
    Sleep(10);
    Pump();
    // Coordinates are signed 16-bit values: -3 travels as 65533 in the low word and has to come
    // out as -3 again.
    PostMessageW(w.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-3), 7));
    // The low 16 bits of lParam hold the repeat count, here 1. The two top bits are key state
    // flags and must not leak into it.
    PostMessageW(w.m_hWnd, WM_KEYUP, VK_F7, 0xC0000001);
    PostMessageW(w.m_hWnd, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    PostMessageW(w.m_hWnd, WM_COMMAND, 100, 0);
    PostMessageW(w.m_hWnd, WM_COMMAND, 205, 0);
    PostMessageW(w.m_hWnd, WM_COMMAND, 211, 0);  // outside the range: nobody
    PostMessageW(w.m_hWnd, WM_COMMAND, MAKEWPARAM(1046, EN_CHANGE), 0);
    PostMessageW(w.m_hWnd, WM_COMMAND, MAKEWPARAM(1046, EN_SETFOCUS), 0);  // not mapped
    Pump();
    // Sent messages carry an answer back: 77 is the handler's return value here, and the 5 below
    // is what the notification handler wrote through its result pointer.
    EXPECT_EQ(w.SendMessage(WM_USER + 2, 9), 77);
    // Both the id 1048 and the code have to match the map entry for the handler to run.
    NMHDR header{nullptr, 1048, static_cast<UINT>(NM_DBLCLK)};
    EXPECT_EQ(w.SendMessage(WM_NOTIFY, 1048, reinterpret_cast<LPARAM>(&header)), 5);
    w.MoveWindow(0, 0, 30, 40);
    // Messages without an entry, command 211 and the setfocus code, leave no line. The last entry
    // comes from MoveWindow, whose size message is handled before the call returns.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"size 100x50", "activate on", "paint", "timer 4", "down 1 -3,7",
                                                 "keyup 118 1", "setting 12290", "command 100", "range 205",
                                                 "edit changed", "postinit 9", "tree 1048", "size 30x40"}));
    // Unmapped messages get the default handling.
    w.SetWindowText(u"Renamed");
    CString text;
    w.GetWindowText(text);
    EXPECT_TRUE(text == u"Renamed");
    EXPECT_TRUE(w.DestroyWindow());
    // Destroying the window also clears the handle in the object, so it no longer points at a dead
    // window.
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(MessageMaps, ASubclassMapComesFirstThenTheBaseMap) {
    CDerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The creation has already logged a size message through the base map; clearing leaves the two
    // commands alone in the list.
    g_calls.clear();
    w.SendMessage(WM_COMMAND, 100);
    w.SendMessage(WM_COMMAND, 201);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived 100", "range 201"}));
}

TEST_F(MessageMaps, TemporaryObjectsForWindowsWithoutOneLiveUntilTheWindowGoes) {
    HWND plain = MakeTop("plain", RECT{0, 0, 10, 10});
    // The first lookup makes an object for a window that has none, and the second finds the same
    // one. FromHandlePermanent does not report it, as it is no object of the program's own.
    CWnd* wrapper = CWnd::FromHandle(plain);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CWnd::FromHandle(plain), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    EXPECT_EQ(wrapper->GetSafeHwnd(), plain);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    DestroyWindow(plain);
    // The temporary object went with its window, so the pointer in wrapper must not be used from
    // here on.
    EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
}

TEST_F(MessageMaps, AttachAndDetachOfAnExistingWindow) {
    HWND plain = MakeTop("plain", RECT{0, 0, 10, 10});
    {
        CLogWnd w;
        ASSERT_TRUE(w.Attach(plain));
        // An object that already has a window refuses another Attach, even for the same handle.
        EXPECT_FALSE(w.Attach(plain));
        g_calls.clear();
        SendMessageW(plain, WM_COMMAND, 100, 0);
        EXPECT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(w.Detach(), plain);
        SendMessageW(plain, WM_COMMAND, 100, 0);
        // Still 1: after Detach the window keeps working but its messages no longer reach the
        // object's map.
        EXPECT_EQ(g_calls.size(), 1u);
    }
    EXPECT_TRUE(IsWindow(plain));
    {
        CLogWnd w;
        w.Attach(plain);
    }  // an object going away takes its window along
    EXPECT_FALSE(IsWindow(plain));
}

TEST(RuntimeClasses, KindsAndNames) {
    CLogWnd w;
    CDerivedWnd d;
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(w.IsKindOf(RUNTIME_CLASS(CDialog)));
    // A null class is answered with FALSE, not followed.
    EXPECT_FALSE(w.IsKindOf(nullptr));
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "CLogWnd");
    // A class without a record of its own reports the nearest one.
    EXPECT_STREQ(d.GetRuntimeClass()->m_lpszClassName, "CLogWnd");
    EXPECT_TRUE(RUNTIME_CLASS(CDialog)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
}

namespace {
class CPaintingWnd : public CWnd {
public:
    HDC erasedWith = nullptr;
    // Starts as TRUE so that the later FALSE must have been written by OnPaint.
    BOOL paintSawErase = TRUE;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        erasedWith = pDC ? pDC->GetSafeHdc() : nullptr;
        // Answering TRUE keeps fErase unset in the paint structure, which tells OnPaint that the
        // background is done.
        return TRUE;  // erased here
    }
    afx_msg void OnPaint() {
        // Building the paint DC also validates the update area; without it the window would go on
        // being asked to paint.
        CPaintDC dc(this);
        paintSawErase = dc.m_ps.fErase;
        dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()
}  // namespace

TEST_F(MessageMaps, PaintHandlersDrawThroughThePaintDC) {
    ScreenBuffer::Instance().Resize(240, 320);
    CPaintingWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, nullptr, nullptr));
    Pump();
    EXPECT_NE(w.erasedWith, nullptr);
    EXPECT_FALSE(w.paintSawErase);
    // The window covers 10 to 29 in both directions: the point 15,15 lies inside and is green,
    // while 35,35 below lies outside and keeps the screen's background.
    EXPECT_EQ(ScreenBuffer::Instance().Row(15)[15] & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(ScreenBuffer::Instance().Row(35)[35] & 0xFFFFFF, static_cast<uint32_t>(ScreenBuffer::kBackground));
}
