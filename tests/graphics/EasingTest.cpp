/*
 * Checks easing functions of the form f(t, b, c, d), which carry a value from b to b + c while t
 * runs from 0 to d. One table pairs each curve with two expected values; the first two tests loop
 * over it, checking end points and then interior points. Curves that take extra arguments are
 * wrapped in lambdas so that they fit the same loops. The later tests call functions directly for
 * rounding, exact end values, amplitude, period and overshoot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphics/Easing.h"

namespace {

using Curve = std::function<double(double t, double b, double c, double d)>;

// Passed explicitly as the overshoot of the Back curves. At half time EaseInBack gives 0.25 *
// (2.70158 * 0.5 - 1.70158) = -0.0876975, so the curve first moves away from its target.
constexpr double kBack = 1.70158;

struct Named {
    // Streamed into the failure messages, since every curve shares the same assertions in a loop.
    const char* name;
    Curve f;
    double atQuarter;  // value at t = 0.25 of 0 .. 1
    double atHalf;     // and at t = 0.5
};

// Values of the classic curves over b = 0, c = 1, d = 1.
const Named kCurves[] = {
    {"Linear", EaseLinear, 0.25, 0.5},
    {"InQuad", EaseInQuad, 0.0625, 0.25},
    {"OutQuad", EaseOutQuad, 0.4375, 0.75},
    {"InOutQuad", EaseInOutQuad, 0.125, 0.5},
    {"InCubic", EaseInCubic, 0.015625, 0.125},
    {"OutCubic", EaseOutCubic, 0.578125, 0.875},
    {"InOutCubic", EaseInOutCubic, 0.0625, 0.5},
    {"InQuart", EaseInQuart, 0.00390625, 0.0625},
    {"OutQuart", EaseOutQuart, 0.68359375, 0.9375},
    {"InOutQuart", EaseInOutQuart, 0.03125, 0.5},
    {"InQuint", EaseInQuint, 0.0009765625, 0.03125},
    {"OutQuint", EaseOutQuint, 0.7626953125, 0.96875},
    {"InOutQuint", EaseInOutQuint, 0.015625, 0.5},
    {"InSine", EaseInSine, 1 - std::cos(M_PI / 8), 1 - std::cos(M_PI / 4)},
    {"OutSine", EaseOutSine, std::sin(M_PI / 8), std::sin(M_PI / 4)},
    {"InOutSine", EaseInOutSine, (1 - std::cos(M_PI / 4)) / 2, 0.5},
    {"InExpo", EaseInExpo, std::pow(2, -7.5), 0.03125},
    {"OutExpo", EaseOutExpo, 1 - std::pow(2, -2.5), 0.96875},
    {"InOutExpo", EaseInOutExpo, 0.015625, 0.5},
    {"InCirc", EaseInCirc, 1 - std::sqrt(1 - 0.0625), 1 - std::sqrt(0.75)},
    {"OutCirc", EaseOutCirc, std::sqrt(1 - 0.5625), std::sqrt(0.75)},
    {"InOutCirc", EaseInOutCirc, (1 - std::sqrt(0.75)) / 2, 0.5},
    {"OutBounce", EaseOutBounce, 0.47265625, 0.765625},
    {"InBounce", EaseInBounce, 0.02734375, 0.234375},
    {"InOutBounce", EaseInOutBounce, 0.1171875, 0.5},
    {"InElastic", [](double t, double b, double c, double d) { return EaseInElastic(t, b, c, d, 0, 0); },
     -0.0055242717280199, -0.015625},
    {"OutElastic", [](double t, double b, double c, double d) { return EaseOutElastic(t, b, c, d, 0, 0); },
     0.9116116523516815, 1.015625},
    {"InOutElastic", [](double t, double b, double c, double d) { return EaseInOutElastic(t, b, c, d, 0, 0); },
     0.011969444423734025, 0.5},
    {"InBack", [](double t, double b, double c, double d) { return EaseInBack(t, b, c, d, kBack); },
     -0.06413656250000001, -0.0876975},
    {"OutBack", [](double t, double b, double c, double d) { return EaseOutBack(t, b, c, d, kBack); },
     0.8174096875000001, 1.0876975},
    {"InOutBack", [](double t, double b, double c, double d) { return EaseInOutBack(t, b, c, d, kBack); },
     -0.09968184375, 0.5},
};

TEST(Easing, EveryCurveStartsAtBAndEndsAtBPlusC) {
    for (const Named& n : kCurves) {
        for (double d : {1.0, 16.0, 7.0}) {
            EXPECT_NEAR(n.f(0, 20, 235, d), 20, 1e-9) << n.name;
            EXPECT_NEAR(n.f(d, 20, 235, d), 255, 1e-9) << n.name;
            // A negative change must work as well: 300 + (-240) ends at 60.
            EXPECT_NEAR(n.f(0, 300, -240, d), 300, 1e-9) << n.name;
            EXPECT_NEAR(n.f(d, 300, -240, d), 60, 1e-9) << n.name;
        }
    }
}

TEST(Easing, TableOfValuesPerCurve) {
    for (const Named& n : kCurves) {
        EXPECT_NEAR(n.f(0.25, 0, 1, 1), n.atQuarter, 1e-9) << n.name;
        EXPECT_NEAR(n.f(0.5, 0, 1, 1), n.atHalf, 1e-9) << n.name;
        // Scaled in time and value alike.
        EXPECT_NEAR(n.f(4, 10, 2, 16), 10 + 2 * n.atQuarter, 1e-9) << n.name;
    }
}

TEST(Easing, ValuesTheTransitionsRelyOn) {
    // One step of 16 leaves 1 - (15/16)^5 = 0.2758 of the way covered, and 240 times that is
    // 66.19, which rounds up to 67.
    EXPECT_NEAR(EaseOutQuint(1, 0, 240, 16), 66.19285583496094, 1e-9);
    EXPECT_EQ(static_cast<int>(std::ceil(EaseOutQuint(1, 0, 240, 16))), 67);
    // The first step adds only 235 / 16^5, about 0.0002. The result must still be strictly above
    // 20, because rounding up then gives 21 and the value moves on the very first step.
    EXPECT_GT(EaseInQuint(1, 20, 235, 16), 20.0);
    EXPECT_EQ(static_cast<unsigned>(std::ceil(EaseInQuint(1, 20, 235, 16))), 21u);
    // The bare formula 1 - 2^-10 would stop at about 254.76, which truncates to 254, so the end
    // point needs its own case and is compared without a tolerance.
    EXPECT_EQ(EaseOutExpo(16, 5, 250, 16), 255.0);  // exactly
    EXPECT_EQ(EaseInExpo(0, 5, 250, 16), 5.0);
    EXPECT_EQ(EaseInOutExpo(16, 5, 250, 16), 255.0);
}

TEST(Easing, ElasticAmplitudeAndPeriodAndTheBackOvershoot) {
    // A given amplitude above |c| keeps its own phase; a period of 0 takes the default.
    EXPECT_NEAR(EaseOutElastic(0.4, 10, 50, 2, 80, 0.5), 41.28892246874568, 1e-9);
    // Here t / d is 0.6, so the swing is at most 80 * 2^-4 = 5 around b = 10. The phase comes from
    // asin(50 / 80).
    EXPECT_NEAR(EaseInElastic(1.2, 10, 50, 2, 80, 0.5), 5.177623315044167, 1e-9);
    EXPECT_NEAR(EaseInElastic(0.3, 0, 1, 1, 0, 0), -0.0039062499999999918, 1e-12);
    // With d = 1 the default period is 0.3, so passing it explicitly must change nothing.
    EXPECT_NEAR(EaseInElastic(0.3, 0, 1, 1, 0, 0.3), EaseInElastic(0.3, 0, 1, 1, 0, 0), 1e-12);
    EXPECT_NEAR(EaseInOutElastic(0.7, 0, 1, 1, 0, 0), 0.9760611111525319, 1e-9);
    // An amplitude below |c| becomes c, also where it is not below the change truncated to
    // an integer, rather than giving a curve of NaN.
    const struct {
        double c, a;
    } small[] = {{0.5, 0.3}, {-0.5, 0.4}, {2.5, 2.2}, {-2.5, 2}};
    // The phase uses asin(c / a), which is NaN once |c| exceeds a, as in 0.5 / 0.3. Truncating 0.5
    // to 0 or 2.5 to 2 would hide that these amplitudes are too small. Amplitude 0 serves as the
    // reference because it is below |c| in each row.
    for (const auto& k : small) {
        for (double t : {0.2, 0.5, 0.9}) {
            EXPECT_DOUBLE_EQ(EaseInElastic(t, 1, k.c, 1, k.a, 0), EaseInElastic(t, 1, k.c, 1, 0, 0)) << k.c;
            EXPECT_DOUBLE_EQ(EaseOutElastic(t, 1, k.c, 1, k.a, 0), EaseOutElastic(t, 1, k.c, 1, 0, 0)) << k.c;
            EXPECT_DOUBLE_EQ(EaseInOutElastic(t, 1, k.c, 1, k.a, 0), EaseInOutElastic(t, 1, k.c, 1, 0, 0)) << k.c;
        }
    }
    EXPECT_NEAR(EaseInBack(0.3, 0, 1, 1, kBack), -0.08019954000000001, 1e-12);
    EXPECT_NEAR(EaseOutBack(0.3, 0, 1, 1, kBack), 0.9071322600000002, 1e-12);
    // The in-out form widens the overshoot by 1.525, to about 2.5949: 0.5 * 0.36 * (3.5949 * 0.6 -
    // 2.5949) = -0.0788.
    EXPECT_NEAR(EaseInOutBack(0.3, 0, 1, 1, kBack), -0.07883348399999998, 1e-12);
    // Outside 0 .. d the curves extrapolate rather than clamp.
    EXPECT_NEAR(EaseLinear(2, 0, 10, 1), 20, 1e-12);
    // Squaring drops the sign, so a time before the start gives the same value as t = 1.
    EXPECT_NEAR(EaseInQuad(-1, 0, 10, 1), 10, 1e-12);
}

}  // namespace
