// The picture view's pen tool on a real picture document: corner and row taps, the edge
// zoom with its limits, drags with their kinetic carry and spring-back, and the gesture
// table as strokes reach the tool.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/EngineServices.h"
#include "engine/EngineFixture.h"
#include "engine/PictureFixture.h"
#include "engine/ReaderFunction.h"
#include "engine/tools/WinCEDefaultTool2.h"
#include "platform/win/Clock.h"

using namespace qmtest;

namespace {

// Drives pen strokes through the engine into the tool of an opened three-picture album and checks
// the document, viewport or settings afterwards. The fixture turns page transitions off and
// replaces the settings dialog with a counter. Strokes are timed with Sleep between pen events, so
// their duration is part of the input: the same path carries on when quick and stops with the pen
// when slow. The gesture test adds a recording subclass to the document's tool set and compares
// its codes with the table.
constexpr uint32_t kRed = 0xC02020, kBlue = 0x2040C0;

int g_settingsPages = 0;

// The picture tool, noting the gestures it is handed.
class RecordingTool : public CWinCEDefaultTool2 {
public:
    void OnGesture(int code, DWORD elapsed) override {
        codes.push_back(code);
        CWinCEDefaultTool2::OnGesture(code, elapsed);
    }
    void OnStrokeEnd(DWORD elapsed) override {
        // A stroke that reached its end without a gesture gets kGestureNone, which keeps one code
        // per stroke so that indexes match the table. After eight recognised strokes, the ninth
        // without a gesture finds 8 < 9 and adds the filler. This relies on OnGesture arriving
        // before OnStrokeEnd.
        if (codes.size() < ++strokes) codes.push_back(kGestureNone);
        CWinCEDefaultTool2::OnStrokeEnd(elapsed);
    }
    std::vector<int> codes;
    size_t strokes = 0;
};

class PictureToolTest : public PictureTest {
protected:
    PictureToolTest() {
        for (FXRecord& record : engine.GetSettings().animation.records) record.type = 0;
        g_settingsPages = 0;
        services->ShowPicNormalSettingDlg = [](CReaderEngine*, CWnd*) { return ++g_settingsPages; };
    }
    void Album(int w = 200, int h = 100) {
        for (const char* name : {"album/p1.bmp", "album/p2.bmp", "album/p3.bmp"}) OnCard(name, BandedBmp(w, h, kRed, kBlue));
    }
    // The first point is the pen-down and the last the pen-up; those between become moves. A
    // stroke of n points lasts (n - 1) * stepMs, and the list must not be empty. Repeating the
    // last point reports that position as a move before the pen lifts.
    void Stroke(const std::vector<POINT>& points, DWORD stepMs) {
        engine.OnPenDown(0, points.front().x, points.front().y);
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            Sleep(stepMs);
            engine.OnPenMove(0, points[i].x, points[i].y);
        }
        Sleep(stepMs);
        engine.OnPenUp(0, points.back().x, points.back().y);
    }
    void Tap(int x, int y) { Stroke({{x, y}, {x, y}}, 30); }
    // Null when the current tool is of another type, hence the assertion in the first test before
    // it is used.
    CWinCEDefaultTool2* Tool() { return dynamic_cast<CWinCEDefaultTool2*>(engine.GetCurrentTool()); }

    ScopedEngineServices services;
};

TEST_F(PictureToolTest, TheDocumentHasThePictureTool) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(std::u16string(Tool()->GetName()), u"WinCETextDocument.DefaultTool2");
}

TEST_F(PictureToolTest, CornersRunTheirFunctionsAndRowsTurnOrToggle) {
    Album();
    // The middle picture leaves room to turn both ways: back to position 0, then forward twice to
    // 2.
    ASSERT_TRUE(Open(Device("album/p2.bmp")));
    // Corner squares are 60 pixels: min(480, 640) / 8.
    int mode = Viewport().NextFitMode();
    Tap(20, 20);
    EXPECT_EQ(Viewport().mode, mode);
    Tap(460, 20);
    EXPECT_EQ(g_settingsPages, 1);
    Tap(240, 100);
    EXPECT_EQ(Document()->GetPosition(), 0);
    Tap(240, 540);
    Tap(240, 540);
    EXPECT_EQ(Document()->GetPosition(), 2);
    bool fullScreen = engine.GetSettings().viewLayout.fullScreen;
    Document()->StartAutoPlay();
    Tap(240, 320);
    EXPECT_NE(engine.GetSettings().viewLayout.fullScreen, fullScreen);
    EXPECT_TRUE(Document()->IsAutoPlayStopped());
    // A stroke that leaves the tap's room is no tap.
    Stroke({{240, 540}, {240, 500}, {240, 460}}, 30);
    EXPECT_EQ(Document()->GetPosition(), 2);
}

TEST_F(PictureToolTest, AStrokeAlongTheRightEdgeZoomsByTenthsWithinItsLimits) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    auto edgeStroke = [&](double from, int steps) {
        Document()->ZoomTo(from);
        double base = Document()->GetProgress();
        // A step is 5 % of 640: 32 pixels; up zooms in.
        engine.OnPenDown(0, 460, 320);
        for (int i = 1; i <= std::abs(steps); ++i) {
            Sleep(20);
            // Two pixels beyond the step keep the pen clear of the threshold: three steps up end
            // 98 pixels away, past 3 * 32 = 96.
            engine.OnPenMove(0, 460, 320 - (steps > 0 ? 1 : -1) * (32 * i + 2));
        }
        // Taken while the pen is still down, so it shows the zoom following the moves, not a
        // result of lifting.
        double during = Document()->GetProgress();
        EXPECT_GT(Tool()->GetZoomBase(), 0);
        engine.OnPenUp(0, 460, 320 - (steps > 0 ? 1 : -1) * (32 * std::abs(steps) + 2));
        EXPECT_EQ(Tool()->GetZoomBase(), 0);
        return std::pair<double, double>(base, during);
    };
    auto [base, zoomed] = edgeStroke(1.0, 3);
    EXPECT_NEAR(zoomed, base + 0.3, 0.01);
    std::tie(base, zoomed) = edgeStroke(1.0, -2);
    EXPECT_NEAR(zoomed, base - 0.2, 0.01);
    // Five steps would give 10.3, so the upper limit of 10 holds; below, 0.3 - 0.5 stops at 0.1.
    std::tie(base, zoomed) = edgeStroke(9.8, 5);
    EXPECT_NEAR(zoomed, 10.0, 0.01);
    std::tie(base, zoomed) = edgeStroke(0.3, -5);
    EXPECT_NEAR(zoomed, 0.1, 0.01);
}

TEST_F(PictureToolTest, AQuickDragCarriesOnAndADraggedPictureSpringsBack) {
    // Actual size makes the 960 x 1280 picture overflow the screen, which dragging needs; the
    // strokes below build on each other's offsets.
    engine.GetSettings().ZoomMode = kPictureModeActualSize;
    engine.GetSettings().AlignMode = kPictureAlignTopLeft;
    Album(960, 1280);
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    ASSERT_FALSE(Document()->IsWholeVisible());
    const double x0 = Viewport().sourceRect.left, y0 = Viewport().sourceRect.top;
    // 100 pixels to the left in 150 ms: the picture follows, then travels as far again.
    Stroke({{300, 300}, {250, 300}, {200, 300}, {200, 300}}, 50);
    EXPECT_NEAR(Viewport().sourceRect.left - x0, 200, 0.5);
    EXPECT_NEAR(Viewport().sourceRect.top, y0, 0.5);
    // Slowly, it stops where the pen does.
    Stroke({{300, 300}, {250, 300}, {200, 300}, {200, 300}}, 300);
    // The 200 already travelled plus 100 for this drag, with nothing carried on after 900 ms.
    EXPECT_NEAR(Viewport().sourceRect.left - x0, 300, 0.5);
    // Dragged beyond its top edge, it comes back.
    Stroke({{300, 200}, {300, 300}, {300, 400}, {300, 400}}, 300);
    EXPECT_NEAR(Viewport().sourceRect.top, y0, 0.5);
    // Pen movements under five design units are no drag.
    Stroke({{300, 300}, {302, 302}, {303, 303}}, 300);
    EXPECT_NEAR(Viewport().sourceRect.left - x0, 300, 0.5);
}

TEST_F(PictureToolTest, StrokesReachTheToolAsTheirGestures) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    auto* tool = new RecordingTool();
    Document()->GetToolSet().AddTool(tool);
    struct Case {
        std::vector<POINT> points;
        int code;
    };
    // The paths stay between x = 100 and 300, away from the corners and the right edge, where
    // other functions would answer.
    const Case cases[] = {
        {{{100, 300}, {140, 300}, {180, 300}, {220, 300}}, kGestureRight},
        {{{300, 300}, {260, 300}, {220, 300}}, kGestureLeft},
        {{{200, 200}, {200, 240}, {200, 280}}, kGestureDown},
        {{{200, 400}, {200, 360}, {200, 320}}, kGestureUp},
        {{{300, 400}, {260, 400}, {220, 400}, {220, 360}, {220, 320}}, kGestureLeftThenUp},
        {{{100, 400}, {140, 400}, {180, 400}, {180, 360}, {180, 320}}, kGestureRightThenUp},
        {{{100, 400}, {140, 360}, {180, 320}}, kGestureUpRight},
        {{{300, 200}, {260, 240}, {220, 280}}, kGestureDownLeft},
        {{{100, 200}, {140, 240}, {180, 280}}, kGestureNone},  // down-right means nothing
        {{{200, 400}, {200, 360}, {160, 360}}, kGestureNone},  // up then left neither
    };
    std::vector<int> expected;
    for (const Case& c : cases) {
        Stroke(c.points, 20);
        expected.push_back(c.code);
    }
    // Compared once at the end, so order and count are checked too: a missing or doubled code
    // fails the test.
    EXPECT_EQ(tool->codes, expected);
}

}  // namespace
