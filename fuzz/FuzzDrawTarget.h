#pragma once
// A small 32-bit surface for fuzz targets to draw what they decoded into, made once.

#include "platform/gdi/WinGdi.h"

namespace fuzzing {

template <int Width, int Height>
HDC DrawTarget() {
    static HDC dc = [] {
        HDC target = CreateCompatibleDC(nullptr);
        SelectObject(target, CreateBitmap(Width, Height, 1, 32, nullptr));
        return target;
    }();
    return dc;
}

}  // namespace fuzzing
