#pragma once
// A colour of skins, pictures and fills: red, green and blue bytes and a reserved zero
// byte, the same bytes as a GDI colour value.

#include "platform/win/WinTypes.h"

struct RGBColour {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    BYTE reserved = 0;

    COLORREF ToColorRef() const { return RGB(red, green, blue); }
};

inline bool operator==(const RGBColour& a, const RGBColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.reserved == b.reserved;
}
inline bool operator!=(const RGBColour& a, const RGBColour& b) { return !(a == b); }
