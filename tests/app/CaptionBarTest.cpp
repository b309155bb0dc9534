// The caption bar of the reading screen: its three tap zones and what each opens, a
// press that wanders to another zone, the title, and the pressed look.

#include "app/ReaderFixture.h"
#include "books/ZipBuilder.h"
#include "engine/ReaderFunction.h"

namespace qmtest {
namespace {

// Presses the caption bar of a started reader dialog and checks where the taps lead. SetUp swaps
// the menu, progress and book-picker services for recorders that append to calls(), so a test
// presses and then compares that list. menuChoice() runs the other way: set before the press, it
// is what the fake book menu returns as the user's pick. Both are static and outlive a test, so
// SetUp resets them each time.
class CaptionBarTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        calls().clear();
        menuChoice() = 0;
        services->ShowBookNavigationMenu = [](CReaderEngine* engine) {
            // The pause flag has to be read while the menu is up: it is lifted again once the
            // press is over, so the suffix keeps the trace of it.
            calls().push_back("book menu" + std::string(engine->GetSettings().autoPlayPaused ? " paused" : ""));
            return menuChoice();
        };
        services->ShowDayNightMenu = [](CReaderEngine*) {
            calls().push_back("day/night");
            return 0;
        };
        services->ShowProgressDlg = [](CReaderEngine*, CWnd*) {
            calls().push_back("progress");
            return 0;
        };
        services->BrowseForBook = [](const WCHAR*, const WCHAR*, std::u16string*, CReaderEngine*) {
            calls().push_back("open a book");
            return 0;
        };
    }
    static std::vector<std::string>& calls() {
        static std::vector<std::string> list;
        return list;
    }
    static int& menuChoice() {
        static int choice;
        return choice;
    }
};

TEST_F(CaptionBarTest, TheQuartersAtBothEndsAndTheMiddleAreTheZones) {
    auto dialog = Start(u"");
    CCaptionbar& bar = dialog->GetCaptionBar();
    // The zones are half open: with w = 480, q is 120, so x 0..119 is zone 0, 120..359 zone 1 and
    // 360..479 zone 2, while 480 is already outside. When w is no multiple of 4 the right zone
    // takes the remainder.
    int w = Width(bar), q = w / 4;
    struct {
        int x, y, zone;
    } cases[] = {{0, 0, 0},      {q - 1, 5, 0},  {q, 5, 1},      {3 * q - 1, 5, 1}, {3 * q, 5, 2},
                 {w - 1, 5, 2},  {w, 5, -1},     {-1, 5, -1},    {10, -1, -1},      {10, 1000, -1}};
    for (const auto& c : cases) EXPECT_EQ(bar.HitTestZone(c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(CaptionBarTest, APressThatEndsInAnotherZoneDoesNothing) {
    auto dialog = Start(WriteBook());
    CCaptionbar& bar = dialog->GetCaptionBar();
    int w = Width(bar);
    // Middle to right end, then left end to middle: the pen goes up inside a zone both times, but
    // not the one it went down in.
    Press(bar, w / 2, w - 5);
    Press(bar, 5, w / 2);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(TakePostedCommands(dialog->m_hWnd).empty());
    EXPECT_EQ(bar.GetReleasedZone(), -1);
    EXPECT_EQ(bar.GetPressedZone(), -1);
}

TEST_F(CaptionBarTest, ThePenReleasedOffTheBarLeavesNoZoneLit) {
    auto dialog = Start(WriteBook());
    CCaptionbar& bar = dialog->GetCaptionBar();
    RECT r;
    GetWindowRect(bar.m_hWnd, &r);
    InputRouter::PenDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Pump();
    EXPECT_EQ(bar.GetPressedZone(), 1);
    // These are screen coordinates, and y = 300 must lie below the bar. The release then belongs
    // to no zone, yet the bar still has to drop its pressed state.
    InputRouter::PenMove(r.right / 2, 300);
    InputRouter::PenUp(r.right / 2, 300);
    Pump();
    EXPECT_EQ(bar.GetPressedZone(), -1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(CaptionBarTest, TheMiddleOpensTheBookMenuOrWithoutABookStraightTheBookPicker) {
    auto none = Start(u"");
    Press(none->GetCaptionBar(), Width(none->GetCaptionBar()) / 2, Width(none->GetCaptionBar()) / 2);
    EXPECT_EQ(calls(), std::vector<std::string>{"open a book"});
    none.reset();

    auto dialog = Start(WriteBook());
    CCaptionbar& bar = dialog->GetCaptionBar();
    int middle = Width(bar) / 2;
    struct {
        int choice;
        std::vector<std::string> expected;
    } cases[] = {
        {kFnOpenBook, {"book menu paused", "open a book"}},
        {2, {"book menu paused"}},            // cancelled
        {kFnMainMenu, {"book menu paused"}},  // not a choice of that menu
    };
    // All rounds share one dialog. The fake picker returns 0 and writes no path, so the book stays
    // open and the next press brings up the book menu again.
    for (const auto& c : cases) {
        calls().clear();
        menuChoice() = c.choice;
        Press(bar, middle, middle);
        EXPECT_EQ(calls(), c.expected) << c.choice;
        EXPECT_FALSE(dialog->GetEngine().GetSettings().autoPlayPaused) << "the pause is lifted afterwards";
    }
}

TEST_F(CaptionBarTest, TheEndsOpenQuickPositioningAndTheDayNightChoiceOfATextBook) {
    auto dialog = Start(WriteBook());
    CCaptionbar& bar = dialog->GetCaptionBar();
    Press(bar, 5, 5);
    Press(bar, Width(bar) - 5, Width(bar) - 5);
    EXPECT_EQ(calls(), (std::vector<std::string>{"progress", "day/night"}));
}

TEST_F(CaptionBarTest, WithoutABookTheEndsOnlyFlipTheDisplayFlag) {
    auto dialog = Start(u"");
    CCaptionbar& bar = dialog->GetCaptionBar();
    Press(bar, 5, 5);
    EXPECT_TRUE(bar.GetDisplayFlag());
    Press(bar, Width(bar) - 5, Width(bar) - 5);
    EXPECT_FALSE(bar.GetDisplayFlag());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(TakePostedCommands(dialog->m_hWnd).empty());
}

TEST_F(CaptionBarTest, TheTitleIsTheFileOrTheFormatAndEntryOfAContainer) {
    // The literal is split after \xBF because a hex escape takes every hex digit that follows, and
    // the c of "chapter" is one.
    ASSERT_TRUE(ziptest::WriteZip(folder.Host("books.zip"), {{"part/ch1.txt", "\xEF\xBB\xBF" "chapter one"}}));
    auto dialog = Start(u"");
    CWinCEReaderEngine& engine = dialog->GetEngine();
    EXPECT_EQ(dialog->GetCaptionBar().GetTitle(), u"Quillmere");
    engine.OpenBookAt(WriteBook("第一卷.txt").c_str(), nullptr);
    EXPECT_EQ(dialog->GetCaptionBar().GetTitle(), u"第一卷.txt");
    // The part after the bar character names the entry inside the archive; its folder "part/" does
    // not appear in the title.
    ASSERT_TRUE(engine.OpenBookAt((folder.Device("books.zip") + u"|part/ch1.txt").c_str(), nullptr));
    EXPECT_EQ(dialog->GetCaptionBar().GetTitle(), u"[ZIP]-ch1.txt");
}

TEST_F(CaptionBarTest, APressedZoneIsDrawnLitAndOnlyThatZone) {
    auto dialog = Start(WriteBook());
    CCaptionbar& bar = dialog->GetCaptionBar();
    RECT client;
    bar.GetClientRect(&client);
    CMemoryDC plain, pressed;
    ASSERT_TRUE(plain.Create(nullptr, client.right, client.bottom, true));
    ASSERT_TRUE(pressed.Create(nullptr, client.right, client.bottom, true));
    bar.Draw(plain.dc, client);
    // Sent straight to the bar, the press is handled before SendMessageW returns, so the next Draw
    // sees the middle zone pressed. The release follows at y = 1000, off the bar, so that no menu
    // opens.
    SendMessageW(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right / 2, 5));
    bar.Draw(pressed.dc, client);
    SendMessageW(bar.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(client.right / 2, 1000));
    int q = client.right / 4, inZone = 0, outside = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            // The bool adds 0 or 1 to the counter of the side x lies on, with the same q and 3 * q
            // limits as the hit test.
            bool differs = GetPixel(plain.dc, x, y) != GetPixel(pressed.dc, x, y);
            (x >= q && x < 3 * q ? inZone : outside) += differs;
        }
    EXPECT_GT(inZone, 0);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace qmtest
