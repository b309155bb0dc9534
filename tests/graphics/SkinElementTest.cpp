/*
 * Checks how CSkinElement goes from description to pixels. An element is described by a file, a
 * resource id or an image strip, Load turns the description into a picture, and Draw paints it on
 * an off-screen surface whose pixels are read back. The source bitmaps are generated with a known
 * colour in each region, so a single pixel tells which part of the source landed there.
 */
#include <gtest/gtest.h>

#include "graphics/PictureBytes.h"
#include "graphics/SkinElement.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/win/Resource.h"
#include "support/TempDir.h"

using qmtest::MakeBmp;
using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

// GoogleTest builds a new fixture for each test, so files written by one are not seen through
// another's dir. The COM scope opens before the test body and closes after it, and so outlives the
// elements declared there.
class SkinElement : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, const std::string& bytes) {
        return HostPathToDevice(dir.Write(name, bytes));
    }
    qmtest::ComScope com;
    qmtest::TempDir dir;
};

TEST_F(SkinElement, DescriptionDefaultsAndPredicates) {
    SkinElementDesc d;
    EXPECT_EQ(d.drawMode, kSkinDrawStretch);
    EXPECT_FALSE(d.transparent);
    EXPECT_EQ(d.iconIndex, -1);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_FALSE(d.IsIcon());
    d.path = u"\\a.png";
    EXPECT_TRUE(d.HasImagePath());
    // A resource id outranks a path: HasImagePath turns false although path is still set.
    d.resourceId = 5;
    EXPECT_FALSE(d.HasImagePath());
    EXPECT_FALSE(d.IsEmpty());
}

TEST_F(SkinElement, OpaquePicturesArePrerenderedAndTransparentOnesKept) {
    std::u16string path = Write("red.bmp", MakeBmp(4, 4, [](int, int) { return 0x00FF0000u; }));
    CSkinElement opaque, clear;
    opaque.SetFile(path, false, kSkinDrawStretch, -1, nullptr);
    clear.SetFile(path, true, kSkinDrawStretch, -1, nullptr);
    TestSurface s(8, 8);
    EXPECT_FALSE(opaque.Draw(s.dc(), RECT{0, 0, 8, 8}));  // drawing does not load
    ASSERT_TRUE(opaque.Load());
    ASSERT_TRUE(clear.Load());
    EXPECT_TRUE(opaque.image.cached);
    EXPECT_FALSE(clear.image.cached);
    EXPECT_TRUE(opaque.Draw(s.dc(), RECT{0, 0, 8, 8}));
    // The 4x4 source reaches (7, 7) only if it is stretched; copied at its own size it would end
    // at (3, 3).
    EXPECT_EQ(s.At(7, 7), Rgb(255, 0, 0));
    // A new description unloads the picture; the next load takes the new one.
    std::u16string other = Write("blue.bmp", MakeBmp(2, 2, [](int, int) { return 0x000000FFu; }));
    SkinElementDesc d;
    d.path = other;
    opaque.Assign(d);
    EXPECT_FALSE(opaque.IsLoaded());
    ASSERT_TRUE(opaque.Load());
    // The width tells the pictures apart: the blue one is 2 wide, the red one 4.
    EXPECT_EQ(opaque.image.width, 2);
    opaque.Unload();
    EXPECT_FALSE(opaque.IsLoaded());
    CSkinElement missing;
    missing.SetFile(u"\\no\\such.bmp", false, kSkinDrawStretch, -1, nullptr);
    EXPECT_FALSE(missing.Load());
}

TEST_F(SkinElement, DrawModesTileAndNineGrid) {
    // Three bands of 3 pixels each way: red corners, green edges and a blue middle, so the colour
    // names the grid cell a pixel came from.
    std::u16string path = Write("frame.bmp", MakeBmp(9, 9, [](int x, int y) {
        bool midX = x >= 3 && x < 6, midY = y >= 3 && y < 6;
        return midX && midY ? 0x000000FFu : (midX || midY) ? 0x0000FF00u : 0x00FF0000u;
    }));
    const RECT centre{3, 3, 6, 6};
    TestSurface s(30, 20);
    for (int mode : {kSkinDrawNineGridTiled, kSkinDrawNineGridFrame, kSkinDrawNineGridStretch}) {
        CSkinElement e;
        e.SetFile(path, false, mode, -1, &centre);
        ASSERT_TRUE(e.Load());
        // Refilled for each mode, since the frame mode leaves the middle unpainted and would
        // otherwise show what the mode before it drew.
        s.Fill(Rgb(9, 9, 9));
        ASSERT_TRUE(e.Draw(s.dc(), RECT{0, 0, 30, 20})) << mode;
        EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0)) << mode;
        EXPECT_EQ(s.At(10, 0), Rgb(0, 255, 0)) << mode;
        EXPECT_EQ(s.At(15, 10), mode == kSkinDrawNineGridFrame ? Rgb(9, 9, 9) : Rgb(0, 0, 255)) << mode;
        int cx = 0, cy = 0;
        e.GetBorderSize(cx, cy);
        // Both sides added up: 3 on the left plus 9 - 6 = 3 on the right.
        EXPECT_EQ(cx, 6);
        EXPECT_EQ(cy, 6);
    }
    CSkinElement tiled;
    tiled.SetFile(path, false, kSkinDrawTile, -1, nullptr);
    ASSERT_TRUE(tiled.Load());
    tiled.Draw(s.dc(), RECT{0, 0, 30, 20});
    // Tiles repeat every 9 pixels: (9, 9) is source pixel (0, 0), a red corner, and (13, 4) is (4,
    // 4), the blue middle.
    EXPECT_EQ(s.At(9, 9), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(13, 4), Rgb(0, 0, 255));
    CSkinElement odd;
    // 7 is no known mode. Loading does not mind, but Draw reports failure.
    odd.SetFile(path, false, 7, -1, nullptr);
    ASSERT_TRUE(odd.Load());
    EXPECT_FALSE(odd.Draw(s.dc(), RECT{0, 0, 30, 20}));
}

TEST_F(SkinElement, IconsDrawTheirSquareOfTheStrip) {
    CImageObject strip;
    // Three 4x4 squares side by side; index 1 covers columns 4 to 7, the green one.
    std::string bytes = MakeBmp(12, 4, [](int x, int) { return x < 4 ? 0x00FF0000u : x < 8 ? 0x0000FF00u : 0x000000FFu; });
    ASSERT_TRUE(strip.LoadMemory(bytes.data(), bytes.size(), true, true));
    CSkinElement icon;
    icon.SetIcon(&strip, true, 1);
    EXPECT_TRUE(icon.IsIcon());
    EXPECT_TRUE(icon.IsLoaded());
    // The element hands back the caller's strip itself, not a copy, so the strip has to stay alive
    // while the icon is used.
    EXPECT_EQ(icon.GetImage(), &strip);
    TestSurface s(8, 8);
    ASSERT_TRUE(icon.Draw(s.dc(), RECT{0, 0, 8, 8}));
    EXPECT_EQ(s.At(0, 0), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(7, 7), Rgb(0, 255, 0));
    CSkinElement empty;
    empty.SetIcon(nullptr, true, 0);
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_FALSE(empty.Load());
}

TEST_F(SkinElement, BuiltInPicturesComeFromGifResources) {
    // Static because the resource entry points straight into these bytes, which must stay valid
    // after this test has returned.
    static const std::string gif = qmtest::TempDir::Read(QM_TEST_DATA_DIR "/pictures/tiny.gif");
    // Ids the program never uses, so that its own pictures may be registered beside them.
    static const ResourceEntry entries[] = {{u"GIF", 9100, gif.data(), gif.size()}};
    RegisterResources(entries, 1);
    const RECT centre{1, 0, 3, 2};
    CSkinElement e(9100, true, kSkinDrawStretch, -1, centre);
    ASSERT_TRUE(e.Load());
    EXPECT_FALSE(e.image.cached);  // transparent: kept with the codec
    CSkinElement none;
    none.SetResource(9101, false, kSkinDrawStretch, -1, nullptr);
    EXPECT_FALSE(none.Load());
    // Switching to a file drops the resource id.
    none.SetFile(u"\\x.bmp", false, kSkinDrawStretch, -1, nullptr);
    EXPECT_EQ(none.resourceId, 0);
}

}  // namespace
