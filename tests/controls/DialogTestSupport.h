#pragma once
// What the dialog tests share: the program's dialog frames and the shell's windows on a
// headless run, a standard page of every item kind built the way the program's pages
// build themselves, and a clock that tells how long a transition took.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ControlsTestSupport.h"
#include "controls/ListBoxItem.h"
#include "controls/PreviewItem.h"
#include "controls/RangeItems.h"
#include "controls/ScreenMetrics.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"
#include "platform/files/WinFiles.h"
#include "platform/shell/Shell.h"
#include "platform/win/Clock.h"
#include "resources/DialogFrames.h"

namespace qmtest {

constexpr UINT kTestPageTemplate = 951;

inline void RegisterTestFrames() {
    static const DialogFrame frames[] = {{kTestPageTemplate, WS_POPUP | WS_CAPTION, 0, 0, 0, 240, 320, u"测试"}};
    RegisterDialogFrames();
    AfxRegisterDialogFrames(frames, 1);
}

// Controls on a headless run with the shell's task bar and input panel, as the program
// starts them; the task bar is shown again at the end.
class DialogTest : public ControlsTest {
protected:
    DialogTest() {
        RegisterTestFrames();
        ShellStartup();
        ShowSipButton(false);
    }
    ~DialogTest() override { ShowTaskBar(true); }

    bool Play(const std::string& script) {
        std::string error;
        bool ok = headless.Script().Play(script, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    void Then(std::function<void()> action) { headless.Script().Then(std::move(action)); }

    HeadlessRun headless;
};

inline bool TaskBarShown() {
    HWND bar = FindWindowW(TASKBAR_CLASS, nullptr);
    return bar && IsWindowVisible(bar);
}

// The virtual milliseconds a call took: the transitions' sleeps.
template <class F>
uint64_t ElapsedMs(F&& call) {
    uint64_t start = PlatformClock::Now();
    call();
    return PlatformClock::Now() - start;
}

// Row commands of the standard page.
enum TestPageCommand {
    kRowFont = 1001,
    kRowSwitch = 1002,
    kRowChoice = 1003,
    kRowDisabled = 1004,
    kRowSize = 1005,
    kRowProgress = 1006,
    kRowStyle = 1007,
    kRowColour = 1008,
    kRowList = 2000,
};

// A settings page as the program builds one, with every item kind; it keeps the
// commands it gets and how its transitions went.
class CTestPage : public CBaseDialog {
public:
    explicit CTestPage(CWnd* parent = nullptr) : CBaseDialog(kTestPageTemplate, parent) {}

    BOOL OnInitDialog() override {
        if (!BeginStandardPage(scroll, title, u"阅读设置")) return TRUE;
        font.SetCaption(u"字体设置");
        font.SetValueText(u"微米黑");
        AddStandardRow(scroll, font, kRowFont);
        full.SetCaption(u"全屏阅读");
        full.SetCheckState(kCheckSwitchOn);
        full.ShowArrow(false);
        AddStandardRow(scroll, full, kRowSwitch);
        modern.SetCaption(u"现代界面风格");
        modern.SetCheckState(kCheckChoice);
        modern.ShowArrow(false);
        AddStandardRow(scroll, modern, kRowChoice);
        light.SetCaption(u"背光常亮");
        light.SetValueText(u"开启");
        light.SetEnabled(false);
        AddStandardRow(scroll, light, kRowDisabled);
        size.SetCaption(u"字体大小");
        size.SetRange(8, 40);
        size.SetValue(24);
        size.SetValueText(u"24");
        AddStandardRow(scroll, size, kRowSize);
        progress.SetRange(0, 100);
        progress.SetValue(35);
        AddStandardRow(scroll, progress, kRowProgress);
        style.SetRange(0, 2);
        style.SetValue(1);
        style.SetText(u"经典界面风格");
        AddStandardRow(scroll, style, kRowStyle);
        colour.SetCaption(u"字体颜色");
        colour.SetValueText(u"■■■");
        colour.SetValueColor(RGB(200, 40, 40));
        colour.ShowArrow(false);
        AddStandardRow(scroll, colour, kRowColour);
        preview.SetText(u"改动效果能实时看到");
        preview.SetBackColor(RGB(250, 240, 215));
        preview.SetTextColor(RGB(60, 40, 20));
        AddStandardRow(scroll, preview, 0, 2 * GetStdHeight(kStdHeightSettingsRow));
        list.AddEntry(u"第一章 缘起", u"", 1, kElementTxtIcon);
        list.AddEntry(u"第二章 山中岁月", u"第 12 页 · 35%", 2, kElementBookmarkIcon);
        list.AddEntry(u"书籍文件夹", u"", 3, kElementFolderIcon);
        AddStandardRow(scroll, list, kRowList, 1);
        CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
        buttons.bar.SetButton(0, u"返 回", IDOK);
        buttons.bar.SetButton(2, u"操 作", 32774);
        FinishStandardPage(scroll, &buttons, &font, rule);
        return TRUE;
    }
    HBITMAP CreateSnapshot() override {
        ++snapshots;
        return RenderSnapshot(&scroll, &buttons, nullptr);
    }
    void Relayout() override {
        ++relayouts;
        RelayoutStandardPage(&scroll, &buttons);
    }
    void PlayEnterEffect() override {
        enterMs = ElapsedMs([&] { CBaseDialog::PlayEnterEffect(); });
        hadBackground = savedBackground != nullptr;
    }
    void PlayLeaveEffect() override {
        leaveMs = ElapsedMs([&] { CBaseDialog::PlayLeaveEffect(); });
        ++leaves;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        int id = LOWORD(wParam);
        commands.push_back(id);
        if (id == kRowSize) {
            size.SetValueText(FormatWide(u"%d", size.GetValue()));
            size.Invalidate(false);
        }
        if (onCommand && onCommand(id)) return TRUE;
        return CBaseDialog::OnCommand(wParam, lParam);
    }
    bool HasSavedBackground() const { return savedBackground != nullptr; }
    bool LostForeground() const { return lostForeground; }

    StandardScroll rule = kLockWhenRowsFit;
    std::function<bool(int)> onCommand;
    std::vector<int> commands;
    int snapshots = 0, relayouts = 0, leaves = 0;
    uint64_t enterMs = 0, leaveMs = 0;
    bool hadBackground = false;

    CScrollPanel scroll;
    CToolbarPanel buttons;
    CCaptionItem title;
    CTextItem font, full, modern, light, colour;
    CCaptionSliderItem size;
    CSliderItem progress;
    CArrowChoiceItem style;
    CPreviewItem preview;
    CListBoxItem list;
};

// Where the screenshots of a test go to be looked at.
inline std::string ShotPath(const std::string& name) {
    std::string dir = std::string(QM_BINARY_DIR) + "/dialog-screenshots";
    CreateDirectoryW(HostPathToDevice(dir).c_str(), nullptr);
    return dir + "/" + name + ".png";
}

inline std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Each key pressed and released, the program idle before the next.
inline std::string KeyScript(const std::vector<const char*>& keys) {
    std::string script;
    for (const char* key : keys) script += std::string("key ") + key + "\nidle 0\n";
    return script;
}

inline std::string Tap(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

}  // namespace qmtest
