// A reader's walk through pictures, by the keys and commands a user gives: a folder of
// photographs opened at one of them, fitted, zoomed, dragged, paged and turned with the
// screen; a CBZ archive and a UMD comic; a slide show to its end. Each step leaves a
// screenshot to look at.

#include <gtest/gtest.h>

#include "engine/PictureFixture.h"
#include "engine/ReaderFunction.h"
#include "support/ScenePicture.h"

using namespace qmtest;

namespace {

class PictureWalkThrough : public PictureTest {
protected:
    void Key(int virtualKey) { engine.OnKey(virtualKey); }
    void Command(int function) { engine.ExecuteCommand(function); }
};

TEST_F(PictureWalkThrough, FolderArchiveComicAndSlideShow) {
    OnCard("photos/1 meadow.jpg", SceneJpeg(1600, 1200, 0xFFFFFF));
    OnCard("photos/2 tall.jpg", SceneJpeg(600, 900, 0xE0A040));
    OnCard("photos/3 dusk.jpg", SceneJpeg(800, 600, 0x402060));

    ASSERT_TRUE(engine.OpenAtSavedPosition(Device("photos/1 meadow.jpg").c_str()));
    EXPECT_EQ(Viewport().mode, kPictureModeWhole);
    EXPECT_TRUE(Shot("walk-1-fitted.png"));

    for (int i = 0; i < 20; ++i) Command(kFnZoomIn);  // from 0.3 to 1.3
    EXPECT_NEAR(Document()->GetZoom(), 1.3, 0.01);
    EXPECT_TRUE(Shot("walk-2-zoomed.png"));

    for (int i = 0; i < 5; ++i) Document()->ScrollBy(POINT{40, -30});  // up and right, towards the sun
    EXPECT_TRUE(Shot("walk-3-dragged.png"));

    Key(VK_DOWN);
    EXPECT_EQ(Document()->GetPosition(), 1);
    Key('3');  // the fit command: a tall picture goes to actual size
    EXPECT_EQ(Viewport().mode, kPictureModeActualSize);
    EXPECT_TRUE(Shot("walk-4-tall-actual-size.png"));

    Key(VK_F2);  // the right soft key turns the screen
    ASSERT_EQ(engine.GetSettings().orientation, 3);
    MoveWindow(host, 0, 0, 640, 480, FALSE);
    engine.SetViewRect(RECT{0, 0, 640, 480});
    Repaint();
    EXPECT_EQ(Viewport().mode, kPictureModeWhole);
    EXPECT_TRUE(Shot("walk-5-turned.png"));
    Command(kFnRotatePictureLeft);
    MoveWindow(host, 0, 0, 480, 640, FALSE);
    engine.SetViewRect(RECT{0, 0, 480, 640});

    std::string page = SceneJpeg(700, 1000, 0x8080FF);
    std::u16string cbz = Cbz("comics/volume.cbz", {{"01.jpg", page}, {"02.jpg", SceneJpeg(700, 1000, 0xFF8080)}});
    ASSERT_TRUE(engine.OpenAtSavedPosition(cbz.c_str()));
    Key(VK_DOWN);
    EXPECT_EQ(Document()->GetBookPath(), cbz + u"|02.jpg");
    EXPECT_TRUE(Shot("walk-6-cbz.png"));

    std::u16string comic = OnCard("comics/strip.umd", umdtest::Comic({page, SceneJpeg(500, 700, 0x80FF80)}));
    ASSERT_TRUE(engine.OpenAtSavedPosition(comic.c_str()));
    Command(kFnNextFitMode);  // a tall page fills the height already: actual size
    EXPECT_EQ(Viewport().mode, kPictureModeActualSize);
    EXPECT_TRUE(Shot("walk-7-umd.png"));

    ASSERT_TRUE(engine.OpenAtSavedPosition(Device("photos/1 meadow.jpg").c_str()));
    Command(kFnAutoPlay);
    ASSERT_FALSE(engine.IsAutoPlayStopped());
    for (int tick = 0; tick < 3; ++tick) {
        Sleep(engine.GetSettings().WaitTime * 1000);
        Pump();
    }
    EXPECT_TRUE(engine.IsAutoPlayStopped());
    EXPECT_EQ(Document()->GetPosition(), 2);
    EXPECT_FALSE(engine.GetSettings().viewLayout.fullScreen);
    EXPECT_TRUE(Shot("walk-8-slide-show-end.png"));
    engine.RotateDisplay(2);
}

}  // namespace
