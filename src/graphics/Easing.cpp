/*
 * Computes eased values between a start b and an end b + c as time t runs from 0 to the duration
 * d. Each curve is a pure function that scales time by d, which must therefore not be zero, shapes
 * the resulting fraction and applies it to c. Time is not clamped, so callers keep t between 0 and
 * d. The two-sided curves split at d / 2 and join there at b + c / 2, while the elastic ones share
 * one wave builder and the bounce ones all derive from the ease-out bounce.
 */
#include "graphics/Easing.h"

#include <cmath>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

double Pow2(double x) { return std::pow(2.0, x); }

// The amplitude, period and phase shift of the elastic curves: a period of 0 takes the
// default; an amplitude of 0 or below |c| becomes c. The classic form compares with c
// truncated to an integer, which lets an amplitude between that and |c| through to
// asin(c / a) with |c / a| > 1, a curve of NaN; the untruncated |c| differs from it only
// there.
struct Elastic {
    double a, p, s;
};

Elastic Shape(double c, double d, double a, double p, double defaultPeriod) {
    if (p == 0) p = d * defaultPeriod;
    // With the amplitude equal to c, asin(c / a) is a quarter turn, hence p / 4: a d of 1000 and a
    // default of 0.3 give p = 300 and s = 75. The sign of c is kept in the amplitude.
    if (a == 0 || a < std::fabs(c)) return Elastic{c, p, p / 4};
    return Elastic{a, p, p / kTwoPi * std::asin(c / a)};
}

// a × 2^exponent × sin((w × d − s) × 2π / p), evaluated in that order; the curves'
// halving is exact, so it may come before or after.
double Wave(const Elastic& e, double exponent, double w, double d) {
    // The phase shift makes the sine -c / a at w = 0, so an exponent of 0 there gives exactly -c.
    // The elastic curves rely on this to meet their start, end or midpoint.
    return e.a * Pow2(exponent) * std::sin((w * d - e.s) * kTwoPi / e.p);
}

}  // namespace

double EaseLinear(double t, double b, double c, double d) { return c * (t / d) + b; }

double EaseInQuad(double t, double b, double c, double d) {
    double u = t / d;
    return c * u * u + b;
}

double EaseOutQuad(double t, double b, double c, double d) {
    double u = t / d;
    return b - c * u * (u - 2);
}

// v runs from 0 to 2. The second half counts from the middle (w from 0 to 1), unlike the higher
// powers, which count back from the end with v - 2.
double EaseInOutQuad(double t, double b, double c, double d) {
    double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v + b;
    double w = v - 1;
    return b - c / 2 * (w * (w - 2) - 1);
}

double EaseInCubic(double t, double b, double c, double d) {
    double u = t / d;
    return c * u * u * u + b;
}

// w runs from -1 to 0 and an odd power keeps its sign, so adding 1 gives 0 to 1.
double EaseOutCubic(double t, double b, double c, double d) {
    double w = t / d - 1;
    return c * (w * w * w + 1) + b;
}

double EaseInOutCubic(double t, double b, double c, double d) {
    double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * v + b;
    double w = v - 2;
    return c / 2 * (w * w * w + 2) + b;
}

double EaseInQuart(double t, double b, double c, double d) {
    double u = t / d;
    return c * u * u * u * u + b;
}

// An even power loses the sign of w and falls from 1 to 0, so the term is subtracted from b
// instead of added.
double EaseOutQuart(double t, double b, double c, double d) {
    double w = t / d - 1;
    return b - c * (w * w * w * w - 1);
}

double EaseInOutQuart(double t, double b, double c, double d) {
    double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * v * v + b;
    double w = v - 2;
    return b - c / 2 * (w * w * w * w - 2);
}

double EaseInQuint(double t, double b, double c, double d) {
    double u = t / d;
    return c * u * u * u * u * u + b;
}

double EaseOutQuint(double t, double b, double c, double d) {
    double w = t / d - 1;
    return c * (w * w * w * w * w + 1) + b;
}

double EaseInOutQuint(double t, double b, double c, double d) {
    double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * v * v * v + b;
    double w = v - 2;
    return c / 2 * (w * w * w * w * w + 2) + b;
}

double EaseInSine(double t, double b, double c, double d) { return c * (1 - std::cos(t / d * kHalfPi)) + b; }

double EaseOutSine(double t, double b, double c, double d) { return c * std::sin(t / d * kHalfPi) + b; }

double EaseInOutSine(double t, double b, double c, double d) { return b - c / 2 * (std::cos(kPi * (t / d)) - 1); }

double EaseInExpo(double t, double b, double c, double d) {
    // The power is still 1/1024 at t = 0, so without this test the curve would start c / 1024 away
    // from b.
    if (t == 0) return b;
    return c * Pow2(10 * (t / d - 1)) + b;
}

double EaseOutExpo(double t, double b, double c, double d) {
    // Likewise the formula alone would end c / 1024 short of b + c.
    if (t == d) return b + c;
    return c * (1 - Pow2(-10 * (t / d))) + b;
}

double EaseInOutExpo(double t, double b, double c, double d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    double v = t / (d / 2);
    if (v < 1) return c / 2 * Pow2(10 * (v - 1)) + b;
    return c / 2 * (2 - Pow2(-10 * (v - 1))) + b;
}

// The root needs u between -1 and 1; a t beyond d yields NaN rather than an overshoot.
double EaseInCirc(double t, double b, double c, double d) {
    double u = t / d;
    return b - c * (std::sqrt(1 - u * u) - 1);
}

double EaseOutCirc(double t, double b, double c, double d) {
    double w = t / d - 1;
    return c * std::sqrt(1 - w * w) + b;
}

double EaseInOutCirc(double t, double b, double c, double d) {
    double v = t / (d / 2);
    if (v < 1) return b - c / 2 * (std::sqrt(1 - v * v) - 1);
    double w = v - 2;
    return c / 2 * (std::sqrt(1 - w * w) + 1) + b;
}

// Four parabolas of equal steepness. As 7.5625 is 2.75 squared, the first reaches b + c at u = 1 /
// 2.75, and each later one dips to 0.75, 0.9375 or 0.984375 of c and touches b + c again at its
// end.
double EaseOutBounce(double t, double b, double c, double d) {
    double u = t / d;
    if (u < 1 / 2.75) return c * 7.5625 * u * u + b;
    if (u < 2 / 2.75) {
        double v = u - 1.5 / 2.75;
        return c * (7.5625 * v * v + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        double v = u - 2.25 / 2.75;
        return c * (7.5625 * v * v + 0.9375) + b;
    }
    double v = u - 2.625 / 2.75;
    return c * (7.5625 * v * v + 0.984375) + b;
}

// The ease-out bounce with time and value both mirrored. It is called with a start of 0 because b
// is added here once.
double EaseInBounce(double t, double b, double c, double d) { return c - EaseOutBounce(d - t, 0, c, d) + b; }

// Each half plays a whole bounce at double speed and half height. With c = 100 and t = 0.75d, the
// inner call gives 76.5625, and (76.5625 + 100) × 0.5 adds about 88.28 to b.
double EaseInOutBounce(double t, double b, double c, double d) {
    if (t < d / 2) return EaseInBounce(t * 2, 0, c, d) * 0.5 + b;
    return (EaseOutBounce(t * 2 - d, 0, c, d) + c) * 0.5 + b;
}

double EaseInElastic(double t, double b, double c, double d, double a, double p) {
    // Both ends return early because the wave has not fully died out at t = 0, and the end value
    // is then exact.
    if (t == 0) return b;
    double u = t / d;
    if (u == 1) return b + c;
    Elastic e = Shape(c, d, a, p, 0.3);
    double w = u - 1;
    return b - Wave(e, 10 * w, w, d);
}

double EaseOutElastic(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    double u = t / d;
    if (u == 1) return b + c;
    Elastic e = Shape(c, d, a, p, 0.3);
    return Wave(e, -10 * u, u, d) + c + b;
}

double EaseInOutElastic(double t, double b, double c, double d, double a, double p) {
    if (t == 0) return b;
    double v = t / (d / 2);
    if (v == 2) return b + c;
    // The default period is half as long again as that of the one-sided curves.
    Elastic e = Shape(c, d, a, p, 0.45);
    double w = v - 1;
    if (v < 1) return b - 0.5 * Wave(e, 10 * w, w, d);
    return Wave(e, -10 * w, w, d) * 0.5 + c + b;
}

// The bracket is negative while u < s / (s + 1), so the curve first backs away from b. With s = 1,
// c = 100 and u = 0.25 it stands at b - 3.125; s = 0 gives the plain cubic.
double EaseInBack(double t, double b, double c, double d, double s) {
    double u = t / d;
    return c * u * u * ((s + 1) * u - s) + b;
}

// Mirrors the ease-in: with s = 1, c = 100 and t = 0.75d it has passed the end, at b + 103.125,
// before settling on b + 100.
double EaseOutBack(double t, double b, double c, double d, double s) {
    double w = t / d - 1;
    return c * (w * w * ((s + 1) * w + s) + 1) + b;
}

double EaseInOutBack(double t, double b, double c, double d, double s) {
    // Each half covers only c / 2, which would halve the overshoot, and the larger factor deepens
    // it again.
    double k = s * 1.525;
    double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * ((k + 1) * v - k) + b;
    double w = v - 2;
    return c / 2 * (w * w * ((k + 1) * w + k) + 2) + b;
}
