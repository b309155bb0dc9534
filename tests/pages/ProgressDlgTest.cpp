// The progress panel: its rows with and without chapters, the heading and slider at a
// progress, the step cycle, the chapter slider, and undoing or keeping the moves.

#include "pages/ProgressDlg.h"

#include <cmath>

#include "controls/ScreenMetrics.h"
#include "platform/afx/WideFormat.h"
#include "pages/BookPageTestSupport.h"

namespace {

using qmtest::BookPageTest;

// Play and Then only queue steps here; the modal loop that Run enters carries them out. So the
// tests capture values by reference during the script and check them after Run returns.
class ProgressPanel : public BookPageTest {
protected:
    // A failed ASSERT_ inside this helper leaves the helper, not the test that called it, so the
    // test body still goes on.
    void OpenNovel(bool withChapters) {
        ASSERT_TRUE(Open(GbkBook("进度.txt", qmtest::ChapterText(10))));
        if (!withChapters) return;
        std::vector<BookEntry> found;
        // The scan fills a local list which then replaces the document's own, before the panel
        // opens, because the panel decides on its chapter rows from the book it is opened over.
        ASSERT_TRUE(engine.GetTextDocument()->ScanChapters(u'第', u'章', found));
        *engine.GetDocument()->GetChapters() = found;
    }
    static CProgressDlg* Panel() { return Current<CProgressDlg>(); }
    double Progress() { return engine.GetDocument()->GetProgress(); }
    int Run() { return ShowProgressDlg(&engine, nullptr); }
};

TEST_F(ProgressPanel, AtHalfTheHeadingSays50AndOneStepRightAsksForOnePercentMore) {
    OpenNovel(false);
    engine.GoToProgress(0.5);
    std::u16string heading, afterStep;
    int value = 0, afterValue = 0;
    double asked = 0;
    Play("idle 0\n");
    Then([&] {
        heading = Panel()->ProgressText();
        value = Panel()->ProgressSlider().GetValue();
    });
    Play("key RIGHT\nidle 0\n");
    Then([&] {
        afterStep = Panel()->ProgressText();
        afterValue = Panel()->ProgressSlider().GetValue();
        asked = Progress();
    });
    Play("key ESCAPE\n");
    Run();
    // The slider counts thousandths, so the tolerance of 10 is one percent of the book.
    EXPECT_NEAR(value, 500, 10);  // the page starts at a line near half
    EXPECT_EQ(heading, FormatWide(u"阅读进度: 【%.01f%%】", value * 0.1));
    // One step is 10 thousandths: from 500 the key asks for 0.510, and the page then settles on a
    // line close to it, which the 0.006 allows for.
    EXPECT_NEAR(asked, (value + 10) / 1000.0, 0.006);
    // After a move the slider shows the progress cut down, not rounded: 0.5087 gives 508, and the
    // heading then reads 50.8%.
    EXPECT_EQ(afterValue, int(std::trunc(asked * 1000.0)));
    EXPECT_EQ(afterStep, FormatWide(u"阅读进度: 【%.01f%%】", afterValue * 0.1));
}

TEST_F(ProgressPanel, TheHeadingOfExactlyHalf) {
    std::string text;
    // Numbering from 1000 keeps the number at four digits, so each line takes 17 + 4 + 2 = 23
    // bytes. The 200 lines make 4600 bytes, and half of that, 2300, is exactly the start of line
    // index 100. The page can therefore begin at 0.5 without being moved to a nearby line.
    for (int i = 0; i < 200; ++i) text += "line of the book " + std::to_string(1000 + i) + "\r\n";
    folder.Write("half.txt", text);
    ASSERT_TRUE(Open(folder.Device("half.txt"), int(text.size() / 2)));
    ASSERT_DOUBLE_EQ(Progress(), 0.5);
    std::u16string heading;
    Play("idle 0\n");
    Then([&] { heading = Panel()->ProgressText(); });
    Play("key ESCAPE\n");
    Run();
    EXPECT_EQ(heading, u"阅读进度: 【50.0%】");
}

TEST_F(ProgressPanel, TheStepRowCyclesOnePercentTenPercentAndATenth) {
    OpenNovel(false);
    std::vector<std::u16string> texts;
    std::vector<int> steps;
    auto record = [&] {
        texts.push_back(Panel()->StepText());
        steps.push_back(Panel()->ProgressSlider().GetStep());
    };
    Play("idle 0\n");
    Then(record);
    for (int i = 0; i < 3; ++i) {
        // Three presses bring the cycle back to where it began, so four records are taken: 1%,
        // 10%, 0.1% and 1% again. In slider thousandths these are steps of 10, 100, 1 and 10.
        Then([] { Command(Panel(), 1007); });
        Play("idle 0\n");
        Then(record);
    }
    Play("key ESCAPE\n");
    Run();
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"1%", u"10%", u"0.1%", u"1%"}));
    EXPECT_EQ(steps, (std::vector<int>{10, 100, 1, 10}));
}

TEST_F(ProgressPanel, TheChapterSliderAtItsRightEndShowsAndMovesToTheLastChapter) {
    OpenNovel(true);
    const std::vector<BookEntry>& chapters = *engine.GetDocument()->GetChapters();
    std::u16string firstHeading, heading;
    Play("idle 0\n");
    Then([&] {
        firstHeading = Panel()->ChapterText();
        // Slider values are chapter indexes from 0, so the right end is size - 1. Setting the
        // value from code is followed by command 1028, which has the panel take up the new value.
        Panel()->ChapterSlider().SetValue(int(chapters.size()) - 1);
        Command(Panel(), 1028);
    });
    Play("idle 0\n");
    Then([&] { heading = Panel()->ChapterText(); });
    Play("key ESCAPE\n");
    Run();
    EXPECT_EQ(firstHeading, std::u16string(chapters[0].title));
    EXPECT_EQ(heading, std::u16string(chapters.back().title));
}

// The command that closes the panel is also the value Run is expected to return; back tells
// whether the opening position must be restored.
struct LeaveCase {
    const char* name;
    int command;
    bool back;
};

class ProgressPanelLeave : public ProgressPanel, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ProgressPanelLeave, DiscardingReturnsToTheOpeningPlaceAndReturnKeepsTheNewOne) {
    OpenNovel(true);
    BookEntry at;
    // A place inside the text rather than its start, so that going back to 420 can't be confused
    // with falling back to position 0.
    at.position = 420;
    engine.GoToPosition(at);
    int moved = -1;
    Play("idle 0\nkey RIGHT\nidle 0\nkey RIGHT\nidle 0\n");
    Then([&] {
        // Read just before the closing command, while the two steps to the right are still in
        // effect.
        moved = Position();
        Command(Panel(), GetParam().command);
    });
    EXPECT_EQ(Run(), GetParam().command);
    // Without a real move both cases would end at 420 and the last check could not tell discarding
    // from keeping.
    EXPECT_NE(moved, 420);
    EXPECT_EQ(Position(), GetParam().back ? 420 : moved);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressPanelLeave,
                         ::testing::Values(LeaveCase{"Discard", IDCANCEL, true}, LeaveCase{"Return", IDOK, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RowsCase {
    const char* name;
    bool chapters;
    int rows;  // headings and sliders above the step row
};

class ProgressPanelRows : public ProgressPanel, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ProgressPanelRows, ThePanelSitsAtTheBottomAndIsShorterWithoutChapters) {
    OpenNovel(GetParam().chapters);
    RECT window{};
    // Starts as the opposite of the expected value, so the test fails if the look at the panel
    // never runs.
    bool chapterRows = !GetParam().chapters;
    Play("idle 0\n");
    Then([&] {
        Panel()->GetWindowRect(&window);
        chapterRows = Panel()->HasChapterRows();
    });
    Play("key ESCAPE\n");
    Run();
    int t = GetStdHeight(kStdHeightTitleRow), r = GetStdHeight(kStdHeightSettingsRow), b = GetStdHeight(kStdHeightButtonBar);
    // Chapters add one title row and one settings row. The rest is the progress heading, the
    // progress slider, the step row and the button bar, which gives t + 2 * r + b.
    int height = (GetParam().chapters ? t + r : 0) + t + 2 * r + b;
    EXPECT_EQ(qmtest::RectText(window), qmtest::RectText({0, 640 - height, 480, 640}));
    EXPECT_EQ(chapterRows, GetParam().chapters);
}

INSTANTIATE_TEST_SUITE_P(Books, ProgressPanelRows,
                         ::testing::Values(RowsCase{"WithChapters", true, 4}, RowsCase{"WithoutChapters", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
