#include <gtest/gtest.h>

#include <functional>

#include "graphics/PageCurl.h"
#include "graphics/Transition.h"
#include "graphics/TransitionFrames.h"
#include "platform/gdi/GdiTestSupport.h"

using qmtest::Frame;
using qmtest::FrameRecorder;
using qmtest::Picture;
using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

constexpr int W = 240, H = 320;
enum Tag { kOld = 1, kNew = 2, kBars = 3 };

// Every pixel of a test picture says which picture it is and where it came from.
uint32_t Code(int tag, int x, int y) { return static_cast<uint32_t>(tag << 20 | x << 10 | y); }
std::function<uint32_t(int, int)> Coded(int tag) {
    return [tag](int x, int y) { return Code(tag, x, y); };
}

// Two coded pictures and a target whose area lies away from its corner.
struct Stage {
    TestSurface target{W + 30, H + 40};
    RECT area{10, 20, 10 + W, 20 + H};
    Picture oldPicture{W, H, Coded(kOld)};
    Picture newPicture{W, H, Coded(kNew)};

    Stage() { target.Fill(0); }
    void Play(int type, int frames, unsigned minFrameMs = 0, unsigned sleepMs = 1, CMemoryDC* frameImage = nullptr) {
        PlayTransition(oldPicture.bitmap(), newPicture.bitmap(), target.dc(), area, type, frames, minFrameMs, sleepMs,
                       frameImage);
    }
    bool AreaMatches(const std::function<uint32_t(int, int)>& expected) const {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (target.At(area.left + x, area.top + y) != expected(x, y)) return false;
        return true;
    }
    bool ShowsNew() const { return AreaMatches(Coded(kNew)); }
    bool Untouched() const { return AreaMatches([](int, int) { return 0u; }); }
};

// A frame shows what the function says at every pixel.
bool FrameMatches(const Frame& f, const std::function<uint32_t(int, int)>& expected) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.At(x, y) != expected(x, y)) return false;
    return true;
}

// A frame image surface of one colour or coded.
struct FrameImage {
    Picture picture;
    CMemoryDC dc;
    FrameImage(int w, int h, const std::function<uint32_t(int, int)>& rgb) : picture(w, h, rgb) {
        dc.Attach(nullptr, picture.bitmap());
    }
};

int ExpectedFrames(int type, int frames) {
    if (frames < 1) return 0;
    switch (type) {
    case kTransitionNone: return 0;
    case kTransitionCurlIn:
    case kTransitionCurlOut: return frames - 1;
    case kTransitionShrinkFadeOut: return frames + 1;
    case kTransitionTurn: return frames / 2 * 2;
    default: return frames;
    }
}

bool IsCurl(int type) { return type == kTransitionCurlIn || type == kTransitionCurlOut; }

TEST(Transition, EveryTypePacesItsFramesAndEndsOnTheNewPicture) {
    for (int type = 0; type < kTransitionTypeCount; ++type) {
        for (int frames : {16, 7, 2}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << frames << " frames");
            int expected = ExpectedFrames(type, frames);
            {
                // Each frame sleeps its sleep and then waits out the rest of its length.
                Stage s;
                FrameRecorder r(s.target.dc(), s.area);
                uint64_t start = PlatformClock::Now();
                s.Play(type, frames, 10, 5);
                EXPECT_EQ(PlatformClock::Now() - start, 10u * expected);
                EXPECT_TRUE(s.ShowsNew());
            }
            {
                // Without a frame length only the sleep is left, and the curls do not sleep.
                Stage s;
                FrameRecorder r(s.target.dc(), s.area);
                uint64_t start = PlatformClock::Now();
                s.Play(type, frames, 0, 5);
                int sleeping = IsCurl(type) ? 0 : expected;
                EXPECT_EQ(r.sleeps(), sleeping);
                EXPECT_EQ(PlatformClock::Now() - start, 5u * sleeping);
            }
        }
    }
}

TEST(Transition, WithoutFramesOnlyTheCopyingTypesShowTheNewPicture) {
    for (int type = 0; type < kTransitionTypeCount; ++type) {
        for (int frames : {0, -3}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << frames << " frames");
            Stage s;
            FrameRecorder r(s.target.dc(), s.area);
            s.Play(type, frames, 10, 5);
            EXPECT_EQ(r.sleeps(), 0);
            switch (type) {
            case kTransitionNone:
            case kTransitionCurlIn:
            case kTransitionCurlOut:
            case kTransitionPaperForward: EXPECT_TRUE(s.ShowsNew()); break;
            case kTransitionPaperBack: EXPECT_TRUE(s.AreaMatches(Coded(kOld))); break;
            default: EXPECT_TRUE(s.Untouched());
            }
        }
    }
    // The turn needs two frames for its two halves.
    Stage s;
    s.Play(kTransitionTurn, 1);
    EXPECT_TRUE(s.Untouched());
}

TEST(Transition, ScrollsAndSlidesMoveByTheEasedOffset) {
    // The quintic ease-out at 1/16 is 66.2 of 240 columns and 88.3 of 320 rows, taken up
    // to 67 and 89 in the first frame.
    constexpr int x = 67, y = 89;
    struct Case {
        int type;
        std::function<uint32_t(int, int)> first;
    } cases[] = {
        {kTransitionScrollLeft, [](int c, int r) { return c < W - x ? Code(kOld, c + x, r) : Code(kNew, c - (W - x), r); }},
        {kTransitionScrollRight, [](int c, int r) { return c < x ? Code(kNew, W - x + c, r) : Code(kOld, c - x, r); }},
        {kTransitionScrollUp, [](int c, int r) { return r < H - y ? Code(kOld, c, r + y) : Code(kNew, c, r - (H - y)); }},
        {kTransitionScrollDown, [](int c, int r) { return r < y ? Code(kNew, c, H - y + r) : Code(kOld, c, r - y); }},
        {kTransitionSlideIn, [](int c, int r) { return r < H - y ? 0u : Code(kNew, c, r - (H - y)); }},
        {kTransitionSlideOut, [](int c, int r) { return r < y ? Code(kNew, c, r) : Code(kOld, c, r - y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Stage s;
        FrameRecorder r(s.target.dc(), s.area);
        s.Play(c.type, 16);
        ASSERT_EQ(r.frames().size(), 16u);
        EXPECT_TRUE(FrameMatches(r.frames().front(), c.first));
        EXPECT_TRUE(FrameMatches(r.frames().back(), Coded(kNew)));
    }
}

TEST(Transition, SlideOutReadsAScreenSizedNewPictureAtTheAreasPlace) {
    // The area lies below a 30-pixel caption bar; the new picture is the whole screen.
    TestSurface target(W, 400);
    target.Fill(0);
    RECT area{0, 30, W, 30 + H};
    Picture oldPicture(W, H, Coded(kOld)), screen(W, 400, Coded(kNew));
    FrameRecorder r(target.dc(), area);
    PlayTransition(oldPicture.bitmap(), screen.bitmap(), target.dc(), area, kTransitionSlideOut, 16, 0, 1, nullptr);
    ASSERT_EQ(r.frames().size(), 16u);
    EXPECT_TRUE(FrameMatches(r.frames().front(), [](int c, int row) {
        return row < 89 ? Code(kNew, c, 30 + row) : Code(kOld, c, row - 89);
    }));
    EXPECT_TRUE(FrameMatches(r.frames().back(), [](int c, int row) { return Code(kNew, c, 30 + row); }));
}

TEST(Transition, CurlsPlayTheInnerStepsWithTheRolesOfThePagesSwapped) {
    for (int type : {kTransitionCurlIn, kTransitionCurlOut}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        Stage s;
        FrameRecorder r(s.target.dc(), s.area);
        s.Play(type, 2, 1, 0);  // one frame, at progress 0.5
        ASSERT_EQ(r.frames().size(), 1u);

        TestSurface direct(W, H), work(W, H);
        CMemoryDC oldDC(nullptr, s.oldPicture.bitmap()), newDC(nullptr, s.newPicture.bitmap());
        bool newRevealed = type == kTransitionCurlIn;
        DrawCurlFrame(direct.dc(), work.dc(), newRevealed ? newDC.dc : oldDC.dc, newRevealed ? oldDC.dc : newDC.dc,
                      RECT{0, 0, W, H}, 0.5f);
        EXPECT_TRUE(FrameMatches(r.frames()[0], [&](int x, int y) { return direct.At(x, y); }));
        // The turning page still covers the top-left corner.
        EXPECT_EQ(r.frames()[0].At(5, 5), Code(newRevealed ? kOld : kNew, 5, 5));
    }
}

TEST(Transition, ZoomFadesBlendAlongTheQuinticEaseIn) {
    const uint32_t black = 0, white = Rgb(255, 255, 255);
    {
        // Fading in starts at alpha 21 over the old picture at (almost) its own size.
        TestSurface target(W, H);
        Picture oldPicture(W, H, black), newPicture(W, H, white);
        FrameRecorder r(target.dc(), RECT{0, 0, W, H});
        PlayTransition(oldPicture.bitmap(), newPicture.bitmap(), target.dc(), RECT{0, 0, W, H}, kTransitionZoomFadeIn,
                       16, 0, 1, nullptr);
        ASSERT_EQ(r.frames().size(), 16u);
        EXPECT_EQ(r.frames().front().At(W / 2, H / 2), Rgb(21, 21, 21));
        EXPECT_EQ(r.frames().back().At(0, 0), white);
    }
    {
        // Fading out plays one frame more: it starts with only the old picture and ends
        // with only the new one at scale 1.
        TestSurface target(W, H);
        Picture oldPicture(W, H, black), newPicture(W, H, Coded(kNew));
        FrameRecorder r(target.dc(), RECT{0, 0, W, H});
        PlayTransition(oldPicture.bitmap(), newPicture.bitmap(), target.dc(), RECT{0, 0, W, H},
                       kTransitionShrinkFadeOut, 16, 0, 1, nullptr);
        ASSERT_EQ(r.frames().size(), 17u);
        EXPECT_EQ(r.frames().front().At(W / 2, H / 2), black);
        EXPECT_TRUE(FrameMatches(r.frames().back(), Coded(kNew)));
    }
    for (auto [w, h] : {std::pair{W, H}, std::pair{H, W}}) {
        // The enlarged picture stays centred: a dot at the middle of the old picture stays
        // at the middle of the area while the picture grows around it.
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        TestSurface target(w, h);
        Picture oldPicture(w, h, [&](int x, int y) { return x == w / 2 && y == h / 2 ? white : black; });
        Picture newPicture(w, h, black);
        FrameRecorder r(target.dc(), RECT{0, 0, w, h});
        PlayTransition(oldPicture.bitmap(), newPicture.bitmap(), target.dc(), RECT{0, 0, w, h}, kTransitionZoomFadeIn,
                       4, 0, 1, nullptr);
        ASSERT_EQ(r.frames().size(), 4u);
        for (int i = 0; i < 3; ++i) {
            RECT dot{w, h, 0, 0};
            const Frame& f = r.frames()[i];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (f.At(x, y) != black) {
                        dot.left = std::min<LONG>(dot.left, x), dot.right = std::max<LONG>(dot.right, x + 1);
                        dot.top = std::min<LONG>(dot.top, y), dot.bottom = std::max<LONG>(dot.bottom, y + 1);
                    }
            ASSERT_LT(dot.left, dot.right) << "frame " << i;
            EXPECT_NEAR((dot.left + dot.right) / 2.0, w / 2.0, 1.5) << "frame " << i;
            EXPECT_NEAR((dot.top + dot.bottom) / 2.0, h / 2.0, 1.5) << "frame " << i;
        }
    }
}

TEST(Transition, TurnSqueezesTheOldPictureBetweenBarsAndWidensTheNewOne) {
    // Eight frames, four a half. First frame: K = 216 x (1/4)^3 = 3.375, up to 4, so bars
    // of 2 on each side and the old picture in 236 columns. First frame of the second
    // half: D = 240 x (1 - 2^-2.5) = 197.6, up to 198, so bars of 21.
    for (bool withImage : {true, false}) {
        SCOPED_TRACE(withImage ? "frame image" : "black bars");
        Stage s;
        FrameImage bars(300, H, Coded(kBars));
        FrameRecorder r(s.target.dc(), s.area);
        s.Play(kTransitionTurn, 8, 0, 1, withImage ? &bars.dc : nullptr);
        ASSERT_EQ(r.frames().size(), 8u);
        auto bar = [&](int barX, int row) { return withImage ? Code(kBars, barX, row) : 0u; };
        const Frame& first = r.frames()[0];
        EXPECT_EQ(first.At(1, 7), bar(1, 7));
        EXPECT_EQ(first.At(2, 7), Code(kOld, 0, 7));
        EXPECT_EQ(first.At(237, 7), Code(kOld, 239, 7));
        EXPECT_EQ(first.At(238, 7), bar(298, 7));
        const Frame& widening = r.frames()[4];
        EXPECT_EQ(widening.At(20, 9), bar(20, 9));
        EXPECT_EQ(widening.At(21, 9), Code(kNew, 0, 9));
        EXPECT_EQ(widening.At(218, 9), Code(kNew, 239, 9));
        EXPECT_EQ(widening.At(219, 9), bar(279, 9));
        EXPECT_TRUE(FrameMatches(r.frames().back(), Coded(kNew)));
    }
    // An odd count loses a frame.
    Stage s;
    FrameRecorder r(s.target.dc(), s.area);
    s.Play(kTransitionTurn, 7);
    EXPECT_EQ(r.sleeps(), 6);
}

TEST(Transition, PaperTurnsTintTheOldPictureAndLeaveTheTargetFiltered) {
    const uint32_t tinted = Rgb(90, 90, 90);  // white at alpha 90 over black
    for (int type : {kTransitionPaperBack, kTransitionPaperForward}) {
        for (bool withImage : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (withImage ? ", tinted" : ", plain"));
            TestSurface target(W, H);
            SetStretchBltMode(target.dc(), COLORONCOLOR);
            Picture oldPicture(W, H, 0u), newPicture(W, H, Coded(kNew));
            FrameImage tint(16, 16, [](int, int) { return Rgb(255, 255, 255); });
            FrameRecorder r(target.dc(), RECT{0, 0, W, H});
            PlayTransition(oldPicture.bitmap(), newPicture.bitmap(), target.dc(), RECT{0, 0, W, H}, type, 4, 0, 1,
                           withImage ? &tint.dc : nullptr);
            uint32_t old = withImage ? tinted : 0u;
            EXPECT_EQ(oldPicture.At(3, 3), old);  // the caller's picture is tinted in place
            ASSERT_EQ(r.frames().size(), 4u);
            // First frame: the edge at 240 - 240/64 = 236.25, up to 237.
            const Frame& first = r.frames()[0];
            if (type == kTransitionPaperBack) {
                EXPECT_EQ(first.At(10, 10), old);
                EXPECT_NE(first.At(1, 10), old);  // the new picture squeezed into 3 columns
            } else {
                EXPECT_EQ(first.At(10, 10), old);  // the old picture squeezed into 237 columns
                EXPECT_EQ(first.At(237, 10), Code(kNew, 237, 10));
            }
            EXPECT_TRUE(FrameMatches(r.Now(), Coded(kNew)));
            EXPECT_EQ(GetStretchBltMode(target.dc()), BILINEAR);
        }
    }
}

TEST(Transition, UnknownTypesAndUnusablePicturesShowTheNewPictureAtOnce) {
    for (int type : {14, 99, -1, -1000}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        Stage s;
        FrameRecorder r(s.target.dc(), s.area);
        s.Play(type, 16, 10, 5);
        EXPECT_EQ(r.sleeps(), 0);
        EXPECT_TRUE(s.ShowsNew());
    }
    {
        Stage s;
        FrameRecorder r(s.target.dc(), s.area);
        PlayTransition(nullptr, s.newPicture.bitmap(), s.target.dc(), s.area, kTransitionSlideIn, 16, 10, 5, nullptr);
        EXPECT_EQ(r.sleeps(), 0);
        EXPECT_TRUE(s.ShowsNew());
        PlayTransition(s.oldPicture.bitmap(), nullptr, s.target.dc(), s.area, kTransitionSlideIn, 16, 10, 5, nullptr);
        EXPECT_TRUE(s.ShowsNew());
        EXPECT_EQ(r.sleeps(), 0);
    }
}

TEST(Transition, RecordsGiveTheirTypeFramesAndPacing) {
    Stage s;
    uint64_t start = PlatformClock::Now();
    FXRecord fx;
    fx.Set(kTransitionScrollUp, 10, 16);
    PlayTransitionFX(s.oldPicture.bitmap(), s.newPicture.bitmap(), s.target.dc(), s.area, fx, nullptr);
    EXPECT_EQ(PlatformClock::Now() - start, 160u);
    EXPECT_TRUE(s.ShowsNew());
    // A negative speed or sleep waits nothing rather than weeks.
    fx.speed = -5;
    fx.sleep = -3;
    start = PlatformClock::Now();
    PlayTransitionFX(s.oldPicture.bitmap(), s.newPicture.bitmap(), s.target.dc(), s.area, fx, nullptr);
    EXPECT_EQ(PlatformClock::Now() - start, 0u);
}

}  // namespace
