#include "books/ImageLink.h"

namespace {

// limit / along * across in single precision, truncated toward zero.
uint32_t Scaled(uint32_t limit, uint32_t along, uint32_t across) {
    return static_cast<uint32_t>(static_cast<float>(limit) / static_cast<float>(along) * static_cast<float>(across));
}

}  // namespace

int ImageLink::FitInto(uint32_t maxWidth, uint32_t maxHeight) {
    const uint32_t w = naturalWidth, h = naturalHeight;
    if (w == 0 || h == 0) return 0;
    uint32_t dw = w, dh = h;
    // The longer side is held to its limit first, then the other one if it still overflows.
    if (h < w) {
        if (maxWidth < w) {
            dw = maxWidth;
            dh = Scaled(maxWidth, w, h);
        }
        if (dh > maxHeight) {
            dw = Scaled(maxHeight, h, w);
            dh = maxHeight;
        }
    } else {
        if (maxHeight < h) {
            dw = Scaled(maxHeight, h, w);
            dh = maxHeight;
        }
        if (dw > maxWidth) {
            dw = maxWidth;
            dh = Scaled(maxWidth, w, h);
        }
    }
    displayWidth = dw;
    displayHeight = dh;
    return 1;
}
