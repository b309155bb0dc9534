#pragma once
// Pen gestures: a stroke is turned into a short list of compass directions, and the list
// is classified as one of eight gesture codes.

#include <vector>

#include "platform/win/WinTypes.h"

// The screen points of one pen stroke in the order recorded: pen-down, every move, pen-up.
using GestureStroke = std::vector<POINT>;

// The 45-degree sectors of a movement on screen (y grows downwards).
enum StrokeDirection {
    kStrokeDown = 0,
    kStrokeDownRight = 1,
    kStrokeRight = 2,
    kStrokeUpRight = 3,
    kStrokeUp = 4,
    kStrokeUpLeft = 5,
    kStrokeLeft = 6,
    kStrokeDownLeft = 7,
};

enum GestureCode {
    kGestureNone = 0,
    kGestureRight = 1,
    kGestureLeft = 2,
    kGestureDown = 3,
    kGestureUp = 4,
    kGestureLeftThenUp = 5,
    kGestureRightThenUp = 6,
    kGestureUpRight = 7,
    kGestureDownLeft = 8,
};

// The sector of an angle in degrees, 0 straight down, 90 right, 180 up, 270 left.
int AngleToDirection(double angle);
// The code of a list of directions; kGestureNone for any list it does not know.
int ClassifyGesture(const std::vector<int>& directions);
// The stroke as directions, each taken once the pen has moved threshold pixels along
// either axis from where the last one was taken, and classified.
int QuantizeStroke(const GestureStroke& stroke, int threshold);
// The code of a stroke in a view viewHeight pixels high: tried with a threshold of 5 % of
// the height, and with 10 % when that finds none.
int RecognizeGesture(const GestureStroke& stroke, int viewHeight);
