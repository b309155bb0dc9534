/*
 * Drives dialogs through their life under the headless backend: creation from registered frames,
 * modal and nested loops, activation and focus, modeless use, and the start and end of a program.
 * A test that needs a running loop queues its steps on the script first and then calls DoModal,
 * which plays them and returns once a step, a key or the end of the script has ended the dialog.
 * CTestDlg writes its life to g_events and its activation and focus messages to Log(), so that
 * order can be compared as lists. Its hooks let a test act from inside a handler, which is how
 * nested loops are started.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/afx/AfxWin.h"
#include "platform/win/RemoteWindows.h"
#include "platform/win/WindowTestSupport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace qmtest;

namespace {

constexpr UINT kMainFrame = 901;
constexpr UINT kPageFrame = 902;
constexpr UINT kCommandOpenPage = 3001;

const DialogFrame kFrames[] = {
    {kMainFrame, WS_POPUP | WS_CAPTION, 0, 0, 0, 240, 320, u"Main"},
    {kPageFrame, WS_POPUP | WS_CAPTION, 0, 0, 0, 200, 100, u"Page"},
};

// Shared by the dialogs of a test, so entries from several of them stand in the order they
// happened. SetUp empties it.
std::vector<std::string> g_events;

class CTestDlg : public CDialog {
    DECLARE_DYNAMIC(CTestDlg)

public:
    CTestDlg(const char* name, UINT frame, CWnd* parent = nullptr) : CDialog(frame, parent), name_(name) {}

    std::function<void(CTestDlg*)> onInit;
    std::function<void(CTestDlg*)> onOpenPage;
    bool withPanel = false;

    BOOL OnInitDialog() override {
        g_events.push_back(name_ + " init");
        Names()[m_hWnd] = name_;
        // The panel gives the dialog a tab stop with the id 2003. It has to exist before
        // OnInitDialog returns TRUE, which leaves the choice of the first focus to the dialog
        // code.
        if (withPanel) {
            panel_.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 50, 50), this, 2003);
        }
        if (onInit) onInit(this);
        return TRUE;
    }
    void OnOK() override {
        g_events.push_back(name_ + " ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        g_events.push_back(name_ + " cancel");
        CDialog::OnCancel();
    }

protected:
    afx_msg void OnOpenPage() {
        if (onOpenPage) onOpenPage(this);
    }
    // Like the two focus handlers below, this notes the message and then passes it on, so the base
    // class still does its own work.
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized) {
        Log().push_back(name_ + ":activate" + (state == WA_INACTIVE ? "(inactive)" : "(active)"));
        CDialog::OnActivate(state, other, minimized);
    }
    afx_msg void OnSetFocus(CWnd* old) {
        Log().push_back(name_ + ":setfocus");
        CDialog::OnSetFocus(old);
    }
    afx_msg void OnKillFocus(CWnd* next) {
        Log().push_back(name_ + ":killfocus");
        CDialog::OnKillFocus(next);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string name_;
    CWnd panel_;
};

IMPLEMENT_DYNAMIC(CTestDlg, CDialog)

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
    ON_COMMAND(kCommandOpenPage, &CTestDlg::OnOpenPage)
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

class DialogTest : public WindowTest {
protected:
    void SetUp() override {
        // The count has to match the array: two frames, Main and Page.
        AfxRegisterDialogFrames(kFrames, 2);
        g_events.clear();
    }
    HeadlessBackend& Script() { return headless_.Script(); }

private:
    HeadlessRun headless_;
};

}  // namespace

// No frame has the id 12345. The modal way reports this as -1 and the modeless way as FALSE, and
// OnInitDialog is not reached in either, so no event is written.
TEST_F(DialogTest, AMissingTemplateFailsBothWays) {
    CTestDlg modal("x", 12345);
    EXPECT_EQ(modal.DoModal(), -1);
    CTestDlg modeless("y", 12345);
    EXPECT_FALSE(modeless.Create(12345));
    EXPECT_TRUE(g_events.empty());
}

TEST_F(DialogTest, EndingInsideInitialisationReturnsAtOnceWithoutShowing) {
    CTestDlg d("d", kMainFrame);
    bool everShown = false;
    d.onInit = [&](CTestDlg* self) {
        // Hooked up during initialisation because the window handle does not exist earlier; a show
        // message after this point would set the flag.
        Reactions()[self->m_hWnd] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m == WM_SHOWWINDOW) everShown = true;
            return false;
        };
        self->EndDialog(7);
    };
    EXPECT_EQ(d.DoModal(), 7);
    EXPECT_FALSE(everShown);
    // DoModal has destroyed the window by the time it returns, although the loop had nothing to
    // do.
    EXPECT_EQ(d.m_hWnd, nullptr);
}

TEST_F(DialogTest, TheCaptionComesFromTheTemplateAndTheWindowShowsWhenTheLoopIsIdle) {
    CTestDlg d("d", kMainFrame);
    d.onInit = [](CTestDlg* self) {
        // During initialisation the window already has its caption and can be found by it, but is
        // still hidden. The queued step below sees it shown and active.
        EXPECT_FALSE(self->IsWindowVisible());
        CString caption;
        self->GetWindowText(caption);
        EXPECT_TRUE(caption == u"Main");
        EXPECT_EQ(FindWindowW(nullptr, u"Main"), self->m_hWnd);
    };
    Script().Then([&] {
        EXPECT_TRUE(d.IsWindowVisible());
        EXPECT_EQ(GetActiveWindow(), d.m_hWnd);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
}

TEST_F(DialogTest, KeysAndCloseEndTheDialogAsThePlatformDoes) {
    struct Case {
        const char* script;
        INT_PTR result;
        const char* event;
    } cases[] = {
        {"key ESCAPE\n", IDCANCEL, "d cancel"},
        {"key BACK\n", IDCANCEL, "d cancel"},
        {"key RETURN\n", IDOK, "d ok"},
        {"close\n", IDCANCEL, "d cancel"},
        {"", IDCANCEL, "d cancel"},  // the end of the script closes the main window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_events.clear();
        Script().Reset();
        CWinApp app;
        CTestDlg d("d", kMainFrame);
        // The main window must be set for the last case: with an empty script, closing this window
        // is what ends the loop.
        app.m_pMainWnd = &d;
        ASSERT_TRUE(Script().Play(c.script));
        EXPECT_EQ(d.DoModal(), c.result);
        // One event after the initialisation shows that a key or a close is handled once, not as
        // both ok and cancel.
        EXPECT_EQ(g_events, (std::vector<std::string>{"d init", c.event}));
    }
}

// The script steps run in turn: the first asks the main dialog to open the page, the second looks
// at both while the page is modal and ends it, and the third looks at the main dialog after the
// page has gone.
TEST_F(DialogTest, AModalPageDisablesItsOwnerAndGivesActivationBack) {
    CWinApp app;
    CTestDlg main("main", kMainFrame);
    app.m_pMainWnd = &main;
    CTestDlg page("page", kPageFrame);  // no parent: the main window owns it
    page.withPanel = true;
    main.onOpenPage = [&](CTestDlg*) {
        // Written after the inner loop has returned; IDOK is 1, hence "page returned 1".
        g_events.push_back("page returned " + std::to_string(page.DoModal()));
    };
    Script().Then([&] {
        // Drops what the main dialog logged while it was opening, so the list at the end starts
        // with the page.
        Log().clear();
        // Posted, not sent: sending would run the page's whole loop inside this step, and the step
        // could not finish before the page closed.
        main.PostMessage(WM_COMMAND, kCommandOpenPage);
    });
    Script().Then([&] {
        EXPECT_FALSE(main.IsWindowEnabled());
        EXPECT_EQ(GetParent(page.m_hWnd), main.m_hWnd);
        EXPECT_EQ(GetActiveWindow(), page.m_hWnd);
        EXPECT_EQ(GetFocus(), GetDlgItem(page.m_hWnd, 2003));  // its first tab stop
        EXPECT_EQ(GetLastActivePopup(main.m_hWnd), page.m_hWnd);
        page.EndDialog(IDOK);
    });
    Script().Then([&] {
        EXPECT_TRUE(main.IsWindowEnabled());
        EXPECT_EQ(GetActiveWindow(), main.m_hWnd);
        EXPECT_EQ(GetFocus(), main.m_hWnd);
        main.EndDialog(IDOK);
    });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_EQ(g_events, (std::vector<std::string>{"main init", "page init", "page returned 1"}));
    // Opening: the owner loses the focus as it is disabled, then activation and the focus
    // move to the page. Closing: activation returns to the owner before the page goes.
    // Last, the main window itself goes and nothing of the program is active.
    EXPECT_EQ(Log(), (std::vector<std::string>{"main:killfocus", "main:activate(inactive)", "page:activate(active)",
                                               "page:activate(inactive)", "main:activate(active)", "main:setfocus",
                                               "main:activate(inactive)", "main:killfocus"}));
}

TEST_F(DialogTest, NestedLoopsEndInsideOutAndAnOuterEndWaitsForTheInner) {
    CWinApp app;
    CTestDlg main("main", kMainFrame);
    CTestDlg first("first", kPageFrame);
    // The second page names the first as its parent, while the first names nobody and falls to the
    // main window. This gives a chain of three.
    CTestDlg second("second", kPageFrame, &first);
    app.m_pMainWnd = &main;
    main.onOpenPage = [&](CTestDlg*) { g_events.push_back("first returned " + std::to_string(first.DoModal())); };
    first.onOpenPage = [&](CTestDlg*) { g_events.push_back("second returned " + std::to_string(second.DoModal())); };
    Script().Then([&] { main.PostMessage(WM_COMMAND, kCommandOpenPage); });
    Script().Then([&] { first.PostMessage(WM_COMMAND, kCommandOpenPage); });
    Script().Then([&] {
        EXPECT_FALSE(first.IsWindowEnabled());
        EXPECT_FALSE(main.IsWindowEnabled());
        // Ending the outer dialogs from inside the innermost handler.
        main.EndDialog(5);
        // Ending an outer dialog records its result, but its DoModal is still waiting below the
        // inner one on the stack. The results therefore come out as 3, then 4, then 5, the reverse
        // of the order in which they were given.
        first.EndDialog(4);
        EXPECT_TRUE(second.IsWindowVisible());
        second.EndDialog(3);
    });
    EXPECT_EQ(main.DoModal(), 5);
    EXPECT_EQ(g_events, (std::vector<std::string>{"main init", "first init", "second init", "second returned 3",
                                                  "first returned 4"}));
    EXPECT_TRUE(first.m_hWnd == nullptr && second.m_hWnd == nullptr && main.m_hWnd == nullptr);
}

// Create leaves the dialog hidden until ShowWindow. EndDialog without a modal loop hides the
// window but keeps it, so DestroyWindow still has something to destroy.
TEST_F(DialogTest, ModelessDialogsShowWhenToldAndEndByHiding) {
    CTestDlg splash("splash", kPageFrame);
    ASSERT_TRUE(splash.Create(kPageFrame));
    EXPECT_FALSE(splash.IsWindowVisible());
    splash.ShowWindow(SW_SHOW);
    splash.UpdateWindow();
    EXPECT_EQ(GetActiveWindow(), splash.m_hWnd);
    splash.EndDialog(IDOK);
    EXPECT_FALSE(splash.IsWindowVisible());
    EXPECT_TRUE(splash.DestroyWindow());
}

namespace {
int g_exits = 0;
class CTestApp : public CWinApp {
public:
    // The argument becomes the answer of InitInstance: FALSE goes straight to the exit, TRUE
    // enters the message loop first.
    explicit CTestApp(BOOL runs) : runs_(runs) {}
    BOOL InitInstance() override {
        SetRegistryKey(u"PagewrightInc");
        return runs_;
    }
    int ExitInstance() override {
        ++g_exits;
        // The added 40 marks the value: AfxWinMain returning 40 shows that this result is passed
        // on and that the base class gave 0.
        return CWinApp::ExitInstance() + 40;
    }

private:
    BOOL runs_;
};
}  // namespace

using WinApp = WindowTest;

// Runs the start-up twice, without and with the message loop, and expects the same outcome: exit
// code 40, one ExitInstance call, and the second argument as the command line, converted from
// UTF-8 to UTF-16.
TEST_F(WinApp, StartUpRunsInitThenExitOrTheLoopUntilQuit) {
    TempDir runtime;  // the start-up answers other processes: keep it to this test
    ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", runtime.Path());
    ScopedEnv backend("QUILLMERE_BACKEND", "headless");
    char program[] = "quillmere";
    char book[] = "书 1.txt";
    char* argv[] = {program, book};
    for (BOOL runs : {FALSE, TRUE}) {
        g_exits = 0;
        // Constructing the object makes it the current application and destroying it clears that
        // again, so each round starts afresh and AfxGetApp gives null after the loop.
        CTestApp app(runs);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxWinMain(2, argv), 40);
        EXPECT_EQ(g_exits, 1);
        EXPECT_EQ(std::u16string(app.m_lpCmdLine), u"书 1.txt");
        EXPECT_EQ(std::u16string(app.m_pszRegistryKey), u"PagewrightInc");
        // The shell's windows exist from the start; the end stops answering other processes.
        EXPECT_NE(FindWindowW(u"HHTaskBar", nullptr), nullptr);
        EXPECT_FALSE(RemoteWindows::IsEnabled());
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}
