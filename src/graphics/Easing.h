#pragma once
// The easing curves of the transitions: t is the step (0 to d), b the start value, c the
// change and d the number of steps. Each gives b at t = 0 and b + c at t = d; t outside
// that range extrapolates. The elastic curves take an amplitude a and a period p, the
// back curves an overshoot s.

double EaseLinear(double t, double b, double c, double d);
double EaseInQuad(double t, double b, double c, double d);
double EaseOutQuad(double t, double b, double c, double d);
double EaseInOutQuad(double t, double b, double c, double d);
double EaseInCubic(double t, double b, double c, double d);
double EaseOutCubic(double t, double b, double c, double d);
double EaseInOutCubic(double t, double b, double c, double d);
double EaseInQuart(double t, double b, double c, double d);
double EaseOutQuart(double t, double b, double c, double d);
double EaseInOutQuart(double t, double b, double c, double d);
double EaseInQuint(double t, double b, double c, double d);
double EaseOutQuint(double t, double b, double c, double d);
double EaseInOutQuint(double t, double b, double c, double d);
double EaseInSine(double t, double b, double c, double d);
double EaseOutSine(double t, double b, double c, double d);
double EaseInOutSine(double t, double b, double c, double d);
double EaseInExpo(double t, double b, double c, double d);
double EaseOutExpo(double t, double b, double c, double d);
double EaseInOutExpo(double t, double b, double c, double d);
double EaseInCirc(double t, double b, double c, double d);
double EaseOutCirc(double t, double b, double c, double d);
double EaseInOutCirc(double t, double b, double c, double d);
double EaseOutBounce(double t, double b, double c, double d);
double EaseInBounce(double t, double b, double c, double d);
double EaseInOutBounce(double t, double b, double c, double d);
double EaseInElastic(double t, double b, double c, double d, double a, double p);
double EaseOutElastic(double t, double b, double c, double d, double a, double p);
double EaseInOutElastic(double t, double b, double c, double d, double a, double p);
double EaseInBack(double t, double b, double c, double d, double s);
double EaseOutBack(double t, double b, double c, double d, double s);
double EaseInOutBack(double t, double b, double c, double d, double s);
