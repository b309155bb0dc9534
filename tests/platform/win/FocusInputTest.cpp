/*
 * Follows activation, focus, capture, pen, keys, keyboard hooks and dialog keys through the window
 * layer. Tests feed InputRouter as the device would, call Pump to deliver what was queued, and
 * compare the shared log of messages, whose entries read window:message. Activation and focus
 * messages are sent during the call that causes them, while pen and key messages wait for Pump.
 * The group names are all aliases of one fixture, WindowTest.
 */
#include <gtest/gtest.h>

#include "platform/win/Clock.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using Activation = qmtest::WindowTest;
using Capture = qmtest::WindowTest;
using Dialogs = qmtest::WindowTest;
using Focus = qmtest::WindowTest;
using Input = qmtest::WindowTest;
using KeyboardHook = qmtest::WindowTest;

namespace {
// Keeps the order of the log and drops everything but activation and focus entries, so the tests
// can compare exact sequences.
std::vector<std::string> FocusLog() {
    std::vector<std::string> out;
    for (const std::string& e : Log()) {
        if (e.find("activate") != std::string::npos || e.find("focus") != std::string::npos) out.push_back(e);
    }
    return out;
}
}  // namespace

TEST_F(Activation, SwitchingSendsDeactivateActivateThenTheFocusMoves) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND b = MakeTop("b", RECT{0, 0, 100, 100}, WS_POPUP);
    HWND seenForeground = nullptr;
    // A reaction that returns false only watches; one that answers the message itself stores a
    // result and returns true, as the edit window does in the dialog test.
    Reactions()[a] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_ACTIVATE && LOWORD(w) == WA_INACTIVE) seenForeground = GetForegroundWindow();
        return false;
    };
    // The popup b was made without WS_VISIBLE, so creating it left activation with a.
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    Log().clear();
    ShowWindow(b, SW_SHOW);
    // Both activation messages come before the focus pair, and each focus message names the window
    // on the other side of the change.
    EXPECT_EQ(FocusLog(), (std::vector<std::string>{"a:activate(inactive)", "b:activate(active)", "a:killfocus(b)",
                                                    "b:setfocus(a)"}));
    // Handlers of the deactivation already see where activation went.
    EXPECT_EQ(seenForeground, b);
    EXPECT_EQ(GetForegroundWindow(), b);
    Log().clear();
    DestroyWindow(b);  // activation goes back to the window left
    EXPECT_EQ(FocusLog(), (std::vector<std::string>{"b:activate(inactive)", "a:activate(active)", "b:killfocus(a)",
                                                    "a:setfocus(b)"}));
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Activation, OwnerGetsActivationBackWhenItsPopupGoes) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    // This window is newer than a, so it would be the likely next choice if ownership did not
    // count.
    HWND c = MakeTop("c", RECT{0, 0, 100, 100});
    HWND owned = MakeTop("owned", RECT{0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, a);
    EXPECT_EQ(GetLastActivePopup(a), owned);
    ShowWindow(owned, SW_HIDE);
    // Hiding the popup hands activation to its owner and not to c.
    EXPECT_EQ(GetActiveWindow(), a);
    // With no popup left showing, the owner is its own answer.
    EXPECT_EQ(GetLastActivePopup(a), a);
    (void)c;
}

TEST_F(Activation, AnotherProgramTakingTheForegroundAndGivingItBack) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND child = MakeChild("child", a, RECT{0, 0, 10, 10});
    SetFocus(child);
    Log().clear();
    InputRouter::ForegroundLost();
    // The top-level window hears of the deactivation, but the loss of focus goes to the child that
    // had it.
    EXPECT_EQ(FocusLog(), (std::vector<std::string>{"a:activate(inactive)", "child:killfocus(null)"}));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // While the program is in the background a new window waits to be activated.
    HWND b = MakeTop("b", RECT{0, 0, 100, 100});
    EXPECT_EQ(GetActiveWindow(), nullptr);
    Log().clear();
    InputRouter::ForegroundGained();
    // The window created in the meantime is activated, not the one that was active before. No
    // window had the focus, so the message names null.
    EXPECT_EQ(FocusLog(), (std::vector<std::string>{"b:activate(active)", "b:setfocus(null)"}));
    EXPECT_EQ(GetForegroundWindow(), b);
}

TEST_F(Focus, SetFocusSendsKillThenSetAndDisablingDropsIt) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND c1 = MakeChild("c1", a, RECT{0, 0, 10, 10});
    HWND c2 = MakeChild("c2", a, RECT{0, 0, 10, 10});
    SetFocus(c1);
    Log().clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(c2), c1);
    EXPECT_EQ(SetFocus(c2), c2);  // no messages when it already has the focus
    EXPECT_EQ(FocusLog(), (std::vector<std::string>{"c1:killfocus(c2)", "c2:setfocus(c1)"}));
    EnableWindow(a, FALSE);
    // The focus was on c2, a child of the disabled window, and is dropped as well.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_TRUE(EnableWindow(a, TRUE));  // it was disabled
}

TEST_F(Capture, TheCaptureWindowGetsThePenAndHearsWhenItLosesIt) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND b = MakeTop("b", RECT{100, 0, 200, 100});
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    Log().clear();
    // The point lies inside b and the later ones outside both windows, yet all three messages go
    // to a, which holds the capture.
    InputRouter::PenDown(150, 50);
    InputRouter::PenMove(-30, 200);
    InputRouter::PenUp(-30, 200);
    Pump();
    EXPECT_EQ(LogWith(":pen"), (std::vector<std::string>{"a:pendown", "a:penmove", "a:penup"}));
    SetCapture(b);
    // The loser is told during SetCapture itself, with no Pump in between.
    EXPECT_EQ(LogWith("capturechanged"), (std::vector<std::string>{"a:capturechanged"}));
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, PenCoordinatesAreSigned16BitClientCoordinates) {
    HWND a = MakeTop("a", RECT{50, 50, 150, 150});
    MSG last{};
    Reactions()[a] = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
        if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) last = MSG{h, m, w, l, 0, {0, 0}};
        return false;
    };
    // The pen goes down outside the window, and only the capture brings the message here with
    // negative coordinates.
    SetCapture(a);
    InputRouter::PenDown(10, 20);
    Pump();
    EXPECT_EQ(last.message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(last.wParam, static_cast<WPARAM>(MK_LBUTTON));
    // 10 - 50 is -40 and 20 - 50 is -30. The macros keep the sign; read as an unsigned word, -40
    // would come out as 65496.
    EXPECT_EQ(GET_X_LPARAM(last.lParam), -40);
    EXPECT_EQ(GET_Y_LPARAM(last.lParam), -30);
    InputRouter::PenUp(10, 20);
    Pump();
    // On release the button no longer counts as held, so its flag is gone.
    EXPECT_EQ(last.wParam, 0u);
}

TEST_F(Input, PenGoesToTheWindowUnderItSkippingDisabledChildrenNeverToADisabledWindow) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND off = MakeChild("off", a, RECT{0, 0, 50, 50}, 0, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    HWND on = MakeChild("on", a, RECT{50, 0, 100, 50});
    HWND blocked = MakeTop("blocked", RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    Log().clear();
    // The points hit the disabled child, the enabled child and the disabled top-level window in
    // turn. The first tap falls through to the parent a, the second reaches its child, and the
    // third is lost.
    for (POINT p : {POINT{10, 10}, POINT{60, 10}, POINT{250, 50}}) {
        InputRouter::PenDown(p.x, p.y);
        InputRouter::PenUp(p.x, p.y);
    }
    Pump();
    EXPECT_EQ(LogWith(":pen"), (std::vector<std::string>{"a:pendown", "a:penup", "on:pendown", "on:penup"}));
    (void)off;
    (void)on;
    (void)blocked;
}

TEST_F(Input, PenDownActivatesTheWindowTappedAndMovesAreCoalesced) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND b = MakeTop("b", RECT{100, 0, 200, 100});
    ASSERT_EQ(GetActiveWindow(), b);
    Log().clear();
    InputRouter::PenDown(10, 10);
    // Activation changes inside PenDown, before the queued pen message is read.
    EXPECT_EQ(GetActiveWindow(), a);
    for (int i = 0; i < 5; ++i) InputRouter::PenMove(11 + i, 10);
    InputRouter::PenUp(20, 10);
    InputRouter::PenMove(30, 10);  // a lifted pen does not move
    Pump();
    // Five moves wait in the queue together and are delivered as one.
    EXPECT_EQ(LogWith(":pen"), (std::vector<std::string>{"a:pendown", "a:penmove", "a:penup"}));
    EXPECT_EQ(LogWith("activate")[0], "b:activate(inactive)");
}

TEST_F(Input, DoubleTapOnlyForClassesThatAskForIt) {
    WNDCLASSW wc{};
    HWND plain = MakeTop("plain", RECT{0, 0, 100, 100});
    HWND dbl = CreateWindowExW(0, RecordingClass(CS_DBLCLKS), u"", WS_POPUP | WS_VISIBLE, 100, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    // The window was not made by MakeTop, so its name for the log is set by hand.
    Names()[dbl] = "dbl";
    Log().clear();
    // Two taps on plain, then three on dbl. The class style CS_DBLCLKS makes the second tap on dbl
    // a double tap; plain gets two ordinary ones.
    for (int x : {10, 10, 110, 110, 110}) {
        InputRouter::PenDown(x, 10);
        InputRouter::PenUp(x, 10);
    }
    // The pause puts the next tap outside the double-tap time; without it that tap could pair with
    // the third one.
    Sleep(1000);
    InputRouter::PenDown(110, 10);
    InputRouter::PenUp(110, 10);
    Pump();
    // Six taps give six messages: five ordinary downs and one double tap in place of a down.
    EXPECT_EQ(LogWith("down").size() + LogWith("dbltap").size(), 6u);
    EXPECT_EQ(LogWith("dbl:dbltap").size(), 1u);  // the third tap starts afresh
    EXPECT_EQ(LogWith("plain:dbltap").size(), 0u);
    (void)wc;
    (void)plain;
}

TEST_F(Input, KeysGoToTheFocusThenTheActiveWindow) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND c = MakeChild("c", a, RECT{0, 0, 10, 10});
    SetFocus(c);
    Log().clear();
    InputRouter::KeyDown(VK_DOWN);
    InputRouter::KeyUp(VK_DOWN);
    Pump();
    // With no focus set, keys fall back to the active window a.
    SetFocus(nullptr);
    InputRouter::KeyDown('5');
    InputRouter::Text(u"书");
    Pump();
    EXPECT_EQ(LogWith(":key"), (std::vector<std::string>{"c:keydown", "c:keyup", "a:keydown"}));
    // A digit key also gives its character, and typed text comes as characters.
    EXPECT_EQ(LogWith(":char"), (std::vector<std::string>{"a:char", "a:char"}));
}

TEST_F(Input, KeysTypedAheadGoToTheWindowFocusedWhenTheyAreRead) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    HWND c = MakeChild("c", a, RECT{0, 0, 10, 10});
    HWND d = MakeChild("d", a, RECT{20, 0, 30, 10});
    SetFocus(c);
    Log().clear();
    InputRouter::KeyDown(VK_DOWN);
    InputRouter::Text(u"书");
    SetFocus(d);  // a page came up meanwhile
    // The queued key carries no fixed target; the focus is looked up when the message is read, so
    // c gets nothing.
    Pump();
    EXPECT_EQ(LogWith(":key"), (std::vector<std::string>{"d:keydown"}));
    EXPECT_EQ(LogWith(":char"), (std::vector<std::string>{"d:char"}));
}

TEST_F(Input, KeyMessagesCarryTheKeyStateInLParam) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    std::vector<LPARAM> seen;
    Reactions()[a] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_KEYDOWN || m == WM_KEYUP) seen.push_back(l);
        return false;
    };
    InputRouter::KeyDown(VK_F6);
    // The second argument marks a repeat from a key held down.
    InputRouter::KeyDown(VK_F6, true);
    InputRouter::KeyUp(VK_F6);
    Pump();
    ASSERT_EQ(seen.size(), 3u);
    // The low word is the repeat count.
    EXPECT_EQ(LOWORD(seen[0]), 1);
    EXPECT_EQ(static_cast<DWORD>(seen[1]) & (1u << 30), 1u << 30);
    // Bit 31 says the key is being released, bit 30 that it was down before, and the low word
    // holds the count 1. Together they make 0xC0000001.
    EXPECT_EQ(static_cast<DWORD>(seen[2]), 0xC0000001u);
}

namespace {
std::vector<std::string> g_hookLog;
HHOOK g_first = nullptr, g_second = nullptr;
// Logs each key and passes it on, except volume up, which it ends by returning 1 without calling
// the next hook.
LRESULT CALLBACK FirstHook(int code, WPARAM w, LPARAM l) {
    auto* k = reinterpret_cast<KBDLLHOOKSTRUCT*>(l);
    g_hookLog.push_back("first " + std::to_string(k->vkCode) + (w == WM_KEYUP ? " up" : " down"));
    if (k->vkCode == VK_VOLUME_UP) return 1;  // swallowed
    return CallNextHookEx(g_first, code, w, l);
}
LRESULT CALLBACK SecondHook(int code, WPARAM w, LPARAM l) {
    g_hookLog.push_back("second");
    return CallNextHookEx(g_second, code, w, l);
}
}  // namespace

TEST_F(KeyboardHook, HooksSeeKeysFirstLastInstalledFirstAndMaySwallowThem) {
    HWND a = MakeTop("a", RECT{0, 0, 100, 100});
    g_hookLog.clear();
    // SecondHook is installed first so that it runs second, since the newest hook is called first.
    g_second = SetWindowsHookExW(WH_KEYBOARD_LL, SecondHook, nullptr, 0);
    g_first = SetWindowsHookExW(WH_KEYBOARD_LL, FirstHook, nullptr, 0);
    ASSERT_NE(g_first, nullptr);
    Log().clear();
    InputRouter::KeyDown(VK_VOLUME_UP);
    InputRouter::KeyUp(VK_LEFT);
    Pump();
    // Volume up, code 175, stops at the first hook. The release of the left key, code 37, passes
    // both and then reaches the window.
    EXPECT_EQ(g_hookLog, (std::vector<std::string>{"first 175 down", "first 37 up", "second"}));
    EXPECT_EQ(LogWith(":key"), (std::vector<std::string>{"a:keyup"}));
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    EXPECT_FALSE(UnhookWindowsHookEx(g_first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
    g_hookLog.clear();
    InputRouter::KeyDown(VK_VOLUME_UP);
    // Hooks run inside KeyDown, so the log can be read without a Pump. With the first hook gone,
    // the key it used to swallow reaches the second.
    EXPECT_EQ(g_hookLog, (std::vector<std::string>{"second"}));
    // Another hook type is refused, and so is a missing procedure.
    EXPECT_EQ(SetWindowsHookExW(3, SecondHook, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD_LL, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    (void)a;
}

TEST_F(Dialogs, EnterAndEscapeAndBackBecomeOkAndCancelUnlessTheFocusWantsThem) {
    HWND d = MakeTop("d", RECT{0, 0, 100, 100});
    HWND edit = MakeChild("edit", d, RECT{0, 0, 10, 10});
    std::vector<WPARAM> commands;
    Reactions()[d] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_COMMAND) commands.push_back(LOWORD(w));
        return false;
    };
    Reactions()[edit] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        // Only the question about wanted keys is answered here; DLGC_WANTCHARS claims character
        // input for the edit window.
        if (m != WM_GETDLGCODE) return false;
        *r = DLGC_WANTCHARS;
        return true;
    };
    // Enter gives IDOK, Escape and Back give IDCANCEL. The up key gives no command but still
    // counts as handled.
    for (UINT vk : {VK_RETURN, VK_ESCAPE, VK_BACK, VK_UP}) {
        MSG m{d, WM_KEYDOWN, vk, 1, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageW(d, &m));
    }
    SetFocus(edit);
    MSG back{edit, WM_KEYDOWN, VK_BACK, 1, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(d, &back));
    // The Back key meant for the edit window was handled but added no fourth command.
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK, IDCANCEL, IDCANCEL}));
    MSG foreign{nullptr, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    // A message that belongs to no window is not the dialog's, so the caller must dispatch it
    // itself.
    EXPECT_FALSE(IsDialogMessageW(d, &foreign));
}
