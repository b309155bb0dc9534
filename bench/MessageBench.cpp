// Cost of one message through the window manager against a plain std::function call:
// a sent message (SendMessageW to a window procedure) and a posted one (PostMessageW,
// then PeekMessageW and DispatchMessageW), each the median of several runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"

#include "platform/win/WinUser.h"

namespace {

// Times three routes to the same addition on g_sink: a direct std::function call, a sent message
// and a posted one. Each timed body handles kMessages messages, and the direct call is the base of
// the printed ratios. The window is created first because both message routes need its handle.
constexpr int kMessages = 200000;
constexpr int kRuns = 9;
// Volatile, so the compiler cannot drop the additions being timed.
volatile long g_sink = 0;

LRESULT CALLBACK Count(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        g_sink = g_sink + static_cast<long>(w);
        return 0;
    }
    // Creation messages arrive here too; CreateWindowExW fails if WM_NCCREATE is answered with 0.
    return DefWindowProcW(h, m, w, l);
}

template <class F>
double MedianNsPerMessage(F&& body) {
    // Milliseconds per run to nanoseconds per message: 20 ms gives 20 * 1e6 / 200000 = 100 ns.
    return bench::MedianMs(kRuns, body) * 1e6 / kMessages;
}

}  // namespace

int main() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Count;
    wc.lpszClassName = u"Bench";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, u"Bench", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);

    std::function<void(WPARAM)> plain = [](WPARAM w) { g_sink = g_sink + static_cast<long>(w); };
    double call = MedianNsPerMessage([&] {
        for (int i = 0; i < kMessages; ++i) plain(static_cast<WPARAM>(i));
    });
    double sent = MedianNsPerMessage([&] {
        for (int i = 0; i < kMessages; ++i) SendMessageW(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
    });
    double posted = MedianNsPerMessage([&] {
        MSG msg;
        for (int i = 0; i < kMessages; ++i) {
            // The queue is drained after each post, so posted messages do not pile up and the
            // figure covers the full round trip.
            PostMessageW(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
    });
    std::printf("%-34s %10s %8s\n", "one message", "ns", "ratio");
    std::printf("%-34s %10.1f %8.1f\n", "std::function call", call, 1.0);
    std::printf("%-34s %10.1f %8.1f\n", "SendMessageW", sent, sent / call);
    std::printf("%-34s %10.1f %8.1f\n", "PostMessageW + Peek + Dispatch", posted, posted / call);
    std::printf("target: under 1000 ns a message: %s\n", sent < 1000 && posted < 1000 ? "met" : "NOT met");
    return 0;
}
