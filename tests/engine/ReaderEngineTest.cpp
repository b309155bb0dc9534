/*
 * Drives a whole reading engine through user actions: opening books, turning pages, going back and
 * forward, painting, saving places and themes. The outcome is read from the engine's public state,
 * from a recording listener and from the files left in the test's folder. The engine and the
 * folder belong to the fixture, which gtest builds anew for each test, so tests share no state.
 * Positions are compared with one read earlier in the same test rather than with fixed numbers,
 * because page breaks depend on the layout.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineFixture.h"
#include "engine/FeedbackWindow.h"
#include "engine/SettingsRanges.h"
#include "engine/SettingsStore.h"
#include "engine/paint/DCRef.h"
#include "graphics/BuiltInPicturesOnce.h"
#include "graphics/MemoryDC.h"
#include "graphics/StyleTestSupport.h"
#include "support/NovelText.h"

using namespace qmtest;

namespace {

// Adds generated books and paging helpers to the engine fixture. PageStart and TurnPages work on
// whichever book is open, so a test opens one first.
class ReaderEngineTest : public EngineTest {
protected:
    // The text depends on the options alone, so two books with the same seed differ only in name.
    // Tests that need different text pass different seeds.
    std::u16string NovelBook(const std::string& name, uint32_t seed = 1) {
        NovelOptions options;
        options.units = 5000;
        options.seed = seed;
        return GbkBook(name, NovelText(options));
    }
    int PageStart() { return engine.Text()->GetPosition(); }
    // The result of each command is not checked here; a test that relies on having moved checks
    // the position itself.
    void TurnPages(int n) {
        for (int i = 0; i < n; ++i) engine.ExecuteCommand(kFnNextPage);
    }
};

TEST_F(ReaderEngineTest, OnlyLaterOpensAndFailuresAreNotified) {
    RecordingListener listener;
    engine.AddListener(&listener);
    Open(NovelBook("a.txt"));
    EXPECT_EQ(listener.documentChanged, 0);  // the first book after start-up
    Open(NovelBook("b.txt"));
    EXPECT_EQ(listener.documentChanged, 1);
    std::u16string missing = folder.Device("missing.txt");
    // A failed open is not neutral: the book open before it is closed first, so afterwards there
    // is no document and b.txt stands at the front of the history.
    EXPECT_FALSE(engine.OpenBookAt(missing.c_str(), nullptr));
    EXPECT_EQ(listener.openFailed, 1);
    EXPECT_EQ(listener.failedPath, missing);
    EXPECT_FALSE(engine.HasDocument());
    EXPECT_EQ(engine.GetHistory().front().path, folder.Device("b.txt"));  // saved when closed
    // The engine outlives this local listener, so it has to be taken off before the test returns.
    engine.RemoveListener(&listener);
}

TEST_F(ReaderEngineTest, ReopeningTheOpenBookComesBackToThePageBeingRead) {
    std::u16string path = NovelBook("a.txt");
    Open(path);
    TurnPages(5);
    int reading = PageStart();
    // At position 0 the comparison below would hold even if the place had been lost.
    ASSERT_GT(reading, 0);
    ASSERT_TRUE(engine.OpenAtSavedPosition(path.c_str()));
    EXPECT_EQ(PageStart(), reading);
    // Opened at a place given, the same file opens anew there.
    BookEntry start;
    // The default entry asks for the start of the book, and a place given wins over the page being
    // read, although the path is that of the open book.
    ASSERT_TRUE(engine.OpenBookAt(path.c_str(), &start));
    EXPECT_EQ(PageStart(), 0);
}

TEST_F(ReaderEngineTest, SavingAPlaceKeepsOneHistoryEntryPerBookAndWritesTheFiles) {
    // Starting up properly is what allows files to be written here; the private engine test leaves
    // this call out and finds none.
    engine.Initialize();
    std::u16string a = NovelBook("a.txt"), b = NovelBook("b.txt");
    Open(a);
    TurnPages(2);
    Open(b);
    engine.SavePosition(false);
    // Neither flag value may add a second entry for b. The entry for a was made when b was opened
    // over it, two pages in, hence its position above 0.
    engine.SavePosition(true);
    ASSERT_EQ(engine.GetHistory().size(), 2u);
    EXPECT_EQ(engine.GetHistory()[0].path, b);
    EXPECT_EQ(engine.GetHistory()[1].path, a);
    EXPECT_GT(engine.GetHistory()[1].entry.position, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.Host("PagewrightHis.ini")));
    EXPECT_TRUE(std::filesystem::exists(folder.Host("PagewrightSet.ini")));

    // The next run reopens the last book where it was left.
    int left = PageStart();
    // The two engines share only the program folder, so whatever the second one knows has come
    // through the files. The place is read before the shutdown, while the book is still open.
    engine.Shutdown();
    TestEngine next;
    next.Initialize();
    // With an empty command line the book comes from the saved history.
    next.OpenFromCommandLine(u"");
    ASSERT_TRUE(next.HasDocument());
    EXPECT_EQ(next.GetDocument()->GetBookPath(), b);
    EXPECT_EQ(next.GetDocument()->GetPosition(), left);
}

TEST_F(ReaderEngineTest, APrivateEngineNeverWritesTheSettingsFiles) {
    Open(NovelBook("a.txt"));
    TurnPages(1);
    // Even an explicit save followed by a shutdown must leave no file behind.
    engine.SaveSettings();
    engine.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(folder.Host("PagewrightSet.ini")));
    EXPECT_FALSE(std::filesystem::exists(folder.Host("PagewrightHis.ini")));
}

TEST_F(ReaderEngineTest, BackAndForwardReturnToThePlacesLeft) {
    std::u16string a = NovelBook("a.txt", 1), b = NovelBook("b.txt", 2);
    Open(a);
    // The command reports true although there is nowhere to go, whereas NavigateToNext at the end
    // of the test reports false when no place lies ahead.
    EXPECT_TRUE(engine.ExecuteCommand(kFnNavigateToPrevious));  // nothing before the first place
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), a);
    TurnPages(3);
    int inA = PageStart();
    Open(b);
    TurnPages(2);
    int inB = PageStart();
    // Going back also records the place being left, which is how the step forward finds page inB
    // again.
    EXPECT_TRUE(engine.NavigateToPrevious());
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), a);
    EXPECT_EQ(PageStart(), inA);
    EXPECT_TRUE(engine.NavigateToNext());
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), b);
    EXPECT_EQ(PageStart(), inB);
    EXPECT_FALSE(engine.NavigateToNext());
}

TEST_F(ReaderEngineTest, TheViewRepaintsTheUnionOfWhatWasInvalidated) {
    engine.SetTextArea(200, 200);
    Open(NovelBook("a.txt"));
    // There is no real device behind this one; the test looks only at the area the painter
    // records.
    CDCRef dc(nullptr, nullptr, false);
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
    engine.Paint(dc, nullptr);  // the first paint is the whole view
    engine.Invalidate(false, &a);
    engine.Invalidate(false, &b);
    engine.Paint(dc, nullptr);
    // The smallest rectangle around both: left min(10, 50), top min(10, 5), right max(20, 60),
    // bottom max(20, 15).
    RECT expected{10, 5, 60, 20};
    EXPECT_TRUE(EqualRect(&engine.Painter()->paintedDirty, &expected));
    // After the whole view was asked for, an area more does not narrow it.
    engine.Invalidate(false, nullptr);
    engine.Invalidate(false, &a);
    engine.Paint(dc, nullptr);
    RECT view = engine.GetSettings().viewLayout.view;
    EXPECT_TRUE(EqualRect(&engine.Painter()->paintedDirty, &view));
    // One for each Paint call above; Invalidate only collects the area and does not paint.
    EXPECT_EQ(engine.Painter()->paints, 3);
}

TEST_F(ReaderEngineTest, WithoutABookTheWelcomePictureFillsTheScreen) {
    ComScope com;  // the pictures decode through the imaging codec
    RegisterBuiltInPicturesOnce();
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    CMemoryDC screen(nullptr, width, height, true);
    RECT all{0, 0, width, height};
    // Black is the mark for "not painted", so the screen must be filled before the engine draws.
    FillRect(screen.dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    CDCRef dc(nullptr, screen.dc, false);
    engine.Paint(dc, nullptr);
    int painted = 0;
    for (int x : {0, width / 2, width - 1})
        for (int y : {0, height / 2, height - 1}) painted += GetPixel(screen.dc, x, y) != RGB(0, 0, 0);
    // Three columns by three rows: the corners, the middles of the edges and the centre.
    EXPECT_EQ(painted, 9);
}

TEST_F(ReaderEngineTest, AStatusChangeRepaintsOnlyTheFullScreenStatusBand) {
    engine.SetTextArea(200, 300);
    Open(NovelBook("a.txt"));
    ReadingSettings& s = engine.GetSettings();
    CDCRef dc(nullptr, nullptr, false);
    // Painting empties the dirty area. It is repeated before each notification below, so that what
    // is found afterwards comes from the notification alone.
    engine.Paint(dc, nullptr);
    engine.NotifyStatusChanged(0);
    EXPECT_TRUE(IsRectEmpty(&engine.GetDirtyRect()));  // not in full screen
    engine.SetFullScreen(true);
    engine.Paint(dc, nullptr);
    engine.NotifyStatusChanged(0);
    // The text area ends 2 + 12 + 2 pixels above the view's bottom (304).
    RECT upright{2, 304 - 2 - 14 - 14 - 2, 202, 304};
    // 304 - 2 - 14 - 14 - 2 is 272, so the band is 32 high, as wide as the 200 pixel text area,
    // and reaches the bottom of the view.
    EXPECT_TRUE(EqualRect(&engine.GetDirtyRect(), &upright));
    engine.Paint(dc, nullptr);
    engine.SetVerticalText(true);
    engine.Paint(dc, nullptr);
    engine.NotifyStatusChanged(0);
    // With vertical text the band moves to the left edge: 16 wide and as high as the 300 pixel
    // text area, from 2 to 302.
    RECT vertical{0, 2, 14 + 2, 302};
    EXPECT_TRUE(EqualRect(&engine.GetDirtyRect(), &vertical));
    // The 14 in both rectangles is the status font size of 12 plus 2.
    EXPECT_EQ(s.statusInfo.GetInfoHeight(), 14);
}

TEST_F(ReaderEngineTest, OnlyWhatTheLayoutNeedsOfAFontIsApplied) {
    Open(NovelBook("a.txt"));
    RecordingListener listener;
    engine.AddListener(&listener);
    FontStyle font = engine.GetSettings().textStyle.font;
    font.colour = RGBColour{1, 2, 3, 0};
    // Only the colour differs, which does not affect the layout, so the call changes nothing and
    // tells nobody.
    engine.ApplyFontStyle(font);
    EXPECT_EQ(listener.settings, 0);
    EXPECT_NE(engine.GetSettings().textStyle.font.colour, font.colour);
    int lineWidth = engine.Text()->GetPage().lineWidth;
    font.size = 99;  // held to the largest size
    // The same record now carries a new size too. The line width is a whole number of character
    // cells, so it follows the size at once.
    engine.ApplyFontStyle(font);
    EXPECT_EQ(listener.settings, 1);
    EXPECT_EQ(engine.GetSettings().textStyle.font.size, kMaxFontSize);
    EXPECT_NE(engine.Text()->GetPage().lineWidth, lineWidth);
    engine.RemoveListener(&listener);
}

TEST_F(ReaderEngineTest, VerticalTextAndThePauseFlagNeedABook) {
    // A reference into the engine, so the checks below see its changes and the writes below reach
    // it.
    ReadingSettings& s = engine.GetSettings();
    // The call succeeds without a book but leaves the direction alone.
    EXPECT_TRUE(engine.SetVerticalText(true));
    EXPECT_FALSE(s.viewLayout.verticalText);
    s.autoPlayPaused = true;
    engine.SetViewRect(RECT{0, 0, 300, 300});
    EXPECT_TRUE(s.autoPlayPaused);  // untouched without a book
    // Put back by hand, so that the check after the direction change starts from a cleared flag.
    s.autoPlayPaused = false;

    Open(NovelBook("a.txt"));
    RecordingListener listener;
    engine.AddListener(&listener);
    engine.SetVerticalText(true);
    EXPECT_TRUE(s.viewLayout.verticalText);
    EXPECT_EQ(s.viewLayout.textAngle, 270);
    EXPECT_EQ(listener.textDirection, 1);
    EXPECT_FALSE(s.autoPlayPaused);
    engine.RemoveListener(&listener);
}

TEST_F(ReaderEngineTest, NextFileStepsFromTheContainerAndAfterTheLastStays) {
    FakeBookSpec zip;
    zip.entries = {{u"x.txt", u"压缩包里的文字。", {}}};
    folder.Write("b.zip", "placeholder");
    // The file on disk only has to exist for the step through the folder; its contents come from
    // this fake, found by device path.
    engine.fakes[folder.Device("b.zip")] = zip;
    std::u16string a = NovelBook("a.txt"), c = NovelBook("c.txt");
    Open(a);
    // Each step closes the document from inside its own command.
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextFile));
    // An entry's book path joins the container and the name inside it. The next step looks for the
    // neighbour of b.zip in the folder, which is c.txt.
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), JoinArchivePath(folder.Device("b.zip"), u"x.txt"));
    EXPECT_TRUE(engine.ExecuteCommand(kFnNextFile));
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), c);
    CBookDocument* last = engine.GetDocument();
    EXPECT_FALSE(last->OpenNextFile());
    // The same pointer shows that the last book was not closed and opened again.
    EXPECT_EQ(engine.GetDocument(), last);
    EXPECT_TRUE(engine.ExecuteCommand(kFnPreviousFile));
    EXPECT_EQ(engine.GetDocument()->GetFilePath(), folder.Device("b.zip"));
}

TEST_F(ReaderEngineTest, ThemesAreSavedWithTheirPictureAndLoadedBack) {
    // Writing a file into it gives the test a Themes folder before the theme is saved.
    folder.Write("Themes/.keep", "");
    folder.Write("pics/dark.jpg", "not really a picture");
    ReadingSettings& s = engine.GetSettings();
    s.textStyle.background.SetImage(folder.Device("pics/dark.jpg"));
    s.textStyle.font.size = 22;
    ASSERT_TRUE(engine.SaveTheme(u"Night"));
    // The picture is copied under its own name into the theme's folder. After loading, the
    // background points to that copy and not to pics.
    EXPECT_TRUE(std::filesystem::exists(folder.Host("Themes/Night/dark.jpg")));

    Open(NovelBook("a.txt"));
    // Size, picture and night flag are all changed, so a value found after loading shows whether
    // the theme set it.
    s.textStyle.font.size = 12;
    s.textStyle.background.SetImage(u"");
    s.textStyle.night = true;
    std::u16string themeFile = folder.Device("Themes/Night/Theme.qmt");
    ASSERT_TRUE(engine.LoadTheme(themeFile.c_str()));
    EXPECT_EQ(s.textStyle.font.size, 22);
    EXPECT_EQ(s.textStyle.background.image, folder.Device("Themes/Night/dark.jpg"));
    EXPECT_TRUE(s.textStyle.night);  // not part of a theme
    // The open book is laid out again at once. The 4 is the two side gaps; a view 480 wide would
    // give 476 / 22 = 21 cells, a line of 462.
    EXPECT_EQ(engine.Text()->GetPage().lineWidth, 22 * ((RectWidth(s.viewLayout.view) - 4) / 22));
    EXPECT_FALSE(engine.LoadTheme(folder.Device("Themes/None/Theme.qmt").c_str()));
}

}  // namespace
