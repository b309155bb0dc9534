/*
 * Steps one scroll decay to its end and compares each step, cut to whole pixels, with a fixed
 * table.
 */
#include <gtest/gtest.h>

#include "controls/ScrollDecay.h"

// A downward flick of the text view: 400 pixels backward, one sub-step per step.
TEST(ScrollDecay, FifteenStepsEaseOutAndAddUpToTheDistance) {
    ScrollDecay decay{-400, 0.3, 0};
    const int expected[kScrollDecaySteps] = {-70, -70, -70, -70, -29, -21, -17, -13, -11, -9, -6, -4, -3, -1, -1};
    double sum = 0;
    int whole = 0;
    for (int n = 0; n < kScrollDecaySteps; ++n) {
        double s = ScrollDecayStep(&decay);
        EXPECT_EQ(static_cast<int>(s), expected[n]) << "step " << n;
        sum += s;
        whole += static_cast<int>(s);
    }
    EXPECT_NEAR(sum, -400, 1e-3);
    // Cutting each step to whole pixels loses 5 of the 400. A sixteenth call gives 0 and leaves
    // the counter alone.
    EXPECT_EQ(whole, -395);
    EXPECT_EQ(ScrollDecayStep(&decay), 0);
    EXPECT_EQ(decay.step, kScrollDecaySteps);
}
