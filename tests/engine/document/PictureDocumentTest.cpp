/*
 * Drives the picture document through the engine: pictures are written to a card folder or packed
 * into CBZ and UMD files, one is opened, commands are run, and position, title, zoom or fit mode
 * are read back. The pointer to the open document is often kept, to prove that moving inside a
 * collection reuses the document instead of replacing it. The slide show tests add the clock: time
 * is advanced, due timer messages are delivered, and the position shows whether a tick turned the
 * picture. Failure paths are covered too, from damaged or removed pictures to a timer that cannot
 * be set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineFixture.h"
#include "engine/PictureFixture.h"
#include "books/PictureFolderBook.h"
#include "engine/ReaderFunction.h"

using namespace qmtest;

namespace {

constexpr uint32_t kRed = 0xC02020, kGreen = 0x20A040, kBlue = 0x2040C0;

class PictureDocumentTest : public PictureTest {
protected:
    // A folder of three pictures, named so that natural order differs from plain order.
    void Album() {
        // The shapes matter to the fit tests: p1 is wide, p2 tall and p10 square. Their positions
        // are 0, 1 and 2 in natural order, where plain order would put p10 before p2.
        OnCard("album/p1.bmp", BandedBmp(200, 100, kRed, kGreen));
        OnCard("album/p2.bmp", BandedBmp(100, 400, kGreen, kBlue));
        OnCard("album/p10.bmp", BandedBmp(60, 60, kBlue, kRed));
        // Not a picture, so it must not be counted: the folder has three entries, not four.
        OnCard("album/notes.txt", "not a picture");
    }
    bool Run(int function) { return engine.ExecuteCommand(function); }
    // Gives -1 without a document, which keeps a failed open apart from the first picture at 0.
    int Position() { return Document() ? Document()->GetPosition() : -1; }
};

TEST_F(PictureDocumentTest, ASinglePictureOpensInItsFolderAfterTheTextPathDeclines) {
    Album();
    std::u16string story = OnCard("album/story.txt", "plain text");
    ASSERT_TRUE(Open(story));
    EXPECT_EQ(engine.GetDocumentKind(), kTextDocument);

    ASSERT_TRUE(Open(Device("album/p2.bmp")));
    CWinCEPictureDocument* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetKind(), kPictureDocument);
    EXPECT_EQ(document->GetFormatName(), u"PIC");
    // A picture's book path is its collection's path, a bar and the entry's name, even when the
    // plain file path was opened.
    EXPECT_EQ(document->GetBookPath(), Device("album") + u"|p2.bmp");
    EXPECT_EQ(document->GetFilePath(), Device("album"));
    EXPECT_EQ(document->GetSource()->GetEntryCount(), 3);
    EXPECT_EQ(Position(), 1);
    EXPECT_EQ(document->IsFolderSource(), 1);
    EXPECT_EQ(document->GetPicture().width, 100);

    // An entry of the open folder moves inside the same document.
    BookEntry entry;
    // The name is given in capitals although the file's is not: entries are found regardless of
    // case.
    ASSERT_TRUE(engine.OpenBookAt((Device("album") + u"|P10.BMP").c_str(), nullptr));
    EXPECT_EQ(Document(), document);
    EXPECT_EQ(Position(), 2);
    ASSERT_TRUE(document->GetCurrentEntry(entry));
    EXPECT_EQ(entry.position, 2);
    EXPECT_EQ(std::u16string(entry.title), u"p10.bmp");
    EXPECT_EQ(document->GetPicture().width, 60);
}

TEST_F(PictureDocumentTest, ArchivesAndComicsOpenAsCollections) {
    std::string page = BandedBmp(40, 30, kRed, kBlue);
    // Packed out of order on purpose, with a text file among them. The archive opens at p1 and
    // goes on to p10, so its entries follow plain order, unlike those of a folder.
    std::u16string cbz = Cbz("comics/a.cbz", {{"p10.bmp", page}, {"p2.bmp", page}, {"p1.bmp", page}, {"read.txt", "x"}});
    ASSERT_TRUE(Open(cbz));
    EXPECT_EQ(Document()->GetFormatName(), u"CBZ");
    EXPECT_EQ(Document()->GetBookPath(), cbz + u"|p1.bmp");
    EXPECT_EQ(Document()->IsFolderSource(), 0);
    ASSERT_TRUE(Run(kFnNextPage));
    EXPECT_EQ(Document()->GetBookPath(), cbz + u"|p10.bmp");
    EXPECT_EQ(Document()->GetPicture().height, 30);

    std::u16string comic = OnCard("comics/b.umd", umdtest::Comic({page, page, page}));
    ASSERT_TRUE(Open(comic));
    EXPECT_EQ(Document()->GetFormatName(), u"UMD");
    // The comic's pages have generated titles that begin with a space. The same title, space
    // included, is what names a page after the bar.
    EXPECT_EQ(Title(), u" 图 片 1");
    ASSERT_TRUE(Open(comic + u"| 图 片 3"));
    EXPECT_EQ(Position(), 2);

    // A UMD of text stays a text book; a ZIP is no picture collection.
    umdtest::TextBook text;
    text.text = u"第一章 正文";
    std::u16string novel = OnCard("comics/novel.umd", text.Bytes());
    ASSERT_TRUE(Open(novel));
    EXPECT_EQ(engine.GetDocumentKind(), kTextDocument);
    ziptest::WriteZip(card.File("comics/pics.zip"), {{"a.bmp", page}});
    EXPECT_FALSE(Open(Device("comics/pics.zip") + u"|a.bmp"));
    EXPECT_FALSE(Open(Device("comics/missing.bmp")));
}

TEST_F(PictureDocumentTest, PagesThroughPicturesWithoutWrappingAround) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    CWinCEPictureDocument* document = Document();
    // At the first picture there is nothing before it, so the position stays at 0 rather than
    // wrapping to 2.
    Run(kFnPreviousPage);
    EXPECT_EQ(Position(), 0);
    Run(kFnNextPage);
    EXPECT_EQ(Position(), 1);
    // Chapter commands move by one picture, just as the page commands do.
    Run(kFnNextChapter);
    EXPECT_EQ(Position(), 2);
    Run(kFnNextPage);
    Run(kFnNextFile);  // in a folder the next "file" is the next picture: there is none
    EXPECT_EQ(Position(), 2);
    EXPECT_EQ(Document(), document);
    Run(kFnPreviousFile);
    EXPECT_EQ(Position(), 1);
    Run(kFnPreviousChapter);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(document->GetPicture().width, 200);
    // The entry list's neighbours reopen the collection at them, in the same document.
    ASSERT_TRUE(document->OpenNextEntry());
    EXPECT_EQ(Document(), document);
    EXPECT_EQ(Position(), 1);
    ASSERT_TRUE(document->OpenPrevEntry());
    EXPECT_EQ(Position(), 0);
    // Unlike the page commands, whose results are not looked at here, the entry calls report by
    // their result that there is no neighbour.
    EXPECT_FALSE(document->OpenPrevEntry());
}

TEST_F(PictureDocumentTest, ArchivesStepToTheNextFileOfTheirFolder) {
    std::string page = BandedBmp(40, 30, kRed, kBlue);
    std::u16string first = Cbz("shelf/a.cbz", {{"1.bmp", page}, {"2.bmp", page}});
    std::u16string second = Cbz("shelf/b.cbz", {{"1.bmp", page}});
    ASSERT_TRUE(Open(first));
    // In an archive this command leaves the collection at once, although a.cbz still has a second
    // picture to show.
    ASSERT_TRUE(Run(kFnNextFile));
    EXPECT_EQ(Document()->GetFilePath(), second);
    Run(kFnNextFile);  // the last file of the folder
    // After the last archive of the folder the open one stays open; there is no wrap to the first.
    EXPECT_EQ(Document()->GetFilePath(), second);
    Run(kFnPreviousFile);
    EXPECT_EQ(Document()->GetFilePath(), first);
}

TEST_F(PictureDocumentTest, TheFitCommandCyclesTheFitModes) {
    Album();
    struct Case {
        const char* name;
        // Whole is only the starting mode: once left, the cycle goes round fit height, actual size
        // and fit width.
        std::vector<int> modes;  // after each fit command
    } cases[] = {
        {"album/p1.bmp", {kPictureModeFitHeight, kPictureModeActualSize, kPictureModeFitWidth, kPictureModeFitHeight}},
        // A tall picture already fills the height when whole: fit height is skipped.
        {"album/p2.bmp", {kPictureModeActualSize, kPictureModeFitWidth, kPictureModeFitHeight, kPictureModeActualSize}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(Device(c.name)));
        EXPECT_EQ(Viewport().mode, kPictureModeWhole) << c.name;
        // For the tall picture fit height is skipped only on the way out of whole. It appears
        // later in the cycle, after fit width.
        for (int mode : c.modes) {
            Run(kFnNextFitMode);
            EXPECT_EQ(Viewport().mode, mode) << c.name;
        }
    }
}

TEST_F(PictureDocumentTest, ZoomStepsAddFivePercentAndNeverGoBelowATenth) {
    Album();
    // Opening at actual size gives a zoom of exactly 1.0, from which a step of five percent is
    // easy to check.
    engine.GetSettings().ZoomMode = kPictureModeActualSize;
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    EXPECT_DOUBLE_EQ(Document()->GetProgress(), 1.0);
    Run(kFnZoomIn);
    EXPECT_NEAR(Document()->GetZoom(), 1.05, 0.005);
    EXPECT_EQ(Viewport().mode, kPictureModeFreeZoom);

    // A picture document's progress is its zoom factor, so this sets the zoom to 0.12. One step
    // down would give 0.07, which is held at 0.1.
    ASSERT_TRUE(engine.GoToProgress(0.12));
    Run(kFnZoomOut);
    EXPECT_NEAR(Document()->GetZoom(), 0.1, 0.002);
    Run(kFnZoomOut);
    EXPECT_NEAR(Document()->GetZoom(), 0.1, 0.002);

    // Progress may go above 1 here, since it is a zoom and not a place in the book.
    ASSERT_TRUE(engine.GoToProgress(2.0));
    EXPECT_NEAR(Document()->GetProgress(), 2.0, 0.01);
    // Turning the text direction fits the whole picture again, whatever the zoom.
    engine.SetVerticalText(true);
    EXPECT_EQ(Viewport().mode, kPictureModeWhole);
    // The width is the limit: 480 / 200 = 2.4, at which the picture is only 240 pixels high.
    EXPECT_NEAR(Document()->GetZoom(), 480.0 / 200, 0.01);
}

TEST_F(PictureDocumentTest, ThePictureSettingsPageRefitsOnlyWhenAModeChanged) {
    Album();
    ScopedEngineServices services;
    // Static because the lambda below has no captures and could not reach ordinary locals.
    static int (*change)(ReadingSettings&) = nullptr;
    static bool pausedDuringPage = false;
    services->ShowPicNormalSettingDlg = [](CReaderEngine* e, CWnd*) {
        // Read while the page is open, the only moment at which the pause can be seen: by the time
        // the command returns it has been lifted.
        pausedDuringPage = e->GetSettings().autoPlayPaused;
        return change ? change(e->GetSettings()) : 1;
    };
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    Document()->ZoomTo(1.5);
    change = nullptr;
    // The page is accepted but changes nothing, so the free zoom of 1.5 must survive it.
    ASSERT_TRUE(Run(kFnQuickSettings));
    EXPECT_TRUE(pausedDuringPage);
    EXPECT_FALSE(engine.GetSettings().autoPlayPaused);
    EXPECT_EQ(Viewport().mode, kPictureModeFreeZoom);
    EXPECT_NEAR(Document()->GetZoom(), 1.5, 0.01);

    change = [](ReadingSettings& s) {
        s.ZoomMode = kPictureModeFitWidth;
        return 1;
    };
    // Now the mode differs, so the picture is fitted again and the free zoom is given up.
    ASSERT_TRUE(Run(kFnQuickSettings));
    EXPECT_EQ(Viewport().mode, kPictureModeFitWidth);
    EXPECT_NEAR(Document()->GetZoom(), 480.0 / 200, 0.01);
    // The next picture opens in the new mode too.
    Run(kFnNextPage);
    EXPECT_EQ(Viewport().mode, kPictureModeFitWidth);
    // A static keeps its value after the test, so the hook is cleared for a later run in the same
    // process.
    change = nullptr;
}

TEST_F(PictureDocumentTest, RotationStepsTheScreenOrientationAroundTheFour) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    engine.RotateDisplay(1);
    ASSERT_EQ(engine.GetSettings().orientation, 1);
    Run(kFnRotatePictureLeft);
    // Orientations run from 1 to 4, and left counts down: from 1 it wraps to 4, then goes to 3.
    // Two steps right lead back over 4 to 1.
    EXPECT_EQ(engine.GetSettings().orientation, 4);
    Run(kFnRotatePictureLeft);
    EXPECT_EQ(engine.GetSettings().orientation, 3);
    Run(kFnRotatePictureRight);
    Run(kFnRotatePictureRight);
    EXPECT_EQ(engine.GetSettings().orientation, 1);
    engine.RotateDisplay(4);
    Run(kFnRotatePictureRight);
    EXPECT_EQ(engine.GetSettings().orientation, 1);
    // The picture itself is not turned.
    EXPECT_EQ(Document()->GetPicture().width, 200);
    engine.RotateDisplay(2);
}

class SlideShowTest : public PictureDocumentTest {
protected:
    // Lets the virtual clock run and delivers the timer messages that fall due.
    void Elapse(DWORD ms) {
        // Sleep only makes the timers due; nothing reaches the document until Pump delivers the
        // messages.
        Sleep(ms);
        Pump();
    }
    bool Running() { return !engine.IsAutoPlayStopped(); }
    // Some timer message still comes to the host, long after any interval.
    bool HostTimerFires() {
        // A minute is many times the three-second wait, so a timer left running must have fired by
        // then. Any timer id counts, not just the slide show's.
        Sleep(60000);
        MSG message;
        return PeekMessageW(&message, host, WM_TIMER, WM_TIMER, PM_NOREMOVE);
    }
};

TEST_F(SlideShowTest, ShowsOnePictureAWaitAndStopsAtTheLast) {
    Album();
    // The wait is in seconds: 3 makes a period of 3000 ms, checked below by stopping at 2999 and
    // adding the last one.
    engine.GetSettings().WaitTime = 3;
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    ASSERT_TRUE(Run(kFnAutoPlay));
    EXPECT_TRUE(Running());
    EXPECT_TRUE(engine.GetSettings().viewLayout.fullScreen);
    EXPECT_EQ(Document()->GetSlideTimerId(), CWinCEReaderEngine::kAutoPlayTimer);
    Elapse(2999);
    EXPECT_EQ(Position(), 0);
    Elapse(1);
    EXPECT_EQ(Position(), 1);
    Elapse(3000);
    EXPECT_EQ(Position(), 2);
    // Held while a page is open.
    engine.PauseAutoPlay(true);
    Elapse(3000);
    // The last picture is already showing, so a tick that was not held back would have ended the
    // show here.
    EXPECT_TRUE(Running());
    engine.PauseAutoPlay(false);
    Elapse(3000);
    // The first tick after the pause finds no next picture and ends the show, leaving full screen
    // and giving up the timer.
    EXPECT_FALSE(Running());
    EXPECT_FALSE(engine.GetSettings().viewLayout.fullScreen);
    EXPECT_EQ(Document()->GetSlideTimerId(), 0u);
    EXPECT_EQ(Position(), 2);  // no wrap-around, no next file
}

TEST_F(SlideShowTest, StartedOnTheLastPictureItEndsAtTheFirstTick) {
    Album();
    ASSERT_TRUE(Open(Device("album/p10.bmp")));
    Run(kFnAutoPlay);
    // The show does start on the last picture. It is the tick, not the command, that finds out
    // there is nothing left to show.
    ASSERT_TRUE(Running());
    Elapse(3000);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(engine.GetSettings().viewLayout.fullScreen);
}

TEST_F(SlideShowTest, TheCommandAgainAndClosingTheBookStopTheTimer) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    Run(kFnAutoPlay);
    Run(kFnAutoPlay);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(engine.GetSettings().viewLayout.fullScreen);  // stopping by hand keeps full screen
    Run(kFnAutoPlay);
    ASSERT_TRUE(Running());
    engine.CloseDocument(true);
    // The book was closed while the show was running, so closing has to stop the timer itself;
    // otherwise messages would go on arriving for a document that is gone.
    EXPECT_FALSE(HostTimerFires());
}

TEST_F(SlideShowTest, APictureRemovedUnderTheShowStopsItsTimerWithTheBook) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    Run(kFnAutoPlay);
    // Removed after the folder was opened, so the open collection still goes on to p2 and fails
    // only when the tick tries to load it.
    std::filesystem::remove(card.File("album/p2.bmp"));
    Elapse(3000);
    EXPECT_FALSE(engine.HasDocument());  // the folder cannot show its next picture
    // The engine has no document any more, and closing again must be harmless.
    engine.CloseDocument(true);
    EXPECT_FALSE(HostTimerFires());
}

TEST_F(SlideShowTest, WithoutATimerTheShowStaysOffAndAutoSaveGoesOn) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    HWND gone = MakeTop("gone", RECT{0, 0, 1, 1});
    // Destroying the window leaves a handle that names no window, which is what makes setting the
    // timer fail.
    DestroyWindow(gone);
    engine.SetHostWindow(gone);  // SetTimer on it fails
    Run(kFnAutoPlay);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Document()->GetSlideTimerId(), 0u);
    // Full screen goes with a running show, so a start that fails must not leave the reader in it.
    EXPECT_FALSE(engine.GetSettings().viewLayout.fullScreen);
    // Puts the live window back, so that what the fixture does afterwards does not work on a dead
    // handle.
    engine.SetHostWindow(host);
}

TEST_F(PictureDocumentTest, APictureThatDoesNotDecodeLeavesAnEmptyViewAndPagingGoesOn) {
    Album();
    // Both damaged files sort between p2 and p10, so paging forward has to pass through them to
    // reach a good picture.
    OnCard("album/p3.jpg", "\xFF\xD8\xFF\xE0 no picture follows");
    OnCard("album/p4.bmp", "BM" + std::string(60, '\x7F'));  // a huge header with nothing behind it
    ASSERT_TRUE(Open(Device("album/p2.bmp")));
    CWinCEPictureDocument* document = Document();
    // Paging onto a damaged picture succeeds: the position and title move on, and only the picture
    // and its viewport are empty.
    ASSERT_TRUE(Run(kFnNextPage));
    EXPECT_TRUE(document->IsOpen());
    EXPECT_EQ(Title(), u"p3.jpg");
    EXPECT_FALSE(document->GetPicture().HasPicture());
    EXPECT_FALSE(Viewport().IsValid());
    // Zoom, fit and drags have nothing to act on, and still count as handled.
    EXPECT_TRUE(Run(kFnZoomIn));
    EXPECT_TRUE(Run(kFnNextFitMode));
    EXPECT_FALSE(document->ScrollBy(POINT{10, 10}));
    // Without a valid viewport the zoom reads as 1.0, so callers get a usable factor and not zero.
    EXPECT_DOUBLE_EQ(document->GetZoom(), 1.0);
    Run(kFnNextPage);
    EXPECT_EQ(Title(), u"p4.bmp");
    EXPECT_FALSE(document->GetPicture().HasPicture());
    Run(kFnNextPage);
    EXPECT_EQ(Title(), u"p10.bmp");
    EXPECT_TRUE(document->GetPicture().HasPicture());

    // A collection whose named picture does not decode does not open at all.
    EXPECT_FALSE(Open(Device("album/p3.jpg")));
    EXPECT_FALSE(Open(Device("album/p4.bmp")));
    // A failed open leaves no document at all; the album that was open before does not come back.
    EXPECT_FALSE(engine.HasDocument());
}

TEST_F(PictureDocumentTest, AClosedDocumentAnswersEmptyAndRefusesBadSources) {
    Album();
    // Built directly and never given a source, so each call below meets the document in its empty
    // state.
    CWinCEPictureDocument document(&engine);
    EXPECT_FALSE(document.IsOpen());
    EXPECT_EQ(document.GetBookPath(), u"");
    EXPECT_EQ(document.GetPosition(), 0);
    EXPECT_DOUBLE_EQ(document.GetProgress(), 1.0);
    EXPECT_FALSE(document.GoToProgress(2.0));
    // Commands count as handled even with nothing open.
    EXPECT_TRUE(document.ExecuteCommand(kFnZoomIn, 0));
    EXPECT_TRUE(document.ExecuteCommand(kFnQuickSettings, 0));
    EXPECT_FALSE(document.AttachSource(nullptr, 0));
    CPictureFolderBook closed;
    // A folder book that was never opened is refused just like a null source.
    EXPECT_FALSE(document.AttachSource(&closed, 0));
    document.SetChapters(new std::vector<BookEntry>(3));  // taken and freed
    EXPECT_EQ(document.GetChapters(), nullptr);
    EXPECT_FALSE(document.GoToPosition(1));
    // Measuring text gives 0, as a picture document lays out no text.
    EXPECT_EQ(document.MeasureText(u"字", 1), 0);
}

TEST_F(PictureDocumentTest, TheHistoryKeepsThePictureAndReopensAtIt) {
    Album();
    ASSERT_TRUE(Open(Device("album/p1.bmp")));
    Run(kFnNextPage);
    // Saved after paging, so the history must name p2 and position 1 and not the picture the book
    // was opened with.
    engine.SavePosition(true);
    ASSERT_FALSE(engine.GetHistory().empty());
    const HistoryEntry& last = engine.GetHistory().front();
    EXPECT_EQ(last.path, Device("album") + u"|p2.bmp");
    EXPECT_EQ(last.entry.position, 1);
    EXPECT_EQ(std::u16string(last.entry.title), u"p2.bmp");
    engine.CloseDocument(true);
    // The saved path alone leads back to the picture, because it carries the entry's name after
    // the bar.
    ASSERT_TRUE(engine.OpenAtSavedPosition(last.path.c_str()));
    EXPECT_EQ(Position(), 1);
}

}  // namespace
