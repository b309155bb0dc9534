#pragma once
// The input script of a run (QUILLMERE_SCRIPT): one command a line, played against the
// platform clock. Input steps happen at their time even while the program is busy (a
// nested loop that only peeks still sees them); the other steps (shot, windows, frames,
// focus, rotate, text, command, close) wait until the program is idle, so that what they
// see or do follows everything before them.
//
//   key NAME | keydown NAME | keyup NAME      NAME: LEFT RIGHT UP DOWN RETURN ESCAPE
//                                              SPACE BACK 0..9 SOFT1 SOFT2 VOLUP VOLDOWN
//                                              or a virtual-key code
//   tap X Y | down X Y | move X Y | up X Y    pen, in screen pixels
//   drag X1 Y1 X2 Y2 MS                       a stroke taking MS milliseconds
//   wait MS                                   program time passes (timers run)
//   idle MS                                   MS of real time serving messages
//   shot FILE | windows FILE                  screenshot (PNG) / window tree
//   frames DIR | frames off                   every frame shown from now on as DIR/00001.png, ...
//                                              (FrameRecording.h) / no more
//   focus out | focus in                      another program takes / gives back the foreground
//   rotate                                    the device turns a quarter turn
//   text STRING                               UTF-8 text typed into the focused control
//   command ID                                WM_COMMAND ID posted to the active window
//   close                                     WM_CLOSE posted to the main window
// A line whose first non-blank character is '#' is a comment, as is the rest of a line
// after " #" (except in text, which takes the whole rest of its line).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

struct ScriptStep {
    enum class Kind {
        KeyDown, KeyUp, PenDown, PenMove, PenUp,  // input
        Wait, Idle,                               // time
        Shot, Windows, Frames, FocusOut, FocusIn, Rotate, Text, Command, Close, Call,  // when idle
    };
    Kind kind = Kind::Wait;
    int line = 0;
    int a = 0, b = 0;  // key code, coordinates, milliseconds or command id
    std::string text;  // file or folder name (empty for "frames off") or typed text
    std::function<void()> call;  // Kind::Call: a test's own action, run when idle
};

// Parses a whole script. On a malformed line, returns false and sets error to
// "line N: what is wrong".
bool ParseScript(const std::string& source, std::vector<ScriptStep>* steps, std::string* error);

class ScriptPlayer {
public:
    void Append(std::vector<ScriptStep> steps);
    void Clear();
    // Every step has run and the time of a closing wait has come.
    bool Finished() const;
    // Runs the steps that are due. With idle false only input steps run. Nothing runs
    // before the program is idle for the first time: the script starts then.
    // Returns true when a step ran.
    bool RunDue(bool idle);
    // The clock time the next step waits for; it only matters when it is later than now.
    uint64_t NextDue() const { return due_; }
    // True while an "idle" step holds the run in real time; *realMsLeft is what is left.
    bool InRealIdle(uint64_t* realMsLeft) const;
    // Where a virtual clock should be now, following the real time spent idling.
    uint64_t RealIdleClockTarget() const;
    void EndRealIdle();

private:
    bool IsInput(ScriptStep::Kind kind) const;
    void Run(const ScriptStep& step);

    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    uint64_t due_ = 0;
    bool dueSet_ = false;
    bool started_ = false;
    uint64_t realIdleEnd_ = 0;  // real milliseconds, 0 when not idling
    uint64_t realIdleStart_ = 0;
    uint64_t clockAtIdleStart_ = 0;
};

// Actions of the idle steps, shared by the backends.
bool SaveScreenshot(const std::string& path);
bool SaveWindowTree(const std::string& path);
std::string DescribeWindowTree();
// The program's main window, as the harness sees it: the class library's main window,
// else the root owner of the active window.
HWND ScriptMainWindow();
