// The settings pages against their targets:
//   one font-size step of the quick-settings panel at 480 x 640: the engine takes the
//   new text style, the page is typeset again and painted whole (16 to 30 pixels and
//   back, median and worst of every step);
//   listing the font families as the font pages do, with 200 families installed for the
//   run from the program's "\Fonts" folder (copies of the test font under other family
//   names), the first listing after they were added and the median of later ones.
// Everything is written to a temporary folder and removed afterwards.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/FontCopies.h"
#include "BenchSupport.h"
#include "engine/LocalFileProvider.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/paint/DCRef.h"
#include "pages/FontFamilies.h"
#include "platform/files/WinFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFontStepTargetMs = 5.0;
constexpr double kFontListTargetMs = 50.0;
constexpr int kInstalledFamilies = 200;

}  // namespace

int main() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qm-settings-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Fonts");
    setenv("QUILLMERE_HOME", dir.c_str(), 1);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);

    // ---- A font-size step of quick settings ----
    bench::WriteNovel((dir / "novel.txt").string(), 200 * 1000);
    CWinCEReaderEngine engine(new CLocalFileProvider());
    if (!bench::OpenForReading(engine, (dir / "novel.txt").string(), "the novel")) return 1;
    ReadingSettings& s = engine.GetSettings();
    HDC screen = GetDC(nullptr);
    std::vector<double> steps;
    for (int round = 0; round < 10; ++round) {
        for (int size = 17; size <= 30; ++size) steps.push_back(size);
        for (int size = 29; size >= 16; --size) steps.push_back(size);
    }
    std::vector<double> times;
    for (double size : steps) {
        FontStyle font = s.textStyle.font;
        font.size = int(size);
        auto began = Clock::now();
        engine.ApplyFontStyle(font);
        engine.Invalidate(false, nullptr);
        CDCRef dc(nullptr, screen, false);
        engine.Paint(dc, screen);
        times.push_back(bench::MsSince(began));
    }
    ReleaseDC(nullptr, screen);
    // The first round meets every size for the first time: its glyphs are drawn anew.
    size_t firstRound = times.size() / 10;
    std::vector<double> fresh(times.begin(), times.begin() + long(firstRound));
    std::vector<double> again(times.begin() + long(firstRound), times.end());
    double freshMedian = bench::Median(fresh), againMedian = bench::Median(again);
    double worst = *std::max_element(times.begin(), times.end());
    std::printf("quick settings, one font-size step at 480x640 (typeset and paint), 16..30 px and back:\n");
    std::printf("  to a size not drawn before, median of %zu: %.3f ms (target < %.0f ms: %s)\n", fresh.size(),
                freshMedian, kFontStepTargetMs, bench::Verdict(freshMedian < kFontStepTargetMs));
    std::printf("  to a size drawn before, median of %zu:     %.3f ms (target < %.0f ms: %s)\n", again.size(),
                againMedian, kFontStepTargetMs, bench::Verdict(againMedian < kFontStepTargetMs));
    std::printf("  worst step %.3f ms\n\n", worst);
    engine.Shutdown();

    // ---- Listing the families with 200 installed ----
    std::vector<std::u16string> added;
    for (int i = 0; i < kInstalledFamilies; ++i) {
        std::string file = (dir / "Fonts" / ("Family" + std::to_string(i) + ".ttf")).string();
        bench::WriteFile(file, qmtest::RenamedTestFont(qmtest::NumberedFamily(i)));
        std::u16string device = HostPathToDevice(file);
        if (AddFontResourceW(device.c_str()) > 0) added.push_back(device);
    }
    std::deque<std::u16string> names;
    auto began = Clock::now();
    ListFontFamilies(names);
    double first = bench::MsSince(began);
    size_t listed = names.size();
    double later = bench::MedianMs(20, [&] {
        names.clear();
        ListFontFamilies(names);
    });
    std::printf("font families listed as the font pages list them, %zu added for the run, %zu listed:\n",
                added.size(), listed);
    std::printf("  first listing %.3f ms (target < %.0f ms: %s)\n", first, kFontListTargetMs,
                bench::Verdict(first < kFontListTargetMs));
    std::printf("  later listings, median %.3f ms (target < %.0f ms: %s)\n", later, kFontListTargetMs,
                bench::Verdict(later < kFontListTargetMs));
    for (const std::u16string& font : added) RemoveFontResourceW(font.c_str());

    CoUninitialize();
    std::filesystem::remove_all(dir);
    return 0;
}
