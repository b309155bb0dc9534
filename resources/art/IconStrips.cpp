// The toolbar icon strips: one square a function, in the order the styles cut them.
// Normal strips are ink on the reading toolbar (the classic one with a light emboss);
// pressed strips, shared by both looks, are white on a blue tile.

#include "art/Painters.h"
#include "art/Palette.h"
#include "art/Pictograms.h"
#include "art/Shapes.h"

namespace art {

Image PaintIconStrip(const PictureSpec& spec) {
    bool pressed = spec.art == Art::ToolbarPressedIcons || spec.art == Art::PictureToolbarPressedIcons;
    bool classic = spec.look == Look::Classic;
    const std::vector<int>& functions =
        spec.art == Art::ToolbarIcons || spec.art == Art::ToolbarPressedIcons ? ToolbarSquares() : PictureToolbarSquares();
    float size = static_cast<float>(spec.height);
    Canvas c(spec.width, spec.height);
    for (size_t i = 0; i < functions.size(); ++i) {
        float x = size * static_cast<float>(i);
        Shape glyph = FunctionPictogram(functions[i], x, 0, size);
        if (pressed) {
            float inset = size / 24, radius = size / 8;
            c.FillShape(Box(x + inset, inset, x + size - inset, size - inset, radius),
                        VerticalGradient(0, Rgb(64, 142, 228), size, palette::AccentDark()));
            c.FillShape(glyph, palette::White());
            continue;
        }
        if (classic) c.FillShape(Translate(glyph, 0, size / 24), Rgba(255, 255, 255, 0.75f));
        c.FillShape(glyph, palette::ToolbarInk(classic));
    }
    // The pressed tile's edge is hardened against its own colour, so it shows no fringe
    // on either toolbar.
    return c.Harden(pressed ? palette::Accent() : palette::ToolbarMatte(classic));
}

}  // namespace art
