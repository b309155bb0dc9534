/*
 * Draws pictures through the engine and reads single pixels back from the screen buffer to check
 * where each picture lies and what surrounds it. The tests write small generated pictures to the
 * card, open them, change the zoom, drag or turn the screen, and then repaint. Smear can fill the
 * screen with a foreign colour beforehand, so that pixels the painter skipped stand out. Two tests
 * deal with the reduced zoom copy: its size, the area it covers, and its removal when the next
 * picture comes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/PictureFixture.h"
#include "engine/ReaderFunction.h"

using namespace qmtest;

namespace {

constexpr uint32_t kRed = 0xC02020, kGreen = 0x20A040, kBlue = 0x2040C0;

class PicturePainterTest : public PictureTest {
protected:
    // Copies the pixels row by row, so that two moments can be compared with a plain ==. A later
    // repaint does not change the copy.
    std::vector<uint32_t> Screen() const {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < ScreenBuffer::Instance().Height(); ++y)
            for (int x = 0; x < ScreenBuffer::Instance().Width(); ++x) pixels.push_back(ScreenPixel(x, y));
        return pixels;
    }
    // Counts exact matches; a pixel blended with its neighbour at an edge is left out.
    int CountOf(uint32_t colour) const {
        int n = 0;
        for (uint32_t p : Screen()) n += p == colour;
        return n;
    }
    // Paints the screen one colour, as if something else had been shown before.
    static void Smear(uint32_t colour) {
        // Writes straight into the buffer, past the engine, which therefore does not know that its
        // picture is gone.
        ScreenBuffer& s = ScreenBuffer::Instance();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = colour;
    }
};

TEST_F(PicturePainterTest, AFittedPictureIsCentredOverTheBackground) {
    OnCard("album/wide.bmp", BandedBmp(200, 100, kRed, kGreen));
    ASSERT_TRUE(Open(Device("album/wide.bmp")));
    Smear(kBlue);
    Repaint();
    // 200 x 100 fills the width: 480 x 240, from y 200 to 440.
    EXPECT_EQ(ScreenPixel(20, 320), kRed);
    EXPECT_EQ(ScreenPixel(240, 320), kGreen);
    EXPECT_EQ(ScreenPixel(460, 210), kRed);
    EXPECT_EQ(ScreenPixel(240, 195), kBackground);
    EXPECT_EQ(ScreenPixel(240, 445), kBackground);
    // No smear is left, so the repaint covered the background as well as the picture.
    EXPECT_EQ(CountOf(kBlue), 0);

    // Three times its size about the centre: pixels 20..180 across the view, the band
    // (67..133) from x 141 to 339, the picture 300 high from y 170.
    ASSERT_TRUE(Document()->ZoomTo(3.0));
    Repaint();
    // Column 150 was red in the fitted view, as picture pixel 150 / 2.4 = 62. At three times it is
    // 20 + 150 / 3 = 70, inside the green band, while column 130 gives 63 and stays red.
    EXPECT_EQ(ScreenPixel(240, 320), kGreen);
    EXPECT_EQ(ScreenPixel(150, 320), kGreen);
    EXPECT_EQ(ScreenPixel(130, 320), kRed);
    EXPECT_EQ(ScreenPixel(10, 175), kRed);
    EXPECT_EQ(ScreenPixel(240, 165), kBackground);
}

TEST_F(PicturePainterTest, TurningTheScreenFitsTheWholePictureToTheNewView) {
    OnCard("album/wide.bmp", BandedBmp(200, 100, kRed, kGreen));
    ASSERT_TRUE(Open(Device("album/wide.bmp")));
    // Zoomed first, so that the return to the whole-picture mode after the turn is a visible
    // change.
    Document()->ZoomTo(3.0);
    ASSERT_TRUE(engine.ExecuteCommand(kFnRotatePictureRight));
    ASSERT_EQ(ScreenBuffer::Instance().Width(), 640);
    // The host lays itself out again in the turned screen.
    MoveWindow(host, 0, 0, 640, 480, FALSE);
    engine.SetViewRect(RECT{0, 0, 640, 480});
    Repaint();
    // The fit is worked out again for 640 x 480: the smaller of 640 / 200 and 480 / 100 is 3.2,
    // hence 640 x 320 with 80 rows free above and below.
    EXPECT_EQ(Viewport().mode, kPictureModeWhole);
    // 640 x 320, from y 80 to 400.
    EXPECT_EQ(ScreenPixel(20, 240), kRed);
    EXPECT_EQ(ScreenPixel(320, 240), kGreen);
    EXPECT_EQ(ScreenPixel(320, 70), kBackground);
    EXPECT_EQ(ScreenPixel(320, 410), kBackground);
    engine.RotateDisplay(2);
}

TEST_F(PicturePainterTest, TransparentPartsShowThePictureBackground) {
    engine.GetSettings().pictureStyle.background.colour = RGBColour{10, 120, 30, 0};
    // Index 0 is the transparent one and fills the left half. The 40 pixels grow twelvefold to
    // 480, so column 100 is picture pixel 8, transparent, and column 380 is pixel 31, grey 200 or
    // 0xC8.
    OnCard("album/holes.gif", MakeGif(40, 40, [](int x, int) { return uint8_t(x < 20 ? 0 : 200); }, 0));
    ASSERT_TRUE(Open(Device("album/holes.gif")));
    Repaint();
    EXPECT_EQ(ScreenPixel(100, 320), 0x0A781Eu);  // inside the picture, where it is transparent
    EXPECT_EQ(ScreenPixel(380, 320), 0xC8C8C8u);
    EXPECT_EQ(ScreenPixel(240, 50), 0x0A781Eu);   // outside it
}

TEST_F(PicturePainterTest, APictureThatCannotBeShownClearsTheViewAndSaysSo) {
    OnCard("album/a.bmp", BandedBmp(200, 100, kRed, kRed));
    // The file starts like a JPEG, but nothing that can be decoded follows.
    OnCard("album/b.jpg", "\xFF\xD8\xFF not a picture");
    ASSERT_TRUE(Open(Device("album/a.bmp")));
    Repaint();
    // Makes sure the first picture was really on the screen; otherwise finding no red later would
    // prove nothing.
    ASSERT_GT(CountOf(kRed), 1000);
    engine.ExecuteCommand(kFnNextPage);
    Repaint();
    EXPECT_EQ(CountOf(kRed), 0);  // nothing of the last picture stays
    int background = CountOf(kBackground);
    EXPECT_GT(background, kScreenWidth * kScreenHeight * 9 / 10);
    EXPECT_LT(background, kScreenWidth * kScreenHeight);  // the words in the middle
    int words = 0;
    // Counts pixels that are not background outside rows 280 to 360, a band around the middle row
    // 320. The message must fit inside it.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) words += ScreenPixel(x, y) != kBackground && (y < 280 || y > 360);
    EXPECT_EQ(words, 0) << "the message stands in the middle of the view";
    EXPECT_TRUE(Shot("picture-not-shown.png"));
}

TEST_F(PicturePainterTest, APictureDraggedOutOfViewLeavesOnlyBackground) {
    OnCard("album/a.bmp", BandedBmp(200, 100, kRed, kGreen));
    ASSERT_TRUE(Open(Device("album/a.bmp")));
    Document()->ZoomTo(2.0);
    // The picture is 400 pixels wide at this zoom, so 5000 carries it far out of the view; the
    // offset is not held back at the edge.
    Document()->OffsetView(5000, 0);
    Smear(kBlue);
    Repaint();
    EXPECT_EQ(CountOf(kBackground), kScreenWidth * kScreenHeight);
}

TEST_F(PicturePainterTest, OnePixelIsAPictureToo) {
    OnCard("album/dot.bmp", BandedBmp(1, 1, kRed, kRed));
    ASSERT_TRUE(Open(Device("album/dot.bmp")));
    Repaint();
    EXPECT_EQ(ScreenPixel(240, 320), kRed);
    // The width is the tighter limit, so the one pixel becomes a square of 480 and not of 640.
    EXPECT_EQ(CountOf(kRed), 480 * 480);
}

TEST_F(PicturePainterTest, ADragMovesTheScreenAndDrawsWhatItUncovered) {
    // Every pixel its own colour, at one picture pixel per screen pixel.
    OnCard("album/big.bmp", MakeBmp(800, 1000, [](int x, int y) { return uint32_t((x * 3) << 12 | (y * 7 & 0xFFF)); }));
    engine.GetSettings().ZoomMode = kPictureModeActualSize;
    ASSERT_TRUE(Open(Device("album/big.bmp")));
    Repaint();
    const struct {
        POINT drag;
    } drags[] = {{{13, 7}}, {{-40, 0}}, {{0, -25}}, {{5, 5}}};
    for (const auto& d : drags) {
        ASSERT_TRUE(Document()->ScrollBy(d.drag));
        // Taken before the full repaint: what the drag moved and filled in must equal the same
        // view drawn from scratch. A slanting drag uncovers a strip along two edges at once.
        std::vector<uint32_t> scrolled = Screen();
        Repaint();
        EXPECT_EQ(scrolled, Screen()) << d.drag.x << "," << d.drag.y;
    }
    // Fitted as a whole, nothing moves.
    engine.ExecuteCommand(kFnNextFitMode);  // actual size to fit width
    engine.ExecuteCommand(kFnNextFitMode);  // fit height: only across
    Repaint();
    std::vector<uint32_t> before = Screen();
    Document()->ScrollBy(POINT{0, 30});
    EXPECT_EQ(before, Screen());
}

TEST_F(PicturePainterTest, LargePicturesGetAZoomCopyOfAboutEightHundredPixels) {
    struct Case {
        int w, h;
        double factor;
        // Sizes are cut down to whole pixels: 900 x 800 / 1100 = 654.5 gives 654, and 1999 / 2 =
        // 999.5 gives 999. A factor of 0 with an empty size means that no copy is made.
        int cacheWidth, cacheHeight;
    } cases[] = {
        {1500, 1000, 0.5, 750, 500},
        {1100, 900, 800.0 / 1100, 800, 654},
        {1000, 1000, 0, 0, 0},
        {2800, 120, 0.25, 700, 30},
        {900, 1999, 0.5, 450, 999},
    };
    for (const Case& c : cases) {
        // A document of its own, with the picture loaded straight from memory, so the scaling is
        // tested without opening a book or painting.
        CWinCEPictureDocument document(&engine);
        std::string gif = MakeGif(c.w, c.h, [](int x, int y) { return uint8_t((x / 50 + y / 50) % 2 ? 230 : 20); });
        ASSERT_TRUE(document.GetPicture().LoadMemory(gif.data(), gif.size(), false, true));
        document.PrescalePicture();
        EXPECT_DOUBLE_EQ(document.GetZoomCacheFactor(), c.factor) << c.w << "x" << c.h;
        EXPECT_EQ(document.GetZoomCache().width, c.cacheWidth) << c.w << "x" << c.h;
        EXPECT_EQ(document.GetZoomCache().height, c.cacheHeight) << c.w << "x" << c.h;
    }
}

TEST_F(PicturePainterTest, TheZoomCopyDrawsWhatThePictureDrawsUntilTheNextPicture) {
    auto squares = [](int x, int y) { return uint8_t((x / 200 + y / 200) % 2 ? 230 : 20); };
    OnCard("album/a.gif", MakeGif(1600, 1200, squares));
    OnCard("album/b.bmp", BandedBmp(40, 40, kRed, kRed));
    ASSERT_TRUE(Open(Device("album/a.gif")));
    CWinCEPictureDocument* document = Document();
    document->ZoomTo(0.4);
    document->PrescalePicture();
    ASSERT_DOUBLE_EQ(document->GetZoomCacheFactor(), 0.5);
    RECT source, dest;
    // Picture pixels 200..1400 across and 0..1200 down are in view, on screen from y 80.
    ASSERT_TRUE(document->GetCacheRects(source, dest));
    // The source is in pixels of the copy, half those of the picture: 200 to 1400 becomes 100 to
    // 700. On the screen 1200 x 0.4 = 480 rows, centred in 640, run from 80 to 560.
    EXPECT_EQ(source.left, 100);
    EXPECT_EQ(source.right, 700);
    EXPECT_EQ(source.top, 0);
    EXPECT_EQ(source.bottom, 600);
    EXPECT_EQ(dest.left, 0);
    EXPECT_EQ(dest.right, 480);
    EXPECT_EQ(dest.top, 80);
    EXPECT_EQ(dest.bottom, 560);

    Repaint();
    std::vector<uint32_t> full = Screen();
    document->RepaintArea(true, nullptr);
    std::vector<uint32_t> cached = Screen();
    int differ = 0;
    // Dividing by 128 leaves just dark or light: 20 gives 0 and 230 gives 1. Small differences in
    // shade do not count, and a fiftieth of the pixels may differ along the edges of the squares.
    for (size_t i = 0; i < full.size(); ++i) differ += (full[i] & 0xFF) / 128 != (cached[i] & 0xFF) / 128;
    EXPECT_LT(differ, int(full.size()) / 50) << "the copy looks like the picture, square edges aside";

    engine.ExecuteCommand(kFnNextPage);
    // The copy belongs to the picture it was made from. Kept any longer, it could be drawn in
    // place of b.bmp.
    EXPECT_TRUE(document->GetZoomCache().IsEmpty());
    EXPECT_EQ(document->GetZoomCacheFactor(), 0.0);
}

}  // namespace
