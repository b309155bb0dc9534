#pragma once
// The generator's drawing surface: premultiplied colour in floats, shapes filled by
// their signed distance (one pixel of smoothing at the edge), text from the program's
// own font layer, and the step that turns it into the pixels a GIF can hold.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

// Straight (not premultiplied) colour, 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};
Colour Rgb(int r, int g, int b);
Colour Rgba(int r, int g, int b, float alpha);
// a + (b - a) * t, component by component.
Colour Mix(const Colour& a, const Colour& b, float t);
Colour WithAlpha(Colour c, float alpha);

// Distance from a point to a shape's edge, negative inside.
using Shape = std::function<float(float x, float y)>;
// Colour at a point (for gradients); a plain colour converts to one.
using Paint = std::function<Colour(float x, float y)>;

// Pixels as 0xAARRGGBB with alpha either 0 or 255.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Coverage (0..255) of rendered text; (originX, baseline) is where the pen started.
struct TextMask {
    int width = 0, height = 0;
    int baseline = 0;   // row of the baseline
    int advance = 0;    // width the text takes along the line
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // bounds of the covered pixels
    std::vector<uint8_t> coverage;
};
// Renders text with the program's font layer (the built-in CJK face) at a character
// height in pixels; bold thickens the strokes.
TextMask RenderText(const std::u16string& text, int pixelHeight, bool bold);

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const Colour& c);
    // Whole pixels [x0, x1) x [y0, y1), drawn over what is there.
    void FillPixels(int x0, int y0, int x1, int y1, const Colour& c);
    void FillShape(const Shape& shape, const Colour& c);
    void FillShape(const Shape& shape, const Paint& paint);
    // Text whose left end of the baseline is at (x, baselineY).
    void DrawText(const TextMask& text, int x, int baselineY, const Colour& c);
    void DrawText(const TextMask& text, int x, int baselineY, const Paint& paint);
    // Text whose inked pixels are centred on (cx, cy), rounded to whole pixels.
    void DrawTextCentred(const TextMask& text, float cx, float cy, const Paint& paint);
    void DrawTextCentred(const TextMask& text, float cx, float cy, const Colour& c);
    // Another canvas over this one, its top-left corner at (x, y), faded by opacity.
    void Draw(const Canvas& other, int x, int y, float opacity = 1.0f);
    // Multiplies the alpha of every pixel by mask(x, y) (0..1).
    void MaskAlpha(const std::function<float(float x, float y)>& mask);

    Colour At(int x, int y) const;  // straight colour

    // For opaque pictures: everything composed over the colour given.
    Image Flatten(const Colour& under) const;
    // For transparent pictures: a pixel at least half covered becomes opaque, its colour
    // composed over the matte (the colour the picture usually sits on), the rest fully
    // transparent; so no edge carries a fringe of partial alpha.
    Image Harden(const Colour& matte) const;

private:
    struct Px {
        float r = 0, g = 0, b = 0, a = 0;  // premultiplied
    };
    void Blend(int x, int y, const Colour& c, float coverage);

    int width_, height_;
    std::vector<Px> px_;
};

}  // namespace art
