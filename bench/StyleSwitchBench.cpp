// Switching the UI style on a 480 x 640 screen: CreateUIStyle to the classic style and
// back to the modern one, each time with every element loaded, ready to draw (built-in
// pictures decoded, opaque ones pre-rendered). Target: under 20 ms for the round trip.

#include <cstdio>

#include "BenchSupport.h"
#include "graphics/UIStyle.h"

namespace {

constexpr int kRuns = 21;
constexpr double kTargetMs = 20.0;

int ReadyEveryElement() {
    int loaded = 0;
    CUIStyle* style = GetCurrentUIStyle();
    for (int id = 0; id < kUIElementCount; ++id) loaded += style->GetElementById(id)->IsLoaded();
    return loaded;
}

}  // namespace

int main() {
    if (!bench::StartWithBuiltInPictures("style switch")) return 1;
    int classic = 0, modern = 0;
    double ms = bench::MedianMs(kRuns, [&] {
        CreateUIStyle(kUIStyleClassic, nullptr);
        classic = ReadyEveryElement();
        CreateUIStyle(kUIStyleModern, nullptr);
        modern = ReadyEveryElement();
    });
    bool met = ms < kTargetMs;
    std::printf("style switch to classic and back at 480x640, every element ready (%d and %d loaded): %.2f ms "
                "(target < %.0f ms): %s\n",
                classic, modern, ms, kTargetMs, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
