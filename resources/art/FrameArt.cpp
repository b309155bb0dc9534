// The message box, the picture preview's frame and the pop-up menu with its buttons.
// Their nine-grid edges keep every pixel along the edge alike, so stretching or tiling
// them shows no joint, and their corners are drawn within the margins.

#include "art/Painters.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

Image MessageBox(const PictureSpec& spec) {
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    Canvas c(spec.width, spec.height);
    Shape panel = Box(0, 0, w, h, 10);
    c.FillShape(panel, ChromeEdge(false));
    c.FillShape(Grow(panel, -1), Rgb(84, 91, 101));
    c.FillShape(Grow(panel, -2), Rgb(46, 50, 57));
    return c.Harden(SettingsBack());
}

// The frame is drawn over a light fill, so it keeps square corners.
Image PreviewFrame(const PictureSpec& spec) {
    int w = spec.width, h = spec.height;
    Canvas c(w, h);
    c.FillPixels(0, 0, w, h, ChromeEdge(false));
    c.FillPixels(1, 1, w - 1, h - 1, Rgb(62, 67, 75));
    c.FillPixels(2, 2, w - 2, h - 2, Rgb(46, 50, 57));
    const int* m = spec.centre;
    int left = m[0], top = m[1], right = w - m[2], bottom = h - m[3];
    c.FillPixels(left - 2, top - 2, w - right + 2, h - bottom + 2, Rgb(20, 22, 26));
    c.FillPixels(left - 1, top - 1, w - right + 1, h - bottom + 1, Rgb(236, 238, 241));
    // The inside is never drawn; it is left transparent.
    Image out = c.Harden(Rgb(216, 233, 236));
    for (int y = top; y < h - bottom; ++y)
        for (int x = left; x < w - right; ++x) out.pixels[static_cast<size_t>(y) * w + x] = 0;
    return out;
}

// The menu's body colour, which the head fades into.
Colour MenuBody(bool classic) { return classic ? Rgb(68, 77, 90) : Rgb(38, 42, 48); }

Image PopupMenuHead(const PictureSpec& spec, bool classic) {
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    Canvas c(spec.width, spec.height);
    Shape head = Box(0, 0, w, h + 20, 12);
    c.FillShape(head, classic ? Rgb(150, 160, 174) : Rgb(82, 88, 98));
    // The fade ends where the centre starts, so the rows that may repeat are all alike.
    c.FillShape(Grow(head, -1), VerticalGradient(1, classic ? Rgb(104, 115, 130) : Rgb(56, 61, 69),
                                                 static_cast<float>(spec.centre[1]), MenuBody(classic)));
    return c.Harden(SettingsBack());
}

struct ButtonColours {
    Colour top, bottom, edge, shine;
};

ButtonColours ButtonLook(Art art, bool classic) {
    switch (art) {
    case Art::PopupBlueButton:
        return classic ? ButtonColours{Rgb(74, 138, 210), Rgb(28, 84, 156), Rgb(14, 44, 90), Rgb(150, 196, 240)}
                       : ButtonColours{Rgb(76, 152, 236), Rgb(38, 112, 204), Rgb(26, 86, 164), Rgb(124, 182, 246)};
    case Art::PopupGreenButton:
        return classic ? ButtonColours{Rgb(82, 164, 104), Rgb(34, 110, 60), Rgb(16, 62, 32), Rgb(156, 214, 170)}
                       : ButtonColours{Rgb(72, 178, 108), Rgb(38, 140, 76), Rgb(26, 108, 56), Rgb(124, 212, 152)};
    default:
        return classic ? ButtonColours{Rgb(112, 122, 136), Rgb(72, 81, 94), Rgb(26, 30, 38), Rgb(164, 174, 188)}
                       : ButtonColours{Rgb(76, 81, 90), Rgb(56, 60, 68), Rgb(24, 26, 30), Rgb(100, 106, 116)};
    }
}

Image PopupButton(const PictureSpec& spec, bool classic) {
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height);
    ButtonColours look = ButtonLook(spec.art, classic);
    Canvas c(spec.width, spec.height);
    Shape button = Box(0, 0, w, h, classic ? 4.0f : 8.0f);
    c.FillShape(button, look.edge);
    if (classic) {
        // A one-pixel bevel: light above and left, dark below and right.
        c.FillShape(Grow(button, -1), look.shine);
        c.FillShape(Translate(Grow(button, -1.5f), 0.5f, 0.5f), Mix(look.bottom, look.edge, 0.5f));
        c.FillShape(Grow(button, -2), VerticalGradient(2, look.top, h - 2, look.bottom));
    } else {
        c.FillShape(Grow(button, -1), VerticalGradient(1, look.top, h - 1, look.bottom));
        c.FillShape(Intersect(Grow(button, -1), Box(0, 1, w, 2)), look.shine);
    }
    return c.Harden(MenuBody(classic));
}

}  // namespace

Image PaintFrame(const PictureSpec& spec) {
    bool classic = spec.look == Look::Classic;
    switch (spec.art) {
    case Art::MessageBox: return MessageBox(spec);
    case Art::PreviewFrame: return PreviewFrame(spec);
    case Art::PopupMenuHead: return PopupMenuHead(spec, classic);
    case Art::PopupMenu: {
        Canvas c(spec.width, spec.height);
        c.Fill(MenuBody(classic));
        return c.Flatten(MenuBody(classic));
    }
    default: return PopupButton(spec, classic);
    }
}

}  // namespace art
