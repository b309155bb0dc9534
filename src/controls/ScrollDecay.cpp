#include "controls/ScrollDecay.h"

namespace {
// Shares of the shrinking steps 4 to 14; they add up to 1.
constexpr double kTail[kScrollDecaySteps - 4] = {0.246, 0.176, 0.146, 0.116, 0.096, 0.076,
                                                 0.055, 0.035, 0.025, 0.015, 0.01400006};
}  // namespace

double ScrollDecayStep(ScrollDecay* state) {
    if (state->step < 0 || state->step >= kScrollDecaySteps) return 0;
    int n = state->step++;
    if (n < 4) return (1 - state->ratio) * state->initial * 0.25;
    return state->ratio * state->initial * kTail[n - 4];
}
