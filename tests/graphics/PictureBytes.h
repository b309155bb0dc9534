#pragma once
// Pictures made in memory for the picture tests: 24-bit BMP files from a pixel function.

#include <functional>
#include <string>

#include "platform/device/Com.h"

namespace qmtest {

// rgb(x, y) gives 0x00RRGGBB for each pixel, rows from the top.
inline std::string MakeBmp(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    int stride = (w * 3 + 3) / 4 * 4;
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v);
        out += static_cast<char>(v >> 8);
    };
    out += "BM";
    u32(54 + stride * h);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(w));
    u32(static_cast<uint32_t>(h));
    u16(1);
    u16(24);
    for (int i = 0; i < 6; ++i) u32(0);
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            uint32_t c = rgb(x, y);
            row += static_cast<char>(c & 0xFF);
            row += static_cast<char>((c >> 8) & 0xFF);
            row += static_cast<char>((c >> 16) & 0xFF);
        }
        row.resize(stride, '\0');
        out += row;
    }
    return out;
}

// Starts COM for a test, as the application does at start-up.
struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComScope() { CoUninitialize(); }
};

}  // namespace qmtest
