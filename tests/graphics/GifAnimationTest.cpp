/*
 * Takes an animation object through loading, timed stepping, freeing and drawing, with 2 x 2 GIFs
 * built in memory and written to a temporary directory. Loading selects frame 1 and fills the size
 * and delay fields from it; stepping moves on once the current delay has passed. Time comes from a
 * clock the tests advance by hand, so waits are exact to the millisecond. The moment of the last
 * step is shared between animations, so tests move the clock well ahead before their first timed
 * step.
 */
#include <gtest/gtest.h>

#include "graphics/GifAnimation.h"
#include "graphics/GifBuilder.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/win/Clock.h"
#include "support/TempDir.h"

using qmtest::GifBuilder;
using qmtest::GifFrameSpec;

namespace {

// RGB triples for indices 0 to 3: red, green, blue, white.
const std::vector<uint8_t> kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

GifFrameSpec Frame(int delay, std::vector<uint8_t> pixels) {
    GifFrameSpec f;
    f.width = 2;
    f.height = 2;
    f.pixels = std::move(pixels);
    // The builder writes the delay only inside a control extension, so without this flag it would
    // be lost.
    f.control = true;
    f.delay = delay;
    return f;
}

class GifAnimation : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, const std::string& bytes) {
        return HostPathToDevice(dir.Write(name, bytes));
    }
    // Far enough from any step an earlier animation took.
    static void LetTimePass() { PlatformClock::Advance(100000); }
    qmtest::TempDir dir;
};

TEST_F(GifAnimation, PlaysFramesAfterTheirDelays) {
    CGifAnimation a;
    ASSERT_TRUE(a.Load(Write("a.gif", GifBuilder(2, 2, kPalette)
                                          .Frame(Frame(5, {0, 0, 0, 0}))
                                          .Frame(Frame(0, {1, 1, 1, 1}))
                                          .Frame(Frame(2, {2, 2, 2, 2}))
                                          .Build())
                           .c_str()));
    EXPECT_EQ(a.frameCount, 3);
    EXPECT_EQ(a.currentFrame, 1);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.bitsPerPixel, 8);
    // The file counts in hundredths of a second, so 5 becomes 50 ms.
    EXPECT_EQ(a.delayMs, 50);
    LetTimePass();
    ASSERT_TRUE(a.NextFrame());
    EXPECT_EQ(a.currentFrame, 2);
    // Frame 2 waits 0 ms: every call steps on.
    EXPECT_TRUE(a.NextFrame());
    EXPECT_EQ(a.currentFrame, 3);
    EXPECT_EQ(a.delayMs, 20);
    PlatformClock::Advance(19);
    EXPECT_FALSE(a.NextFrame());
    // 19 + 1 reaches the 20 ms exactly, which is enough. The refused call before it must not have
    // restarted the wait.
    PlatformClock::Advance(1);
    EXPECT_TRUE(a.NextFrame());
    EXPECT_EQ(a.currentFrame, 1);  // after the last, the first again

    // One pace for all: another animation's step restarts this one's wait.
    CGifAnimation b;
    ASSERT_TRUE(b.Load(Write("b.gif", GifBuilder(2, 2, kPalette).Frame(Frame(0, {0, 0, 0, 0})).Frame(Frame(0, {1, 1, 1, 1})).Build()).c_str()));
    PlatformClock::Advance(49);
    EXPECT_TRUE(b.NextFrame());
    // 51 ms have passed since this animation's own step, more than its 50 ms delay, but only 2 ms
    // since the other one moved.
    PlatformClock::Advance(2);
    EXPECT_FALSE(a.NextFrame());
}

TEST_F(GifAnimation, OneFrameNeverAdvancesAndFailuresKeepWhatWasThere) {
    CGifAnimation a;
    EXPECT_FALSE(a.NextFrame());
    EXPECT_EQ(a.Draw(nullptr, 0, 0, 1, 1, 0, 0, 1, 1), 0);
    std::u16string one = Write("one.gif", GifBuilder(2, 2, kPalette).Frame(Frame(0, {3, 3, 3, 3})).Build());
    ASSERT_TRUE(a.Load(one.c_str()));
    EXPECT_EQ(a.frameCount, 1);
    LetTimePass();
    EXPECT_FALSE(a.NextFrame());
    EXPECT_EQ(a.currentFrame, 1);
    EXPECT_FALSE(a.Load(Write("bad.gif", "GIF90a").c_str()));
    EXPECT_FALSE(a.Load(u"\\no\\such.gif"));
    EXPECT_EQ(a.frameCount, 1);
    EXPECT_NE(a.frameBlock, nullptr);

    // Frames count from 1, so 2 is past the end of a one-frame file. Selecting it clears the
    // fields instead of keeping those of frame 1.
    a.currentFrame = 2;
    a.SelectFrame();
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.delayMs, 0);
    a.currentFrame = 1;
    a.SelectFrame();
    EXPECT_EQ(a.width, 2);
    // The loaded delay is 0, so only a nonzero value can show whether Free touches the field.
    a.delayMs = 30;
    a.Free();
    EXPECT_EQ(a.frameBlock, nullptr);
    EXPECT_EQ(a.frameCount, 0);
    EXPECT_EQ(a.currentFrame, 0);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.delayMs, 30);  // the one field Free leaves
    a.RefreshFrameCount();
    EXPECT_EQ(a.frameCount, 0);
}

TEST_F(GifAnimation, DrawsTheCurrentFrameUprightWithItsPalette) {
    GifFrameSpec own = Frame(0, {1, 0, 0, 1});
    // Two entries only: index 0 is black and index 1 is (200, 100, 50), where the global table has
    // green.
    own.ownTable = {0, 0, 0, 200, 100, 50};
    CGifAnimation a;
    ASSERT_TRUE(a.Load(Write("c.gif", GifBuilder(2, 2, kPalette).Frame(Frame(0, {0, 1, 2, 3})).Frame(own).Build()).c_str()));
    qmtest::TestSurface s(4, 4);
    s.Fill(0x123456);
    // Doubling the size makes each source pixel a 2 x 2 square, so the four corners show indices 0
    // to 3. An upside-down picture would put blue at the top left.
    EXPECT_NE(a.Draw(s.dc(), 0, 0, 4, 4, 0, 0, 2, 2), 0);
    EXPECT_EQ(s.At(0, 0), qmtest::Rgb(255, 0, 0));
    EXPECT_EQ(s.At(3, 0), qmtest::Rgb(0, 255, 0));
    EXPECT_EQ(s.At(0, 3), qmtest::Rgb(0, 0, 255));
    EXPECT_EQ(s.At(3, 3), qmtest::Rgb(255, 255, 255));
    LetTimePass();
    ASSERT_TRUE(a.NextFrame());
    // Wipes the first picture, so that the pixel checked outside the smaller target proves the
    // second draw stayed within its rectangle.
    s.Fill(0x123456);
    a.Draw(s.dc(), 1, 1, 2, 2, 0, 0, 2, 2);
    EXPECT_EQ(s.At(1, 1), qmtest::Rgb(200, 100, 50));
    EXPECT_EQ(s.At(2, 1), qmtest::Rgb(0, 0, 0));
    EXPECT_EQ(s.At(0, 0), 0x123456u);
}

}  // namespace
