#include <gtest/gtest.h>

#include <vector>

#include "graphics/PageCurl.h"
#include "platform/gdi/GdiTestSupport.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

std::vector<std::pair<int, int>> Curl(int w, int h, float t) {
    POINT p[kMaxCurlPoints];
    int n = -1;
    BuildCurlPolygon(w, h, t, p, &n);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(p[i].x, p[i].y);
    return out;
}

using Points = std::vector<std::pair<int, int>>;

TEST(PageCurl, FlapFollowsTheFoldToTheRightOrBottomEdge) {
    // At 0.5 on 240 x 320 the fold angle is 22.5 degrees, below atan(240/560) = 23.2,
    // so the fold meets the bottom edge and the flap has four points.
    EXPECT_EQ(Curl(240, 320, 0.5f), (Points{{99, 0}, {232, 320}, {226, 326}, {-1, 99}}));
    // Early in the turn the fold meets the right edge: three points.
    EXPECT_EQ(Curl(240, 320, 0.1f), (Points{{205, 0}, {240, 41}, {200, 34}}));
    EXPECT_EQ(Curl(480, 640, 0.3f), (Points{{294, 0}, {480, 303}, {210, 165}}));
    // Late in the turn the mirrored corners lie far outside the page.
    EXPECT_EQ(Curl(480, 640, 0.9f), (Points{{38, 0}, {88, 640}, {-299, 701}, {-399, 69}}));
    EXPECT_EQ(Curl(320, 240, 0.2f), (Points{{232, 0}, {320, 120}, {205, 83}}));
    // Nothing is curled at the ends, nor outside them.
    for (float t : {0.0f, 1.0f, -0.5f, 1.5f}) EXPECT_TRUE(Curl(240, 320, t).empty()) << t;
    EXPECT_TRUE(Curl(0, 320, 0.5f).empty());
}

TEST(PageCurl, PolygonRegionsHoldOneSpanAScanLineEdgesIncluded) {
    POINT triangle[3] = {{0, 0}, {4, 0}, {0, 4}};
    HRGN r = PolygonToRegion(triangle, 3);
    ASSERT_NE(r, nullptr);
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 5);
    // Row y spans 0 .. 4 - y: the diagonal's own pixels are inside.
    for (int y = 0; y <= 4; ++y) {
        EXPECT_TRUE(PtInRegion(r, 4 - y, y)) << y;
        EXPECT_FALSE(PtInRegion(r, 5 - y, y)) << y;
        EXPECT_TRUE(PtInRegion(r, 0, y)) << y;
    }
    DeleteObject(r);
    // A steep edge walked along y, from the smaller end: (0,0) to (2,6) and back along x = 0.
    POINT sliver[3] = {{0, 0}, {2, 6}, {0, 6}};
    r = PolygonToRegion(sliver, 3);
    EXPECT_TRUE(PtInRegion(r, 2, 6));
    EXPECT_TRUE(PtInRegion(r, 1, 3));
    EXPECT_FALSE(PtInRegion(r, 1, 0));
    DeleteObject(r);
    EXPECT_EQ(PolygonToRegion(nullptr, 3), nullptr);
    EXPECT_EQ(PolygonToRegion(triangle, 0), nullptr);
}

TEST(PageCurl, FrameShowsTurningPageFlapAndRevealedPage) {
    const uint32_t red = Rgb(200, 0, 0), blue = Rgb(0, 0, 200), white = Rgb(255, 255, 255), grey = Rgb(9, 9, 9);
    TestSurface revealed(240, 320), turning(240, 320), work(240, 320), target(260, 340);
    revealed.Fill(red);
    turning.Fill(blue);
    RECT area{12, 15, 252, 335};
    struct Case {
        float t;
        POINT turningAt, revealedAt, flapAt;
    } cases[] = {
        {0.5f, {10, 10}, {230, 10}, {100, 100}},  // fold to the bottom edge
        {0.1f, {100, 100}, {238, 1}, {215, 25}},  // fold to the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        target.Fill(grey);
        DrawCurlFrame(target.dc(), work.dc(), revealed.dc(), turning.dc(), area, c.t);
        auto at = [&](POINT p) { return target.At(area.left + p.x, area.top + p.y); };
        EXPECT_EQ(at(c.turningAt), blue);
        EXPECT_EQ(at(c.revealedAt), red);
        EXPECT_EQ(at(c.flapAt), white);
        // The flap is outlined in black along the fold.
        POINT p[kMaxCurlPoints];
        int n;
        BuildCurlPolygon(240, 320, c.t, p, &n);
        EXPECT_EQ(at(p[0]), 0u);
        // Only the area is drawn.
        EXPECT_EQ(target.At(area.left - 1, area.top), grey);
        EXPECT_EQ(target.At(area.right, area.bottom - 1), grey);
    }
}

}  // namespace
