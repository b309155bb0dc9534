// Contact sheets of the two built-in styles as the program sees them: every element of
// each style at both screen sets drawn as its mode draws it, on a light and on a dark
// background, the toolbar icons with their function numbers and the colours. Written
// as PNG files under the build folder, to be looked at (the banner's frames, played by
// the GIF player, are on the art's sheets beside them).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/BuiltInPicturesOnce.h"
#include "graphics/StyleTestSupport.h"
#include "graphics/UIStyleTables.h"
#include "platform/backend/Script.h"
#include "platform/win/WideString.h"

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMargin = 12;
constexpr int kLabelHeight = 20;

// The colours around the drawn items. Each look gives a sheet of its own, and its name becomes the
// end of the file's name.
struct Look {
    const char* name;
    COLORREF background, text;
};
const Look kLooks[] = {{"light", RGB(250, 250, 250), RGB(40, 40, 40)}, {"dark", RGB(38, 40, 46), RGB(230, 230, 230)}};

std::string SheetFolder() {
    std::string folder = std::string(QM_BINARY_DIR) + "/contact-sheets/styles";
    // Makes the missing parent folders too, and does nothing when the folder is already there.
    std::filesystem::create_directories(folder);
    return folder;
}

// One picture on the sheet: its size and how to draw it at a place.
struct Item {
    std::u16string label;
    int width, height;
    // Called with the DC and the top left corner of the picture, below the label. The functions
    // made in this file hold plain pointers to a style's elements, so the style must live until
    // the last sheet is written.
    std::function<void(HDC, int, int)> draw;
};

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The labels' font, selected into a DC for the life of the object.
class LabelFont {
public:
    explicit LabelFont(HDC dc) : dc_(dc) {
        LOGFONTW font{};
        // A negative height asks for characters 13 pixels high, which leaves some room within
        // kLabelHeight.
        font.lfHeight = -13;
        font.lfWeight = 400;
        lstrcpynW(font.lfFaceName, u"WenQuanYi Micro Hei", 32);
        font_ = CreateFontIndirectW(&font);
        old_ = SelectObject(dc, font_);
        // Without this each label would paint a box in the DC's background colour over the sheet.
        SetBkMode(dc, TRANSPARENT);
    }
    ~LabelFont() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    int Width(const std::u16string& text) {
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures and draws nothing. DT_NOPREFIX, here and in Draw, keeps an
        // ampersand as a character, so both treat the text alike.
        DrawTextW(dc_, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return r.right - r.left;
    }
    void Draw(int x, int y, const std::u16string& text, COLORREF colour) {
        SetTextColor(dc_, colour);
        RECT r{x, y, x + Width(text), y + kLabelHeight};
        DrawTextW(dc_, text.c_str(), -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// Lays the items out in rows, sizes the screen to the sheet, draws and saves it.
void WriteSheet(const std::vector<Item>& items, const Look& look, const std::string& path) {
    struct Placed {
        // Points into the caller's vector, which must stay unchanged until the drawing is done.
        const Item* item;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kMargin, y = kMargin, rowHeight = 0;
    {
        HDC measure = CreateCompatibleDC(nullptr);
        LabelFont font(measure);
        for (const Item& item : items) {
            int w = std::max(item.width, font.Width(item.label)), h = item.height + kLabelHeight;
            // Starts a new row when the item would pass the right margin at 1588. Two items 800
            // wide show it: the first leaves x at 824, and 824 + 800 = 1624 is too far. An item
            // too wide for any row stays at the left margin, since the second condition stops an
            // empty row being added before it.
            if (x + w > kSheetWidth - kMargin && x > kMargin) {
                x = kMargin;
                y += rowHeight + kMargin;
                rowHeight = 0;
            }
            placed.push_back({&item, x, y});
            x += w + kMargin;
            rowHeight = std::max(rowHeight, h);
        }
        DeleteDC(measure);
    }
    // Ends one margin below the last row. With no items this is 12 + 0 + 12 = 24, still a valid
    // screen height.
    const int height = y + rowHeight + kMargin;
    qmtest::ScreenSize sheet(kSheetWidth, height);
    HDC dc = GetDC(nullptr);
    Fill(dc, RECT{0, 0, kSheetWidth, height}, look.background);
    {
        LabelFont font(dc);
        for (const Placed& p : placed) {
            font.Draw(p.x, p.y, p.item->label, look.text);
            p.item->draw(dc, p.x, p.y + kLabelHeight);
        }
    }
    ReleaseDC(nullptr, dc);
    // A failed save leaves only this function; the calling test goes on with its next sheet.
    ASSERT_TRUE(SaveScreenshot(path)) << path;
}

std::u16string Number(int n) { return LongToWide(n); }

// Drawn as the screens would: stretched at its own size (large pictures halved), tiled
// over a strip, nine-grids at their own size and enlarged.
void AddElement(std::vector<Item>& items, CUIStyle& style, const UIElementDefaults& row) {
    CSkinElement* e = style.GetElementById(row.element);
    std::u16string label = u"#" + Number(row.element) + u" " + row.section;
    CImageObject* picture = e->GetImage();
    if (!e->IsLoaded() || !picture) {
        items.push_back({label + (e->IsEmpty() ? u" (none)" : u" MISSING"), 110, 20, [e](HDC dc, int x, int y) {
                             if (!e->IsEmpty()) Fill(dc, RECT{x, y, x + 110, y + 20}, RGB(255, 0, 0));
                         }});
        return;
    }
    int w = picture->width, h = picture->height;
    // Makes the drawing function for a given size. It copies the element's pointer and the size,
    // so it can run long after this function has returned.
    auto at = [e](int width, int height) {
        return [e, width, height](HDC dc, int x, int y) { e->Draw(dc, RECT{x, y, x + width, y + height}); };
    };
    switch (e->drawMode) {
    case kSkinDrawTile: {
        // Wide enough to show at least three repeats and never under 240: a tile 10 wide is drawn
        // over 240, one 100 wide over 300.
        int width = std::max(3 * w, 240);
        items.push_back({label + u" tiled", width, h, at(width, h)});
        break;
    }
    case kSkinDrawNineGridTiled:
    case kSkinDrawNineGridFrame:
    case kSkinDrawNineGridStretch: {
        items.push_back({label + u" " + Number(w) + u"x" + Number(h), w, h, at(w, h)});
        // Grows both sides by different amounts, so the stretched middle shows up against the
        // fixed corners: 100 x 40 becomes 190 x 80. The width stops at 1576, the room between the
        // margins.
        int bigW = std::min(w * 3 / 2 + 40, kSheetWidth - 2 * kMargin), bigH = h * 3 / 2 + 20;
        items.push_back({u"#" + Number(row.element) + u" enlarged", bigW, bigH, at(bigW, bigH)});
        break;
    }
    default: {
        int width = w, height = h;
        // The label keeps the true size even when the picture is halved, so 480 x 640 is drawn at
        // 240 x 320 under its full numbers.
        if (h > 320) {
            width = w / 2;
            height = h / 2;
        }
        items.push_back({label + u" " + Number(w) + u"x" + Number(h), width, height, at(width, height)});
    }
    }
}

void AddIcons(std::vector<Item>& items, CUIStyle& style) {
    // The strip's height is the side of one icon. Without a usable strip the cells are 24 wide, so
    // the command numbers still get their places.
    int side = style.GetToolbarIconStrip()->GetImage() ? style.GetToolbarIconStrip()->GetImage()->height : 0;
    if (side <= 0) side = 24;
    for (int command = kFirstToolbarCommand; command <= kLastToolbarCommand; ++command) {
        CSkinElement* icon = style.GetToolbarIcon(command);
        CSkinElement* pressed = style.GetToolbarPressedIcon(command);
        // The normal icon stands above the pressed one with a gap of 4. At side 24 they take rows
        // 0 to 24 and 28 to 52, which is the item's height of 2 * 24 + 4.
        items.push_back({Number(command), side, 2 * side + 4, [icon, pressed, side](HDC dc, int x, int y) {
                             icon->Draw(dc, RECT{x, y, x + side, y + side});
                             pressed->Draw(dc, RECT{x, y + side + 4, x + side, y + 2 * side + 4});
                         }});
    }
}

void AddColours(std::vector<Item>& items, CUIStyle& style) {
    for (const UIColourDefault& c : kUIColourDefaults) {
        RGBColour colour = style.colours[c.colour];
        items.push_back({u"colour " + Number(c.colour), 90, 28, [colour](HDC dc, int x, int y) {
                             // The grey shows as a frame one pixel wide, so a colour close to the
                             // sheet's background can still be seen.
                             Fill(dc, RECT{x, y, x + 90, y + 28}, RGB(128, 128, 128));
                             Fill(dc, RECT{x + 1, y + 1, x + 89, y + 27}, colour.ToColorRef());
                         }});
    }
}

// Writes eight sheets: two screen sets, two styles and two looks. Only the saving is checked; a
// missing picture shows as a red box and does not fail the test.
TEST(UIStyleContactSheet, EveryElementOfBothStylesAtBothScreenSets) {
    qmtest::ComScope com;
    qmtest::RegisterBuiltInPicturesOnce();
    const std::string folder = SheetFolder();
    struct Set {
        const char* name;
        int width, height;
    } sets[] = {{"480x640", 480, 640}, {"240x320", 240, 320}};
    for (const Set& set : sets) {
        for (bool classic : {false, true}) {
            // Declared outside the block below because the items point into the style while the
            // sheets are drawn.
            std::unique_ptr<CUIStyle> style;
            std::vector<Item> items;
            {
                // The style must be made and its elements fetched while the screen has the set's
                // size, as that size chooses the pictures. The sheets are written after this
                // block, when WriteSheet gives the screen a size of its own.
                qmtest::ScreenSize screen(set.width, set.height);
                if (classic) style = std::make_unique<CClassicUIStyle>();
                else style = std::make_unique<CModernUIStyle>();
                for (const UIElementDefaults& row : kUIElementDefaults) AddElement(items, *style, row);
                AddIcons(items, *style);
                AddColours(items, *style);
            }
            for (const Look& look : kLooks)
                WriteSheet(items, look,
                           folder + "/" + (classic ? "classic-" : "modern-") + set.name + "-" + look.name + ".png");
        }
    }
}

}  // namespace
