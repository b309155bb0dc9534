// A 480 x 640 AlphaBlend with constant alpha and a bilinear StretchBlt from 240 x 320 to
// 480 x 640, each against a straightforward per-pixel loop over the same pixels.
// Each figure is the median of several runs.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"

#include "platform/gdi/WinGdi.h"

namespace {

// Times two GDI calls against hand-written loops doing the same arithmetic. Each Surface exposes
// one bitmap twice: the GDI call reaches it through dc, the loop through bits. Both blends write
// dst, so each run blends over what the run before left there, while both stretches overwrite big
// from an unchanged small. The printed ratio is loop time over call time, so above 1 the GDI call
// is faster; the exit code is 0 either way.
constexpr int kRuns = 21;

struct Surface {
    HDC dc = nullptr;
    uint32_t* bits = nullptr;
    int w = 0, h = 0;
    Surface(int width, int height) : w(width), h(height) {
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so pixel (x, y) is bits[y * w + x], as
        // the loops index it.
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        SelectObject(dc, CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0));
        bits = static_cast<uint32_t*>(p);
        // The unsigned product wraps, scattering colours across the pixels; the mask keeps the top
        // byte zero.
        for (int i = 0; i < w * h; ++i) bits[i] = (i * 2654435761u) & 0x00FFFFFF;
    }
};

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

}  // namespace

int main() {
    Surface src(480, 640), dst(480, 640), small(240, 320), big(480, 640);
    const uint32_t alpha = 128;

    double blend = bench::MedianMs(kRuns, [&] {
        BLENDFUNCTION bf{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        AlphaBlend(dst.dc, 0, 0, 480, 640, src.dc, 0, 0, 480, 640, bf);
    });
    double blendLoop = bench::MedianMs(kRuns, [&] {
        for (int i = 0; i < 480 * 640; ++i) {
            uint32_t s = src.bits[i], d = dst.bits[i], out = 0;
            // Weights add up to 255: source 255 over destination 0 gives 255 * 128 / 255 = 128.
            for (int shift : {0, 8, 16}) out |= ((Channel(s, shift) * alpha + Channel(d, shift) * (255 - alpha)) / 255) << shift;
            dst.bits[i] = out;
        }
    });

    SetStretchBltMode(big.dc, BILINEAR);
    double stretch = bench::MedianMs(kRuns, [&] { StretchBlt(big.dc, 0, 0, 480, 640, small.dc, 0, 0, 240, 320, SRCCOPY); });
    double stretchLoop = bench::MedianMs(kRuns, [&] {
        for (int y = 0; y < 640; ++y) {
            // Maps pixel centres: row 1 gives 0.25, a quarter of the way from source row 0 to row
            // 1. Row 0 gives -0.25 and row 639 gives 319.25, so the clamp keeps both inside the
            // source.
            double sy = std::clamp((y + 0.5) * 0.5 - 0.5, 0.0, 319.0);
            int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, 319);
            double fy = sy - y0;
            for (int x = 0; x < 480; ++x) {
                double sx = std::clamp((x + 0.5) * 0.5 - 0.5, 0.0, 239.0);
                int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, 239);
                double fx = sx - x0;
                uint32_t a = small.bits[y0 * 240 + x0], b = small.bits[y0 * 240 + x1];
                uint32_t c = small.bits[y1 * 240 + x0], d = small.bits[y1 * 240 + x1], out = 0;
                for (int shift : {0, 8, 16}) {
                    double top = Channel(a, shift) * (1 - fx) + Channel(b, shift) * fx;
                    double bottom = Channel(c, shift) * (1 - fx) + Channel(d, shift) * fx;
                    // The cast truncates, so 0.5 is added to round to nearest.
                    out |= static_cast<uint32_t>(top * (1 - fy) + bottom * fy + 0.5) << shift;
                }
                big.bits[y * 480 + x] = out;
            }
        }
    });

    std::printf("AlphaBlend 480x640, constant alpha: %.3f ms; per-pixel loop: %.3f ms; ratio %.1fx\n", blend,
                blendLoop, blendLoop / blend);
    std::printf("StretchBlt bilinear 240x320 -> 480x640: %.3f ms; per-pixel loop: %.3f ms; ratio %.1fx\n", stretch,
                stretchLoop, stretchLoop / stretch);
    std::printf("(targets: each at least as fast as its loop, ratio >= 1.0x)\n");
    return 0;
}
