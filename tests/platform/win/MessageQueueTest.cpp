/*
 * Pins down the order in which messages are delivered, and how timers and the clock behave. Most
 * tests queue work, move time with Sleep, which under the virtual clock returns at once, and then
 * drain the queue with Pump or PeekMessageW. OrderProc writes what it receives to a shared list,
 * which tests clear after the first paint; other tests read the fixture's log. Timer intervals can
 * therefore be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/win/Clock.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

using MessageQueue = qmtest::WindowTest;
using Timers = qmtest::WindowTest;
using Clock = qmtest::WindowTest;

namespace {

// Filled by OrderProc for all windows of its class, so it must be cleared before a sequence is
// compared.
std::vector<std::string> g_order;

LRESULT CALLBACK OrderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        g_order.push_back("posted " + std::to_string(w));
        // The first posted message posts another and then sends one. The sent one runs inside the
        // call, so it is recorded before the posted one.
        if (w == 1) {
            PostMessageW(h, WM_USER, 2, 0);
            SendMessageW(h, WM_USER + 1, 3, 0);
        }
        return 0;
    }
    if (m == WM_USER + 1) {
        g_order.push_back("sent " + std::to_string(w));
        return 42;
    }
    if (m == WM_PAINT) {
        g_order.push_back("paint");
        // Until the area is validated the window still needs painting, and WM_PAINT would come
        // again without end.
        ValidateRect(h, nullptr);
        return 0;
    }
    if (m == WM_TIMER) {
        g_order.push_back("timer");
        // Stopping the timer on its first message keeps it to one entry in the list.
        KillTimer(h, w);
        return 0;
    }
    if (m == WM_KEYDOWN) g_order.push_back("key");
    return DefWindowProcW(h, m, w, l);
}

HWND MakeOrderWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OrderProc;
    wc.lpszClassName = u"Order";
    RegisterClassW(&wc);
    // A second window in the same test finds the class already registered and uses the same
    // procedure.
    return CreateWindowExW(0, u"Order", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
}

}  // namespace

TEST_F(MessageQueue, SentCallsThroughBeforePostedAndPostedBeforeInputPaintAndTimers) {
    HWND h = MakeOrderWindow();
    Pump();  // the first paint
    g_order.clear();
    SetTimer(h, 7, 10, nullptr);
    // Makes the 10 ms timer due before anything else is queued, so only its low rank can put it
    // last.
    Sleep(50);
    InvalidateRect(h, nullptr, FALSE);
    InputRouter::KeyDown(VK_UP);
    PostMessageW(h, WM_USER, 1, 0);
    // Sending calls the procedure directly and returns its result, ahead of all that waits.
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 0, 0), 42);
    Pump();
    EXPECT_EQ(g_order, (std::vector<std::string>{"sent 0", "posted 1", "sent 3", "posted 2", "key", "paint", "timer"}));
}

TEST_F(MessageQueue, PaintAndTimerWaitForAnEmptyQueue) {
    HWND h = MakeOrderWindow();
    Pump();
    g_order.clear();
    SetTimer(h, 1, 5, nullptr);
    Sleep(10);
    InvalidateRect(h, nullptr, TRUE);
    MSG m;
    PostMessageW(h, WM_USER, 9, 0);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // Looking does not take: the same message is still first.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    // OrderProc validates the window here; without this the next look would find WM_PAINT again
    // instead of the timer.
    DispatchMessageW(&m);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, FiltersByWindowAndRange) {
    HWND a = MakeOrderWindow();
    HWND b = MakeOrderWindow();
    Pump();
    PostMessageW(a, WM_USER, 1, 0);
    PostMessageW(b, WM_USER + 5, 2, 0);
    // A message without a window belongs to the thread.
    PostMessageW(nullptr, WM_USER + 6, 3, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    // The handle -1 selects only messages that have no window.
    ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    // The two messages in this range are gone already, and the one left, WM_USER, lies just below
    // it.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER + 1, WM_USER + 10, PM_REMOVE));
    // Both ends of the range are included, so equal ends pick a single message.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
}

TEST_F(MessageQueue, QuitComesAfterPostedMessages) {
    HWND h = MakeOrderWindow();
    Pump();
    // Quit is asked for first but held back until the posted message has been read.
    PostQuitMessage(5);
    PostMessageW(h, WM_USER, 1, 0);
    MSG m;
    EXPECT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // GetMessageW returns false for WM_QUIT, which ends a message loop; wParam carries the exit
    // code.
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 5u);
}

TEST_F(MessageQueue, BroadcastReachesEveryTopLevelWindowButNoChild) {
    HWND a = MakeTop("a", RECT{0, 0, 10, 10});
    HWND b = MakeTop("b", RECT{0, 0, 10, 10}, WS_POPUP);
    MakeChild("c", a, RECT{0, 0, 5, 5});
    Pump();
    Log().clear();
    SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
    PostMessageW(HWND_BROADCAST, WM_USER, 0, 0);
    Pump();
    // Sent or posted, the broadcast gives one message for each of the two top-level windows.
    EXPECT_EQ(LogWith("settingchange").size(), 2u);
    EXPECT_EQ(LogWith("user").size(), 2u);
    EXPECT_TRUE(LogWith("c:").empty());
    (void)b;
}

TEST_F(Timers, DueTimerGivesOneMessageHoweverLate) {
    HWND h = MakeTop("t", RECT{0, 0, 10, 10});
    Pump();
    Log().clear();
    SetTimer(h, 3, 10, nullptr);
    Sleep(1000);
    Pump();
    // A hundred periods have passed, yet the missed ones are not made up.
    EXPECT_EQ(LogWith("timer").size(), 1u);
    // 9 ms is one short of the next period, and the extra millisecond below completes it.
    Sleep(9);
    Pump();
    EXPECT_EQ(LogWith("timer").size(), 1u);
    Sleep(1);
    Pump();
    EXPECT_EQ(LogWith("timer").size(), 2u);
}

TEST_F(Timers, SettingAgainReplacesAndKillingStops) {
    HWND h = MakeTop("t", RECT{0, 0, 10, 10});
    Pump();
    Log().clear();
    EXPECT_EQ(SetTimer(h, 11, 60000, nullptr), 11u);
    // The same window and id name the same timer, so the 100 ms interval takes the place of the
    // 60000 ms one.
    EXPECT_EQ(SetTimer(h, 11, 100, nullptr), 11u);
    Sleep(100);
    Pump();
    EXPECT_EQ(LogWith("timer").size(), 1u);
    EXPECT_TRUE(KillTimer(h, 11));
    EXPECT_FALSE(KillTimer(h, 11));
    Sleep(500);
    Pump();
    EXPECT_EQ(LogWith("timer").size(), 1u);
}

namespace {
int g_fired = 0;
UINT_PTR g_selfKilling = 0;
// Runs while its own timer is being dispatched, so removing the timer here must not upset the
// dispatch.
void CALLBACK KillsItself(HWND, UINT, UINT_PTR id, DWORD) {
    ++g_fired;
    EXPECT_EQ(id, g_selfKilling);
    EXPECT_TRUE(KillTimer(nullptr, id));
}
void CALLBACK Counts(HWND, UINT, UINT_PTR, DWORD) { ++g_fired; }
}  // namespace

TEST_F(Timers, WindowlessTimerKilledInsideItsOwnCallback) {
    g_fired = 0;
    // With no window the id passed in is ignored and a new one is returned, which is the only way
    // to stop the timer later.
    g_selfKilling = SetTimer(nullptr, 0, 1000, KillsItself);
    ASSERT_NE(g_selfKilling, 0u);
    UINT_PTR other = SetTimer(nullptr, 0, 1000, Counts);
    EXPECT_NE(other, g_selfKilling);
    for (int i = 0; i < 3; ++i) {
        Sleep(1000);
        Pump();
    }
    // The first timer fires once and ends itself; the other fires in each of the three rounds.
    EXPECT_EQ(g_fired, 1 + 3);
    EXPECT_FALSE(KillTimer(nullptr, g_selfKilling));
    EXPECT_TRUE(KillTimer(nullptr, other));
}

TEST_F(Timers, ForgedTimerMessageCallsNothing) {
    g_fired = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 1000, Counts);
    // A WM_TIMER naming a procedure that is no live timer's is ignored.
    MSG forged{nullptr, WM_TIMER, id + 1, reinterpret_cast<LPARAM>(&Counts), 0, {0, 0}};
    // The procedure is real but no timer has this id, so both must match before anything is
    // called.
    DispatchMessageW(&forged);
    EXPECT_EQ(g_fired, 0);
    MSG real{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(&Counts), 0, {0, 0}};
    DispatchMessageW(&real);
    EXPECT_EQ(g_fired, 1);
    KillTimer(nullptr, id);
}

TEST_F(Timers, DestroyingTheWindowKillsItsTimers) {
    HWND h = MakeTop("t", RECT{0, 0, 10, 10});
    SetTimer(h, 1, 10, nullptr);
    DestroyWindow(h);
    // Nothing is left to kill, so the call reports failure.
    EXPECT_FALSE(KillTimer(h, 1));
}

TEST_F(Clock, VirtualSleepAdvancesAtOnce) {
    ASSERT_TRUE(PlatformClock::IsVirtual());
    DWORD before = GetTickCount();
    // The host's own clock measures how long the virtual minute really takes.
    auto start = std::chrono::steady_clock::now();
    Sleep(60000);
    EXPECT_EQ(GetTickCount() - before, 60000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(Clock, ObserversSeeVirtualSleepsToo) {
    // Static, so that the lambda below can count without capturing anything.
    static int seen;
    seen = 0;
    PlatformClock::SleepObserver count = [] { ++seen; };
    PlatformClock::SleepObserver previous = PlatformClock::SetSleepObserver(count);
    Sleep(0);
    Sleep(5);
    // A sleep of zero counts as well.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(PlatformClock::SetSleepObserver(previous), count);
}

TEST_F(Clock, SwitchingToRealTimeAndBackNeverTurnsTheClockBack) {
    // The product is 2,592,000,000, too large for a signed 32-bit int, hence the unsigned literal.
    Sleep(30u * 24 * 3600 * 1000);  // virtual time runs a month ahead of the host's clock
    uint64_t before = PlatformClock::Now();
    {
        ScopedRealTime real;
        EXPECT_GE(PlatformClock::Now(), before);
        // Taken while real time is on, this is the mark that the return to virtual time must not
        // fall below.
        before = PlatformClock::Now();
    }
    EXPECT_GE(PlatformClock::Now(), before);
}

TEST_F(Clock, TenSecondTimerFiresInARunThatTakesMilliseconds) {
    HeadlessRun headless;
    HWND h = MakeTop("t", RECT{0, 0, 10, 10});
    SetTimer(h, 1, 10000, nullptr);
    Reactions()[h] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_TIMER) PostQuitMessage(0);
        return false;
    };
    // The script waits longer than the timer, so it is the timer that ends the loop.
    ASSERT_TRUE(headless.Script().Play("wait 20000\n"));
    DWORD before = GetTickCount();
    auto start = std::chrono::steady_clock::now();
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    // Virtual time stops exactly at the timer's due moment, not at the end of the script's wait.
    EXPECT_EQ(GetTickCount() - before, 10000u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
