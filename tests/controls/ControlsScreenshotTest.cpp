// A page made of every item kind in a scroll panel over a button bar, run modally and
// driven by a headless script as a user would: keys, a slider, a drag to the end, taps.
// Screenshots at both screen sizes in both built-in styles are written to
// <build>/controls-screenshots/ to be looked at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ButtonBarItem.h"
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

namespace {

constexpr UINT kDemoFrame = 950;
const DialogFrame kFrames[] = {{kDemoFrame, WS_POPUP, 0, 0, 0, 240, 320, u"演示"}};

// A settings page as the program builds one: title, rows, button bar.
class CDemoPage : public CDialog {
public:
    CDemoPage() : CDialog(kDemoFrame) {}

    BOOL OnInitDialog() override {
        RECT screen;
        GetScreenRect(&screen);
        MoveWindow(0, 0, screen.right, screen.bottom, FALSE);
        int width = screen.right, a = GetStdHeight(kStdHeightTitleRow), b = GetStdHeight(kStdHeightSettingsRow);
        int c = GetStdHeight(kStdHeightButtonBar);
        panel.Create(screen, CScrollPanel::kControlId, this);
        panel.Move(0, 0, width, screen.bottom - c);
        title.SetBounds(0, 0, width, a);
        title.SetTitle(u"阅读设置");
        panel.AddItem(&title);
        int y = a;
        auto row = [&](IUIItem& item, int command, int height) {
            item.SetBounds(0, y, width, height);
            item.SetCommand(command);
            panel.AddItem(&item);
            y += height;
        };
        font.SetCaption(u"字体设置");
        row(font, 1001, b);
        turn.SetCaption(u"自动翻页");
        turn.SetValueText(u"关闭");
        row(turn, 1002, b);
        full.SetCaption(u"全屏阅读");
        full.SetCheckState(kCheckSwitchOn);
        full.ShowArrow(false);
        row(full, 1003, b);
        status.SetCaption(u"显示状态栏");
        status.SetCheckState(kCheckSwitchOff);
        status.ShowArrow(false);
        row(status, 1004, b);
        modern.SetCaption(u"现代界面风格");
        modern.SetCheckState(kCheckChoice);
        modern.ShowArrow(false);
        row(modern, 1005, b);
        light.SetCaption(u"背光常亮");
        light.SetValueText(u"开启");
        light.SetEnabled(false);
        row(light, 1006, b);
        size.SetCaption(u"大小");
        size.SetRange(8, 40);
        size.SetValue(24);
        size.SetValueText(u"24");
        row(size, 1053, b);
        progress.SetRange(0, 1000);
        progress.SetValue(350);
        row(progress, 1029, b);
        style.SetRange(0, 2);
        style.SetValue(1);
        style.SetText(u"经典界面风格");
        row(style, 990, b);
        colour.SetCaption(u"字色");
        colour.SetValueText(u"■■■");
        colour.SetValueColor(RGB(200, 40, 40));
        colour.ShowArrow(false);
        row(colour, 1033, b);
        preview.SetText(u"改动效果能实时看到");
        preview.SetBackColor(RGB(250, 240, 215));
        preview.SetTextColor(RGB(60, 40, 20));
        row(preview, 0, 3 * b);
        list.AddEntry(u"第一章 缘起", u"", 1, kElementTxtIcon);
        list.AddEntry(u"第二章 山中岁月，一段很长很长的章节标题会在行末用省略号结束", u"第 12 页 · 35%", 2,
                      kElementBookmarkIcon);
        list.AddEntry(u"书籍文件夹", u"", 3, kElementFolderIcon);
        list.AddEntry(u"图片合集.cbz", u"共 48 张图片", 4, kElementPictureIcon);
        list.AddEntry(u"没有图标的一行", u"", 5, -1);
        list.SetSelection(1);
        row(list, 2000, 0);
        buttons.Create(screen, CToolbarPanel::kControlId, this);
        buttons.Move(0, screen.bottom - c, width, c);
        buttons.bar.SetButton(0, u"返 回", IDOK);
        buttons.bar.SetButton(1, u"默 认", 1037);
        buttons.bar.SetButton(2, u"操 作", 32774);
        buttons.bar.EnableButton(1, false);
        panel.SetFocusItem(&font);
        panel.UpdateScrollLock(screen.bottom - c);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) {
            UINT vk = static_cast<UINT>(msg->wParam);
            if (panel.OnKeyDown(vk) || buttons.OnKeyDown(vk) || vk == VK_RETURN) return TRUE;
        }
        if (msg->message == WM_KEYUP) {
            UINT vk = static_cast<UINT>(msg->wParam);
            if (panel.OnKeyUp(vk) || buttons.OnKeyUp(vk)) return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        int id = LOWORD(wParam);
        if (lParam == 0) commands.push_back(id);
        if (id == 1053) {
            size.SetValueText(FormatWide(u"%d", size.GetValue()));
            size.Invalidate(false);
        }
        if (id == IDOK) EndDialog(IDOK);
        return TRUE;
    }

    std::vector<int> commands;
    CScrollPanel panel;
    CToolbarPanel buttons;
    CCaptionItem title;
    CTextItem font, turn, full, status, modern, light, colour;
    CCaptionSliderItem size;
    CSliderItem progress;
    CArrowChoiceItem style;
    CPreviewItem preview;
    CListBoxItem list;
};

struct Look {
    int width, height, styleType;
    const char* name;
};

class ControlsScreenshot : public qmtest::ControlsTest, public ::testing::WithParamInterface<Look> {
protected:
    qmtest::HeadlessRun headless;
};

std::string ShotPath(const Look& look, const char* what) {
    std::string dir = std::string(QM_BINARY_DIR) + "/controls-screenshots";
    CreateDirectoryW(HostPathToDevice(dir).c_str(), nullptr);
    return dir + "/" + look.name + "-" + std::to_string(look.width) + "x" + std::to_string(look.height) + "-" + what +
           ".png";
}

TEST_P(ControlsScreenshot, EveryItemKindOnAPageDrivenByKeysAndPen) {
    const Look look = GetParam();
    AfxRegisterDialogFrames(kFrames, 1);
    qmtest::UseScreenAndStyle(look.width, look.height, look.styleType);
    int b = GetStdHeight(kStdHeightSettingsRow), c = GetStdHeight(kStdHeightButtonBar);
    int x = look.width / 2, bottom = look.height - c;
    int sizeRowY = GetStdHeight(kStdHeightTitleRow) + 6 * b + b / 2;
    // Down to the size row (passing the disabled row) and one step up; a tap on the
    // second row; the pen held on the size row's caption, then released there. A shot
    // waits a moment, so that the keys before it have been handled.
    std::string script;
    for (int i = 0; i < 6; ++i) script += "key DOWN\n";
    script += "key RIGHT\nwait 10\nshot " + ShotPath(look, "top") + "\n";
    script += "tap " + std::to_string(x) + " " + std::to_string(GetStdHeight(kStdHeightTitleRow) + b + b / 2) + "\n";
    script += "down " + std::to_string(ScaleX(20)) + " " + std::to_string(sizeRowY) + "\n";
    script += "wait 50\n";
    script += "shot " + ShotPath(look, "pressed") + "\n";
    script += "up " + std::to_string(ScaleX(20)) + " " + std::to_string(sizeRowY) + "\n";
    // A slow drag up from the third row shows the middle rows.
    int thirdRowY = GetStdHeight(kStdHeightTitleRow) + 2 * b + b / 2;
    script += "drag " + std::to_string(x) + " " + std::to_string(thirdRowY) + " " + std::to_string(x) + " 5 800\n";
    script += "wait 10\nshot " + ShotPath(look, "middle") + "\n";
    // A quick drag up: the fling carries the content past its end and it bounces back.
    script += "drag " + std::to_string(x) + " " + std::to_string(bottom - 10) + " " + std::to_string(x) + " 10 200\n";
    script += "wait 10\nshot " + ShotPath(look, "end") + "\n";
    std::string error;
    ASSERT_TRUE(headless.Script().Play(script, &error)) << error;
    CDemoPage page;
    int endOffset = 0, maxOffset = 0;
    headless.Script().Then([&] {
        endOffset = page.panel.GetScrollPos();
        page.panel.GetScrollRange(&maxOffset, nullptr);
    });
    // A tap on the third list row selects it and gives the list the focus; then both
    // buttons. At the end the list's last row touches the bar.
    int h4 = GetStdHeight(kStdHeightListRow), h5 = GetStdHeight(kStdHeightListRowTwoLines);
    int listTop = GetStdHeight(kStdHeightTitleRow) + 13 * b;
    int contentBottom = listTop + 3 * (h4 + 1) + 2 * (h5 + 1);
    int thirdEntryY = listTop + (h4 + 1) + (h5 + 1) + h4 / 2 - (contentBottom - bottom);
    std::string buttons = "tap " + std::to_string(x) + " " + std::to_string(thirdEntryY) + "\nwait 10\nshot " +
                          ShotPath(look, "list") + "\n";
    buttons += "tap " + std::to_string(look.width - 10) + " " + std::to_string(look.height - c / 2) + "\nkey LEFT\n";
    ASSERT_TRUE(headless.Script().Play(buttons, &error)) << error;

    EXPECT_EQ(page.DoModal(), IDOK);
    // Right on the size row, the taps on the second row and on the size row's caption;
    // the drags may start on a slider, which then takes the pen's place; the list row,
    // the right button, then Left: the left button.
    std::vector<int> sent = page.commands;
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 3), (std::vector<int>{1053, 1002, 1053}));
    EXPECT_EQ(std::vector<int>(sent.end() - 3, sent.end()), (std::vector<int>{2000, 32774, IDOK}));
    EXPECT_GT(maxOffset, 0);
    EXPECT_EQ(endOffset, maxOffset);
    EXPECT_EQ(page.panel.GetFocusItem(), &page.list);
    EXPECT_EQ(page.list.GetSelection(), 2);
    for (const char* what : {"top", "pressed", "middle", "end", "list"}) {
        std::string path = ShotPath(look, what);
        EXPECT_TRUE(GetFileAttributesW(HostPathToDevice(path).c_str()) != INVALID_FILE_ATTRIBUTES) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ControlsScreenshot,
                         ::testing::Values(Look{480, 640, kUIStyleModern, "modern"},
                                           Look{480, 640, kUIStyleClassic, "classic"},
                                           Look{240, 320, kUIStyleModern, "modern"},
                                           Look{240, 320, kUIStyleClassic, "classic"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name) + std::to_string(info.param.width);
                         });

}  // namespace
