#pragma once
// The per-frame timer of every animation loop: made at the start of a frame, it sleeps
// out the rest of the frame when it goes away, so a frame never takes less than its
// length, even when the loop leaves it early.

#include "platform/win/WinTypes.h"

class FramePacer {
public:
    explicit FramePacer(unsigned frameMs);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    DWORD start;
    unsigned frameMs;
};
