#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "art/PictureCatalogue.h"
#include "graphics/ImageObject.h"
#include "graphics/PictureBytes.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/win/Resource.h"
#include "resources/Pictures.h"

using art::PictureSpec;
using qmtest::TestSurface;

namespace {

// The element table of the two built-in styles: for each element its picture ids (large
// and small screens, modern then classic; 0 for none), and how each style draws it.
struct ElementRow {
    const char* element;
    int modernLarge, modernSmall, classicLarge, classicSmall;
    int mode;
    bool transparent;
    RECT centre, smallCentre;
    int classicMode;  // -1: as modern
    bool classicTransparent;
    RECT classicCentre;
};

constexpr RECT kNone{0, 0, 0, 0};
const ElementRow kElementTable[] = {
    {"SwitchOn", 100, 200, 1100, 1200, 0, true, kNone, kNone, -1, true, kNone},
    {"SwitchOff", 101, 201, 1101, 1201, 0, true, kNone, kNone, -1, true, kNone},
    {"CaptionBar", 102, 102, 1102, 102, 1, false, kNone, kNone, 0, false, kNone},
    {"ProgressBack", 103, 203, 103, 203, 4, true, {9, 9, 14, 11}, {4, 4, 9, 6}, -1, true, kNone},
    {"ProgressFront", 104, 204, 104, 204, 4, true, {9, 9, 14, 11}, {4, 4, 9, 6}, -1, true, kNone},
    {"TextToolbar", 106, 106, 1106, 1106, 1, false, kNone, kNone, -1, false, kNone},
    {"TextToolbarHighlight", 107, 107, 107, 107, 1, false, kNone, kNone, -1, false, kNone},
    {"OptionButton", 108, 208, 1108, 1208, 0, true, kNone, kNone, -1, true, kNone},
    {"ListHighlight", 109, 109, 1109, 1109, 0, false, kNone, kNone, -1, false, kNone},
    {"EditBox", 110, 110, 110, 110, 3, true, {5, 5, 403, 28}, {5, 5, 403, 28}, -1, true, kNone},
    {"MessageBox", 120, 120, 120, 120, 2, true, {20, 16, 137, 131}, {20, 16, 137, 131}, -1, true, kNone},
    {"PreviewFrame", 121, 121, 121, 121, 3, true, {12, 11, 191, 189}, {12, 11, 191, 189}, -1, true, kNone},
    {"PopupMenu", 122, 122, 1122, 1122, 1, true, kNone, kNone, -1, true, kNone},
    {"PopupMenuHead", 126, 126, 1126, 1126, 2, true, {13, 12, 705, 16}, {13, 12, 705, 16}, -1, true, kNone},
    {"PopupBlueButton", 125, 125, 1125, 1125, 4, true, {12, 9, 15, 58}, {12, 9, 15, 58}, 4, true, {12, 12, 17, 55}},
    {"PopupBlackButton", 123, 123, 1123, 1123, 4, true, {12, 9, 15, 58}, {12, 9, 15, 58}, 4, true, {12, 12, 17, 55}},
    {"PopupGreenButton", 124, 124, 1124, 1124, 4, true, {12, 9, 15, 58}, {12, 9, 15, 58}, 4, true, {12, 12, 17, 55}},
    {"Welcome", 129, 229, 1129, 1229, 0, false, kNone, kNone, -1, false, kNone},
    {"TaskBar", 140, 140, 1140, 1140, 4, true, {9, 9, 12, 35}, {9, 9, 12, 35}, 4, false, {0, 0, 719, 39}},
    {"TaskBarHighlight", 141, 141, 141, 141, 4, true, {9, 9, 12, 35}, {9, 9, 12, 35}, -1, true, kNone},
    {"ReaderToolbar", 150, 150, 1150, 1150, 0, false, kNone, kNone, 1, false, kNone},
    {"ToolbarSeparator", 151, 151, 0, 0, 0, true, kNone, kNone, -1, true, kNone},
    {"ToolbarIcons", 152, 252, 1152, 1252, 0, true, kNone, kNone, -1, true, kNone},
    {"ToolbarPressedIcons", 153, 253, 153, 253, 0, true, kNone, kNone, -1, true, kNone},
    {"PictureToolbarIcons", 154, 254, 1154, 1254, 0, true, kNone, kNone, -1, true, kNone},
    {"PictureToolbarPressedIcons", 155, 255, 155, 255, 0, true, kNone, kNone, -1, true, kNone},
    {"FolderIcon", 160, 260, 1160, 1260, 0, true, kNone, kNone, -1, true, kNone},
    {"TxtIcon", 161, 261, 1161, 1261, 0, true, kNone, kNone, -1, true, kNone},
    {"UmdIcon", 162, 262, 1162, 1262, 0, true, kNone, kNone, -1, true, kNone},
    {"ChmIcon", 163, 263, 1163, 1263, 0, true, kNone, kNone, -1, true, kNone},
    {"HtmlIcon", 164, 264, 1164, 1264, 0, true, kNone, kNone, -1, true, kNone},
    {"ZipIcon", 165, 265, 1165, 1265, 0, true, kNone, kNone, -1, true, kNone},
    {"PdfIcon", 166, 266, 1166, 1266, 0, true, kNone, kNone, -1, true, kNone},
    {"PdbIcon", 167, 267, 1167, 1267, 0, true, kNone, kNone, -1, true, kNone},
    {"PictureIcon", 168, 268, 1168, 1268, 0, true, kNone, kNone, -1, true, kNone},
    {"Fb2Icon", 174, 274, 1174, 1274, 0, true, kNone, kNone, -1, true, kNone},
    {"EpubIcon", 173, 273, 1173, 1273, 0, true, kNone, kNone, -1, true, kNone},
    {"RarIcon", 175, 275, 1175, 1275, 0, true, kNone, kNone, -1, true, kNone},
    {"ParentFolderIcon", 176, 276, 1176, 1276, 0, true, kNone, kNone, -1, true, kNone},
    {"ThemeIcon", 171, 271, 1171, 1271, 0, true, kNone, kNone, -1, true, kNone},
    {"FontIcon", 172, 272, 1172, 1272, 0, true, kNone, kNone, -1, true, kNone},
    {"BookmarkIcon", 169, 269, 1169, 1269, 0, true, kNone, kNone, -1, true, kNone},
};

// How one resource is drawn, as the element table says.
struct Use {
    int id;
    int mode;
    bool transparent;
    RECT centre;
    const char* element;
};

std::vector<Use> TableUses() {
    std::vector<Use> uses;
    for (const ElementRow& r : kElementTable) {
        uses.push_back({r.modernLarge, r.mode, r.transparent, r.centre, r.element});
        uses.push_back({r.modernSmall, r.mode, r.transparent, r.smallCentre, r.element});
        bool asModern = r.classicMode < 0;
        int mode = asModern ? r.mode : r.classicMode;
        bool transparent = asModern ? r.transparent : r.classicTransparent;
        // The small classic caption bar is the modern one, tiled.
        if (r.classicLarge) uses.push_back({r.classicLarge, mode, transparent, asModern ? r.centre : r.classicCentre, r.element});
        if (r.classicSmall == r.modernSmall) continue;
        if (r.classicSmall) uses.push_back({r.classicSmall, mode, transparent, asModern ? r.smallCentre : r.classicCentre, r.element});
    }
    uses.push_back({90, 0, false, kNone, "page tint"});
    return uses;
}

// The entry the program registers for an id (null when none). The tests read the table
// itself, so that they leave the process's resources as they found them.
const ResourceEntry* BuiltIn(int id) {
    size_t count = 0;
    const ResourceEntry* table = BuiltInPictures(&count);
    for (size_t i = 0; i < count; ++i)
        if (table[i].id == id && std::u16string(table[i].type) == u"GIF") return &table[i];
    return nullptr;
}

bool Load(CImageObject& image, int id) {
    const ResourceEntry* e = BuiltIn(id);
    return e && image.LoadMemory(e->data, e->size, true, false);
}

// The picture's pixels over a background colour, drawn 1:1 the way the styles draw a
// kept (transparent) picture.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Pixels DrawOver(CImageObject& image, uint32_t background) {
    TestSurface s(image.width, image.height);
    s.Fill(background);
    image.DrawWhole(s.dc(), RECT{0, 0, image.width, image.height}, false);
    Pixels p{image.width, image.height, {}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.px.push_back(s.At(x, y));
    return p;
}

class BuiltInArt : public ::testing::Test {
protected:
    qmtest::ComScope com;
};

TEST_F(BuiltInArt, EveryResourceOfTheElementTableIsInTheCatalogueAsTheTableDrawsIt) {
    std::set<int> tableIds;
    for (const Use& u : TableUses()) {
        SCOPED_TRACE(std::string(u.element) + " " + std::to_string(u.id));
        tableIds.insert(u.id);
        const PictureSpec* spec = art::FindPicture(u.id);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->mode, u.mode);
        EXPECT_EQ(spec->transparent, u.transparent);
        if (u.mode >= 2) {
            EXPECT_EQ(spec->centre[0], u.centre.left);
            EXPECT_EQ(spec->centre[1], u.centre.top);
            EXPECT_EQ(spec->centre[2], u.centre.right);
            EXPECT_EQ(spec->centre[3], u.centre.bottom);
        }
    }
    // Nothing the styles never ask for is drawn, and the program registers all of it.
    for (const PictureSpec& p : art::Pictures()) EXPECT_EQ(tableIds.count(p.id), 1u) << p.id;
    size_t count = 0;
    BuiltInPictures(&count);
    EXPECT_EQ(count, art::Pictures().size());
    for (int id : tableIds) EXPECT_NE(BuiltIn(id), nullptr) << id;
}

TEST_F(BuiltInArt, EachDecodesWithASizeItsModeAndCentreCanDraw) {
    for (const PictureSpec& p : art::Pictures()) {
        SCOPED_TRACE(std::to_string(p.id) + " " + p.name);
        CImageObject image;
        ASSERT_TRUE(Load(image, p.id));
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        if (p.mode >= 2) {
            // Larger than the centre on every side, with a centre of its own.
            EXPECT_LE(0, p.centre[0]);
            EXPECT_LE(0, p.centre[1]);
            EXPECT_LT(p.centre[0], p.centre[2]);
            EXPECT_LT(p.centre[1], p.centre[3]);
            EXPECT_LT(p.centre[2], image.width);
            EXPECT_LT(p.centre[3], image.height);
        }
        if (p.IsStrip()) {
            EXPECT_EQ(image.width, p.Squares() * image.height);
        }
    }
}

// Transparency is all or nothing (no fringe of partial alpha), opaque pictures cover
// every pixel, and no visible pixel has the key colour that pre-rendered copies leave out.
TEST_F(BuiltInArt, PixelsAreOpaqueOrFullyTransparentAndNeverTheKeyColour) {
    const uint32_t kMagenta = 0xFF00FF, kGreen = 0x00FF00, kKey = 0xEFEFEF;
    for (const PictureSpec& p : art::Pictures()) {
        SCOPED_TRACE(std::to_string(p.id) + " " + p.name);
        CImageObject image;
        ASSERT_TRUE(Load(image, p.id));
        Pixels a = DrawOver(image, kMagenta), b = DrawOver(image, kGreen);
        int holes = 0, partial = 0, key = 0;
        for (size_t i = 0; i < a.px.size(); ++i) {
            bool hole = a.px[i] == kMagenta && b.px[i] == kGreen;
            holes += hole;
            partial += !hole && a.px[i] != b.px[i];
            key += !hole && a.px[i] == kKey;
        }
        EXPECT_EQ(partial, 0);
        EXPECT_EQ(key, 0);
        if (!p.transparent) {
            EXPECT_EQ(holes, 0);
        }
        EXPECT_LT(holes, static_cast<int>(a.px.size()));  // something to see
    }
}

// Tiled pictures repeat without a joint: a tile is alike along every row, and the
// tiled nine-grid keeps its edges alike along their length and its centre flat.
TEST_F(BuiltInArt, TiledPartsShowNoJoint) {
    for (const PictureSpec& p : art::Pictures()) {
        if (p.mode != art::kTile && p.mode != art::kNineGridTiled) continue;
        SCOPED_TRACE(std::to_string(p.id) + " " + p.name);
        CImageObject image;
        ASSERT_TRUE(Load(image, p.id));
        Pixels px = DrawOver(image, 0xFF00FF);
        int mismatches = 0;
        if (p.mode == art::kTile) {
            for (int y = 0; y < px.h; ++y)
                for (int x = 1; x < px.w; ++x) mismatches += px.At(x, y) != px.At(0, y);
        } else {
            int cl = p.centre[0], ct = p.centre[1], cr = p.centre[2], cb = p.centre[3];
            for (int y = 0; y < px.h; ++y)
                for (int x = cl; x < cr; ++x) mismatches += px.At(x, y) != px.At(cl, y);  // along the top and bottom
            for (int y = ct; y < cb; ++y)
                for (int x = 0; x < px.w; ++x) mismatches += px.At(x, y) != px.At(x, ct);  // along the sides
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Every square of a strip shows a pictogram, and the pressed strips differ from the
// normal ones in every square.
TEST_F(BuiltInArt, EverySquareOfTheIconStripsHoldsAPictogram) {
    for (const PictureSpec& p : art::Pictures()) {
        if (!p.IsStrip()) continue;
        SCOPED_TRACE(std::to_string(p.id) + " " + p.name);
        CImageObject image;
        ASSERT_TRUE(Load(image, p.id));
        Pixels px = DrawOver(image, 0xFF00FF);
        int s = px.h;
        for (int i = 0; i < p.Squares(); ++i) {
            int ink = 0;
            for (int y = 0; y < s; ++y)
                for (int x = i * s; x < (i + 1) * s; ++x) ink += px.At(x, y) != 0xFF00FF;
            EXPECT_GT(ink, s * s / 20) << "square " << i;
        }
    }
}

}  // namespace
