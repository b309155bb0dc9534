// The text view in motion: the auto-scroll timer, the page, line, pixel and endless
// modes, the fling, and what the screen shows after the text moved on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/MotionFixture.h"
#include "engine/typeset/Typesetting.h"

using namespace qmtest;

namespace {

// The id under which the host window gets the auto-scroll timer. Tick() hands it straight to
// OnTimer, and TimerTicks() compares it with wParam to tell these messages from other timers'.
constexpr UINT_PTR kTimer = CWinCEReaderEngine::kAutoPlayTimer;
constexpr int kPitch = 12;  // font 10 + gap 2
// Full lines in the text area with the fixture's font. With the pitch of 12 they make 240 pixels,
// which is also the length of the endless mode's ring.
constexpr int kLines = 20;

// What identifies a laid-out line whichever way it was laid out: where its last
// character is and how many characters it shows.
struct LineSig {
    int32_t last = -1;
    int count = 0;
    bool operator==(const LineSig& o) const { return last == o.last && count == o.count; }
};

// An empty line has no last character, and count - 1 would index before the array, so its start
// stands in. Blank lines at different places in the book therefore still differ.
LineSig SigOf(const TypesetLine& line) {
    return LineSig{line.count > 0 ? line.positions[line.count - 1] : line.start, line.count};
}

class AutoScrollTest : public MotionTest {
protected:
    // The lines of the book from its start, as page down lays them out.
    struct Reference {
        std::vector<LineSig> sigs;
        std::vector<std::u16string> texts;
        std::vector<bool> paragraphStarts;
        int IndexOf(const TypesetLine& line) const {
            for (size_t i = 0; i < sigs.size(); ++i)
                if (sigs[i] == SigOf(line)) return int(i);
            return -1;
        }
    };
    Reference ReadReference(size_t lines) {
        Reference r;
        Doc()->GoToPosition(0);
        while (r.sigs.size() < lines) {
            for (const TypesetLine& line : Page().lines) {
                r.sigs.push_back(SigOf(line));
                r.texts.push_back(LineText(line));
                r.paragraphStarts.push_back(line.paragraphStart);
            }
            if (!Doc()->PageDown()) break;
        }
        Doc()->GoToPosition(0);
        return r;
    }
    // The index in the reference of the page's first line, after checking that the page
    // is a run of consecutive lines of the book.
    int RunStart(const Reference& r) {
        // The page must have at least one line, because front() on an empty list is undefined.
        int first = r.IndexOf(Page().lines.front());
        EXPECT_GE(first, 0);
        int i = first;
        for (const TypesetLine& line : Page().lines) {
            // Lines past the end of the reference go unchecked. If the first line was not found, i
            // is -1 and the cast turns it into a huge index, so the loop leaves here instead of
            // reading outside the vector.
            if (size_t(i) >= r.sigs.size()) break;
            EXPECT_TRUE(SigOf(line) == r.sigs[size_t(i)]) << "line " << i - first << " of the page";
            ++i;
        }
        return first;
    }
    // The first line (after the first page) of a page whose next line below begins a
    // paragraph, so that it is indented; past the reference's end when there is none.
    static int PageBeforeAParagraph(const Reference& r) {
        int k = kLines + 1;
        while (size_t(k + kLines) < r.sigs.size() && !r.paragraphStarts[size_t(k + kLines)]) ++k;
        return k;
    }
    // Takes every WM_TIMER message off the host's queue and counts only the auto-scroll ones. A
    // call whose result is ignored therefore serves to empty the queue before a measurement.
    int TimerTicks() {
        int n = 0;
        MSG m;
        while (PeekMessageW(&m, host.hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) n += m.wParam == kTimer;
        return n;
    }
    // The mode goes into the settings before the start, because StartAutoPlay is given no mode of
    // its own. Interval and speed are separate: the first sets the timer's period, the second the
    // pixels moved at a tick.
    void StartMode(AutoScrollKind mode, int interval, int speed) {
        Settings().autoScroll = AutoScrollMode{mode, interval, speed};
        Doc()->StartAutoPlay();
    }
    // Calls the timer handler directly, without clock or message queue, so a test counts steps
    // exactly whatever the period is.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) Doc()->OnTimer(kTimer);
    }
    // The text area's pixels on the screen.
    std::vector<uint32_t> AreaPixels() {
        RECT area;
        GetTextAreaRect(Settings(), &area, false);
        std::vector<uint32_t> pixels;
        ScreenBuffer& screen = ScreenBuffer::Instance();
        // Right and bottom edges are exclusive. Rows are appended from top to bottom, so two grabs
        // of the same area are equal only if each pixel has kept its place.
        for (int y = area.top; y < area.bottom; ++y)
            pixels.insert(pixels.end(), screen.Row(y) + area.left, screen.Row(y) + area.right);
        return pixels;
    }
};

TEST_F(AutoScrollTest, TheTimerTicksAtTheModesPeriodAndKeepsTheDeviceAwake) {
    Open(Novel("a.txt"));
    struct Case {
        AutoScrollKind mode;
        int interval;
        DWORD period;
    };
    // Line and page modes take 50 ms per unit of interval, so 3 gives 150. The pixel modes are
    // much finer: going from 1 to 3 only lengthens the period from 25 to 35 ms.
    for (Case c : {Case{kScrollPixel, 1, 25}, Case{kScrollEndless, 1, 25}, Case{kScrollLine, 1, 50},
                   Case{kScrollPage, 1, 50}, Case{kScrollPixel, 3, 35}, Case{kScrollLine, 3, 150}}) {
        SCOPED_TRACE(c.mode * 1000 + c.interval);
        StartMode(c.mode, c.interval, c.mode == kScrollLine || c.mode == kScrollPage ? 0 : 1);
        ASSERT_EQ(Doc()->GetAutoScrollTimer(), kTimer);
        EXPECT_NE(engine.GetBacklightHold(), nullptr);
        EXPECT_NE(engine.GetIdleTimer(), 0u);
        // Empties the queue, so that a tick left from before cannot be counted in the period
        // measured next.
        TimerTicks();
        // Waiting one millisecond short of the period and then the last one pins the period
        // exactly: a timer that is early fails the first check, a late one the second.
        Sleep(c.period - 1);
        EXPECT_EQ(TimerTicks(), 0);
        Sleep(1);
        EXPECT_EQ(TimerTicks(), 1);
        Doc()->StopAutoPlay();
        EXPECT_EQ(Doc()->GetAutoScrollTimer(), 0u);
        Sleep(c.period * 3);
        EXPECT_EQ(TimerTicks(), 0);
    }
    // Stopped, the device stays awake while reading unless it may sleep.
    EXPECT_NE(engine.GetBacklightHold(), nullptr);
    // With sleeping allowed, stopping must release both the backlight hold and the idle timer.
    // Without it, as checked just above, the hold outlives the scrolling.
    Settings().CanSuspend = true;
    StartMode(kScrollLine, 1, 0);
    Doc()->StopAutoPlay();
    EXPECT_EQ(engine.GetBacklightHold(), nullptr);
    EXPECT_EQ(engine.GetIdleTimer(), 0u);
}

TEST_F(AutoScrollTest, FunctionTwentyTwoStartsInFullScreenAndStops) {
    Open(Novel("a.txt"));
    Settings().autoScroll = AutoScrollMode{kScrollLine, 2, 0};
    RecordingListener listener;
    engine.AddListener(&listener);
    EXPECT_TRUE(engine.ExecuteCommand(kFnAutoPlay));
    EXPECT_TRUE(Settings().runningScroll.IsLine());
    EXPECT_TRUE(Settings().viewLayout.fullScreen);
    EXPECT_FALSE(Settings().autoPlayPaused);
    EXPECT_EQ(listener.autoPlay, 1);
    // The same command toggles: while scrolling runs it stops it, and the listener hears of the
    // stop as it did of the start, so its count goes to 2.
    EXPECT_TRUE(engine.ExecuteCommand(kFnAutoPlay));
    EXPECT_TRUE(Doc()->IsAutoPlayStopped());
    EXPECT_EQ(Doc()->GetAutoScrollTimer(), 0u);
    EXPECT_EQ(listener.autoPlay, 2);
    // The listener is a local variable while the engine belongs to the fixture and outlives it, so
    // it has to be taken off before the test returns.
    engine.RemoveListener(&listener);
}

TEST_F(AutoScrollTest, SpeedKeysStopAtTheFontSizeAndOneAndOnlyInPixelSteps) {
    Open(Novel("a.txt"));
    StartMode(kScrollPixel, 1, 3);
    // From 3 it takes seven steps to reach the font size of 10; the other thirteen must change
    // nothing.
    for (int i = 0; i < 20; ++i) engine.ExecuteCommand(kFnScrollFaster);
    EXPECT_EQ(Settings().runningScroll.speed, 10);
    // The keys change the stored setting along with the running one, so the next start uses the
    // new speed.
    EXPECT_EQ(Settings().autoScroll.speed, 10);
    engine.ExecuteCommand(kFnNextPage);  // the page keys change the speed meanwhile
    EXPECT_EQ(Settings().runningScroll.speed, 9);
    engine.ExecuteCommand(kFnPreviousPage);
    EXPECT_EQ(Settings().runningScroll.speed, 10);
    for (int i = 0; i < 20; ++i) engine.ExecuteCommand(kFnScrollSlower);
    EXPECT_EQ(Settings().runningScroll.speed, 1);
    // The slowest speed is 1, not 0: slowing down never brings the scrolling to a stop.
    EXPECT_FALSE(Doc()->IsAutoPlayStopped());
    StartMode(kScrollLine, 1, 0);
    engine.ExecuteCommand(kFnScrollFaster);
    engine.ExecuteCommand(kFnScrollSlower);
    EXPECT_EQ(Settings().runningScroll.speed, 0);
}

TEST_F(AutoScrollTest, PageAndLineModesTurnAPageOrALineATick) {
    Open(Novel("a.txt"));
    Reference r = ReadReference(200);
    StartMode(kScrollPage, 1, 0);
    Tick(3);
    EXPECT_EQ(RunStart(r), 3 * kLines);
    Doc()->StopAutoPlay();
    Doc()->PageUp();  // the pages turned by auto-scroll can be turned back exactly
    EXPECT_EQ(RunStart(r), 2 * kLines);
    StartMode(kScrollLine, 1, 0);
    for (int i = 1; i <= 5; ++i) {
        Tick();
        EXPECT_EQ(RunStart(r), 2 * kLines + i);
        EXPECT_EQ(Page().LineCount(), kLines);
    }
}

TEST_F(AutoScrollTest, PixelScrollingMovesLinesThroughTheArea) {
    Open(Novel("a.txt"));
    Reference r = ReadReference(200);
    StartMode(kScrollPixel, 1, 1);
    // At one pixel a tick, 360 ticks move the text by 30 lines.
    for (int step = 1; step <= 12 * 30; ++step) {
        Tick();
        ASSERT_GE(Page().LineCount(), kLines);
        // Between two line boundaries a line can be cut off at the top and another at the bottom,
        // so up to two lines more than a full page are held.
        ASSERT_LE(Page().LineCount(), kLines + 2);
        ASSERT_GT(Settings().scrollCounter, -kPitch);
        ASSERT_LT(Settings().scrollCounter, kPitch);
        // One line height later the next line is drawn where the first was.
        if (step % kPitch == 0) {
            ASSERT_EQ(RunStart(r), step / kPitch);
            ASSERT_EQ(Settings().scrollCounter, 0);
        }
    }
}

TEST_F(AutoScrollTest, StoppedMidLinePageDownAndUpLandOnTheLinesAround) {
    // Set before the book is opened, so that the reference and the scrolled pages are both laid
    // out with the indent.
    Settings().FirstLineIndent = true;
    Open(Novel("a.txt"));
    Reference r = ReadReference(400);
    int k = PageBeforeAParagraph(r);
    ASSERT_LT(size_t(k + kLines), r.sigs.size());
    StartMode(kScrollPixel, 1, 1);
    // Five pixels past the top of line k, which still counts as the first line. For k = 21 this
    // takes 12 * 21 + 5 = 257 ticks.
    Tick(kPitch * k + 5);  // stopped inside a line's height
    ASSERT_EQ(RunStart(r), k);
    Doc()->StopAutoPlay();
    // Stopping drops the partial lines and the pixel offset, leaving an ordinary page of full
    // lines from which page down and page up can start.
    EXPECT_EQ(Page().LineCount(), kLines);
    EXPECT_EQ(Settings().scrollCounter, 0);
    Doc()->PageDown();
    EXPECT_EQ(RunStart(r), k + kLines);
    // A signature holds only a position and a count, so the text is compared too, to show that the
    // line was laid out as the start of a paragraph.
    EXPECT_EQ(LineText(Page().lines.front()), r.texts[size_t(k + kLines)]);
    Doc()->PageUp();
    EXPECT_EQ(RunStart(r), k);
    Doc()->PageUp();
    // Only the last line is compared: the page above has to end right before line k, without a gap
    // or a repeated line.
    EXPECT_TRUE(SigOf(Page().lines.back()) == r.sigs[size_t(k - 1)]);
}

TEST_F(AutoScrollTest, EndlessScrollingWritesRowsRoundTheRing) {
    Open(Novel("a.txt"));
    Reference r = ReadReference(200);
    StartMode(kScrollEndless, 1, 3);
    const int ring = kPitch * kLines;
    // Paints what is still pending, so that the dirty rectangle read after the first tick comes
    // from that tick alone. The call at the end of the loop does the same for the next one.
    UpdateWindow(host.hwnd);
    // Two rounds of the ring: 2 * 240 / 3 = 160 ticks. At tick 80 the offset is back at 0, and at
    // tick 81 it is 3 again.
    for (int step = 1; step <= 2 * ring / 3; ++step) {
        Tick();
        int offset = Settings().scrollCounter;
        ASSERT_EQ(offset, step * 3 % ring);
        // One line more than fits, since the row being overwritten belongs to an old line and a
        // new one at once.
        ASSERT_EQ(Page().LineCount(), kLines + 1);
        // The oldest line is the one the ring overwrites: one more for every row done.
        ASSERT_EQ(RunStart(r), step * 3 / kPitch);
        // Only the row being written is repainted.
        RECT dirty = engine.GetDirtyRect();
        PagePoint origin = PageOrigin(Page());
        ASSERT_LE(dirty.top, origin.y + offset);
        RECT area;
        GetTextAreaRect(Settings(), &area, false);
        ASSERT_GE(dirty.bottom, std::min(origin.y + offset + 2, int(area.bottom)));
        // A step of 3 that ends at least 3 pixels into a row also began in it, so one row and a
        // margin of 4 on either side bound the repaint. Offsets such as 12 or 24, where a row has
        // just been completed, are left out.
        if (offset % kPitch >= 3) {
            ASSERT_LE(dirty.bottom - dirty.top, kPitch + 2 * 4);
        }
        UpdateWindow(host.hwnd);
    }
}

TEST_F(AutoScrollTest, ReachingTheEndStopsAndLeavesFullScreen) {
    for (AutoScrollKind mode : {kScrollPixel, kScrollLine, kScrollPage, kScrollEndless}) {
        SCOPED_TRACE(mode);
        Open(Novel("short.txt", 800));
        // Set by hand because StartMode starts the scrolling without the command, and it is the
        // command that enters full screen.
        engine.SetFullScreen(true);
        StartMode(mode, 1, 10);
        int ticks = 0;
        // The limit turns a mode that never stops into a failed check instead of an endless loop.
        while (!Doc()->IsAutoPlayStopped() && ticks < 2000) {
            Tick();
            ++ticks;
        }
        EXPECT_LT(ticks, 2000);
        EXPECT_FALSE(Settings().viewLayout.fullScreen);
        EXPECT_EQ(Doc()->GetAutoScrollTimer(), 0u);
        engine.CloseDocument(false);
    }
}

TEST_F(AutoScrollTest, AFlingEasesOutOverFifteenSteps) {
    Open(Novel("a.txt"));
    // The middle of the book leaves room to move both ways, so neither end cuts the steps short.
    Doc()->GoToPosition(Doc()->GetBook()->GetLength() / 2);
    // A downward flick of 20 pixels in 100 ms on a view 320 pixels high.
    EXPECT_TRUE(Doc()->KineticFling(-400, 480, 0));
    // Four equal steps and then ever smaller ones, 395 pixels in all. Negative steps go back
    // towards the start of the text.
    EXPECT_EQ(Doc()->scrollSteps, (std::vector<int>{-70, -70, -70, -70, -29, -21, -17, -13, -11, -9, -6, -4, -3, -1, -1}));
    EXPECT_TRUE(Settings().runningScroll.IsFling());
    // Faster, it cuts every step into up to eight.
    Doc()->scrollSteps.clear();
    EXPECT_TRUE(Doc()->KineticFling(4000, 480, 0));
    ASSERT_EQ(Doc()->scrollSteps.size(), 15u * 8);
    EXPECT_EQ(Doc()->scrollSteps.front(), 87);
    // At the start of the text there is nothing to fling back to.
    Doc()->StopAutoPlay();
    Doc()->GoToPosition(0);
    Doc()->scrollSteps.clear();
    // The call still returns true, so the result does not tell whether anything will move; the
    // empty step list does.
    EXPECT_TRUE(Doc()->KineticFling(-400, 480, 0));
    EXPECT_TRUE(Doc()->scrollSteps.empty());
}

TEST_F(AutoScrollTest, ATapStopsAFlingAtOnceAndWaits) {
    Open(Novel("a.txt"));
    Doc()->GoToPosition(Doc()->GetBook()->GetLength() / 2);
    // Posted but not dispatched, so the tap is already waiting in the queue when the fling begins.
    PostMessageW(host.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 100));
    EXPECT_FALSE(Doc()->KineticFling(-400, 480, 0));
    EXPECT_EQ(Doc()->scrollSteps.size(), 1u);
    MSG m;
    // PM_NOREMOVE only looks. The fling must leave the tap in the queue, where the normal message
    // handling can still find it.
    ASSERT_TRUE(PeekMessageW(&m, host.hwnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_LBUTTONDOWN));
    TakeMessages(WM_LBUTTONDOWN);
}

TEST_F(AutoScrollTest, FlingingForwardAndBackBringsTheSameLinesToTheSamePlaces) {
    Open(Novel("a.txt"));
    Reference r = ReadReference(300);
    Doc()->GoToPosition(0);
    for (int i = 0; i < 3; ++i) Doc()->PageDown();
    Settings().runningScroll.SetFling();
    auto shown = [&] {
        std::vector<std::pair<int, int>> lines;  // reference index, drawn top
        RECT area;
        GetTextAreaRect(Settings(), &area, false);
        PagePoint origin = PageOrigin(Page());
        int i = 0;
        for (const TypesetLine& line : Page().lines) {
            int top = origin.y + kPitch * i++;
            // A line counts as shown when at least one of its ten glyph rows is inside the area.
            // One whose gap alone is visible, with its top 10 pixels above the area, does not.
            if (top + 10 > area.top && top < area.bottom) lines.emplace_back(r.IndexOf(line), top);
        }
        return lines;
    };
    auto before = shown();
    // The uneven steps add up to 113 pixels, nine lines and five pixels, so lines enter and leave
    // at odd offsets. The same amounts are then taken back in reverse order.
    for (int p : {7, 30, 13, 61, 2}) Doc()->ScrollStep(p);
    // Called for the checks inside it: the lines held must still be consecutive lines of the book.
    RunStart(r);
    EXPECT_NE(shown(), before);
    for (int p : {-2, -61, -13, -30, -7}) Doc()->ScrollStep(p);
    RunStart(r);
    EXPECT_EQ(shown(), before);
    // Back past the start of the text the page comes to rest at the start.
    for (int i = 0; i < 400; ++i) Doc()->ScrollStep(-17);
    // 400 steps of 17 are 6800 pixels, while only 60 lines or 720 pixels lie above. The excess
    // must be dropped and not kept as an offset.
    EXPECT_EQ(RunStart(r), 0);
    EXPECT_EQ(Settings().scrollCounter, 0);
}

TEST_F(AutoScrollTest, ScrolledPixelsAndRepaintedBandsShowWhatAWholePaintShows) {
    engine.realFont = true;
    struct Case {
        AutoScrollKind mode;
        bool vertical;
        int step;
    };
    for (Case c : {Case{kScrollPixel, false, 2}, Case{kScrollPixel, true, 3}, Case{kScrollEndless, false, 4},
                   Case{kScrollEndless, true, 4}, Case{kScrollFling, false, 9}, Case{kScrollFling, false, -9},
                   Case{kScrollFling, true, 9}, Case{kScrollFling, true, -9}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " vertical " << c.vertical << " step " << c.step);
        Open(Novel("a.txt"));
        engine.SetVerticalText(c.vertical);
        Doc()->GoToPosition(Doc()->GetBook()->GetLength() / 3);
        engine.Invalidate(true, nullptr);
        // A fling is not started through StartMode. Its steps are given to ScrollStep directly, so
        // no timer is needed.
        if (c.mode == kScrollFling) {
            Settings().runningScroll.SetFling();
        } else {
            StartMode(c.mode, 1, c.step);
        }
        for (int i = 0; i < 40; ++i) {
            if (c.mode == kScrollFling)
                Doc()->ScrollStep(c.step);
            else
                Tick();
            // Painting after each step makes each one move pixels that are already on the screen;
            // a single paint at the end would not exercise the repainted bands.
            UpdateWindow(host.hwnd);
        }
        // Copied before the whole repaint, which draws into the same screen buffer.
        std::vector<uint32_t> moved = AreaPixels();
        engine.Invalidate(true, nullptr);
        EXPECT_TRUE(moved == AreaPixels());
        engine.CloseDocument(false);
        Settings().viewLayout.ClearTextAngle();
    }
}

TEST_F(AutoScrollTest, StoppedAnywhereThePageAfterRepeatsTheLastLineShownWhenAsked) {
    Settings().FirstLineIndent = true;
    Open(Novel("a.txt"));
    Reference r = ReadReference(400);
    int k = PageBeforeAParagraph(r);
    ASSERT_LT(size_t(k + kLines), r.sigs.size());
    // Switched on only after the reference was read; otherwise its pages would overlap and each
    // repeated line would be listed twice.
    Settings().SaveLastLine = 1;
    struct Case {
        AutoScrollKind mode;
        int into;  // pixels past line k's top when stopped, fewer than its glyphs are high
    };
    // Glyphs are 10 pixels high, so at 9 a single pixel row of line k is still in view and k must
    // still be the first line.
    for (Case c : {Case{kScrollPixel, 0}, Case{kScrollPixel, 5}, Case{kScrollPixel, 9},
                   Case{kScrollFling, 5}, Case{kScrollFling, 9}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " into " << c.into);
        Doc()->GoToPosition(0);
        if (c.mode == kScrollFling) {
            Settings().runningScroll.SetFling();
            // Whole pitches first and the remainder after them, which covers the same distance as
            // the single pixel ticks in the other branch.
            for (int i = 0; i < k; ++i) Doc()->ScrollStep(kPitch);
            Doc()->ScrollStep(c.into);
        } else {
            StartMode(kScrollPixel, 1, 1);
            Tick(kPitch * k + c.into);
        }
        ASSERT_EQ(RunStart(r), k);
        Doc()->StopAutoPlay();
        ASSERT_EQ(Page().LineCount(), kLines);
        Doc()->PageDown();
        // The next page starts at line k + 19 rather than k + 20, repeating the last full line.
        // The paragraph's first line is therefore second on the page.
        EXPECT_EQ(RunStart(r), k + kLines - 1);
        EXPECT_EQ(LineText(*std::next(Page().lines.begin())), r.texts[size_t(k + kLines)]);
        Doc()->PageUp();
        // Page up must allow for the repeated line as well, or it would land one line away from k.
        EXPECT_EQ(RunStart(r), k);
    }
}

}  // namespace
