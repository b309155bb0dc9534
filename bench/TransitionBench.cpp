// The drawing cost of one frame of every transition type, at 480 x 640 and at
// 1080 x 1920, played on the screen from screen-compatible pictures as the effects
// capture them. The clock is virtual, so the pacing sleeps cost nothing and each figure
// is the transition's own drawing: a whole transition of the type's default length,
// divided by its frames (the median of several runs).

#include <cstdio>

#include "BenchSupport.h"

#include "engine/ReadingSettings.h"
#include "graphics/MemoryDC.h"
#include "graphics/Transition.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"
#include "platform/win/WideString.h"

namespace {

constexpr int kRuns = 7;

struct Size {
    int width, height;
    double targetFps;
};
constexpr Size kSizes[] = {{480, 640, 250}, {1080, 1920, 60}};

// A screen-compatible picture with some structure in it, as a captured page would have.
HBITMAP MakePicture(int w, int h, int seed) {
    CMemoryDC surface(nullptr, w, h, true);
    for (int band = 0; band < 16; ++band) {
        RGBColour c{static_cast<BYTE>(40 + band * 11 + seed), static_cast<BYTE>(200 - band * 7),
                    static_cast<BYTE>(90 + seed * 3), 0};
        surface.Fill(c, RECT{0, h * band / 16, w, h * (band + 1) / 16});
    }
    return surface.DetachBitmap();
}

}  // namespace

int main() {
    PlatformClock::UseVirtualTime(true);
    ScreenBuffer& screen = ScreenBuffer::Instance();
    int savedWidth = screen.Width(), savedHeight = screen.Height();
    bool allMet = true;
    std::printf("%-4s %-14s %10s %10s %8s %8s\n", "type", "name", "size", "ms/frame", "fps", "target");
    for (const Size& size : kSizes) {
        screen.Resize(size.width, size.height);
        RECT area{0, 0, size.width, size.height};
        HBITMAP oldPicture = MakePicture(size.width, size.height, 0);
        HBITMAP newPicture = MakePicture(size.width, size.height, 9);
        HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        // The turn's side bars are a screen-size picture; the paper tint a picture of its own size.
        CMemoryDC bars(display, size.width, size.height, true), tint(display, 480, 640, true);
        bars.Fill(RGBColour{30, 60, 90, 0}, area);
        tint.Fill(RGBColour{250, 240, 220, 0}, RECT{0, 0, 480, 640});
        for (int type = kTransitionScrollLeft; type < kTransitionTypeCount; ++type) {
            FXRecord fx(type, true);
            fx.speed = 0;
            fx.sleep = 0;
            CMemoryDC* frameImage = type == kTransitionTurn ? &bars : type >= kTransitionPaperBack ? &tint : nullptr;
            double ms = bench::MedianMs(kRuns, [&] {
                PlayTransitionFX(oldPicture, newPicture, display, area, fx, frameImage);
            });
            double perFrame = ms / bench::TransitionFramesPlayed(type, fx.frames);
            double fps = 1000.0 / perFrame;
            bool met = fps >= size.targetFps;
            allMet = allMet && met;
            char sizeText[32];
            std::snprintf(sizeText, sizeof(sizeText), "%dx%d", size.width, size.height);
            std::string name = Utf16ToUtf8(GetEffectName(type));
            std::printf("%-4d %s %10s %10.3f %8.0f %8.0f  %s\n", type, name.c_str(), sizeText, perFrame, fps,
                        size.targetFps, met ? "met" : "NOT MET");
        }
        DeleteDC(display);
        DeleteObject(oldPicture);
        DeleteObject(newPicture);
    }
    screen.Resize(savedWidth, savedHeight);
    std::printf("%s\n", allMet ? "all targets met" : "some targets NOT MET");
    return 0;
}
