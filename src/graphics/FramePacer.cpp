/*
 * Turns the end of a scope into the wait, so loops need no timing calls.
 */
#include "graphics/FramePacer.h"

#include "platform/win/Clock.h"

FramePacer::FramePacer(unsigned frameMs) : start(GetTickCount()), frameMs(frameMs) {}

FramePacer::~FramePacer() {
    // Unsigned subtraction stays right when the tick count wraps past zero.
    DWORD elapsed = GetTickCount() - start;
    if (elapsed < frameMs) Sleep(frameMs - elapsed);
}
