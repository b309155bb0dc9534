// The demonstration: a standard page of every item kind with its button bar, driven by
// keys, and over it a message box of each kind, the three menus of the reader, the
// please-wait window and a page with an edit box that takes typed Chinese. Screenshots
// at both screen sizes go to <build>/dialog-screenshots/ to be looked at; the frames of
// the day or night menu sliding in go to <build>/dialog-screenshots/<look>-frames-<width>/.

#include <gtest/gtest.h>

#include "controls/DialogTestSupport.h"
#include "controls/FeedbackWnd.h"
#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/EngineFixture.h"
#include "graphics/LargeScreen.h"

namespace {

using qmtest::CTestPage;
using qmtest::ShotPath;

constexpr UINT kEditId = 3001;

// A page that asks for a name, as the theme-name page does: a title, a prompt, an edit
// box and the bar.
class CNamePage : public CBaseDialog {
public:
    explicit CNamePage(CWnd* parent) : CBaseDialog(qmtest::kTestPageTemplate, parent) {}
    ~CNamePage() override {
        if (font) DeleteObject(font);
    }

    BOOL OnInitDialog() override {
        if (!BeginStandardPage(scroll, title, u"保存主题")) return TRUE;
        prompt.SetCaption(u"请输入主题名称：");
        prompt.ShowArrow(false);
        AddStandardRow(scroll, prompt, 0);
        CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
        buttons.bar.SetButton(0, u"确 定", IDOK);
        buttons.bar.SetButton(2, u"放 弃", IDCANCEL);
        int a = GetStdHeight(kStdHeightTitleRow), b = GetStdHeight(kStdHeightSettingsRow);
        RECT client;
        GetClientRect(&client);
        RECT box{ScaleX(10), a + b + ScaleY(6), client.right - ScaleX(10), a + 2 * b};
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, box, this, kEditId);
        // Over the rows' panel, which fills the page.
        ::SetWindowPos(edit.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        font = CreateTitleFont(display);
        DeleteDC(display);
        edit.SendMessage(WM_SETFONT, WPARAM(font), TRUE);
        FinishStandardPage(scroll, &buttons, nullptr, kLockAlways);
        return TRUE;
    }
    HBITMAP CreateSnapshot() override { return RenderSnapshot(&scroll, &buttons, nullptr); }
    // The text is read while the box still exists.
    void OnOK() override {
        CString text;
        edit.GetWindowText(text);
        name = text.Str();
        CBaseDialog::OnOK();
    }

    std::u16string name;
    CScrollPanel scroll;
    CToolbarPanel buttons;
    CCaptionItem title;
    CTextItem prompt;
    CEdit edit;
    HFONT font = nullptr;
};

enum DemoCommand {
    kShowOneButton = 6001,
    kShowTwoButtons,
    kShowDayNight,
    kShowNavigation,
    kShowEndOfBook,
    kShowPleaseWait,
    kShowNamePage,
};

struct Size {
    int width, height;
    int style = kUIStyleModern;
    const char* name = "modern";
};

// As in the program, every page and box is owned by the main window.
class DialogScreenshots : public qmtest::DialogTest, public ::testing::WithParamInterface<Size> {
protected:
    DialogScreenshots() {
        main.Make(GetParam().width, GetParam().height);
        app.m_pMainWnd = &main;
    }
    ~DialogScreenshots() override { app.m_pMainWnd = nullptr; }

    std::string Shot(const std::string& what) {
        const Size s = GetParam();
        std::string path =
            ShotPath(std::string(s.name) + "-" + what + "-" + std::to_string(s.width) + "x" + std::to_string(s.height));
        shots.push_back(path);
        return "shot " + path + "\n";
    }
    std::vector<std::string> shots;
    CWinApp app;
    qmtest::CCommandPage main;
    qmtest::ProgramFolder folder;
    qmtest::TestEngine engine;
};

TEST_P(DialogScreenshots, EveryWindowOfTheToolkitAsAUserSeesIt) {
    const Size size = GetParam();
    qmtest::UseScreenAndStyle(size.width, size.height, size.style);
    main.MoveWindow(0, 0, size.width, size.height, FALSE);
    std::u16string zip = folder.Device("合集.zip");
    engine.fakes[zip] = qmtest::FakeBookSpec{{{u"上卷.txt", u"甲。", {}}, {u"下卷.txt", u"乙。", {}}}};
    ASSERT_TRUE(engine.OpenAtSavedPosition(zip.c_str()));

    CTestPage page;
    page.SetOwnerView(&engine);
    page.enterFX = FXRecord(kTransitionScrollLeft, IsLargeScreen());
    page.leaveFX = FXRecord(kTransitionScrollRight, IsLargeScreen());
    std::u16string typed;
    CFeedbackWndBase* wait = nullptr;
    page.onCommand = [&](int id) {
        switch (id) {
        case kShowOneButton: ShowMessageBox(&engine, u"保存主题模板失败！", kMessageBoxOk); return true;
        case kShowTwoButtons:
            ShowMessageBox(&engine, u"共找到128个章节，你确认要生成吗？生成后原有的章节列表将被替换。", kMessageBoxYesNo);
            return true;
        case kShowDayNight: ShowDayNightMenu(&engine); return true;
        case kShowNavigation: ShowBookNavigationMenu(&engine); return true;
        case kShowEndOfBook: ShowEndOfBookMenu(&engine); return true;
        case kShowPleaseWait:
            wait = CreateFeedbackWnd();
            wait->Show(u"章节提取中，请稍等.....");
            return true;
        case kShowNamePage: {
            CNamePage name(&page);
            if (name.DoModal() == IDOK) typed = name.name;
            return true;
        }
        default: return false;
        }
    };
    std::string script = "key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey RIGHT\n" + Shot("page");
    script += "command " + std::to_string(kShowOneButton) + "\nidle 0\n" + Shot("message-one-button") + "key RIGHT\n" +
              Shot("message-one-button-selected") + "key RETURN\nidle 0\n";
    script += "command " + std::to_string(kShowTwoButtons) + "\nidle 0\nkey RIGHT\nkey RIGHT\n" +
              Shot("message-two-buttons") + "key ESCAPE\nidle 0\n";
    std::string frames = ShotPath(std::string(size.name) + "-frames-" + std::to_string(size.width));
    frames = frames.substr(0, frames.size() - 4);
    script += "frames " + frames + "\ncommand " + std::to_string(kShowDayNight) + "\nidle 0\nframes off\n" +
              Shot("menu-day-night") + "key DOWN\n" + Shot("menu-day-night-second") + "key ESCAPE\nidle 0\n";
    script += "command " + std::to_string(kShowNavigation) + "\nidle 0\n" + Shot("menu-book-navigation") + "key ESCAPE\nidle 0\n";
    script += "command " + std::to_string(kShowEndOfBook) + "\nidle 0\n" + Shot("menu-end-of-book") + "key ESCAPE\nidle 0\n";
    script += "command " + std::to_string(kShowPleaseWait) + "\nidle 0\n" + Shot("please-wait");
    Play(script);
    // Its creator closes the please-wait window when the work is done.
    Then([&] { wait->Close(true); });
    int a = GetStdHeight(kStdHeightTitleRow), b = GetStdHeight(kStdHeightSettingsRow);
    // A tap in the box, then the text typed.
    script = "idle 0\ncommand " + std::to_string(kShowNamePage) + "\nidle 0\n" +
             qmtest::Tap(size.width / 2, (2 * a + 3 * b + ScaleY(6)) / 2) + "idle 0\ntext 我的主题\n" +
              Shot("edit-typed-chinese") + "key SOFT1\nidle 0\n";
    script += Shot("page-again") + "key SOFT1\n";  // Left would move the focused slider
    Play(script);
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(typed, u"我的主题");
    for (const std::string& path : shots) {
        EXPECT_NE(GetFileAttributesW(HostPathToDevice(path).c_str()), INVALID_FILE_ATTRIBUTES) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, DialogScreenshots,
                         ::testing::Values(Size{480, 640}, Size{240, 320}, Size{480, 640, kUIStyleClassic, "classic"}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::string(info.param.name) + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
