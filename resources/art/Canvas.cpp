/*
 * Composes pictures in premultiplied float pixels and turns them into packed 32-bit ones at the
 * end. Shapes, text, pixel rectangles and other canvases all reach the pixel array through one
 * source-over blend, which also does the clipping, so later drawing covers earlier drawing. Text
 * is first rendered through GDI into a coverage mask that holds no colour, so one mask can be
 * drawn many times with different paints. Colours are straight at the interface: they are
 * multiplied by alpha on the way in and divided by it when read back or copied to another canvas.
 */
#include "art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/WinGdi.h"

namespace art {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
uint32_t Pack(float r, float g, float b) {
    return 0xFF000000u | (uint32_t(Byte(r)) << 16) | (uint32_t(Byte(g)) << 8) | Byte(b);
}

}  // namespace

Colour Rgb(int r, int g, int b) { return Colour{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
Colour Rgba(int r, int g, int b, float alpha) { return Colour{r / 255.0f, g / 255.0f, b / 255.0f, alpha}; }
Colour Mix(const Colour& a, const Colour& b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Colour WithAlpha(Colour c, float alpha) {
    c.a = alpha;
    return c;
}

TextMask RenderText(const std::u16string& text, int pixelHeight, bool bold) {
    TextMask out;
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW lf{};
    // A negative height asks GDI for the character height; a positive one would mean the cell
    // height, with internal leading included.
    lf.lfHeight = -pixelHeight;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfQuality = ANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // A margin on every side catches strokes that reach out of the cell.
    int margin = pixelHeight / 2 + 2;
    // The margin lies on both sides of the advance, which lets DrawText recover it from width and
    // advance alone. A height of 52 gives a margin of 28.
    out.width = extent.cx + 2 * margin;
    out.height = tm.tmHeight + 2 * margin;
    out.baseline = margin + tm.tmAscent;
    out.advance = extent.cx;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = out.width;
    // A negative height makes the bitmap top-down, so row 0 is the top one and the pixels can be
    // copied to the mask in order.
    info.bmiHeader.biHeight = -out.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // White text on a zeroed background makes each colour channel equal the glyph's coverage, so
    // reading green alone is enough below.
    std::memset(bits, 0, static_cast<size_t>(out.width) * out.height * 4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    ExtTextOutW(dc, margin, margin, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < out.coverage.size(); ++i) out.coverage[i] = static_cast<uint8_t>((p[i] >> 8) & 0xFF);
    // The bounds start inside out and shrink onto pixels above 24, so faint smoothing does not
    // shift the centring. Right and bottom are exclusive. With no ink at all they stay (width, 0),
    // whose midpoint is still the middle of the mask.
    out.inkLeft = out.width, out.inkTop = out.height;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (out.coverage[static_cast<size_t>(y) * out.width + x] > 24) {
                out.inkLeft = std::min(out.inkLeft, x), out.inkTop = std::min(out.inkTop, y);
                out.inkRight = std::max(out.inkRight, x + 1), out.inkBottom = std::max(out.inkBottom, y + 1);
            }

    // GDI objects must be deselected before they are deleted, hence the old ones go back in first.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    return out;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

// Source-over on premultiplied values; pixels outside the canvas are dropped here, so callers need
// not clip. Half-covering an empty pixel with opaque white gives 0.5 in every component, and doing
// it again gives 0.5 + 0.5 * 0.5 = 0.75.
void Canvas::Blend(int x, int y, const Colour& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    Px& p = px_[static_cast<size_t>(y) * width_ + x];
    p.r = c.r * a + p.r * (1 - a);
    p.g = c.g * a + p.g * (1 - a);
    p.b = c.b * a + p.b * (1 - a);
    p.a = a + p.a * (1 - a);
}

void Canvas::Fill(const Colour& c) {
    // Replaces the pixels instead of blending, so a translucent colour also wipes out what was
    // there.
    for (Px& p : px_) p = Px{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Canvas::FillPixels(int x0, int y0, int x1, int y1, const Colour& c) {
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) Blend(x, y, c, 1.0f);
}

void Canvas::FillShape(const Shape& shape, const Colour& c) {
    FillShape(shape, [c](float, float) { return c; });
}

void Canvas::FillShape(const Shape& shape, const Paint& paint) {
    // Tiles far outside the shape are skipped: a shape's distance never exceeds the true
    // distance to its edge, so a tile whose centre is further out than its own half
    // diagonal (and the pixel of smoothing) holds nothing.
    constexpr int kTile = 8;
    // Half the diagonal of an 8-pixel tile is about 5.657, which makes the reach about 6.66.
    const float reach = kTile * 0.7072f + 1.0f;
    for (int ty = 0; ty < height_; ty += kTile)
        for (int tx = 0; tx < width_; tx += kTile) {
            if (shape(tx + kTile / 2.0f, ty + kTile / 2.0f) > reach) continue;
            for (int y = ty; y < std::min(height_, ty + kTile); ++y)
                for (int x = tx; x < std::min(width_, tx + kTile); ++x) {
                    float cx = x + 0.5f, cy = y + 0.5f;
                    // The distance is taken at the pixel's centre: on the edge it gives half
                    // coverage, half a pixel inside gives full and half a pixel outside gives
                    // none.
                    float coverage = Clamp01(0.5f - shape(cx, cy));
                    if (coverage > 0) Blend(x, y, paint(cx, cy), coverage);
                }
        }
}

void Canvas::DrawText(const TextMask& text, int x, int baselineY, const Colour& c) {
    DrawText(text, x, baselineY, [c](float, float) { return c; });
}

void Canvas::DrawText(const TextMask& text, int x, int baselineY, const Paint& paint) {
    // Half of width minus advance is the mask's left margin, so the pen position, not the mask's
    // edge, lands on x.
    int left = x - (text.width - text.advance) / 2;
    int top = baselineY - text.baseline;
    for (int j = 0; j < text.height; ++j)
        for (int i = 0; i < text.width; ++i) {
            uint8_t c = text.coverage[static_cast<size_t>(j) * text.width + i];
            // The paint is asked in canvas coordinates, so a gradient runs across the picture and
            // does not restart with each text.
            if (c) Blend(left + i, top + j, paint(left + i + 0.5f, top + j + 0.5f), c / 255.0f);
        }
}

void Canvas::DrawTextCentred(const TextMask& text, float cx, float cy, const Colour& c) {
    DrawTextCentred(text, cx, cy, [c](float, float) { return c; });
}

void Canvas::DrawTextCentred(const TextMask& text, float cx, float cy, const Paint& paint) {
    // Finds where the mask's own corner must go: ink from 28 to 128 has its middle at 78, so a
    // centre of 100 puts the left column at 22.
    int left = static_cast<int>(std::lround(cx - (text.inkLeft + text.inkRight) / 2.0f));
    int top = static_cast<int>(std::lround(cy - (text.inkTop + text.inkBottom) / 2.0f));
    // Adds back the margin and baseline that DrawText subtracts.
    DrawText(text, left + (text.width - text.advance) / 2, top + text.baseline, paint);
}

void Canvas::Draw(const Canvas& other, int x, int y, float opacity) {
    for (int j = 0; j < other.height_; ++j)
        for (int i = 0; i < other.width_; ++i) {
            const Px& p = other.px_[static_cast<size_t>(j) * other.width_ + i];
            // Skipping empty pixels also avoids dividing by a zero alpha below.
            if (p.a <= 0) continue;
            // Blend expects straight colour and multiplies by alpha itself; passing the stored
            // values would darken translucent pixels.
            Blend(x + i, y + j, Colour{p.r / p.a, p.g / p.a, p.b / p.a, p.a}, opacity);
        }
}

void Canvas::MaskAlpha(const std::function<float(float, float)>& mask) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Px& p = px_[static_cast<size_t>(y) * width_ + x];
            float m = Clamp01(mask(x + 0.5f, y + 0.5f));
            // Colour is scaled along with alpha to keep the pixel premultiplied.
            p.r *= m;
            p.g *= m;
            p.b *= m;
            p.a *= m;
        }
}

Colour Canvas::At(int x, int y) const {
    // There is no range check, so x and y must lie inside the canvas.
    const Px& p = px_[static_cast<size_t>(y) * width_ + x];
    if (p.a <= 0) return Colour{};
    return Colour{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Image Canvas::Flatten(const Colour& under) const {
    Image out{width_, height_, std::vector<uint32_t>(px_.size())};
    for (size_t i = 0; i < px_.size(); ++i) {
        const Px& p = px_[i];
        // The stored colour already carries its alpha, so only the backdrop is weighted. White at
        // alpha 0.25 over black gives 0.25, stored as 64.
        out.pixels[i] = Pack(p.r + under.r * (1 - p.a), p.g + under.g * (1 - p.a), p.b + under.b * (1 - p.a));
    }
    return out;
}

Image Canvas::Harden(const Colour& matte) const {
    Image out{width_, height_, std::vector<uint32_t>(px_.size())};
    for (size_t i = 0; i < px_.size(); ++i) {
        const Px& p = px_[i];
        out.pixels[i] =
            p.a < 0.5f ? 0u : Pack(p.r + matte.r * (1 - p.a), p.g + matte.g * (1 - p.a), p.b + matte.b * (1 - p.a));
    }
    return out;
}

}  // namespace art
