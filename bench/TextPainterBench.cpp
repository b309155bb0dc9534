// The text painter against its target: the whole paint of one full 480 x 640 page of
// 16-pixel Chinese text, as the engine asks for it after a page turn (off-screen
// surface, background, every glyph, the status line, the copy to the screen), over the
// background colour and over a cached background picture. Each figure is the median over
// many different pages of a GBK web novel generated for the run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/graphics/PictureBytes.h"
#include "BenchSupport.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/TextDocument.h"
#include "engine/paint/DCRef.h"
#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"

namespace {

constexpr int kPages = 200;
constexpr double kTargetMs = 2.0;

// The median of painting kPages pages one after another; turning each page is not
// timed.
double MedianPaint(CWinCEReaderEngine& engine, HDC screen) {
    auto* document = static_cast<CTextDocument*>(engine.GetDocument());
    document->GoToPosition(0);
    std::vector<double> times;
    for (int i = 0; i < kPages; ++i) {
        document->PageDown();
        engine.Invalidate(false, nullptr);
        CDCRef dc(nullptr, screen, false);
        times.push_back(bench::MedianMs(1, [&] { engine.Paint(dc, screen); }));
    }
    return bench::Median(times);
}

}  // namespace

int main() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qm-painter-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("QUILLMERE_HOME", dir.c_str(), 1);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    bench::WriteNovel((dir / "novel.txt").string(), 400 * 1000);
    bench::WriteFile((dir / "paper.bmp").string(), qmtest::MakeBmp(240, 320, [](int x, int y) {
                  return uint32_t(0xF0E4C8 - ((x * 7 + y * 13) % 5) * 0x010101);
              }));

    CWinCEReaderEngine engine(new CLocalFileProvider());
    ReadingSettings& s = engine.GetSettings();
    s.viewLayout.fullScreen = true;  // the status line too
    if (!bench::OpenForReading(engine, (dir / "novel.txt").string(), "the novel")) return 1;
    HDC screen = GetDC(nullptr);
    const TypesetPage& page = static_cast<CTextDocument*>(engine.GetDocument())->GetPage();
    int glyphs = 0;
    for (const TypesetLine& line : page.lines) glyphs += line.count;

    double colour = MedianPaint(engine, screen);
    s.textStyle.background.SetImage(HostPathToDevice((dir / "paper.bmp").string()));
    double picture = MedianPaint(engine, screen);
    ReleaseDC(nullptr, screen);

    std::printf("paint of a full 480x640 page, 16 px, %zu lines (%d glyphs on the first), median of %d pages:\n",
                page.lines.size(), glyphs, kPages);
    std::printf("  over the background colour:  %.3f ms (target < %.0f ms: %s)\n", colour, kTargetMs,
                bench::Verdict(colour < kTargetMs));
    std::printf("  over a background picture:   %.3f ms (target < %.0f ms: %s)\n", picture, kTargetMs,
                bench::Verdict(picture < kTargetMs));

    engine.Shutdown();
    CoUninitialize();
    std::filesystem::remove_all(dir);
    return 0;
}
