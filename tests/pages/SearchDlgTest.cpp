// The search bar: its buttons appearing with the text and the hits, searching from the
// reading position or the beginning in a private engine, stepping back and forth through
// the hits found, the messages, and the offer to go back on closing.

#include "pages/SearchDlg.h"

#include "books/BookFactory.h"
#include "controls/ScreenMetrics.h"
#include "engine/WinCEReaderEngine.h"
#include "pages/BookPageTestSupport.h"
#include "platform/shell/Shell.h"

namespace {

using qmtest::BookPageTest;

// Filler between the hits: 40 lines of 19 characters (40 bytes each in GBK with CR LF).
std::u16string Filler() {
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"读书灯下人，故事在这里慢慢地展开。长夜\r\n";
    return text;
}

// 38 bytes of text and 2 of line end, 40 times over, make 1600. Positions in the book are byte
// offsets, so changing the filler means changing this too.
constexpr int kFillerBytes = 40 * 40;
constexpr int kHitBytes = 4;  // "山雨" in GBK

// Opens a GBK book with three known hits and runs the search bar over it. Steps are queued with
// Play and Then before Run, and those that touch Bar() are valid only while the bar is up. Each
// test has to queue something that closes the bar, or Run would not return.
class SearchBar : public BookPageTest {
protected:
    void SetUp() override {
        // Hits at kFillerBytes, 2 * kFillerBytes + 4 and 3 * kFillerBytes + 8.
        std::u16string text = Filler() + u"山雨" + Filler() + u"山雨" + Filler() + u"山雨" + Filler();
        ASSERT_TRUE(Open(GbkBook("雨.txt", text)));
    }
    // Each hit comes after n + 1 fillers and n earlier hits, which gives 1600, 3204 and 4808 for n
    // = 0, 1 and 2.
    static int Hit(int n) { return (n + 1) * kFillerBytes + n * kHitBytes; }
    static CSearchDlg* Bar() { return Current<CSearchDlg>(); }
    static RECT EditRect() {
        RECT r{};
        Bar()->Edit().GetWindowRect(&r);
        return r;
    }
    static void TapZone(int zone) {
        // Zone rectangles are relative to the bar and the pen needs screen positions, so the
        // window's corner is added. A zone from 430 to 470 in a bar starting at x = 0 is tapped at
        // 450.
        RECT z = Bar()->GetZoneRect(zone), window;
        Bar()->GetWindowRect(&window);
        int x = window.left + (z.left + z.right) / 2, y = window.top + (z.top + z.bottom) / 2;
        InputRouter::PenDown(x, y);
        InputRouter::PenUp(x, y);
    }
    // Taken from the engine of the book shown, not from the bar's own search engine.
    LinkRecord Highlight() { return engine.Text()->GetPage().highlight; }
    int Run() { return ShowSearchDlg(&engine, nullptr); }
};

TEST_F(SearchBar, TheBarSitsAtTheBottomAndTypingMakesTheSearchButtonAppearLeftOfClose) {
    RECT window{}, before{}, after{};
    int side = 0;
    // Each flag starts at the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool searchBefore = true, searchAfter = false, nextOrPrevious = true;
    Play("idle 0\n");
    Then([&] {
        Bar()->GetWindowRect(&window);
        before = EditRect();
        searchBefore = Bar()->HasText();
    });
    Play("text 山\nidle 0\n");
    Then([&] {
        after = EditRect();
        side = Bar()->GetZoneRect(kZoneClose).right - Bar()->GetZoneRect(kZoneClose).left;
        searchAfter = !::IsRectEmpty(&Bar()->GetZoneRect(kZoneSearch));
        // Text alone is not enough for these two: they depend on hits, and nothing has been
        // searched yet.
        nextOrPrevious = Bar()->IsNextAvailable() || Bar()->IsPreviousAvailable();
        EXPECT_LT(Bar()->GetZoneRect(kZoneSearch).right, Bar()->GetZoneRect(kZoneClose).left);
    });
    Play("key ESCAPE\n");
    EXPECT_EQ(Run(), IDCANCEL);
    int bar = GetStdHeight(kStdHeightIconToolbar);
    EXPECT_EQ(qmtest::RectText(window), qmtest::RectText({0, 640 - bar, 480, 640}));
    EXPECT_FALSE(searchBefore);
    EXPECT_TRUE(searchAfter);
    EXPECT_FALSE(nextOrPrevious);
    // One zone more: its side and one gap.
    EXPECT_EQ(before.right - after.right, side + ScaleX(5));
    // Without this, a button of no width would pass the check above with the gap alone.
    EXPECT_GT(side, 0);
}

TEST_F(SearchBar, ThreeHitsOneByOneThenBackTwiceReturnsToTheFirstWithoutSearchingAgain) {
    std::vector<int> positions;
    size_t hitsAtEnd = 0;
    // Starting values that differ from the expected ones, so skipped steps cannot pass.
    unsigned currentAtEnd = 9;
    bool previousAtEnd = true;
    Play("text 山雨\nidle 0\n");
    Then([&] {
        TapZone(kZoneSearch);
    });
    // Gives the tap time to be handled, so the search has finished before the position is read.
    Play("idle 0\n");
    Then([&] {
        positions.push_back(Position());
        EXPECT_EQ(Highlight().start, uint32_t(Hit(0)));
        // The end is exclusive: the highlight covers bytes 1600 to 1604.
        EXPECT_EQ(Highlight().end, uint32_t(Hit(0) + kHitBytes));
        Bar()->Next();
        positions.push_back(Position());
        Bar()->Next();
        positions.push_back(Position());
        // Two steps back go from the third hit over the second to the first; only the last
        // position is recorded, which makes four in all.
        Bar()->Previous();
        Bar()->Previous();
        positions.push_back(Position());
        // Must still be 3: going back walks the hits already found and adds none.
        hitsAtEnd = Bar()->GetHits().size();
        currentAtEnd = Bar()->GetCurrentHit();
        previousAtEnd = Bar()->IsPreviousAvailable();
        Bar()->OnCancel();
    });
    Run();
    // Stops here if a step was skipped, because the lines below index the vector.
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[0], Hit(0));
    EXPECT_EQ(positions[1], Hit(1));
    EXPECT_EQ(positions[2], Hit(2));
    EXPECT_EQ(positions[3], Hit(0));
    EXPECT_EQ(hitsAtEnd, 3u);
    EXPECT_EQ(currentAtEnd, 0u);
    EXPECT_FALSE(previousAtEnd);
    EXPECT_EQ(Highlight().start, uint32_t(Hit(0)));
}

// firstHit is the number given to Hit(), not a byte position.
struct StartCase {
    const char* name;
    bool fromBegin;
    int firstHit;
};

class SearchBarStart : public SearchBar, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SearchBarStart, TheFirstSearchStartsAtTheReadingPositionOrTheBeginning) {
    engine.GetSettings().SearchFromBegin = GetParam().fromBegin;
    BookEntry at;
    // 3204 - 200 = 3004 lies past the first hit at 1600. Searching from here must find 3204, and
    // searching from the beginning must find 1600.
    at.position = Hit(1) - 200;
    engine.GoToPosition(at);
    DWORD first = 0;
    Play("text 山雨\nidle 0\n");
    Then([&] {
        Bar()->Search();
        // 0 can stand for no hit because the first real one is at 1600.
        first = Bar()->GetHits().empty() ? 0 : Bar()->GetHits()[0];
        Bar()->OnCancel();
    });
    Run();
    EXPECT_EQ(first, DWORD(Hit(GetParam().firstHit)));
}

INSTANTIATE_TEST_SUITE_P(Starts, SearchBarStart,
                         ::testing::Values(StartCase{"FromTheReadingPosition", false, 1},
                                           StartCase{"FromTheBeginning", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchBar, NothingFoundSaysSoAndTheLastHitEndsTheNextButton) {
    std::u16string message;
    size_t hits = 9;
    bool nextAfterLast = true;
    Play("text 没有的字\nidle 0\n");
    Then([&] { TapZone(kZoneSearch); });
    Play("idle 0\n");
    Then([&] {
        message = MessageText();
        hits = Bar() ? 0 : 9;
    });
    // Closes the message, so that the bar is the current page again for the next step.
    Play("key LEFT\nkey RETURN\nidle 0\n");
    Then([&] {
        hits = Bar()->GetHits().size();
        // New text starts a new search: Search finds the first hit and two calls of Next reach the
        // third.
        Bar()->Edit().SetWindowText(u"山雨");
        Bar()->Search();
        Bar()->Next();
        Bar()->Next();
        Bar()->Next();  // nothing after the third: no step, no message
        nextAfterLast = Bar()->IsNextAvailable();
        EXPECT_EQ(MessageText(), u"");
        Bar()->OnCancel();
    });
    Run();
    EXPECT_EQ(message, u"没有查找到结果！");
    EXPECT_EQ(hits, 0u);
    EXPECT_FALSE(nextAfterLast);
    EXPECT_EQ(Position(), Hit(2));
}

TEST_F(SearchBar, ClosingAfterAHitOffersToGoBackAndThePrivateEngineTouchesNothingOfTheBookShown) {
    BookEntry at;
    // Lies before the first hit at 1600, so the search moves the page and there is a place to go
    // back to.
    at.position = 420;
    engine.GoToPosition(at);
    std::u16string question;
    Play("text 山雨\nidle 0\n");
    Then([&] {
        Bar()->Search();
        // The bar loads the book into an engine of its own, and the checks at the end make sure
        // that this leaves no trace on the one shown.
        EXPECT_TRUE(Bar()->GetSearchEngine()->HasDocument());
        TapZone(kZoneClose);
    });
    Play("idle 0\n");
    Then([&] { question = MessageText(); });
    // Moves to the button that accepts the question; the position is then 420 again.
    Play("key LEFT\nkey RETURN\n");
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(question, u"需要返回到查询前的阅读位置吗？");
    EXPECT_EQ(Position(), 420);
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), folder.Device("雨.txt"));
    // The book factory is shared, so opening the second copy must not leave it pointing at the
    // private engine's files.
    EXPECT_EQ(GetBookFactory()->GetFileProvider(), engine.GetProvider());
    EXPECT_FALSE(HistoryFileExists());
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(SearchBar, ClosingWithoutHavingMovedAsksNothing) {
    // Only a question would still be there to see and cancel.
    std::u16string question;
    Play("text 山雨\nidle 0\n");
    Then([&] { TapZone(kZoneClose); });
    Play("idle 0\n");
    Then([&] { question = MessageText(); });
    Play("key ESCAPE\n");
    // Escape on the bar gives IDCANCEL, so IDOK shows that the tap on the close button ended it
    // and the queued Escape was not needed.
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(question, u"");
}

TEST_F(SearchBar, TheInputPanelRisesAboveTheBarAndTheInputMethodOpensWhileItIsActive) {
    SIPINFO info{};
    // SHSipInfo needs the structure's size filled in before the call.
    info.cbSize = sizeof info;
    BOOL imeOpen = FALSE;
    Play("idle 0\n");
    Then([&] {
        SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
        // Read while the bar's window exists; a context obtained with ImmGetContext has to be
        // released for the same window.
        HIMC context = ImmGetContext(Bar()->m_hWnd);
        imeOpen = ImmGetOpenStatus(context);
        ImmReleaseContext(Bar()->m_hWnd, context);
    });
    Play("key ESCAPE\n");
    Run();
    EXPECT_TRUE(info.fdwFlags & SIPF_ON);
    // The panel's lower edge must meet the upper edge of the bar, so that neither covers the
    // other.
    EXPECT_EQ(info.rcSipRect.bottom, 640 - GetStdHeight(kStdHeightIconToolbar));
    EXPECT_TRUE(imeOpen);
    SIPINFO after{};
    after.cbSize = sizeof after;
    SHSipInfo(SPI_GETSIPINFO, 0, &after, 0);
    EXPECT_FALSE(after.fdwFlags & SIPF_ON);  // forced down when the text box lost the focus
}

TEST_F(SearchBar, TypedTextIsFoundInABig5BookToo) {
    // Sets the code page to Big5 for this test, so that the typed text is looked for as Big5
    // bytes.
    qmtest::ScopedCodePage big5{950};
    std::u16string filler;
    // Traditional forms of the same 19 characters, each 2 bytes in Big5 as well, so the lines stay
    // 40 bytes long and Hit() still gives the right positions.
    for (int i = 0; i < 40; ++i) filler += u"讀書燈下人，故事在這裡慢慢地展開。長夜\r\n";
    folder.Write("雨.big5.txt", qmtest::IconvEncode("BIG5", filler + u"山雨" + filler + u"山雨" + filler));
    // Takes the place of the GBK book opened by SetUp.
    ASSERT_TRUE(Open(folder.Device("雨.big5.txt")));
    std::vector<DWORD> hits;
    // The first Enter searches and the second steps on, so both hits of this shorter book must be
    // listed.
    Play("text 山雨\nkey RETURN\nidle 0\nkey RETURN\nidle 0\n");
    Then([&] {
        hits = Bar()->GetHits();
        Bar()->OnCancel();
    });
    Run();
    EXPECT_EQ(hits, (std::vector<DWORD>{DWORD(Hit(0)), DWORD(Hit(1))}));
}

TEST_F(SearchBar, EnterSearchesAndThenStepsToTheNextHit) {
    std::vector<int> positions;
    // The same key does two things: with no hits yet it searches, and once there is a hit it steps
    // to the next.
    Play("text 山雨\nkey RETURN\nidle 0\n");
    Then([&] { positions.push_back(Position()); });
    Play("key RETURN\nidle 0\n");
    Then([&] {
        positions.push_back(Position());
        Bar()->OnCancel();
    });
    Run();
    EXPECT_EQ(positions, (std::vector<int>{Hit(0), Hit(1)}));
}

}  // namespace
