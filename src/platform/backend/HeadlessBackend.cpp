/*
 * Plays queued steps for a program without a window. Poll gives out input that is due while the
 * program is busy; WaitIdle runs due steps, lets time pass toward the next one or, with nothing
 * left, asks the program to end. A wait does at most one of these and returns, so the message loop
 * gets to run in between.
 */
#include "platform/backend/HeadlessBackend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/win/Clock.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WinUser.h"

namespace {
// A real-time idle sleeps in slices short enough to answer other processes promptly.
constexpr uint64_t kIdleSliceMs = 5;
constexpr int kMaxEndRounds = 32;
}  // namespace

HeadlessBackend& HeadlessBackend::Instance() {
    static auto* backend = new HeadlessBackend();
    return *backend;
}

bool HeadlessBackend::Play(const std::string& script, std::string* error) {
    std::vector<ScriptStep> steps;
    if (!ParseScript(script, &steps, error)) return false;
    player_.Append(std::move(steps));
    return true;
}

void HeadlessBackend::Then(std::function<void()> action) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Call;
    step.call = std::move(action);
    std::vector<ScriptStep> steps;
    steps.push_back(std::move(step));
    player_.Append(std::move(steps));
}

void HeadlessBackend::Reset() {
    player_.Clear();
    endRounds_ = 0;
}

void HeadlessBackend::Poll() {
    if (!player_.Finished()) player_.RunDue(false);
}

// The count belongs to the caller and grows with each call. Round 1 closes the main window, rounds
// 2 to 32 the active one if it is another, and round 33 stops the process.
void HeadlessBackend::EndOfScript(int* rounds) {
    ++*rounds;
    if (*rounds > kMaxEndRounds) {
        std::fprintf(stderr, "quillmere: the run did not end after its script\n");
        // _Exit need not flush open streams, so the message is flushed by hand.
        std::fflush(stderr);
        std::_Exit(3);
    }
    HWND main = ScriptMainWindow();
    HWND active = GetActiveWindow();
    // First the main window; if the program stays up, the page on top of it.
    HWND target = *rounds > 1 && active && active != main ? active : main;
    if (target) PostMessageW(target, WM_CLOSE, 0, 0);
    else PostQuitMessage(0);
}

void HeadlessBackend::WaitIdle(DWORD timeoutMs) {
    if (player_.RunDue(true)) return;
    uint64_t realLeft = 0;
    // Checked before Finished, which is already true when the idle step is the last one; the other
    // order would end the run early.
    if (player_.InRealIdle(&realLeft)) {
        if (realLeft == 0) {
            player_.EndRealIdle();
            return;
        }
        uint64_t slice = std::min<uint64_t>(realLeft, kIdleSliceMs);
        if (timeoutMs != INFINITE && timeoutMs > 0) slice = std::min<uint64_t>(slice, timeoutMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        // The program's time follows real time while it idles.
        uint64_t target = player_.RealIdleClockTarget();
        if (target > PlatformClock::Now()) PlatformClock::Advance(target - PlatformClock::Now());
        return;
    }
    if (!player_.Finished()) {
        uint64_t now = PlatformClock::Now();
        uint64_t target = player_.NextDue();
        // The jump stops at the caller's timeout: with the clock at 1000, a step due at 1500 and a
        // timeout of 200, it goes to 1200 and a later call does the rest.
        if (timeoutMs != INFINITE && timeoutMs > 0) target = std::min(target, now + timeoutMs);
        if (target > now) {
            if (PlatformClock::IsVirtual()) {
                PlatformClock::Advance(target - now);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(target - now, 10)));
            }
        }
        return;
    }
    if (timeoutMs != INFINITE && timeoutMs > 0 && !PlatformClock::IsVirtual()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(timeoutMs, 10)));
        return;
    }
    EndOfScript(&endRounds_);
}
