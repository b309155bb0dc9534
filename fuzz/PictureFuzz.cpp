// Arbitrary bytes to every picture decoder (JPEG's also reduced, and its header alone),
// and what decodes drawn stretched and blended into a small surface.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/gdi/WinGdi.h"
#include "platform/imaging/Picture.h"

namespace {

void Draw(const imaging::Picture& p) {
    static HDC target = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, CreateBitmap(16, 16, 1, 32, nullptr));
        SetStretchBltMode(dc, BILINEAR);
        return dc;
    }();
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, p.Bitmap());
    StretchBlt(target, 0, 0, 16, 16, source, 0, 0, p.Width(), p.Height(), SRCCOPY);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target, 2, 2, 9, 7, source, 1, 1, p.Width(), p.Height(), blend);
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Decoder = std::unique_ptr<imaging::Picture> (*)(const uint8_t*, size_t);
    for (Decoder decode : {+[](const uint8_t* d, size_t n) { return imaging::DecodePicture(d, n); },
                           +[](const uint8_t* d, size_t n) { return imaging::DecodeJpeg(d, n); },
                           // Reduced: to at least 8 x 8, and as far as it goes.
                           +[](const uint8_t* d, size_t n) { return imaging::DecodeJpeg(d, n, {8, 8}); },
                           +[](const uint8_t* d, size_t n) { return imaging::DecodeJpeg(d, n, {1, 1}); },
                           imaging::DecodePng, imaging::DecodeGif, imaging::DecodeBmp}) {
        std::unique_ptr<imaging::Picture> picture = decode(data, size);
        if (picture) Draw(*picture);
    }
    int width = 0, height = 0;
    imaging::ReadJpegSize(data, size, &width, &height);
    return 0;
}
