/*
 * Fills a transition setting from a type's defaults or from given values. SetDefaults and
 * SetIfKnown leave the record as it was for a type from kTransitionTypeCount up, while Set takes
 * whatever it is given.
 */
#include "graphics/FXRecord.h"

namespace {

int DefaultFrames(int type, bool largeScreen) {
    if (type == kTransitionCurlIn || type == kTransitionCurlOut) return kCurlFxFrames;
    return largeScreen ? kLargeScreenFxFrames : kSmallScreenFxFrames;
}

}  // namespace

// A refused type leaves the members at their initial values, with speed and frames 0.
FXRecord::FXRecord(int type, bool largeScreen) { SetDefaults(type, largeScreen); }

// sleep keeps its value here, while Set puts it back to 5.
void FXRecord::SetDefaults(int newType, bool largeScreen) {
    if (newType >= kTransitionTypeCount) return;
    type = newType;
    speed = kDefaultFxSpeed;
    frames = DefaultFrames(newType, largeScreen);
}

void FXRecord::Set(int newType, int newSpeed, int newFrames) {
    type = newType;
    speed = newSpeed;
    frames = newFrames;
    sleep = 5;
}

BOOL FXRecord::SetIfKnown(int newType, int newSpeed, int newFrames) {
    if (newType >= kTransitionTypeCount) return FALSE;
    Set(newType, newSpeed, newFrames);
    return TRUE;
}
