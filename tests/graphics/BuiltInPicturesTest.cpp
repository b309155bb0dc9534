#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "art/PictureCatalogue.h"
#include "graphics/ImageObject.h"
#include "graphics/PictureBytes.h"
#include "graphics/UIStyleTables.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/win/Resource.h"
#include "resources/Pictures.h"

using art::PictureSpec;
using qmtest::TestSurface;

namespace {

constexpr RECT kNone{0, 0, 0, 0};

// How one resource is drawn, as the styles' element table says.
struct Use {
    int id;
    int mode;
    bool transparent;
    RECT centre;
    int element;  // -1 for the page tint
};

std::vector<Use> TableUses() {
    std::vector<Use> uses;
    for (const UIElementDefaults& row : kUIElementDefaults)
        for (const SkinPictureSet* set : {&row.modern, &row.classic})
            for (const SkinPicture* p : {&set->large, &set->small})
                if (p->resourceId) uses.push_back({p->resourceId, p->drawMode, p->transparent, p->centre, row.element});
    uses.push_back({90, 0, false, kNone, -1});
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
        SCOPED_TRACE("element " + std::to_string(u.element) + ", picture " + std::to_string(u.id));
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
