// Icons of the file lists: a page with a coloured label for each book format (its name
// on large screens, its initial on small ones), folders, pictures, themes, fonts and
// bookmarks. Drawn on a grid of 24 units; they sit on the list rows.

#include <cmath>
#include <string>

#include "art/Painters.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// DrawFormat prints the whole label on a large icon but only label[0] on a small one, so a label
// needs at least one character.
struct Format {
    Art art;
    const char16_t* label;
    Colour colour;
};

// PaintFileIcon searches these rows by art. An art that has neither a row here nor a case of its
// own there leaves the canvas blank.
const Format kFormats[] = {
    {Art::TxtIcon, u"TXT", Rgb(64, 116, 188)},  {Art::UmdIcon, u"UMD", Rgb(226, 124, 36)},
    {Art::ChmIcon, u"CHM", Rgb(140, 88, 178)},  {Art::HtmlIcon, u"HTML", Rgb(214, 78, 48)},
    {Art::ZipIcon, u"ZIP", Rgb(150, 122, 56)},  {Art::PdfIcon, u"PDF", Rgb(196, 40, 44)},
    {Art::PdbIcon, u"PDB", Rgb(32, 144, 128)},  {Art::Fb2Icon, u"FB2", Rgb(44, 140, 204)},
    {Art::EpubIcon, u"EPUB", Rgb(86, 156, 56)}, {Art::RarIcon, u"RAR", Rgb(112, 84, 64)},
};

// Turns grid units into pixels for the functions below. u is the icon's width over 24 and serves
// both axes: a 48-pixel icon gets 2 pixels a unit. The canvas is held by reference, so it must
// outlive the pen.
struct Pen {
    Canvas& c;
    float u;
    bool classic;
    Pt P(float x, float y) const { return Pt{x * u, y * u}; }
    float S(float v) const { return v * u; }
    Shape Poly(std::vector<Pt> units) const {
        for (Pt& p : units) p = P(p.x, p.y);
        return Polygon(units);
    }
    Colour Edge() const { return classic ? Rgb(72, 80, 92) : Rgb(132, 138, 148); }
    // A filled shape with its outline of one unit.
    void Solid(const Shape& s, const Paint& fill) const {
        // The edge goes down half a unit too large and the fill half a unit too small, which
        // leaves a ring one unit wide centred on the shape's border. Shapes therefore lie on half
        // units: a side at 5.5 gets a ring from 5 to 6, whole pixels at width 24.
        c.FillShape(Grow(s, S(0.5f)), Edge());
        c.FillShape(Grow(s, -S(0.5f)), fill);
    }
    void Solid(const Shape& s, const Colour& fill) const {
        // The colour is captured by value, so the paint does not depend on the caller's reference.
        Solid(s, Paint([fill](float, float) { return fill; }));
    }
};

Colour Deepen(const Colour& c, bool classic) { return classic ? Mix(c, Rgb(40, 40, 48), 0.2f) : c; }

void DrawPage(const Pen& p) {
    Shape page = p.Poly({{5.5f, 2.5f}, {14.5f, 2.5f}, {19.5f, 7.5f}, {19.5f, 21.5f}, {5.5f, 21.5f}});
    Paint paper = p.classic ? VerticalGradient(0, White(), p.S(24), Rgb(222, 227, 234)) : Paint([](float, float) { return White(); });
    p.Solid(page, paper);
    // The folded corner is inset by half a unit to stay within the page's outline; the two lines
    // after it draw the fold's own edges.
    p.c.FillShape(Grow(p.Poly({{14.5f, 2.5f}, {14.5f, 7.5f}, {19.5f, 7.5f}}), -p.S(0.5f)), Rgb(214, 219, 226));
    p.c.FillShape(Line(p.P(14.5f, 2.5f), p.P(14.5f, 7.5f), p.S(1)), p.Edge());
    p.c.FillShape(Line(p.P(14.5f, 7.5f), p.P(19.5f, 7.5f), p.S(1)), p.Edge());
}

// The largest bold text of at most maxHeight pixels that fits the width.
TextMask FittedLabel(const std::u16string& text, int maxHeight, int width) {
    // Counts down to 6 and takes the first height whose advance fits. Text still too wide at 6 is
    // returned anyway, so a caller may get a wider mask than it asked for.
    for (int h = maxHeight; h > 5; --h) {
        TextMask m = RenderText(text, h, true);
        if (m.advance <= width) return m;
    }
    return RenderText(text, 6, true);
}

void DrawFormat(const Pen& p, const Format& f, bool large) {
    DrawPage(p);
    Colour band = Deepen(f.colour, p.classic);
    if (large) {
        for (float y : {6.5f, 9.5f})
            p.c.FillShape(FlatLine(p.P(8.5f, y), p.P(12.5f, y), p.S(1)), Rgb(196, 201, 208));
        Shape label = Box(p.S(1.5f), p.S(12), p.S(18.5f), p.S(20), p.S(1));
        p.c.FillShape(label, VerticalGradient(p.S(12), Mix(band, White(), 0.15f), p.S(20), band));
        // On a 48-pixel icon this starts at height 13 with 31 pixels of width. The box is 17 units
        // wide and the text may take 15.5, so 0.75 stays free on each side.
        TextMask text = FittedLabel(f.label, static_cast<int>(p.S(6.5f)), static_cast<int>(p.S(15.5f)));
        p.c.DrawTextCentred(text, p.S(10), p.S(16), White());
        return;
    }
    // Small: the label band with the format's initial.
    Shape label = Box(p.S(2), p.S(11), p.S(15), p.S(20), p.S(1));
    p.c.FillShape(label, band);
    // This height is in pixels, not units; it equals the band's 9 units at width 24.
    TextMask text = RenderText(std::u16string(1, f.label[0]), 9, true);
    p.c.DrawTextCentred(text, p.S(8.5f), p.S(15.5f), White());
}

void DrawFolder(const Pen& p, bool parent) {
    Colour back = p.classic ? Rgb(196, 150, 60) : Rgb(232, 172, 52);
    p.Solid(p.Poly({{2.5f, 4.5f}, {9.5f, 4.5f}, {11.5f, 6.5f}, {21.5f, 6.5f}, {21.5f, 19.5f}, {2.5f, 19.5f}}), back);
    Paint front = VerticalGradient(p.S(9), p.classic ? Rgb(236, 196, 110) : Rgb(255, 212, 102), p.S(20),
                                   p.classic ? Rgb(210, 166, 78) : Rgb(244, 186, 62));
    p.Solid(Box(p.S(2.5f), p.S(9.5f), p.S(21.5f), p.S(19.5f), p.S(1)), front);
    if (!parent) return;
    Colour arrow = p.classic ? Rgb(92, 64, 20) : White();
    p.c.FillShape(Line(p.P(12, 17), p.P(12, 12), p.S(1.5f)), arrow);
    p.c.FillShape(Polyline({p.P(9, 14.5f), p.P(12, 11.5f), p.P(15, 14.5f)}, p.S(1.5f)), arrow);
}

void DrawPicture(const Pen& p) {
    Shape frame = Box(p.S(2.5f), p.S(4.5f), p.S(21.5f), p.S(19.5f), p.S(1));
    p.Solid(frame, VerticalGradient(p.S(4), Rgb(110, 170, 232), p.S(18), Rgb(206, 230, 250)));
    // The same inset that Solid gives its fill, so clipping to it keeps the sun and the hills off
    // the outline. The hills need it: they run from 2 to 22, past the frame's sides at 2.5 and
    // 21.5.
    Shape inside = Grow(frame, -p.S(0.5f));
    p.c.FillShape(Intersect(inside, Circle(p.S(16.5f), p.S(8.5f), p.S(2))), Rgb(255, 210, 76));
    p.c.FillShape(Intersect(inside, p.Poly({{2, 20}, {9, 11}, {13, 16}, {15.5f, 13.5f}, {22, 20}})),
                  p.classic ? Rgb(64, 132, 80) : Rgb(72, 164, 92));
}

void DrawTheme(const Pen& p) {
    Shape palette = Subtract(Circle(p.S(12), p.S(12), p.S(9)), Circle(p.S(15.5f), p.S(16), p.S(2.5f)));
    p.Solid(palette, p.classic ? Rgb(226, 212, 182) : Rgb(244, 232, 206));
    const Colour dots[] = {Rgb(220, 64, 52), Rgb(244, 184, 40), Rgb(64, 164, 84), Rgb(52, 120, 210)};
    const Pt at[] = {{7.5f, 11}, {10, 6.8f}, {14.5f, 6.8f}, {17, 10.8f}};
    for (int i = 0; i < 4; ++i) p.c.FillShape(Circle(p.S(at[i].x), p.S(at[i].y), p.S(1.8f)), dots[i]);
}

void DrawFont(const Pen& p, bool large) {
    p.Solid(Box(p.S(3.5f), p.S(3.5f), p.S(20.5f), p.S(20.5f), p.S(2.5f)),
            p.classic ? VerticalGradient(0, White(), p.S(24), Rgb(220, 226, 234)) : Paint([](float, float) { return White(); }));
    TextMask glyph = RenderText(u"字", large ? 28 : 14, large);
    p.c.DrawTextCentred(glyph, p.S(12), p.S(12), p.classic ? Rgb(36, 40, 48) : Ink());
}

void DrawBookmark(const Pen& p) {
    Shape ribbon = p.Poly({{6.5f, 2.5f}, {17.5f, 2.5f}, {17.5f, 21.5f}, {12, 16.5f}, {6.5f, 21.5f}});
    Colour red = p.classic ? Rgb(176, 48, 44) : Rgb(222, 64, 52);
    // The half-unit ring of Solid again, but with a darkened red in place of the grey edge.
    p.c.FillShape(Grow(ribbon, p.S(0.5f)), Mix(red, Rgb(0, 0, 0), 0.35f));
    p.c.FillShape(Grow(ribbon, -p.S(0.5f)), HorizontalGradient(p.S(6), Mix(red, White(), 0.25f), p.S(18), red));
}

}  // namespace

Image PaintFileIcon(const PictureSpec& spec) {
    bool large = spec.width >= 48;
    Canvas c(spec.width, spec.height);
    Pen p{c, static_cast<float>(spec.width) / 24, spec.look == Look::Classic};
    switch (spec.art) {
    case Art::FolderIcon: DrawFolder(p, false); break;
    case Art::ParentFolderIcon: DrawFolder(p, true); break;
    case Art::PictureIcon: DrawPicture(p); break;
    case Art::ThemeIcon: DrawTheme(p); break;
    case Art::FontIcon: DrawFont(p, large); break;
    case Art::BookmarkIcon: DrawBookmark(p); break;
    default:
        for (const Format& f : kFormats)
            if (f.art == spec.art) DrawFormat(p, f, large);
    }
    return c.Harden(SettingsBack());
}

}  // namespace art
