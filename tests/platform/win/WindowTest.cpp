/*
 * Exercises the window calls from creation to destruction: relations between windows, stacking
 * order, geometry, visibility, lookup and the answers to bad handles. Windows come from MakeTop
 * and MakeChild, whose shared window procedure writes named messages to Log(), so a test clears
 * the log just before the step it wants to observe. The fixture starts each test with an empty log
 * and destroys the top-level windows left over at its end. After that it restores the screen,
 * because its members are destroyed in reverse order.
 */
#include <gtest/gtest.h>

#include "platform/win/Handle.h"
#include "platform/win/ProcessBridge.h"
#include "platform/win/Sync.h"
#include "platform/win/WindowRegion.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using Windows = qmtest::WindowTest;

// The same argument of CreateWindowExW makes an owner for the WS_POPUP window and a parent for the
// WS_CHILD one. GetParent answers with either, so IsChild and GW_OWNER are what tell the two
// relations apart. GA_ROOT follows parents, while GA_ROOTOWNER goes on through owners, which is
// how it gets from the popup to its owner.
TEST_F(Windows, CreationKeepsClassCaptionStyleParentOwnerAndId) {
    HWND owner = MakeTop("owner", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, nullptr, u"Owner");
    HWND popup = MakeTop("popup", RECT{10, 20, 60, 80}, WS_POPUP, owner, u"Popup");
    HWND child = MakeChild("child", owner, RECT{5, 6, 15, 26}, 2003);
    WCHAR text[32];
    GetClassNameW(child, text, 32);
    EXPECT_EQ(std::u16string(text), RecordingClass());
    GetWindowTextW(popup, text, 32);
    EXPECT_EQ(std::u16string(text), u"Popup");
    EXPECT_EQ(GetWindowTextLengthW(owner), 5);
    EXPECT_EQ(GetParent(child), owner);
    EXPECT_EQ(GetParent(popup), owner);  // a popup's parent is its owner
    EXPECT_EQ(GetParent(owner), nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetDlgCtrlID(child), 2003);
    EXPECT_EQ(GetDlgItem(owner, 2003), child);
    EXPECT_EQ(GetDlgItem(owner, 1), nullptr);
    EXPECT_TRUE(IsChild(owner, child));
    EXPECT_FALSE(IsChild(owner, popup));
    EXPECT_EQ(GetAncestor(child, GA_ROOT), owner);
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    // SetWindowLongW returns the style it replaces. Visibility is read from the style, so dropping
    // WS_VISIBLE here hides the window without a ShowWindow call.
    EXPECT_EQ(SetWindowLongW(child, GWL_STYLE, WS_CHILD), static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_TRUE(SetWindowTextW(popup, u"Renamed"));
    // The size counts the terminator: 4 leaves three letters of "Renamed".
    GetWindowTextW(popup, text, 4);
    EXPECT_EQ(std::u16string(text), u"Ren");
}

TEST_F(Windows, UnknownClassOrParentFails) {
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // A WS_CHILD window can't exist without a parent, even when its class is known.
    EXPECT_EQ(CreateWindowExW(0, RecordingClass(), u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = RecordingClass();
    // RecordingClass() has registered this name by the time it returns it, so this is a second
    // registration and must be refused.
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(Windows, NewTopLevelWindowsGoOnTopOwnedStayAboveOwnerTopmostAboveAll) {
    HWND a = MakeTop("a", RECT{0, 0, 10, 10});
    HWND bar = MakeTop("bar", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, nullptr, u"", WS_EX_TOPMOST);
    HWND b = MakeTop("b", RECT{0, 0, 10, 10});
    HWND owned = MakeTop("owned", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, a);
    // Front to back the order is bar, owned, b, a. The topmost bar stays in front although b and
    // owned were made later, and owned, the newest of the others, goes above b and its owner.
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), bar);
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    // Raising b leaves the topmost band above it.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), b);
    // Activating the owner brings the window it owns along above it.
    SetActiveWindow(a);
    // The order is now bar, owned, a, b: the window just raised ends up behind both the owner and
    // the window it owns.
    EXPECT_EQ(GetWindow(bar, GW_HWNDNEXT), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a);
    SetWindowPos(bar, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLongW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(Windows, ChildrenStackInCreationOrderAndCanBeReordered) {
    HWND p = MakeTop("p", RECT{0, 0, 100, 100});
    HWND c1 = MakeChild("c1", p, RECT{0, 0, 10, 10});
    HWND c2 = MakeChild("c2", p, RECT{0, 0, 10, 10});
    // Unlike top-level windows, a new child goes behind its siblings, so the first one made stays
    // in front.
    EXPECT_EQ(GetWindow(p, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    SetWindowPos(c2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c2);
    // The second argument names the window to be placed behind, so c2 goes back below c1.
    SetWindowPos(c2, c1, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c1);
}

TEST_F(Windows, GeometryAndCoordinateMapping) {
    HWND p = MakeTop("p", RECT{100, 50, 300, 250});
    HWND c = MakeChild("c", p, RECT{10, 20, 60, 40});
    HWND g = MakeChild("g", c, RECT{1, 2, 5, 6});
    RECT r;
    // Child rectangles are relative to their parent, so the offsets add up: 100 + 10 + 1 = 111 and
    // 50 + 20 + 2 = 72.
    GetWindowRect(g, &r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 72);
    GetClientRect(c, &r);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 20);
    POINT pt{0, 0};
    ClientToScreen(c, &pt);
    EXPECT_EQ(pt.x, 110);
    EXPECT_EQ(pt.y, 70);
    ScreenToClient(p, &pt);
    EXPECT_EQ(pt.x, 10);
    EXPECT_EQ(pt.y, 20);
    POINT pts[2] = {{0, 0}, {1, 1}};
    // The point (1, 1) in g gains g's offset in c and c's offset in p: 1 + 1 + 10 = 12 and 1 + 2 +
    // 20 = 23.
    MapWindowPoints(g, p, pts, 2);
    EXPECT_EQ(pts[1].x, 12);
    EXPECT_EQ(pts[1].y, 23);
    Log().clear();
    // The size goes from 50 x 20 to 70 x 30, so one size message is due. The log was cleared first
    // to drop earlier ones.
    MoveWindow(c, 0, 0, 70, 30, TRUE);
    EXPECT_EQ(LogWith("c:size").size(), 1u);
    MoveWindow(c, 5, 5, 70, 30, TRUE);  // a move alone is no new size
    EXPECT_EQ(LogWith("c:size").size(), 1u);
    GetWindowRect(g, &r);
    EXPECT_EQ(r.left, 106);
    // With c at (5, 5), g covers 106 to 110 across and 57 to 61 down, right and bottom edges
    // excluded. This is its top left corner, which belongs to it.
    EXPECT_EQ(WindowFromPoint(POINT{106, 57}), g);
    EXPECT_EQ(WindowFromPoint(POINT{150, 200}), p);
    EXPECT_EQ(WindowFromPoint(POINT{0, 0}), nullptr);
}

// The return value says whether the window was visible before the call, not whether the call
// worked: the first SW_SHOW gives false and a repeated one true.
TEST_F(Windows, ShowWindowReportsThePreviousVisibility) {
    HWND w = MakeTop("w", RECT{0, 0, 10, 10}, WS_POPUP);
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNA));
    EXPECT_EQ(GetActiveWindow(), nullptr);  // shown without activation
}

TEST_F(Windows, MinimizeSendsTheProgramBackAndRestoreBringsItForward) {
    HWND main = MakeTop("main", RECT{0, 0, 10, 10});
    // A second window gives the check for the bottom position a meaning: with main alone in the
    // list, GW_HWNDNEXT would be null wherever it stood. Being disabled, it is also no window the
    // user could switch to.
    MakeTop("other", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    SetActiveWindow(main);
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetWindow(main, GW_HWNDNEXT), nullptr);  // at the bottom
    ShowWindow(main, SW_RESTORE);
    SetForegroundWindow(main);
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(Windows, FindWindowByClassTitleBothOrNeither) {
    // Made without WS_VISIBLE: a hidden window is found as well.
    HWND a = MakeTop("a", RECT{0, 0, 10, 10}, WS_POPUP, nullptr, u"WindowTestCaption");
    EXPECT_EQ(FindWindowW(nullptr, u"WindowTestCaption"), a);
    EXPECT_EQ(FindWindowW(nullptr, u"WINDOWTESTCAPTION"), a);
    // A null class or title matches anything, so one criterion is enough, and with neither the
    // frontmost window is the answer.
    EXPECT_EQ(FindWindowW(RecordingClass(), nullptr), a);
    EXPECT_EQ(FindWindowW(RecordingClass(), u"WindowTestCaption"), a);
    EXPECT_EQ(FindWindowW(RecordingClass(), u"Other"), nullptr);
    EXPECT_EQ(FindWindowW(u"Nothing", nullptr), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, nullptr), a);
    // Only ASCII letters fold, in this process and between processes alike.
    SetWindowTextW(a, u"Café");
    EXPECT_EQ(FindWindowW(nullptr, u"CAFé"), a);
    EXPECT_EQ(FindWindowW(nullptr, u"CAFÉ"), nullptr);
    // WindowMatches must follow the same folding rule as FindWindowW, or a lookup would depend on
    // which process holds the window. Class names fold too.
    EXPECT_TRUE(ProcessBridge::WindowMatches({0, u"Class", u"Café"}, u"CLASS", u"CAFé"));
    EXPECT_FALSE(ProcessBridge::WindowMatches({0, u"Class", u"Café"}, nullptr, u"CAFÉ"));
    // Children are never found.
    MakeChild("c", a, RECT{0, 0, 1, 1});
    DestroyWindow(a);
    EXPECT_EQ(FindWindowW(nullptr, u"WindowTestCaption"), nullptr);
}

TEST_F(Windows, DestroySendsDestroyParentFirstAndFinalChildrenFirstAndTakesOwnedWindows) {
    HWND p = MakeTop("p", RECT{0, 0, 100, 100});
    HWND c = MakeChild("c", p, RECT{0, 0, 10, 10});
    MakeChild("g", c, RECT{0, 0, 5, 5});
    HWND owned = MakeTop("o", RECT{0, 0, 10, 10}, WS_POPUP, p);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(p));
    // The filter is a substring, so it catches both "destroy" and "ncdestroy". The owned window is
    // finished before p starts. Then WM_DESTROY runs down from p to g, while the children still
    // exist, and WM_NCDESTROY runs back up, so a parent gets its last message after its children
    // got theirs.
    EXPECT_EQ(LogWith("destroy"),
              (std::vector<std::string>{"o:destroy", "o:ncdestroy", "p:destroy", "c:destroy", "g:destroy",
                                        "g:ncdestroy", "c:ncdestroy", "p:ncdestroy"}));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(Windows, DestroyInsideItsOwnHandlerIsSafe) {
    HWND w = MakeTop("w", RECT{0, 0, 10, 10});
    // DestroyWindow sends WM_DESTROY straight into this same reaction while its WM_USER branch is
    // still running. That nested call posts another WM_USER to the dying window, and the second
    // DestroyWindow meets a handle that has already been destroyed. Returning true keeps the
    // default handling from running on that handle afterwards.
    Reactions()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_USER) {
            DestroyWindow(h);
            DestroyWindow(h);
            return true;
        }
        if (m == WM_DESTROY) PostMessageW(h, WM_USER, 0, 0);
        return false;
    };
    PostMessageW(w, WM_USER, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(Windows, ProcessAndThreadOfWindows) {
    HWND w = MakeTop("w", RECT{0, 0, 10, 10});
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(w, &pid), GetCurrentThreadId());
    EXPECT_EQ(pid, GetCurrentProcessId());
    // A value other than 0 shows that the failing call writes the output itself and doesn't merely
    // leave it alone.
    pid = 7;
    EXPECT_EQ(GetWindowThreadProcessId(nullptr, &pid), 0u);
    EXPECT_EQ(pid, 0u);
}

// Every call given a null, stale or wrong-kind handle answers with its failure result.
TEST_F(Windows, NullStaleAndWrongKindHandlesFail) {
    HWND stale = MakeTop("gone", RECT{0, 0, 10, 10});
    DestroyWindow(stale);
    // A mutex handle is valid but belongs to another kind of object, so window calls have to check
    // the kind and not just whether the handle exists.
    HWND wrongKind = reinterpret_cast<HWND>(CreateMutexW(nullptr, FALSE, nullptr));
    ASSERT_NE(wrongKind, nullptr);
    for (HWND bad : {static_cast<HWND>(nullptr), stale, wrongKind}) {
        SCOPED_TRACE(bad ? (bad == stale ? "stale" : "wrong kind") : "null");
        RECT r{1, 2, 3, 4};
        POINT pt{1, 1};
        WCHAR text[8] = u"x";
        PAINTSTRUCT ps;
        MSG msg{bad, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(MoveWindow(bad, 0, 0, 1, 1, TRUE));
        EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
        EXPECT_FALSE(GetWindowRect(bad, &r));
        EXPECT_FALSE(GetClientRect(bad, &r));
        EXPECT_FALSE(ClientToScreen(bad, &pt));
        EXPECT_FALSE(ScreenToClient(bad, &pt));
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(IsWindowEnabled(bad));
        EXPECT_FALSE(EnableWindow(bad, TRUE));
        EXPECT_EQ(GetWindowLongW(bad, GWL_STYLE), 0);
        EXPECT_EQ(SetWindowLongW(bad, GWL_STYLE, 0), 0);
        EXPECT_EQ(GetWindowLongPtrW(bad, GWLP_WNDPROC), 0);
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_EQ(GetDlgItem(bad, 1), nullptr);
        EXPECT_EQ(GetDlgCtrlID(bad), 0);
        EXPECT_EQ(GetClassNameW(bad, text, 8), 0);
        EXPECT_EQ(GetWindowTextW(bad, text, 8), 0);
        EXPECT_FALSE(SetWindowTextW(bad, u"x"));
        EXPECT_EQ(SendMessageW(bad, WM_USER, 0, 0), 0);
        // Null is left out because PostMessageW takes it as a message to the calling thread, which
        // is no failure.
        if (bad) {

            EXPECT_FALSE(PostMessageW(bad, WM_USER, 0, 0));

        }
        // A null window here means messages for any window of the thread, and the call could wait
        // for one, so the stale handle stands in for it. InvalidateRect and SetTimer below give
        // null a meaning of its own too.
        EXPECT_EQ(GetMessageW(&msg, bad ? bad : stale, 0, 0), -1);
        EXPECT_EQ(DispatchMessageW(&msg), 0);
        EXPECT_FALSE(TranslateMessage(&msg));
        EXPECT_FALSE(IsDialogMessageW(bad, &msg));
        EXPECT_FALSE(InvalidateRect(bad ? bad : stale, nullptr, TRUE));
        EXPECT_FALSE(ValidateRect(bad, nullptr));
        EXPECT_FALSE(UpdateWindow(bad));
        EXPECT_EQ(BeginPaint(bad, &ps), nullptr);
        EXPECT_FALSE(EndPaint(bad, &ps));
        EXPECT_EQ(SetTimer(bad ? bad : stale, 1, 10, nullptr), 0u);
        EXPECT_FALSE(SetForegroundWindow(bad));
        EXPECT_EQ(SetActiveWindow(bad), nullptr);
        if (bad) {

            EXPECT_EQ(SetCapture(bad), nullptr);

        }
        EXPECT_EQ(GetWindowThreadProcessId(bad, nullptr), 0u);
        EXPECT_EQ(GetLastActivePopup(bad), nullptr);
        // SetFocus accepts null as a request to take the focus away from every window.
        if (bad) {

            EXPECT_EQ(SetFocus(bad), nullptr);

        }
        std::vector<RECT> area;
        EXPECT_FALSE(QueryWindowDrawArea(bad, &pt, &area));
    }
    // Closed after the loop, since the handle must stay open to count as the wrong kind rather
    // than as another stale one.
    CloseHandle(wrongKind);
}
