#pragma once
// One transition setting: which transition plays, its pacing and its length. The
// reading settings store ten of them; the transition player plays them.

#include "graphics/TransitionType.h"
#include "platform/win/WinTypes.h"

// The default pacing and lengths a type's defaults take.
constexpr int kDefaultFxSpeed = 10;
constexpr int kCurlFxFrames = 10;  // the page curls always take 10 frames
constexpr int kLargeScreenFxFrames = 16;
constexpr int kSmallScreenFxFrames = 20;

struct FXRecord {
    int type = kTransitionNone;
    int speed = 0;   // minimum milliseconds per frame
    int frames = 0;  // frame count
    int sleep = 5;   // milliseconds slept per frame; never stored

    FXRecord() = default;
    FXRecord(int type, bool largeScreen);

    // The type with its default speed and frame count; a type above 13 changes nothing.
    void SetDefaults(int type, bool largeScreen);
    void Set(int type, int speed, int frames);
    // Set only for a known type; returns whether it was set.
    BOOL SetIfKnown(int type, int speed, int frames);
};
