#pragma once
// The transition player: every animated change of the screen plays from a picture of
// the screen before the change to a picture after it, frame by frame straight into the
// target, blocking (it sleeps between frames and pumps no messages).

#include "graphics/FXRecord.h"
#include "graphics/MemoryDC.h"
#include "platform/gdi/WinGdi.h"

// Plays a transition of the given type over the area of the target and returns with the
// new picture shown. Both pictures are the area's size (the new one may be the screen's
// for the slide-out) and stay the caller's; the paper turns tint the old picture in
// place. A frame lasts at least minFrameMs and sleeps sleepMs after its drawing (the
// curls only wait out minFrameMs). The frame image gives the turn its side bars and the
// paper turns their tint; without one the bars are black and the tint is left out.
// A type outside 1..13 copies the new picture at once, as 0 does; so does a transition
// whose pictures or work surface cannot be had.
void PlayTransition(HBITMAP oldPicture, HBITMAP newPicture, HDC target, const RECT& area, int type, int frames,
                    unsigned minFrameMs, unsigned sleepMs, CMemoryDC* frameImage);

// PlayTransition with the record's type, frames, speed (as minFrameMs) and sleep.
void PlayTransitionFX(HBITMAP oldPicture, HBITMAP newPicture, HDC target, const RECT& area, const FXRecord& fx,
                      CMemoryDC* frameImage);
