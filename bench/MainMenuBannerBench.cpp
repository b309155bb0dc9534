// The main menu's animated banner at 480 x 640: what one frame costs the page (the
// animation stepped to its next frame, then drawn across the screen's width through
// the page's own PaintExtra into the screen), and what a tick of its 5 ms timer costs
// when no frame is due. Target: a frame under 1 ms.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "graphics/GifAnimation.h"
#include "graphics/UIStyle.h"
#include "pages/MainMenuDlg.h"
#include "platform/gdi/WinGdi.h"

namespace {

constexpr int kRuns = 15;
constexpr int kFramesPerRun = 200;
constexpr double kTargetMs = 1.0;

// The program folder of the same build, unless QUILLMERE_HOME names one.
void UseProgramFolder() {
    if (std::getenv("QUILLMERE_HOME")) return;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    std::string exe(self, size_t(n));
    setenv("QUILLMERE_HOME", (exe.substr(0, exe.rfind('/')) + "/../src/app").c_str(), 1);
}

}  // namespace

int main() {
    UseProgramFolder();
    if (!bench::StartWithBuiltInPictures("main menu banner")) return 0;
    CGifAnimation* banner = GetCurrentUIStyle()->GetMenuAnimation();
    if (!banner || banner->frameCount < 2) {
        std::printf("main menu banner: \"Pagewright.dat\" not found or of one frame in %s: NOT MET\n",
                    std::getenv("QUILLMERE_HOME"));
        return 0;
    }
    CMainMenuDlg page(nullptr);
    HDC screen = GetDC(nullptr);
    double frameMs = bench::MedianMs(kRuns, [&] {
        for (int i = 0; i < kFramesPerRun; ++i) {
            banner->currentFrame = banner->currentFrame % banner->frameCount + 1;
            banner->SelectFrame();
            page.PaintExtra(screen);
        }
    }) / kFramesPerRun;
    // A tick right after a step: the frame's delay has not passed.
    banner->NextFrame();
    double tickMs = bench::MedianMs(kRuns, [&] {
        for (int i = 0; i < kFramesPerRun; ++i) banner->NextFrame();
    }) / kFramesPerRun;
    ReleaseDC(nullptr, screen);
    std::printf("main menu banner %dx%d, %d frames, drawn 480x%d: %.3f ms a frame (target < %.1f ms): %s; "
                "a timer tick without a frame due %.4f ms\n",
                banner->width, banner->height, banner->frameCount, CMainMenuDlg::GetBannerHeight(), frameMs,
                kTargetMs, bench::Verdict(frameMs < kTargetMs), tickMs);
    return 0;
}
