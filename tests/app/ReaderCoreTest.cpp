// The reader core inside the main window: attaching once, the fonts of the program
// folder, focus going to another program and coming back, the exit sequence, a window
// closed another way, and failed opens.

#include "app/ReaderFixture.h"
#include "engine/ReaderFunction.h"
#include "support/TempDir.h"

namespace qmtest {
namespace {

// Takes the reader through attaching, losing and regaining the foreground, exit, closing and modal
// pages, and checks what each leaves behind: the saved place, the backlight hold, the timers, the
// fonts and the active core. Font files, settings and the font watcher are put in place before
// Start, because attaching is finished by the time it returns. Actions that go through the message
// queue are pumped before the results are read. SavedPosition reads the history file itself, and
// its -1 means that no place was found there for the book.
class ReaderCoreTest : public ReaderTest {
protected:
    // A window of the program's own that counts the font broadcasts.
    void WatchFontChanges() {
        // WM_FONTCHANGE is broadcast to top-level windows, so the watcher has to be one to count
        // it.
        HWND watcher = MakeTop("watcher", RECT{0, 0, 1, 1}, WS_POPUP);
        Reactions()[watcher] = [this](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m == WM_FONTCHANGE) ++fontChanges;
            return false;
        };
    }
    void InstallFont() { folder.Write("Fonts/QuillTest.ttf", TempDir::Read(QM_TEST_DATA_DIR "/fonts/QuillTest.ttf")); }
    // Any recorded power requirement counts as holding, whichever device it names.
    bool BacklightHeld() const { return !DeviceLog::HeldPowerRequirements().empty(); }

    int fontChanges = 0;
};

TEST_F(ReaderCoreTest, TheFontsOfTheProgramFolderAreAddedOnceWithOneBroadcast) {
    InstallFont();
    // Neither of these two may be listed: one has another extension, the other has the right
    // extension but no font inside. Three files therefore still give one font and one broadcast.
    folder.Write("Fonts/notes.txt", "not a font");
    folder.Write("Fonts/broken.ttf", "not a font either");
    WatchFontChanges();
    auto dialog = Start(WriteBook());
    ASSERT_EQ(dialog->GetFonts().size(), 1u);
    EXPECT_EQ(dialog->GetFonts()[0], folder.Device("Fonts/QuillTest.ttf"));
    EXPECT_EQ(fontChanges, 1);
    // Start has attached already. A repeat that did the work again would list the font twice and
    // raise the count to 2.
    dialog->Attach(dialog->m_hWnd);
    EXPECT_EQ(dialog->GetFonts().size(), 1u) << "a second attach does nothing";
    EXPECT_EQ(fontChanges, 1);
    dialog->Exit();
    EXPECT_TRUE(dialog->GetFonts().empty());
    EXPECT_EQ(fontChanges, 2) << "one broadcast when the fonts go at exit";
}

TEST_F(ReaderCoreTest, WithoutFontsNothingIsBroadcastAtStartOrExit) {
    WatchFontChanges();
    auto dialog = Start(WriteBook());
    // Both broadcasts depend on a font having been added, so with an empty list the count stays 0
    // through start and exit.
    dialog->Exit();
    EXPECT_EQ(fontChanges, 0);
}

TEST_F(ReaderCoreTest, AttachingStartsTheMinuteTimerHoldsTheBacklightAndHooksTheKeys) {
    auto dialog = Start(WriteBook());
    CWinCEReaderEngine& engine = dialog->GetEngine();
    // Start pumps the queue after showing the window, so an attach that was put off has run by
    // now.
    EXPECT_FALSE(dialog->IsAttachPending());
    EXPECT_NE(engine.GetMinuteTimer(), 0u);
    EXPECT_NE(engine.GetIdleTimer(), 0u);
    EXPECT_TRUE(BacklightHeld());
    EXPECT_TRUE(IsKeyboardHookInstalled());
    EXPECT_EQ(GetActiveCore(), dialog.get());
}

TEST_F(ReaderCoreTest, CanSuspendLeavesTheBacklightToTheSystem) {
    WriteSettings(u"GlobSetting", {u"CanSuspend=1"});
    auto dialog = Start(WriteBook());
    EXPECT_FALSE(BacklightHeld());
    // The idle timer goes with the backlight hold: when the system may suspend, neither is there.
    EXPECT_EQ(dialog->GetEngine().GetIdleTimer(), 0u);
}

TEST_F(ReaderCoreTest, AnotherProgramInFrontGetsEverythingSavedAndTheDeviceBack) {
    std::u16string book = WriteBook();
    auto dialog = Start(book);
    CWinCEReaderEngine& engine = dialog->GetEngine();
    // Two pages on, so that the saved place cannot be confused with the start of the book.
    Key(VK_DOWN);
    Key(VK_DOWN);
    int read = Position(*dialog);
    engine.ExecuteCommand(kFnRotateScreen);
    Pump();
    // Rotating gives orientation 3. Losing the foreground must bring it back to 2, which the
    // screen being higher than wide confirms below.
    ASSERT_EQ(engine.GetSettings().orientation, 3);

    InputRouter::ForegroundLost();
    Pump();
    EXPECT_TRUE(dialog->IsDeactivated());
    EXPECT_EQ(SavedPosition(book), read) << "the place is on disk";
    EXPECT_FALSE(folder.Read("PagewrightSet.ini").empty()) << "and the settings";
    EXPECT_FALSE(BacklightHeld());
    EXPECT_EQ(engine.GetIdleTimer(), 0u);
    EXPECT_EQ(engine.GetMinuteTimer(), 0u);
    EXPECT_EQ(engine.GetSettings().orientation, 2);
    EXPECT_LT(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) << "the screen is upright again";
    EXPECT_TRUE(IsWindowVisible(FindWindowW(TASKBAR_CLASS, nullptr)));
    EXPECT_EQ(GetActiveCore(), nullptr);

    InputRouter::ForegroundGained();
    Pump();
    EXPECT_FALSE(dialog->IsDeactivated());
    EXPECT_FALSE(IsWindowVisible(FindWindowW(TASKBAR_CLASS, nullptr)));
    EXPECT_TRUE(BacklightHeld());
    EXPECT_NE(engine.GetMinuteTimer(), 0u);
    EXPECT_EQ(GetActiveCore(), dialog.get());
    RECT caption;
    // The screen stays upright on return, so the bar must end at the narrower width. A layout kept
    // from the rotated screen would end further right.
    GetWindowRect(dialog->GetCaptionBar().m_hWnd, &caption);
    EXPECT_EQ(caption.right, GetSystemMetrics(SM_CXSCREEN)) << "laid out for the upright screen";
}

TEST_F(ReaderCoreTest, AWindowOfTheProgramInFrontSavesNothingAndKeepsTheBacklight) {
    std::u16string book = WriteBook();
    auto dialog = Start(book);
    Key(VK_DOWN);
    // Activation moves to another window while the program keeps the foreground. That makes the
    // reader inactive without deactivating it, so the saving and the release of the device seen in
    // the test above must not happen.
    HWND page = MakeTop("page", RECT{0, 0, 100, 100});
    SetActiveWindow(page);
    Pump();
    EXPECT_FALSE(dialog->IsDeactivated());
    EXPECT_EQ(SavedPosition(book), -1) << "nothing written";
    EXPECT_TRUE(BacklightHeld());
    EXPECT_EQ(dialog->GetEngine().GetMinuteTimer(), 0u) << "only the minute timer stops";
    EXPECT_EQ(GetActiveCore(), nullptr) << "and the volume keys are the page's";
}

TEST_F(ReaderCoreTest, ExitWritesEverythingLetsTheDeviceGoAndEndsTheDialog) {
    std::u16string book = WriteBook();
    auto dialog = Start(book);
    Key(VK_DOWN);
    int read = Position(*dialog);
    // Posted, so the exit runs from the queue inside Pump. The place is noted beforehand because
    // the document is gone afterwards.
    PostMessageW(dialog->m_hWnd, WM_COMMAND, kFnExit, 0);
    Pump();
    EXPECT_EQ(SavedPosition(book), read);
    EXPECT_FALSE(dialog->GetEngine().HasDocument());
    EXPECT_EQ(dialog->GetEngine().GetProvider(), nullptr);
    EXPECT_FALSE(BacklightHeld());
    EXPECT_EQ(dialog->GetEngine().GetMinuteTimer(), 0u);
    EXPECT_FALSE(IsKeyboardHookInstalled());
    // The dialog is modeless here and no DoModal call returns the result, so it is read from the
    // member.
    EXPECT_EQ(dialog->m_nModalResult, IDOK);
}

TEST_F(ReaderCoreTest, AWindowClosedAnotherWayStillSavesThePlaceButKeepsHookAndFonts) {
    InstallFont();
    WatchFontChanges();
    std::u16string book = WriteBook();
    auto dialog = Start(book);
    Key(VK_DOWN);
    int read = Position(*dialog);
    // WM_CLOSE ends the dialog with IDCANCEL and does not run the exit sequence, which would have
    // given IDOK.
    PostMessageW(dialog->m_hWnd, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(dialog->m_nModalResult, IDCANCEL);
    // The checks wait until the window and its object are both gone. The destructor takes the
    // window down first.
    dialog.reset();
    EXPECT_EQ(SavedPosition(book), read);
    // The one counted broadcast is that of start-up; the exit sequence would have made it 2.
    EXPECT_EQ(fontChanges, 1) << "the fonts go without a broadcast";
    EXPECT_TRUE(IsKeyboardHookInstalled());
    EXPECT_EQ(GetActiveCore(), nullptr) << "the hook finds no core that is gone";
}

TEST_F(ReaderCoreTest, AFailedOpenLeavesFullScreenForAMissingFileOrTheSameFileTwice) {
    folder.Write("odd.xyz", "no reader takes this");
    auto dialog = Start(WriteBook());
    CWinCEReaderEngine& engine = dialog->GetEngine();
    auto fullScreen = [&] { return engine.GetSettings().viewLayout.fullScreen; };
    // The order matters: the second case relies on the failure that the first leaves behind. The
    // first time odd.xyz fails, full screen stays; the same path failing again ends it; gone.txt
    // ends it at its first failure.
    struct Case {
        std::u16string path;
        bool fullAfter;
    } cases[] = {
        {folder.Device("odd.xyz"), true},   // there, but unreadable: the screen stays
        {folder.Device("odd.xyz"), false},  // the same failure again
        {folder.Device("gone.txt"), false},
    };
    for (const Case& c : cases) {
        // Each round enters full screen again, since the round before may have left it.
        engine.SetFullScreen(true);
        ASSERT_TRUE(fullScreen());
        engine.OpenBookAt(c.path.c_str(), nullptr);
        Pump();
        EXPECT_EQ(fullScreen(), c.fullAfter) << std::string(c.path.begin(), c.path.end());
    }
}

TEST_F(ReaderCoreTest, SearchAndQuickSettingsRunInsideTheModalBracket) {
    auto dialog = Start(WriteBook());
    CWinCEReaderEngine& engine = dialog->GetEngine();
    // Static, so that the captureless page function can write to them. They are set again here
    // because statics keep their values between runs.
    static CWinCEReaderEngine* seen;
    static bool minuteTimerDuring;
    seen = nullptr;
    // Starts at the failing value, so that a page which never runs cannot pass for one that found
    // the timer stopped.
    minuteTimerDuring = true;
    auto page = [](CReaderEngine* e, CWnd*) {
        seen = static_cast<CWinCEReaderEngine*>(e);
        minuteTimerDuring = seen->GetMinuteTimer() != 0;
        return 1;
    };
    services->ShowSearchDlg = page;
    services->ShowQuickSettingDlg = page;
    for (int function : {kFnSearch, kFnQuickSettings}) {
        // Cleared for each command, or the second could pass on the engine noted by the first.
        seen = nullptr;
        PostMessageW(dialog->m_hWnd, WM_COMMAND, WPARAM(function), 0);
        Pump();
        EXPECT_EQ(seen, &engine) << function;
        EXPECT_FALSE(minuteTimerDuring) << function;
        EXPECT_NE(engine.GetMinuteTimer(), 0u) << function;
    }
}

TEST_F(ReaderCoreTest, TheFileAssociationsPageRunsInsideTheModalBracket) {
    auto dialog = Start(WriteBook());
    static CWinCEReaderEngine* engine;
    static std::string shown;
    static bool minuteTimerDuring;
    engine = &dialog->GetEngine();
    shown.clear();
    minuteTimerDuring = true;
    // Once the page runs, a windowless timer looks at it and closes it.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        // The timer repeats until killed, and one look is enough.
        KillTimer(nullptr, id);
        // FromHandlePermanent returns just an object already attached to the handle, so the class
        // name is the page's own. A temporary wrapper would report plain CWnd.
        CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
        shown = active ? active->GetRuntimeClass()->m_lpszClassName : "";
        minuteTimerDuring = engine->GetMinuteTimer() != 0;
        // The page runs its own loop, and this cancel is what ends it and lets
        // ShowFileAssociations return.
        if (active) active->PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // Without the timer nothing would close the page and the next call would hang, so the test
    // stops here on failure.
    ASSERT_NE(timer, 0u);
    dialog->ShowFileAssociations();
    EXPECT_EQ(shown, "CFileAssDlg");
    EXPECT_FALSE(minuteTimerDuring);
    EXPECT_NE(engine->GetMinuteTimer(), 0u);
}

}  // namespace
}  // namespace qmtest
