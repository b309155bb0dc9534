#pragma once
// What every benchmark program here shares: timing runs on a machine that may be busy.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "../tests/support/IconvText.h"
#include "../tests/support/NovelText.h"
#include "controls/ScrollPanel.h"
#include "engine/WinCEReaderEngine.h"
#include "graphics/TransitionType.h"
#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/Resource.h"
#include "resources/Pictures.h"

namespace bench {

// How a figure compares with its target, as every benchmark prints it.
inline const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

// Writes bytes, repeated copies times, as a whole file.
inline void WriteFile(const std::string& path, const std::string& bytes, int copies = 1) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    for (int i = 0; i < copies; ++i) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Milliseconds from a moment of the steady clock until now.
inline double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The middle one of several figures (the upper middle of an even count).
inline double Median(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

// The figure at the fraction p of the sorted figures, by the nearest rank: 0.5 is the
// median, 0.99 the 99th percentile; 0 when there are none.
inline double Percentile(std::vector<double> figures, double p) {
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    return figures[std::min(figures.size() - 1, size_t(p * double(figures.size() - 1) + 0.5))];
}

// The fastest of several runs, in milliseconds: on a shared machine the slower runs
// measure the other work too.
template <class F>
double BestMs(int runs, F&& run) {
    double best = 1e18;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, MsSince(start));
    }
    return best;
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
        times.push_back(MsSince(start));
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

// A GBK web novel of about units UTF-16 units (no headings), written as a whole file.
inline void WriteNovel(const std::string& path, size_t units) {
    qmtest::NovelOptions options;
    options.units = units;
    WriteFile(path, qmtest::IconvEncode("GBK", qmtest::NovelText(options)));
}

// The phrase the search benchmarks look for: it stands once, 3,000 units before the end
// of the searched novel.
constexpr char16_t kHiddenPhrase[] = u"独一无二的句子藏在结尾";

// The 50 MB novel of the chapter and search benchmarks (about 27 million UTF-16 units,
// a heading every 47 paragraphs), with kHiddenPhrase near its end.
inline std::u16string SearchedNovel() {
    qmtest::NovelOptions options;
    options.units = 27 * 1000 * 1000;  // about 1.85 bytes a character in GBK: 50 MB
    options.headingEvery = 47;
    std::u16string text = qmtest::NovelText(options);
    text.insert(text.size() - 3000, kHiddenPhrase);
    return text;
}

// Opens a book in the engine as the reading benchmarks read it: a 480 x 640 view of
// 16-pixel text (what else the run needs is set before). False, with "cannot open" and
// the name on stderr, when the book does not open.
inline bool OpenForReading(CWinCEReaderEngine& engine, const std::string& hostPath, const char* name) {
    ReadingSettings& s = engine.GetSettings();
    s.viewLayout.SetViewRect(RECT{0, 0, 480, 640});
    s.textStyle.font.size = 16;
    BookEntry start;
    if (engine.OpenBookAt(HostPathToDevice(hostPath).c_str(), &start)) return true;
    std::fprintf(stderr, "cannot open %s\n", name);
    return false;
}

// The median time of one pen move dragging a scroll panel's content up and down: six
// strokes over its height, stepPixels a move, each released slowly so that no fling runs.
// steps, when given, counts the moves timed.
inline double MedianDragStepMs(CScrollPanel& panel, int stepPixels, int* steps = nullptr) {
    RECT client;
    panel.GetClientRect(&client);
    int height = client.bottom - client.top;
    std::vector<double> times;
    for (int stroke = 0; stroke < 6; ++stroke) {
        bool up = stroke % 2 == 0;
        int y = up ? height - 10 : 10;
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(240, y));
        for (int moved = 0; moved + stepPixels < height - 20; moved += stepPixels) {
            y += up ? -stepPixels : stepPixels;
            auto start = std::chrono::steady_clock::now();
            panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(240, y));
            times.push_back(MsSince(start));
        }
        Sleep(1000);
        panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(240, y));
    }
    if (steps) *steps = int(times.size());
    return Median(times);
}

}  // namespace bench
