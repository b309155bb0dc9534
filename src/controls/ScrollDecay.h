#pragma once
// The easing-out of kinetic scrolling: a distance given out over at most 15 steps, the
// first four even, the rest shrinking, adding up to the whole distance. The scroll
// panel's fling and bounce and the text view's fling step through it. Header-only, so
// that the engine's text view shares it without linking the controls.

struct ScrollDecay {
    double initial = 0;  // the whole distance
    double ratio = 0.3;  // the part the shrinking steps carry
    int step = 0;        // steps given out so far
};

constexpr int kScrollDecaySteps = 15;

// The distance of the next step (0 once all 15 are given out); advances the state.
inline double ScrollDecayStep(ScrollDecay* state) {
    // Shares of the shrinking steps 4 to 14; they add up to 1.
    static constexpr double kTail[kScrollDecaySteps - 4] = {0.246, 0.176, 0.146, 0.116, 0.096, 0.076,
                                                            0.055, 0.035, 0.025, 0.015, 0.01400006};
    if (state->step < 0 || state->step >= kScrollDecaySteps) return 0;
    int n = state->step++;
    if (n < 4) return (1 - state->ratio) * state->initial * 0.25;
    return state->ratio * state->initial * kTail[n - 4];
}
