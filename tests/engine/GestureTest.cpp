/*
 * Checks how pen strokes turn into gesture codes, both end to end and step by step.
 * RecognizeGesture takes a stroke and a view height, from which it derives its thresholds;
 * QuantizeStroke is given a threshold outright. AngleToDirection and ClassifyGesture, the smaller
 * steps, are driven on their own with angles and lists of directions. Path builds dense strokes
 * from corners, while the threshold cases spell out their points so that the distances are exact.
 */
#include "engine/tools/Gesture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int kViewHeight = 320;  // thresholds 16 and 32 pixels

// A pen stroke through the corners, sampled every `step` pixels along each leg, as pen
// moves arrive.
GestureStroke Path(std::initializer_list<POINT> corners, int step = 4) {
    GestureStroke stroke;
    const POINT* previous = nullptr;
    for (const POINT& corner : corners) {
        if (!previous) {
            stroke.push_back(corner);
        } else {
            const int dx = corner.x - previous->x, dy = corner.y - previous->y;
            // The longer axis sets the number of samples, so a diagonal gets as many as a straight
            // leg: from (50,150) to (150,50) with step 4, length is 100 and 25 points follow, each
            // 4 pixels on in both axes.
            const int length = std::max(std::abs(dx), std::abs(dy));
            // At least one, so that a leg shorter than a step, or a repeated corner, still adds
            // its end point.
            const int count = std::max(1, length / step);
            // Starts at 1 because the leg's first point is already in the stroke. Multiplying
            // before dividing makes the last sample, i == count, land exactly on the corner.
            for (int i = 1; i <= count; ++i)
                stroke.push_back({previous->x + dx * i / count, previous->y + dy * i / count});
        }
        previous = &corner;
    }
    return stroke;
}

// Runs whole strokes through both thresholds. Y grows downwards, so "up" goes from 150 to 50. A
// stroke needs three points to count: two points 200 pixels apart give nothing, while the same
// line with a point in the middle gives right.
TEST(GestureTest, StrokesGiveTheirCodes) {
    struct Case {
        const char* what;
        GestureStroke stroke;
        int code;
    } cases[] = {
        {"right", Path({{50, 100}, {150, 100}}), kGestureRight},
        {"left", Path({{150, 100}, {50, 100}}), kGestureLeft},
        {"down", Path({{100, 50}, {100, 150}}), kGestureDown},
        {"up", Path({{100, 150}, {100, 50}}), kGestureUp},
        {"left then up", Path({{150, 150}, {50, 150}, {50, 50}}), kGestureLeftThenUp},
        {"right then up", Path({{50, 150}, {150, 150}, {150, 50}}), kGestureRightThenUp},
        {"right then up-left", Path({{50, 150}, {150, 150}, {100, 100}}), kGestureRightThenUp},
        {"left then up-right", Path({{150, 150}, {50, 150}, {100, 100}}), kGestureLeftThenUp},
        {"up-right", Path({{50, 150}, {150, 50}}), kGestureUpRight},
        {"down-left", Path({{150, 50}, {50, 150}}), kGestureDownLeft},
        {"down-right has no code", Path({{50, 50}, {150, 150}}), kGestureNone},
        {"up-left has no code", Path({{150, 150}, {50, 50}}), kGestureNone},
        {"up then left has no code", Path({{150, 150}, {150, 50}, {50, 50}}), kGestureNone},
        {"right then down has no code", Path({{50, 50}, {150, 50}, {150, 150}}), kGestureNone},
        {"three legs have no code", Path({{50, 150}, {150, 150}, {150, 50}, {50, 50}}), kGestureNone},
        {"a long stroke of two points", {{0, 100}, {200, 100}}, kGestureNone},
        {"one point", {{0, 100}}, kGestureNone},
        {"no points", {}, kGestureNone},
        {"three points", {{0, 100}, {100, 100}, {200, 100}}, kGestureRight},
        // Jitter across the stroke stays inside the sector of its direction.
        {"right with jitter", {{0, 0}, {16, 3}, {32, -3}, {48, 3}, {64, -3}, {80, 0}}, kGestureRight},
        // Wobbles within the threshold around the start add no direction.
        {"wobble, then down", {{0, 0}, {3, 2}, {-2, 4}, {5, -3}, {-4, -4}, {0, 60}}, kGestureDown},
        // Long strokes add many equal directions, counted once.
        {"long right in small steps", Path({{0, 100}, {400, 100}}, 1), kGestureRight},
        // Thresholds of 16 pixels, then 32.
        {"at 5 % of the height", {{0, 0}, {8, 0}, {16, 0}}, kGestureRight},
        {"just under 5 %", {{0, 0}, {8, 0}, {15, 0}}, kGestureNone},
        {"just under 5 % across", {{0, 0}, {8, 0}, {15, 15}}, kGestureNone},
    };
    for (const Case& c : cases) EXPECT_EQ(RecognizeGesture(c.stroke, kViewHeight), c.code) << c.what;
}

TEST(GestureTest, ThresholdsAreFiveAndTenPercentOfTheViewHeight) {
    // At 16 pixels the zig-zag turns at every point; at 32 it is one stroke right.
    const GestureStroke zigzag = {{0, 0},   {20, 20},  {40, 0},   {60, 20}, {80, 0},
                                  {100, 20}, {120, 0}, {140, 20}, {160, 0}};
    // Each leg moves 20 pixels on both axes, which passes 16, so down-right and up-right alternate
    // and that list has no code. At 32 one leg is too short, but two together move 40 pixels
    // straight right.
    EXPECT_EQ(QuantizeStroke(zigzag, 16), kGestureNone);
    EXPECT_EQ(QuantizeStroke(zigzag, 32), kGestureRight);
    // The finer threshold finds nothing here, as shown above, so this result can come only from
    // the coarser one.
    EXPECT_EQ(RecognizeGesture(zigzag, kViewHeight), kGestureRight);
    // 0.05 of 339 is 16.95, truncated to 16; of 340 it is 17.
    EXPECT_EQ(RecognizeGesture({{0, 0}, {8, 0}, {16, 0}}, 339), kGestureRight);
    // 16 pixels fall short of 17, and of the coarser 34 too.
    EXPECT_EQ(RecognizeGesture({{0, 0}, {8, 0}, {16, 0}}, 340), kGestureNone);
}

// A view too small for a threshold of a pixel or more, and coordinates at the ends of
// their range: still no direction without movement, no overflow in the differences.
TEST(GestureTest, DegenerateViewsAndCoordinates) {
    // Repeated points have no direction, and a threshold of 0 or less must not give them one.
    // Height 19 yields 0.95, truncated to 0, and -400 yields -20.
    const GestureStroke still = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const GestureStroke stutteringRight = {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {9, 0}};
    for (int height : {19, 1, 0, -400}) {
        EXPECT_EQ(RecognizeGesture(still, height), kGestureNone) << height;
        EXPECT_EQ(RecognizeGesture(stutteringRight, height), kGestureRight) << height;
    }
    // From INT_MIN to 0 is 2147483648, one more than an int holds, so the differences need a wider
    // type.
    EXPECT_EQ(RecognizeGesture({{INT_MIN, 0}, {0, 0}, {INT_MAX, 0}}, kViewHeight), kGestureRight);
    EXPECT_EQ(RecognizeGesture({{0, INT_MAX}, {0, 0}, {0, INT_MIN}}, kViewHeight), kGestureUp);
    EXPECT_EQ(RecognizeGesture({{0, 0}, {0, 0}, {0, 0}}, INT_MAX), kGestureNone);
}

// Angles start at 0 for down and run through right at 90, up at 180 and left at 270. Each sector
// is 45 degrees wide and includes its lower bound: 22.4 is still down, 22.5 is already down-right.
TEST(GestureTest, AnglesFallIntoSectorsCentredOnTheCompassPoints) {
    struct Case {
        double angle;
        int direction;
    } cases[] = {
        {0, kStrokeDown},        {22.4, kStrokeDown},       {22.5, kStrokeDownRight}, {67.4, kStrokeDownRight},
        {67.5, kStrokeRight},    {90, kStrokeRight},        {135, kStrokeUpRight},    {180, kStrokeUp},
        {225, kStrokeUpLeft},    {270, kStrokeLeft},        {315, kStrokeDownLeft},   {337.4, kStrokeDownLeft},
        {337.5, kStrokeDown},    {359.9, kStrokeDown},      {360, kStrokeDown},
    };
    // The sector for down wraps around, from 337.5 through 360 to just under 22.5, so 360 must
    // give the same as 0.
    for (const Case& c : cases) EXPECT_EQ(AngleToDirection(c.angle), c.direction) << c.angle;
}

// A single direction has a code except for down-right and up-left. Of the pairs, only left or
// right followed by one of the three upward directions has one, and a third direction, as in the
// last row, takes even a valid pair's code away.
TEST(GestureTest, DirectionListsClassify) {
    struct Case {
        std::vector<int> directions;
        int code;
    } cases[] = {
        {{}, kGestureNone},
        {{kStrokeDown}, kGestureDown},
        {{kStrokeDownRight}, kGestureNone},
        {{kStrokeRight}, kGestureRight},
        {{kStrokeUpRight}, kGestureUpRight},
        {{kStrokeUp}, kGestureUp},
        {{kStrokeUpLeft}, kGestureNone},
        {{kStrokeLeft}, kGestureLeft},
        {{kStrokeDownLeft}, kGestureDownLeft},
        {{kStrokeLeft, kStrokeUpRight}, kGestureLeftThenUp},
        {{kStrokeLeft, kStrokeUp}, kGestureLeftThenUp},
        {{kStrokeLeft, kStrokeUpLeft}, kGestureLeftThenUp},
        {{kStrokeLeft, kStrokeDown}, kGestureNone},
        {{kStrokeRight, kStrokeUpRight}, kGestureRightThenUp},
        {{kStrokeRight, kStrokeUp}, kGestureRightThenUp},
        {{kStrokeRight, kStrokeUpLeft}, kGestureRightThenUp},
        {{kStrokeRight, kStrokeLeft}, kGestureNone},
        {{kStrokeUp, kStrokeLeft}, kGestureNone},
        {{kStrokeDown, kStrokeUp}, kGestureNone},
        {{kStrokeLeft, kStrokeUp, kStrokeLeft}, kGestureNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyGesture(c.directions), c.code) << ::testing::PrintToString(c.directions);
}

}  // namespace
