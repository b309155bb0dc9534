// Text in motion against its targets, through the real engine drawing 16-pixel Chinese
// text into a 480 x 640 window, on a GBK web novel generated for the run:
//   one pixel auto-scroll step: the text area moved on screen with ScrollDC and the
//   uncovered strip drawn (a line typeset whenever one comes in): under 1 ms, so that the
//   fastest pixel scrolling (a step every 25 ms) costs under 5 % of a core;
//   one fling frame of 20 pixels forward and back (lines laid out forward or backward
//   as they come in): under 2 ms.
// Each figure is the median over many steps.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/engine/PictureHost.h"
#include "BenchSupport.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/WinCETextDocument.h"
#include "platform/device/Com.h"

namespace {

constexpr int kWidth = 480, kHeight = 640;
constexpr int kSteps = 3000;
constexpr double kPixelStepTargetMs = 1.0;
constexpr double kFlingFrameTargetMs = 2.0;
constexpr int kFlingPixels = 20;

}  // namespace

int main() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qm-motion-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("QUILLMERE_HOME", dir.c_str(), 1);
    ScreenBuffer::Instance().Resize(kWidth, kHeight);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    bench::WriteNovel((dir / "novel.txt").string(), 400 * 1000);

    CWinCEReaderEngine engine(new CLocalFileProvider());
    qmtest::EngineHostWindow host(&engine, kWidth, kHeight);
    engine.SetHostWindow(host.hwnd);
    ReadingSettings& s = engine.GetSettings();
    s.viewLayout.fullScreen = true;  // the status line too
    if (!bench::OpenForReading(engine, (dir / "novel.txt").string(), "the novel")) return 1;
    auto* document = static_cast<CWinCETextDocument*>(engine.GetDocument());
    host.Repaint();

    // Pixel scrolling at speed 1, the step the timer runs.
    s.autoScroll = AutoScrollMode{kScrollPixel, 1, 1};
    document->StartAutoPlay();
    host.Repaint();
    std::vector<double> pixel;
    for (int i = 0; i < kSteps; ++i)
        pixel.push_back(bench::MedianMs(1, [&] { document->OnTimer(CWinCEReaderEngine::kAutoPlayTimer); }));
    document->StopAutoPlay();

    // A fling frame: the drags and flicks move the text by pixels in the fling mode.
    document->GoToProgress(0.5);
    s.runningScroll.SetFling();
    host.Repaint();
    std::vector<double> forward, backward;
    for (int i = 0; i < kSteps; ++i) forward.push_back(bench::MedianMs(1, [&] { document->ScrollStep(kFlingPixels); }));
    for (int i = 0; i < kSteps; ++i) backward.push_back(bench::MedianMs(1, [&] { document->ScrollStep(-kFlingPixels); }));
    document->StopAutoPlay();

    double pixelMs = bench::Median(pixel), forwardMs = bench::Median(forward), backwardMs = bench::Median(backward);
    std::printf("text in motion at %dx%d, 16 px, median of %d steps:\n", kWidth, kHeight, kSteps);
    std::printf("  pixel auto-scroll step:        %.3f ms (target < %.0f ms: %s)\n", pixelMs, kPixelStepTargetMs,
                bench::Verdict(pixelMs < kPixelStepTargetMs));
    std::printf("  fling frame, %d px forward:    %.3f ms (target < %.0f ms: %s)\n", kFlingPixels, forwardMs,
                kFlingFrameTargetMs, bench::Verdict(forwardMs < kFlingFrameTargetMs));
    std::printf("  fling frame, %d px backward:   %.3f ms (target < %.0f ms: %s)\n", kFlingPixels, backwardMs,
                kFlingFrameTargetMs, bench::Verdict(backwardMs < kFlingFrameTargetMs));
    // The slowest steps but one in a hundred: the steps that lay out a new line.
    std::printf("  99th percentile: pixel step %.3f ms, fling forward %.3f ms, backward %.3f ms\n",
                bench::Percentile(pixel, 0.99), bench::Percentile(forward, 0.99), bench::Percentile(backward, 0.99));

    engine.Shutdown();
    CoUninitialize();
    std::filesystem::remove_all(dir);
    return 0;
}
