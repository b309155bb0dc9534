#pragma once
// How a backend talks to the window manager: it delivers the device's input (keys, pen,
// typed text, the foreground coming and going) through InputRouter, and it is the
// InputSource the message loop polls and waits on.

#include <string>

#include "platform/win/WinTypes.h"

namespace InputRouter {
// Keys by virtual-key code. They pass the low-level keyboard hooks first, which may
// swallow them; then they are queued for the focus window (the active window when
// nothing has the focus). A held key repeats as key-downs with `repeat` set.
void KeyDown(UINT vk, bool repeat = false);
void KeyUp(UINT vk);
// The pen, in screen pixels: to the capture window, else to the window under the point
// (a disabled child leaves it to its parent; a disabled top-level window gets nothing).
// Pen-down on a window of an inactive top-level window activates that window first.
void PenDown(int x, int y);
void PenMove(int x, int y);
void PenUp(int x, int y);
// Typed text goes to the focus window as WM_CHAR, one UTF-16 unit each.
void Text(const std::u16string& text);
// Another program took the foreground / gave it back.
void ForegroundLost();
void ForegroundGained();
bool IsPenDown();
}  // namespace InputRouter

// What the message loop asks of the running backend.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Delivers input that is due, without waiting. Called by every GetMessage and
    // PeekMessage, so it must be cheap.
    virtual void Poll() = 0;
    // The thread has nothing to do: wait for input for at most timeoutMs (INFINITE when
    // no timer is pending), delivering what arrives. May return early.
    virtual void WaitIdle(DWORD timeoutMs) = 0;
    // The program was brought to the front (by another process) or minimised; a backend
    // with a real window follows.
    virtual void RaiseWindow() {}
    virtual void Minimize() {}
};

// The backend registers itself here when it starts, and null when it stops. With none
// (unit tests that need no input) nothing arrives: a wait lets program time pass to the
// next timer, and a wait that no timer can end stops the process with a message.
void SetInputSource(InputSource* source);
InputSource* GetInputSource();

// The caption a backend's own window shows: the caption of the program's main window
// (the root owner of the active window, else the top-most visible window that is not
// the shell's).
std::u16string GetProgramTitle();
