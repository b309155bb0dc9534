#pragma once
// Blending of 0xAARRGGBB pixels, two channels at a time, each product divided by 255
// with exact rounding (so alpha 0 keeps the destination and 255 gives the source).

#include <cstdint>

namespace gdi {

// Each of the four channels times a / 255.
inline uint32_t ScalePixel(uint32_t p, uint32_t a) {
    uint32_t rb = (p & 0x00FF00FF) * a + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t ag = ((p >> 8) & 0x00FF00FF) * a + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// (s × a + d × (255 − a)) / 255 per channel.
inline uint32_t BlendConstant(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t na = 255 - a;
    uint32_t rb = (s & 0x00FF00FF) * a + (d & 0x00FF00FF) * na + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t ag = ((s >> 8) & 0x00FF00FF) * a + ((d >> 8) & 0x00FF00FF) * na + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// Rows of pixels blended over d: with one constant alpha, and with a premultiplied source
// whose own alpha is scaled by a constant alpha first.
void BlendRowConstant(const uint32_t* s, uint32_t* d, int n, uint32_t alpha);
void BlendRowPremultiplied(const uint32_t* s, uint32_t* d, int n, uint32_t alpha);

}  // namespace gdi
