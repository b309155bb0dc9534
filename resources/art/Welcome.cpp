// The welcome picture: the splash screen, and the page behind the bars while no book is
// open. Calm: a soft gradient, the emblem and the program's name.

#include <algorithm>
#include <cmath>

#include "art/Painters.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

Image PaintWelcome(const PictureSpec& spec) {
    bool classic = spec.look == Look::Classic;
    float w = static_cast<float>(spec.width), h = static_cast<float>(spec.height), u = w / 480;
    Canvas c(spec.width, spec.height);
    Colour top = classic ? Rgb(74, 86, 102) : Rgb(250, 251, 253);
    Colour bottom = classic ? Rgb(34, 40, 50) : Rgb(222, 231, 243);
    // A soft glow behind the emblem, fading smoothly into the gradient.
    Colour glow = classic ? Rgb(104, 126, 156) : Rgb(255, 255, 255);
    float gx = w / 2, gy = 250 * u, reach = 230 * u;
    c.FillShape(Box(-1, -1, w + 1, h + 1), [=](float x, float y) {
        Colour base = Mix(top, bottom, y / h);
        float d = std::min(1.0f, std::hypot(x - gx, y - gy) / reach);
        float t = (1 - d) * (1 - d) * (classic ? 0.45f : 0.85f);
        return Mix(base, glow, t);
    });

    float emblem = 200 * u;
    DrawEmblem(c, (w - emblem) / 2, 150 * u, emblem, classic);

    Colour name = classic ? Rgb(232, 237, 244) : Rgb(44, 56, 74);
    Colour sub = classic ? Rgb(170, 182, 198) : Rgb(112, 124, 142);
    c.DrawTextCentred(RenderText(u"Quillmere", static_cast<int>(48 * u), true), w / 2, 400 * u, name);
    c.FillShape(FlatLine(Pt{w / 2 - 60 * u, 438 * u}, Pt{w / 2 + 60 * u, 438 * u}, 2 * u), palette::Accent());
    c.DrawTextCentred(RenderText(u"电子书阅读器", static_cast<int>(20 * u), false), w / 2, 466 * u, sub);
    return c.Flatten(top);
}

}  // namespace art
