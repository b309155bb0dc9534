// Arbitrary bytes as a skin file beside a few pictures: the external style loads it
// or keeps its defaults, and every element then draws at any size without harm.

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "../tests/graphics/PictureBytes.h"
#include "FuzzDrawTarget.h"
#include "FuzzProgramFolder.h"
#include "graphics/UIStyle.h"
#include "platform/files/WinFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    fuzzing::MakeProgramFolder();
    for (auto [name, w, h] : {std::tuple{"wide.bmp", 40, 12}, {"square.bmp", 16, 16}, {"dot.bmp", 1, 1}}) {
        std::string bytes = qmtest::MakeBmp(w, h, [](int x, int y) { return uint32_t(x * 0x0A1B2C + y * 0x302010); });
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
        for (const RECT& r : targets) element->Draw(fuzzing::DrawTarget<64, 48>(), r);
        int cx, cy;
        element->GetBorderSize(cx, cy);
    }
    return 0;
}
