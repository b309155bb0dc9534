// How many pixels of a picture the picture document decodes: a large JPEG only as many
// as the view shows at its fit or zoom (and its zoom copy takes), more when a zoom or
// fit needs them; the picture keeps its own size everywhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/PictureFixture.h"
#include "engine/ReaderFunction.h"
#include "support/JpegFiles.h"

using namespace qmtest;

namespace {

// Smooth colours, so that two ways of drawing it differ only by their filters.
uint32_t Gradient(int x, int y, int w, int h) { return uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 90; }

std::string SmoothJpeg(int w, int h) {
    return EncodeJpeg(w, h, [w, h](int x, int y) { return Gradient(x, y, w, h); });
}

class PictureDecodeSizeTest : public PictureTest {
protected:
    const CImageObject& Picture() const { return Document()->GetPicture(); }
    std::vector<uint32_t> Screen() const {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) pixels.push_back(ScreenPixel(x, y));
        return pixels;
    }
    // The greatest difference of any channel between two screens.
    static int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        return most;
    }
};

TEST_F(PictureDecodeSizeTest, ALargeJpegIsDecodedWithThePixelsItsFitShows) {
    OnCard("album/wide.jpg", SmoothJpeg(1000, 750));
    OnCard("album/big.jpg", SmoothJpeg(1600, 1200));
    OnCard("album/strip.jpg", SmoothJpeg(3000, 200));
    OnCard("album/wide.bmp", MakeBmp(1000, 750, [](int x, int y) { return Gradient(x, y, 1000, 750); }));
    Cbz("comic.cbz", {{"wide.jpg", SmoothJpeg(1000, 750)}});
    struct Case {
        std::u16string path;
        int zoomMode, decodedWidth, decodedHeight;
    } cases[] = {
        // Fitted whole or to the width at 0.48: half of each side.
        {Device("album/wide.jpg"), kPictureModeWhole, 500, 375},
        {Device("album/wide.jpg"), kPictureModeFitWidth, 500, 375},
        // Fitted to the height at 0.85, or at actual size: all of them.
        {Device("album/wide.jpg"), kPictureModeFitHeight, 1000, 750},
        {Device("album/wide.jpg"), kPictureModeActualSize, 1000, 750},
        // Fitted at 0.3, but the zoom copy is half its size: a half.
        {Device("album/big.jpg"), kPictureModeWhole, 800, 600},
        // Fitted at 0.16, the zoom copy a quarter.
        {Device("album/strip.jpg"), kPictureModeWhole, 750, 50},
        // From an archive's bytes as from a file; other formats whole.
        {Device("comic.cbz") + u"|wide.jpg", kPictureModeWhole, 500, 375},
        {Device("album/wide.bmp"), kPictureModeWhole, 1000, 750},
    };
    for (const Case& c : cases) {
        engine.GetSettings().ZoomMode = c.zoomMode;
        engine.CloseDocument(false);
        ASSERT_TRUE(Open(c.path));
        const std::string name = Utf16ToUtf8(c.path) + " in mode " + std::to_string(c.zoomMode);
        EXPECT_EQ(Picture().decodedWidth, c.decodedWidth) << name;
        EXPECT_EQ(Picture().decodedHeight, c.decodedHeight) << name;
        // Everything else sees the picture's own size.
        EXPECT_EQ(Picture().width, Viewport().pictureWidth) << name;
        EXPECT_EQ(Picture().height, Viewport().pictureHeight) << name;
        EXPECT_EQ(Viewport().mode, c.zoomMode) << name;
    }
    engine.GetSettings().ZoomMode = kPictureModeWhole;
    ASSERT_TRUE(Open(Device("album/big.jpg")));
    EXPECT_EQ(Viewport().pictureWidth, 1600);
    EXPECT_NEAR(Document()->GetZoom(), 0.3, 1e-9);
    // The zoom copy is the one the picture's own size gives, made from enough pixels.
    Document()->PrescalePicture();
    EXPECT_DOUBLE_EQ(Document()->GetZoomCacheFactor(), 0.5);
    EXPECT_EQ(Document()->GetZoomCache().width, 800);
}

TEST_F(PictureDecodeSizeTest, ZoomsAndFitsThatShowMoreDecodeMoreAndThePlaceStays) {
    OnCard("album/wide.jpg", SmoothJpeg(1000, 750));
    ASSERT_TRUE(Open(Device("album/wide.jpg")));
    ASSERT_EQ(Picture().decodedWidth, 500);
    Repaint();
    const std::vector<uint32_t> reduced = Screen();

    // As many pixels as before still do at 0.5; beyond, the whole picture is decoded at the
    // next paint, and the view does not move.
    Document()->ZoomTo(0.5);
    Repaint();
    EXPECT_EQ(Picture().decodedWidth, 500);
    Document()->ZoomTo(0.55);
    const DRect shown = Viewport().sourceRect;
    Repaint();
    EXPECT_EQ(Picture().decodedWidth, 1000);
    EXPECT_EQ(Viewport().pictureWidth, 1000);
    EXPECT_DOUBLE_EQ(Viewport().sourceRect.left, shown.left);
    EXPECT_DOUBLE_EQ(Viewport().sourceRect.right, shown.right);
    EXPECT_NEAR(Document()->GetZoom(), 0.55, 0.002);

    // The whole picture fitted again looks as the fewer pixels did, filtering aside.
    Viewport().SetFitPage();
    Repaint();
    EXPECT_LE(LargestDifference(reduced, Screen()), 6);

    // The fit command to actual size decodes everything too.
    ASSERT_TRUE(Open(Device("album/wide.jpg")));
    ASSERT_EQ(Picture().decodedWidth, 500);
    engine.ExecuteCommand(kFnNextFitMode);  // fit height, 0.85
    ASSERT_EQ(Viewport().mode, kPictureModeFitHeight);
    Repaint();
    EXPECT_EQ(Picture().decodedWidth, 1000);
}

TEST_F(PictureDecodeSizeTest, ADamagedJpegFailsCleanlyAndARefusedRedecodeKeepsWhatIsShown) {
    std::string jpeg = SmoothJpeg(1000, 750);
    OnCard("album/a.bmp", MakeBmp(40, 40, [](int, int) { return 0x2040C0u; }));
    // Its header is whole, its pixels are not: the size is read, the decode fails.
    OnCard("album/cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    EXPECT_FALSE(Open(Device("album/cut.jpg")));
    ASSERT_TRUE(Open(Device("album/a.bmp")));
    engine.ExecuteCommand(kFnNextPage);
    EXPECT_EQ(Title(), u"cut.jpg");
    EXPECT_FALSE(Picture().HasPicture());

    // The file goes bad after the fewer pixels were decoded: a zoom keeps them on screen,
    // and they are not decoded again at every paint, even once the file is back.
    std::u16string path = OnCard("album/good.jpg", jpeg);
    ASSERT_TRUE(Open(path));
    ASSERT_EQ(Picture().decodedWidth, 500);
    OnCard("album/good.jpg", jpeg.substr(0, jpeg.size() / 2));
    Document()->ZoomTo(0.8);
    Repaint();
    EXPECT_EQ(Picture().decodedWidth, 500);
    EXPECT_NE(ScreenPixel(kScreenWidth / 2, kScreenHeight / 2), kBackground);
    OnCard("album/good.jpg", jpeg);
    Document()->ZoomTo(0.9);
    Repaint();
    EXPECT_EQ(Picture().decodedWidth, 500);
    // The next load of the picture starts afresh.
    ASSERT_TRUE(Document()->LoadPicture());
    Document()->ZoomTo(0.9);
    Repaint();
    EXPECT_EQ(Picture().decodedWidth, 1000);
}

}  // namespace
