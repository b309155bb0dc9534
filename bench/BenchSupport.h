#pragma once
// What every benchmark program here shares: timing runs on a machine that may be busy.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "graphics/TransitionType.h"
#include "platform/device/Com.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Resource.h"
#include "resources/Pictures.h"

namespace bench {

// How a figure compares with its target, as every benchmark prints it.
inline const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

// Writes bytes as a whole file.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The middle one of several figures (the upper middle of an even count).
inline double Median(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// The median of several timed runs, in milliseconds; a run that takes an int is given
// its index.
template <class F>
double MedianMs(int runs, F&& run) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        if constexpr (std::is_invocable_v<F, int>)
            run(r);
        else
            run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(times);
}

// How many frames a transition of the type and frame count draws: the curls leave out
// their last, the shrink adds one for its start.
inline int TransitionFramesPlayed(int type, int frames) {
    switch (type) {
    case kTransitionCurlIn:
    case kTransitionCurlOut: return frames - 1;
    case kTransitionShrinkFadeOut: return frames + 1;
    case kTransitionNone: return 0;
    default: return frames;
    }
}

// A 480 x 640 screen with COM and the built-in pictures, as start-up makes them; false,
// with a NOT MET line for what is measured, when the pictures are not in this build.
inline bool StartWithBuiltInPictures(const char* what) {
    ScreenBuffer::Instance().Resize(480, 640);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    RegisterPictureResources();
    if (FindResourceW(nullptr, MAKEINTRESOURCEW(100), u"GIF")) return true;
    std::printf("%s: the built-in pictures are not in this build: NOT MET\n", what);
    return false;
}

}  // namespace bench
