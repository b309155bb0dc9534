#pragma once
// A landscape of our own for the picture tests: sky, sun, hills, a tiled field and a
// signpost, with fine detail so that scaling and placement show.

#include <cmath>
#include <cstdint>
#include <string>

#include "support/JpegFiles.h"

namespace qmtest {

// The colour (0xRRGGBB) at (x, y) of a w x h scene whose field is mixed with tint.
inline uint32_t ScenePixel(int x, int y, int w, int h, uint32_t tint) {
    double u = double(x) / w, v = double(y) / h;
    double hill = 0.55 + 0.08 * std::sin(u * 9.0) + 0.04 * std::sin(u * 23.0 + 1.0);
    auto mix = [](uint32_t a, uint32_t b, double t) {
        auto c = [&](int shift) { return uint32_t(((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t) << shift; };
        return c(16) | c(8) | c(0);
    };
    double sx = u - 0.75, sy = v - 0.2;
    if (sx * sx * w * w + sy * sy * h * h < 0.0049 * w * w) return 0xFFD84A;
    if (v < hill) return mix(0x3A6FC4, 0xCFE4F7, v / hill);
    if (std::fabs(u - 0.2) < 0.006 && v < 0.85) return 0x5A3A1A;
    bool tile = (int(u * 40) + int((v - hill) * 60)) % 2;
    return mix(tile ? 0x3F8F3A : 0x6DB04B, tint, 0.25);
}

inline std::string SceneJpeg(int w, int h, uint32_t tint) {
    return EncodeJpeg(w, h, [=](int x, int y) { return ScenePixel(x, y, w, h, tint); });
}

}  // namespace qmtest
