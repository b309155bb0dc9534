// Arbitrary bytes as a skin file beside a few pictures: the external style loads it
// or keeps its defaults, and every element then draws at any size without harm.

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "FuzzProgramFolder.h"
#include "graphics/UIStyle.h"
#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/WinGdi.h"

namespace {

// A 24-bit BMP of w x h pixels in a few colours.
std::string Bmp(int w, int h) {
    int stride = (w * 3 + 3) / 4 * 4;
    std::string out = "BM";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
    };
    u32(54 + stride * h);
    u32(0);
    u32(54);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h));
    u32(1 | 24 << 16);
    for (int i = 0; i < 6; ++i) u32(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) out += char(x < w * 3 ? (x * 37 + y * 11) : 0);
    return out;
}

HDC Target() {
    static HDC dc = [] {
        HDC target = CreateCompatibleDC(nullptr);
        SelectObject(target, CreateBitmap(64, 48, 1, 32, nullptr));
        return target;
    }();
    return dc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    fuzzing::MakeProgramFolder();
    for (auto [name, w, h] : {std::tuple{"wide.bmp", 40, 12}, {"square.bmp", 16, 16}, {"dot.bmp", 1, 1}}) {
        std::string bytes = Bmp(w, h);
        fuzzing::WriteProgramFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    fuzzing::WriteProgramFile("broken.png", reinterpret_cast<const uint8_t*>("\x89PNG\r\n\x1a\n"), 8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteProgramFile("Skin.qms", data, size);
    CExternalUIStyle style;
    style.LoadSkinFile(HostPathToDevice(fuzzing::ProgramFolder() + "/Skin.qms").c_str());
    const RECT targets[] = {{0, 0, 64, 48}, {5, 3, 9, 40}, {0, 0, 1, 1}, {10, 10, 10, 10}, {30, 20, 2, 4}};
    for (int id = 0; id < kUIElementCount; ++id) {
        CSkinElement* element = style.GetElementById(id);
        for (const RECT& r : targets) element->Draw(Target(), r);
        int cx, cy;
        element->GetBorderSize(cx, cy);
    }
    return 0;
}
