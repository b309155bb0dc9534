/*
 * Turns a recorded pen stroke into one gesture code. RecognizeGesture runs QuantizeStroke with a
 * fine threshold and, if that finds nothing, with a coarse one. QuantizeStroke reduces the points
 * to a list of direction changes by way of MovementAngle and AngleToDirection, and ClassifyGesture
 * looks the list up. No state is kept between calls.
 */
#include "engine/tools/Gesture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The compass angle of a movement: 0 straight down, 90 right, 180 up, 270 left.
double MovementAngle(double dx, double dy) {
    // Rounding could push the ratio just past 1, where acos gives NaN, hence the clamp. A movement
    // of (0, 0) would divide by zero, so QuantizeStroke skips such points first.
    const double cosine = std::min(1.0, std::max(-1.0, dy / std::sqrt(dx * dx + dy * dy)));
    const double angle = std::acos(cosine) * 180 / kPi;
    return dx < 0 ? 360 - angle : angle;
}

bool IsOneOf(int direction, int a, int b, int c) { return direction == a || direction == b || direction == c; }

}  // namespace

int AngleToDirection(double angle) {
    // Adding half a sector centres the sectors on their directions: 350 becomes 372, wraps to 12
    // and still counts as down.
    double a = std::fmod(std::floor(angle + 22.5), 360.0);
    if (a < 0) a += 360.0;
    return a >= 0 && a < 360.0 ? static_cast<int>(a) / 45 : kStrokeDown;  // NaN has no sector
}

int ClassifyGesture(const std::vector<int>& directions) {
    if (directions.size() == 1) {
        switch (directions[0]) {
            case kStrokeDown: return kGestureDown;
            case kStrokeRight: return kGestureRight;
            case kStrokeUpRight: return kGestureUpRight;
            case kStrokeUp: return kGestureUp;
            case kStrokeLeft: return kGestureLeft;
            case kStrokeDownLeft: return kGestureDownLeft;
            default: return kGestureNone;
        }
    }
    if (directions.size() == 2 && IsOneOf(directions[1], kStrokeUpRight, kStrokeUp, kStrokeUpLeft)) {
        if (directions[0] == kStrokeLeft) return kGestureLeftThenUp;
        if (directions[0] == kStrokeRight) return kGestureRightThenUp;
    }
    return kGestureNone;
}

int QuantizeStroke(const GestureStroke& stroke, int threshold) {
    if (stroke.size() <= 2) return kGestureNone;
    std::vector<int> directions;
    POINT anchor = stroke[0];
    for (size_t i = 1; i < stroke.size(); ++i) {
        const POINT& p = stroke[i];
        // In 64 bits: points at opposite ends of the coordinate range do not overflow.
        const long long dx = static_cast<long long>(p.x) - anchor.x;
        const long long dy = static_cast<long long>(p.y) - anchor.y;
        // A skipped point leaves the anchor where it was, so slow movement adds up: with threshold
        // 20, x values of 0, 12 and 24 give one step right, at 24.
        if (std::llabs(dx) < threshold && std::llabs(dy) < threshold) continue;
        // A threshold of 0 or less (a view under 20 pixels high) still gives no direction
        // to a point that has not moved.
        if (dx == 0 && dy == 0) continue;
        const int direction = AngleToDirection(MovementAngle(static_cast<double>(dx), static_cast<double>(dy)));
        if (directions.empty() || directions.back() != direction) directions.push_back(direction);
        anchor = p;
    }
    return ClassifyGesture(directions);
}

int RecognizeGesture(const GestureStroke& stroke, int viewHeight) {
    const int code = QuantizeStroke(stroke, static_cast<int>(0.05 * viewHeight));
    // The coarser pass can drop small wobbles that added directions to the list. At a height of
    // 480 the thresholds are 24 and 48 pixels.
    return code != kGestureNone ? code : QuantizeStroke(stroke, static_cast<int>(0.1 * viewHeight));
}
