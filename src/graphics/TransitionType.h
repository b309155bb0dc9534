#pragma once
// The transition types of a transition setting: 0 is none, 1..13 the animations the
// transition player draws. The values are stored in the settings file.

enum TransitionType : int {
    kTransitionNone = 0,
    kTransitionScrollLeft = 1,
    kTransitionScrollRight = 2,
    kTransitionScrollUp = 3,
    kTransitionScrollDown = 4,
    kTransitionSlideIn = 5,   // the new picture slides up over the old one
    kTransitionSlideOut = 6,  // the old picture slides down off the new one
    kTransitionCurlIn = 7,    // the page curls away, revealing the new one
    kTransitionCurlOut = 8,   // the page curl played backwards
    kTransitionZoomFadeIn = 9,
    kTransitionShrinkFadeOut = 10,
    kTransitionTurn = 11,  // squeezed to the middle, then widened out
    kTransitionPaperBack = 12,
    kTransitionPaperForward = 13,
};

constexpr int kTransitionTypeCount = 14;

constexpr bool IsTransitionType(int type) { return type >= kTransitionNone && type < kTransitionTypeCount; }

// The types the transition player animates; every other value plays as none.
constexpr bool IsAnimatedTransition(int type) { return type > kTransitionNone && type < kTransitionTypeCount; }
