// The main menu's banner: the emblem and the program's name on a light band. It plays
// the name appearing, then a page of the book turning, then a shine across the name,
// and rests between them.

#include <cmath>

#include "art/GifWriter.h"
#include "art/Painters.h"
#include "art/Palette.h"
#include "art/PictureCatalogue.h"
#include "art/ProgramFiles.h"
#include "art/Shapes.h"

namespace art {

namespace {

struct Moment {
    float reveal = 1;     // 0 nothing of the name shown .. 1 all of it
    float pageTurn = 0;   // 0 and 1 rest, between them the page is turning
    float shine = -1;     // position of the shine across the name (0..1), -1 none
};

Image DrawBanner(const Moment& m) {
    const float w = kBannerWidth, h = kBannerHeight;
    Canvas c(kBannerWidth, kBannerHeight);
    c.FillShape(Box(-1, -1, w + 1, h + 1), VerticalGradient(0, Rgb(255, 255, 255), h, Rgb(230, 237, 247)));
    c.FillPixels(0, kBannerHeight - 2, kBannerWidth, kBannerHeight, Rgb(200, 212, 228));
    // Strokes of the emblem stay two pixels wide or more, so the half-width banner of a
    // small screen keeps them.
    DrawEmblem(c, 22, 6, 84, false, m.pageTurn, 1.5f);

    static const TextMask name = RenderText(u"Quillmere", 52, true);
    const float nameLeft = 124, slide = 14 * (1 - m.reveal);
    Colour ink = Rgb(40, 52, 70);
    float shineX = nameLeft + m.shine * (name.advance + 80) - 40;
    Paint letters = [&](float x, float y) {
        Colour col = ink;
        if (m.shine >= 0) {
            float d = std::fabs(x - (shineX + (h / 2 - y) * 0.45f));
            if (d < 16) col = Mix(col, palette::Accent(), 0.85f * (1 - d / 16));
        }
        return WithAlpha(col, m.reveal);
    };
    c.DrawTextCentred(name, nameLeft - slide + name.advance / 2.0f, h / 2 - 1, letters);
    return c.Flatten(Rgb(255, 255, 255));
}

}  // namespace

std::string MakeBanner() {
    std::vector<AnimationFrame> frames;
    auto add = [&](const Moment& m, int delayCs) { frames.push_back({DrawBanner(m), delayCs}); };
    for (int i = 1; i <= 6; ++i) add(Moment{i / 6.0f, 0, -1}, i < 6 ? 7 : 150);
    for (int i = 1; i <= 5; ++i) add(Moment{1, i / 6.0f, -1}, 7);
    add(Moment{}, 100);
    for (int i = 0; i <= 6; ++i) add(Moment{1, 0, i / 6.0f}, 5);
    add(Moment{}, 400);
    return EncodeAnimation(frames);
}

}  // namespace art
