#pragma once
// The easing-out of kinetic scrolling: a distance given out over at most 15 steps,
// the first four even, the rest shrinking, adding up to the whole distance. The scroll
// panel's fling and bounce and the text view's fling step through it.

struct ScrollDecay {
    double initial = 0;  // the whole distance
    double ratio = 0.3;  // the part the shrinking steps carry
    int step = 0;        // steps given out so far
};

constexpr int kScrollDecaySteps = 15;

// The distance of the next step (0 once all 15 are given out); advances the state.
double ScrollDecayStep(ScrollDecay* state);
