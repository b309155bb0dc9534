/*
 * Loads small pictures with known pixels into CImageObject and compares what it draws with colours
 * worked out by hand, read back from a TestSurface or from the object's own cacheDC. The two flags
 * passed when loading decide the path that later calls take. A kept picture holds on to its codec
 * image, which can be drawn with alpha, turned and shared. One that is only prerendered is plain
 * pixels in cacheDC, where the key colour stands for transparency.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "graphics/ImageObject.h"
#include "graphics/PictureBytes.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/win/Resource.h"
#include "support/JpegFiles.h"
#include "support/TempDir.h"

using qmtest::MakeBmp;
using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

// 239 in each channel, equal to the default key. The keyed drawing test relies on that: with
// another default this pixel would be painted.
constexpr uint32_t kKey = 0x00EFEFEF;

std::string Fixture(const std::string& name) { return qmtest::TempDir::Read(QM_TEST_DATA_DIR "/pictures/" + name); }

bool Load(CImageObject& image, const std::string& bytes, bool keep, bool prerender) {
    return image.LoadMemory(bytes.data(), bytes.size(), keep, prerender);
}

class ImageObject : public ::testing::Test {
protected:
    // Built before the test body and destroyed after it, so the images local to a test are gone
    // before COM is shut down.
    qmtest::ComScope com;
};

TEST_F(ImageObject, LoadingFailuresLeaveItEmpty) {
    CImageObject image;
    EXPECT_FALSE(image.LoadMemory(nullptr, 10, false, true));
    EXPECT_FALSE(image.LoadMemory("x", 0, false, true));
    EXPECT_FALSE(Load(image, "definitely not a picture", false, true));
    EXPECT_FALSE(image.HasPicture());
    EXPECT_FALSE(image.LoadFile(u"\\no\\such\\picture.jpg", false, true));
    TestSurface s(4, 4);
    EXPECT_FALSE(image.DrawWhole(s.dc(), RECT{0, 0, 4, 4}, true));
    EXPECT_FALSE(image.Draw(s.dc(), RECT{0, 0, 1, 1}, RECT{0, 0, 4, 4}, true));
    EXPECT_FALSE(image.DrawNineGrid(s.dc(), RECT{0, 0, 4, 4}, RECT{1, 1, 2, 2}, true, true, nullptr));
    CImageObject out;
    EXPECT_FALSE(image.Rotate(90.0f, out));
    EXPECT_EQ(image.key, (RGBColour{239, 239, 239, 0}));
    EXPECT_TRUE(image.smooth);
}

TEST_F(ImageObject, KeyedDrawingLeavesOutExactlyTheKeyColourOfThePrerenderedCopy) {
    CImageObject png;
    ASSERT_TRUE(Load(png, Fixture("tiny.png"), false, true));
    EXPECT_TRUE(png.cached);
    EXPECT_EQ(png.image, nullptr);
    EXPECT_EQ(png.width, 3);
    // Transparent parts of the file were filled with the key colour.
    EXPECT_EQ(GetPixel(png.cacheDC, 2, 0), RGB(239, 239, 239));
    TestSurface s(3, 2);
    s.Fill(0);
    ASSERT_TRUE(png.DrawKeyed(s.dc(), RECT{0, 0, 3, 2}, RECT{0, 0, 3, 2}));
    EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(2, 0), 0u);
    // The blend happened while prerendering, not against the black target: at an alpha of 128, 239
    // * 127 / 255 gives 119, and green adds 128 to reach 247. That is no longer the key, so the
    // pixel is drawn.
    EXPECT_EQ(s.At(1, 0), Rgb(119, 247, 119));  // half green over the key colour
    // An opaque pixel of the key colour is left out too.
    CImageObject bmp;
    ASSERT_TRUE(Load(bmp, MakeBmp(2, 1, [](int x, int) { return x ? kKey : 0x00102030u; }), false, true));
    s.Fill(Rgb(1, 1, 1));
    bmp.DrawKeyed(s.dc(), RECT{0, 0, 2, 1}, RECT{0, 0, 2, 1});
    EXPECT_EQ(s.At(0, 0), Rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(s.At(1, 0), Rgb(1, 1, 1));
}

TEST_F(ImageObject, KeptImagesDrawThroughTheCodecWithTheirOwnAlpha) {
    CImageObject png;
    // With both flags set, keeping wins: cached stays false and image stays available.
    ASSERT_TRUE(Load(png, Fixture("tiny.png"), true, true));
    EXPECT_FALSE(png.cached);
    ASSERT_NE(png.image, nullptr);
    EXPECT_GT(png.physical.cx, 0);
    TestSurface s(3, 2);
    s.Fill(Rgb(0, 0, 200));
    ASSERT_TRUE(png.DrawKeyed(s.dc(), RECT{0, 0, 3, 2}, RECT{0, 0, 3, 2}));
    EXPECT_EQ(s.At(2, 0), Rgb(0, 0, 200));
    // Blended with the target this time: 200 * 127 / 255 is 99.6, rounded to 100.
    EXPECT_EQ(s.At(1, 0), Rgb(0, 128, 100));
    // A part of it, mapped to physical units and back.
    s.Fill(0);
    ASSERT_TRUE(png.Draw(s.dc(), RECT{1, 1, 2, 2}, RECT{0, 0, 1, 1}, false));
    EXPECT_EQ(s.At(0, 0), Rgb(255, 255, 255));
    EXPECT_EQ(s.At(1, 0), 0u);
}

// A 24-bit BMP of one row whose header claims the given resolution.
std::string RowAtResolution(int width, uint32_t pelsPerMetre) {
    // Each column has its own colour, so a draw that is one column off is noticed: column 299 has
    // red 43 and green 1. Blue 7 keeps column 0 apart from a cleared surface.
    std::string bytes = MakeBmp(width, 1, [](int x, int) { return Rgb(x % 256, x / 256, 7); });
    // Bytes 38 and 42 of a BMP start the horizontal and vertical pels per metre, lowest byte
    // first. 3780 is 0x0EC4 and is stored as C4 0E 00 00 in both.
    for (int i = 0; i < 4; ++i) bytes[38 + i] = bytes[42 + i] = static_cast<char>(pelsPerMetre >> (8 * i));
    return bytes;
}

TEST_F(ImageObject, KeptPicturesDrawTheAskedPixelsWhateverResolutionTheFileClaims) {
    // 96, 1200, 2400 and 4800 per inch: scans often claim the high ones.
    for (uint32_t ppm : {3780u, 47244u, 94488u, 188976u}) {
        // At 188976 pels per metre a column is only about 0.0053 mm wide, so physical units
        // rounded more coarsely than that would pick a neighbouring column.
        const int w = 300;
        CImageObject kept;
        ASSERT_TRUE(Load(kept, RowAtResolution(w, ppm), true, false));
        TestSurface s(1, 1);
        int wrong = 0;
        for (int x = 0; x < w; ++x) {
            // Cleared before each draw, so a draw that fails leaves black and is counted as wrong.
            s.Fill(0);
            kept.Draw(s.dc(), RECT{x, 0, x + 1, 1}, RECT{0, 0, 1, 1}, false);
            wrong += s.At(0, 0) != Rgb(x % 256, x / 256, 7);
        }
        EXPECT_EQ(wrong, 0) << ppm << " pels per metre";
    }
}

TEST_F(ImageObject, TilingCutsTheLastPieces) {
    CImageObject strip;
    // Ten columns over 25 make two whole pieces and one cut to 5, so target column 24 shows source
    // column 4, whose red is 4 * 20 = 80.
    ASSERT_TRUE(Load(strip, MakeBmp(10, 1, [](int x, int) { return Rgb(x * 20, 0, 0); }), false, true));
    TestSurface s(25, 2);
    strip.DrawTiled(s.dc(), RECT{0, 0, 25, 2});
    for (int x = 0; x < 25; ++x) EXPECT_EQ(s.At(x, 0), Rgb((x % 10) * 20, 0, 0)) << x;
    EXPECT_EQ(s.At(24, 1), Rgb(80, 0, 0));
    // A source without width never loops.
    s.Fill(0);
    strip.DrawTiled(s.dc(), RECT{3, 0, 3, 1}, RECT{0, 0, 25, 2});
    EXPECT_EQ(s.CountNot(0), 0);
}

// A 9 x 9 frame picture: corners red, edges green, centre blue (centre 3..6).
std::string FramePicture() {
    return MakeBmp(9, 9, [](int x, int y) {
        bool midX = x >= 3 && x < 6, midY = y >= 3 && y < 6;
        if (midX && midY) return 0x000000FFu;
        if (midX || midY) return 0x0000FF00u;
        return 0x00FF0000u;
    });
}

TEST_F(ImageObject, NineGridKeepsCornersStretchesEdgesAndFillsOrLeavesTheCentre) {
    CImageObject frame;
    ASSERT_TRUE(Load(frame, FramePicture(), false, true));
    // Leaves borders of 3 on each side. They keep that size on the 30 x 20 target, so the centre
    // stretches over columns 3 to 26 and rows 3 to 16.
    const RECT centre{3, 3, 6, 6};
    TestSurface s(30, 20);
    ASSERT_TRUE(frame.DrawNineGrid(s.dc(), RECT{0, 0, 30, 20}, centre, true, true, nullptr));
    EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(2, 2), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(29, 19), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(27, 0), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(3, 0), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(26, 1), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(0, 10), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(15, 10), Rgb(0, 0, 255));
    // Frame only: the centre is left for the control and reported.
    s.Fill(Rgb(9, 9, 9));
    RECT inner{};
    ASSERT_TRUE(frame.DrawNineGrid(s.dc(), RECT{0, 0, 30, 20}, centre, false, true, &inner));
    RECT expected{3, 3, 27, 17};
    EXPECT_TRUE(EqualRect(&inner, &expected));
    EXPECT_EQ(s.At(15, 10), Rgb(9, 9, 9));
    EXPECT_EQ(s.At(15, 1), Rgb(0, 255, 0));
    // Too narrow for both fixed sides: the picture's left part, stretched to the height.
    TestSurface narrow(5, 20);
    // The fixed sides need 3 + 3 = 6 columns and there are 5. Columns keep their scale, so target
    // column 4 is picture column 4, while row 10 of 20 falls in the middle band of the picture.
    ASSERT_TRUE(frame.DrawNineGrid(narrow.dc(), RECT{0, 0, 5, 20}, centre, true, true, nullptr));
    EXPECT_EQ(narrow.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(narrow.At(4, 0), Rgb(0, 255, 0));
    EXPECT_EQ(narrow.At(4, 10), Rgb(0, 0, 255));
    // A centre as wide as the picture draws nothing; one outside it reads nothing outside.
    EXPECT_FALSE(frame.DrawNineGrid(s.dc(), RECT{0, 0, 30, 20}, RECT{0, 3, 9, 6}, true, true, nullptr));
    EXPECT_TRUE(frame.DrawNineGrid(s.dc(), RECT{0, 0, 30, 20}, RECT{-5, 3, 2, 6}, true, false, nullptr));
    EXPECT_TRUE(frame.DrawNineGrid(s.dc(), RECT{0, 0, 30, 20}, RECT{-5, -4, 2, 3}, true, true, nullptr));
}

TEST_F(ImageObject, OnlyKeptImagesTurn) {
    std::string bytes = MakeBmp(4, 2, [](int x, int y) { return x == 0 && y == 1 ? 0x000000FFu : 0x00FFFFFFu; });
    CImageObject prerendered, kept, out;
    ASSERT_TRUE(Load(prerendered, bytes, false, true));
    EXPECT_FALSE(prerendered.Rotate(90.0f, out));
    EXPECT_FALSE(out.HasPicture());
    ASSERT_TRUE(Load(kept, bytes, true, true));
    ASSERT_TRUE(kept.Rotate(90.0f, out));
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 4);
    EXPECT_TRUE(out.cached);
    // A clockwise quarter turn takes (x, y) to (height - 1 - y, x), so the blue pixel moves from
    // (0, 1) to (0, 0). Turned the other way it would land at (1, 3).
    EXPECT_EQ(GetPixel(out.cacheDC, 0, 0), RGB(0, 0, 255));
    EXPECT_FALSE(kept.Rotate(33.0f, out));
    EXPECT_TRUE(out.HasPicture());  // a failed turn leaves out alone
}

TEST_F(ImageObject, SharingPrerendersTheSourcesImageOverAnotherKey) {
    CImageObject icons, shared;
    ASSERT_TRUE(Load(icons, Fixture("tiny.png"), true, true));
    ASSERT_TRUE(shared.ShareWithKeyColour(icons, RGBColour{0, 0, 255, 0}));
    EXPECT_TRUE(shared.cached);
    EXPECT_EQ(shared.image, nullptr);
    EXPECT_EQ(GetPixel(shared.cacheDC, 2, 0), RGB(0, 0, 255));
    ASSERT_NE(icons.image, nullptr);  // the source keeps its image
    TestSurface s(3, 2);
    EXPECT_TRUE(icons.DrawWhole(s.dc(), RECT{0, 0, 3, 2}, true));
    CImageObject nothing;
    EXPECT_FALSE(shared.ShareWithKeyColour(nothing, RGBColour{}));
}

TEST_F(ImageObject, ResourcesOfTypeGifByIdAndMissingOnes) {
    // Ids the program never uses, so that its own pictures may be registered beside them.
    static const std::string gif = Fixture("tiny.gif");
    static const ResourceEntry entries[] = {{u"GIF", 9090, gif.data(), gif.size()}};
    RegisterResources(entries, 1);
    CImageObject paper;
    ASSERT_TRUE(paper.LoadResource(nullptr, 9090, false, true));
    EXPECT_EQ(paper.width, 4);
    // A failed load empties an object that held a picture, whereas a failed Rotate leaves its
    // output as it was.
    EXPECT_FALSE(paper.LoadResource(nullptr, 9091, false, true));
    EXPECT_FALSE(paper.HasPicture());
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(9090), u"PNG"), nullptr);
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(9090), u"gif");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), gif.size());
    EXPECT_EQ(LockResource(LoadResource(nullptr, found)), gif.data());
}

TEST_F(ImageObject, RoundedDrawingKeepsTheTargetInTheCorners) {
    CImageObject solid;
    ASSERT_TRUE(Load(solid, MakeBmp(20, 20, [](int, int) { return 0x00C08040u; }), false, true));
    TestSurface s(20, 20);
    s.Fill(Rgb(1, 2, 3));
    solid.DrawRounded(s.dc(), RECT{0, 0, 20, 20}, 12, 12);
    EXPECT_EQ(s.At(0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(s.At(19, 19), Rgb(1, 2, 3));
    EXPECT_EQ(s.At(10, 10), Rgb(0xC0, 0x80, 0x40));
}

// Greatest difference of any channel between the same area of two surfaces.
int LargestDifference(const TestSurface& a, const TestSurface& b, const RECT& area) {
    int most = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a.At(x, y) >> shift) & 0xFF) - int((b.At(x, y) >> shift) & 0xFF)));
    return most;
}

TEST_F(ImageObject, AReducedPictureDrawsWhereTheWholeOneDoes) {
    // Smooth gradients: what differs then is only the filtering, not the place.
    std::string jpeg = qmtest::EncodeJpeg(400, 240, [](int x, int y) { return Rgb(x * 255 / 400, y * 255 / 240, 90); });
    CImageObject whole, reduced;
    ASSERT_TRUE(Load(whole, jpeg, false, true));
    // The SIZE asks for a smaller decode. width and height still report the full size, so callers
    // go on giving source rectangles in full-size pixels.
    ASSERT_TRUE(reduced.LoadMemory(jpeg.data(), jpeg.size(), false, true, SIZE{100, 60}));
    EXPECT_EQ(reduced.width, 400);
    EXPECT_EQ(reduced.height, 240);
    EXPECT_EQ(reduced.decodedWidth, 100);
    EXPECT_TRUE(reduced.IsReduced());
    EXPECT_DOUBLE_EQ(reduced.DecodedScale(), 0.25);
    EXPECT_FALSE(whole.IsReduced());
    // At scale 0.25 the second source comes to {25, 15, 75, 45} in the decoded copy and is drawn
    // one to one; the third comes to {50, 0, 100, 30} and is doubled.
    struct Case {
        RECT source, dest;
    } cases[] = {
        {{0, 0, 400, 240}, {0, 0, 100, 60}},      // fitted
        {{100, 60, 300, 180}, {10, 5, 60, 35}},   // a part
        {{200, 0, 400, 120}, {0, 0, 100, 60}},    // a part shown larger than its pixels
    };
    for (const Case& c : cases) {
        TestSurface a(110, 70), b(110, 70);
        a.Fill(0);
        b.Fill(0);
        ASSERT_TRUE(whole.Draw(a.dc(), c.source, c.dest, true));
        ASSERT_TRUE(reduced.Draw(b.dc(), c.source, c.dest, true));
        // The limit allows for filtering but hardly for displacement: in the fitted case, moving
        // by one target row changes green by about 4.25.
        EXPECT_LE(LargestDifference(a, b, c.dest), 4) << c.source.left << "," << c.source.top;
        EXPECT_EQ(b.InkBounds(0).right, c.dest.right);
    }
    TestSurface a(100, 60), b(100, 60);
    whole.DrawWhole(a.dc(), RECT{0, 0, 100, 60}, true);
    reduced.DrawWhole(b.dc(), RECT{0, 0, 100, 60}, true);
    EXPECT_LE(LargestDifference(a, b, RECT{0, 0, 100, 60}), 4);
}

}  // namespace
