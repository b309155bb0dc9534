// Switches, choice marks, progress tracks, bars and highlights. Pictures that are tiled
// or stretched keep every column alike (and, where tiled both ways, every row), so
// neither shows a joint; one picture serves both screen sets where the element table
// names one id, so its features sit on pairs of rows that survive halving.

#include <cmath>

#include "art/Painters.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// Rows painted one colour each: colour(y) for row y, across the whole width.
Image Rows(const PictureSpec& spec, const std::function<Colour(int y)>& colour) {
    Canvas c(spec.width, spec.height);
    for (int y = 0; y < spec.height; ++y) c.FillPixels(0, y, spec.width, y + 1, colour(y));
    return c.Flatten(SettingsBack());
}

Colour Ramp(int y, int y0, int y1, const Colour& a, const Colour& b) {
    if (y1 <= y0) return a;
    float t = static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
    return Mix(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
}

Image Switch(const PictureSpec& spec, bool on) {
    bool classic = spec.look == Look::Classic;
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height), u = h / 40;
    Canvas c(spec.width, spec.height);
    if (!classic) {
        float r = h / 2 - 2 * u;
        Shape track = Box(2 * u, 2 * u, w - 2 * u, h - 2 * u, r);
        c.FillShape(track, on ? Accent() : Rgb(196, 200, 207));
        float kx = on ? w - h / 2 : h / 2, kr = r - 2.5f * u;
        c.FillShape(Circle(kx, h / 2 + u, kr), Rgba(0, 0, 0, 0.18f));
        c.FillShape(Circle(kx, h / 2, kr), White());
        return c.Harden(SettingsBack());
    }
    // A sunken slot with a raised block that slides to the chosen end.
    Shape slot = Box(u, 4 * u, w - u, h - 4 * u, 3 * u);
    c.FillShape(slot, Rgb(86, 94, 106));
    c.FillShape(Grow(slot, -u), on ? VerticalGradient(0, Rgb(44, 108, 182), h, Rgb(70, 140, 214))
                                   : VerticalGradient(0, Rgb(150, 156, 166), h, Rgb(182, 188, 196)));
    float bw = w * 0.45f, bx = on ? w - u - bw : u;
    // The uncovered part of the slot carries the state's mark: a bar for on, a ring for off.
    float mx = on ? (u + w - u - bw) / 2 : (u + bw + w - u) / 2;
    if (on) c.FillShape(FlatLine(Pt{mx, 13 * u}, Pt{mx, h - 13 * u}, 3 * u), White());
    else c.FillShape(Ring(mx, h / 2, 5 * u, 2.5f * u), Rgb(96, 104, 116));
    Shape block = Box(bx, u, bx + bw, h - u, 3 * u);
    c.FillShape(block, Rgb(58, 64, 74));
    c.FillShape(Grow(block, -u), Rgb(250, 251, 252));
    c.FillShape(Grow(block, -2 * u), VerticalGradient(0, Rgb(232, 235, 239), h, Rgb(196, 201, 208)));
    for (float gx = -3; gx <= 3; gx += 3)  // grip lines
        c.FillShape(FlatLine(Pt{bx + bw / 2 + gx * u, 13 * u}, Pt{bx + bw / 2 + gx * u, h - 13 * u}, u),
                    Rgb(120, 128, 140));
    return c.Harden(SettingsBack());
}

Image ChoiceMark(const PictureSpec& spec) {
    float s = static_cast<float>(spec.width), u = s / 36;
    Canvas c(spec.width, spec.height);
    std::vector<Pt> tick = {{10 * u, 18.5f * u}, {15.5f * u, 24 * u}, {26.5f * u, 12.5f * u}};
    if (spec.look == Look::Classic) {
        c.FillShape(Circle(s / 2, s / 2, s / 2 - u), Rgb(86, 94, 106));
        c.FillShape(Circle(s / 2, s / 2, s / 2 - 2.5f * u), VerticalGradient(0, Rgb(214, 219, 226), s, White()));
        c.FillShape(Circle(s / 2, s / 2, 8 * u), VerticalGradient(0, Rgb(70, 140, 214), s, Rgb(30, 92, 168)));
    } else {
        c.FillShape(Circle(s / 2, s / 2, s / 2 - u), Accent());
        c.FillShape(Polyline(tick, 3.2f * u), White());
    }
    return c.Harden(SettingsBack());
}

Image Track(const PictureSpec& spec, bool front) {
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    float r = h / 2;  // the caps are centred on the middle row boundary, so the rows either side match
    Canvas c(spec.width, spec.height);
    Shape pill = Box(0, 0, w, h, r);
    if (front) {
        c.FillShape(pill, AccentDark());
        c.FillShape(Grow(pill, -1), VerticalGradient(0, Rgb(92, 162, 238), h, Rgb(40, 116, 204)));
    } else {
        c.FillShape(pill, Rgb(176, 181, 189));
        c.FillShape(Grow(pill, -1), VerticalGradient(0, Rgb(204, 208, 214), h, Rgb(226, 229, 233)));
    }
    return c.Harden(SettingsBack());
}

Image EditBox(const PictureSpec& spec) {
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    Canvas c(spec.width, spec.height);
    Shape box = Box(0, 0, w, h, 4);
    c.FillShape(box, Rgb(150, 157, 168));
    c.FillShape(Grow(box, -1), White());
    c.FillPixels(5, 1, spec.width - 5, 2, Rgb(226, 229, 233));  // a faint inner shadow at the top
    return c.Harden(ToolbarMatte(false));
}

// The reading screen's caption bar: dark, with a crisp line along its bottom edge.
Image TaskBar(const PictureSpec& spec) {
    int h = spec.height;
    if (spec.look == Look::Classic)
        return Rows(spec, [h](int y) {
            if (y == 0) return Rgb(124, 134, 148);
            if (y == h - 1) return Rgb(22, 26, 32);
            return Ramp(y, 1, h - 2, Rgb(86, 96, 110), Rgb(54, 62, 74));
        });
    Canvas c(spec.width, h);
    for (int y = 0; y < h; ++y)
        c.FillPixels(0, y, spec.width, y + 1, y == h - 1 ? ChromeEdge(false) : Ramp(y, 0, h - 2, Rgb(50, 55, 62), Chrome(false)));
    return c.Harden(Chrome(false));
}

Image TaskBarHighlight(const PictureSpec& spec) {
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    Canvas c(spec.width, spec.height);
    c.FillShape(Box(1.5f, 3.5f, w - 1.5f, h - 3.5f, 5.5f), VerticalGradient(3, Rgb(238, 241, 245), h - 3, Rgb(214, 220, 229)));
    return c.Harden(Chrome(false));
}

Image ToolbarSeparator(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    int margin = spec.height / 6;
    c.FillPixels(0, margin, 1, spec.height - margin, Rgb(206, 210, 216));
    c.FillPixels(1, margin, 2, spec.height - margin, White());
    return c.Harden(ToolbarMatte(false));
}

// The tint laid over a page as it turns: warm paper, shaded towards the spine.
Image PageTint(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    c.FillShape(Box(-1, -1, w + 1, h + 1), [w, h](float x, float y) {
        float t = x / w;
        Colour shade = Mix(Rgb(120, 98, 70), Rgb(238, 226, 204), std::sqrt(t));
        float v = 1.0f - 0.08f * std::fabs(y / h - 0.5f) * 2;
        return Colour{shade.r * v, shade.g * v, shade.b * v, 1};
    });
    return c.Flatten(White());
}

}  // namespace

Image PaintControl(const PictureSpec& spec) {
    bool classic = spec.look == Look::Classic;
    int h = spec.height;
    switch (spec.art) {
    case Art::SwitchOn: return Switch(spec, true);
    case Art::SwitchOff: return Switch(spec, false);
    case Art::OptionButton: return ChoiceMark(spec);
    case Art::ProgressBack: return Track(spec, false);
    case Art::ProgressFront: return Track(spec, true);
    case Art::EditBox: return EditBox(spec);
    case Art::TaskBar: return TaskBar(spec);
    case Art::TaskBarHighlight: return TaskBarHighlight(spec);
    case Art::ToolbarSeparator: return ToolbarSeparator(spec);
    case Art::PageTint: return PageTint(spec);
    case Art::CaptionBar:
        if (classic)  // stretched at exactly its height: bevel lines stay one pixel
            return Rows(spec, [h](int y) {
                if (y == 0) return Rgb(236, 240, 245);
                if (y == h - 1) return Rgb(112, 121, 134);
                return Ramp(y, 1, h - 2, Rgb(206, 213, 222), Rgb(170, 180, 193));
            });
        return Rows(spec, [](int) { return Rgb(226, 233, 242); });
    case Art::TextToolbar:
        if (classic)
            return Rows(spec, [](int y) {
                if (y == 0) return Rgb(32, 37, 45);
                if (y == 1) return Rgb(132, 142, 156);
                return Ramp(y, 2, 50, Rgb(94, 104, 118), Rgb(62, 70, 82));
            });
        return Rows(spec, [](int y) {
            if (y == 0) return Rgb(26, 28, 32);
            if (y == 1) return Rgb(72, 77, 85);
            return Rgb(50, 54, 61);
        });
    case Art::TextToolbarHighlight:
        return Rows(spec, [](int y) { return y < 2 ? Accent() : Ramp(y, 2, 50, Rgb(226, 237, 251), Rgb(204, 223, 247)); });
    case Art::ListHighlight:
        if (classic)
            return Rows(spec, [h](int y) {
                if (y < 2) return Rgb(214, 224, 238);
                if (y >= h - 2) return Rgb(124, 146, 178);
                return Ramp(y, 2, h - 3, Rgb(184, 201, 224), Rgb(156, 178, 208));
            });
        return Rows(spec, [h](int y) { return Ramp(y, 0, h - 1, Rgb(222, 235, 251), Rgb(200, 221, 247)); });
    case Art::ReaderToolbar:
        if (classic)  // tiled: a small screen shows only the top half of it
            return Rows(spec, [](int y) {
                if (y == 0) return Rgb(104, 112, 124);
                if (y == 1) return Rgb(240, 243, 247);
                return Ramp(y, 2, 57, ToolbarTop(true), ToolbarBottom(true));
            });
        return Rows(spec, [](int y) { return y < 2 ? Rgb(208, 212, 218) : Ramp(y, 2, 57, ToolbarTop(false), ToolbarBottom(false)); });
    default:
        return Rows(spec, [](int) { return Rgb(255, 0, 255); });
    }
}

}  // namespace art
