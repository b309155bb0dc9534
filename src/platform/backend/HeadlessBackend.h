#pragma once
// The headless backend: no window, the virtual clock, input from a script. Unit tests
// that play input register it as the input source for their duration and queue their
// own steps (script text or actions run when the program is idle) before they run a loop.
//
// When the script is over and the program has nothing left to do, the main window is
// posted WM_CLOSE (WM_QUIT when there is none); should the program stay idle, the
// window on top is closed next, and a run that still does not end is stopped with a
// message and exit code 3 rather than hang.

#include <functional>
#include <string>

#include "platform/backend/Script.h"
#include "platform/win/InputRouter.h"

class HeadlessBackend : public InputSource {
public:
    static HeadlessBackend& Instance();

    // Queues script text; false (and error) on a malformed line, nothing queued then.
    bool Play(const std::string& script, std::string* error = nullptr);
    // Queues an action that runs when the program is next idle, after earlier steps.
    void Then(std::function<void()> action);
    // Forgets queued steps and the end-of-script count (tests start afresh).
    void Reset();

    void Poll() override;
    void WaitIdle(DWORD timeoutMs) override;

    // Shared with the SDL backend: what happens when the script has nothing left.
    static void EndOfScript(int* rounds);
    ScriptPlayer& Player() { return player_; }

private:
    ScriptPlayer player_;
    int endRounds_ = 0;
};
