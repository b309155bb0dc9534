/*
 * Describes the picture page as a table of rows over two settings, zoom mode and alignment, which
 * CSettingsPage is given at construction. The message map sends the row and button ids to
 * OnPageCommand; the "操 作" button is answered in OnOwnCommand, which shows the presets and passes
 * the chosen command to ApplyPicturePreset.
 */
#include "pages/PicNormalSettingDlg.h"

#include "controls/PopMenuWnd.h"
#include "pages/PageLaunchers.h"

namespace {

// The numbers a choice row or a preset puts in ZoomMode.
enum ZoomModeValue { kZoomFitScreen = 1, kZoomFitWidth = 2, kZoomFitHeight = 3, kZoomOwnSize = 4 };
// The values do not follow the order of the rows' ids: row 123 stands for 3 (top right) and row
// 124 for 2 (centre).
enum AlignModeValue { kAlignTopLeft = 1, kAlignCentre = 2, kAlignTopRight = 3 };

// A picture fitted whole or to the width has nothing left over to align.
bool CanAlign(const ReadingSettings& s) { return s.ZoomMode != kZoomFitScreen && s.ZoomMode != kZoomFitWidth; }

}  // namespace

// A command that is neither preset, such as the cancel row's, passes both tests and leaves the
// settings as they were. Both presets choose a zoom mode for which CanAlign is false, so the
// alignment they store belongs to rows that are then disabled.
void ApplyPicturePreset(ReadingSettings& settings, int preset) {
    if (preset == kPhotoPresetCommand) {
        settings.ZoomMode = kZoomFitScreen;
        settings.AlignMode = kAlignCentre;
    }
    if (preset == kComicPresetCommand) {
        settings.ZoomMode = kZoomFitWidth;
        settings.AlignMode = kAlignTopRight;
    }
}

IMPLEMENT_DYNAMIC(CPicNormalSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CPicNormalSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CPicNormalSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(122, 129, &CPicNormalSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kMoreMenuCommand, kMoreMenuCommand, &CPicNormalSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CPicNormalSettingDlg::PageLayout() {
    static const SettingsPageLayout layout{
        kPageTemplate201,
        nullptr,
        {
            HeadingRow(u"图片打开方式"),
            ChoiceRow(u"自动适应屏幕", 126, SETTING_NUMBER(ZoomMode), kZoomFitScreen),
            ChoiceRow(u"适应屏幕宽度", 127, SETTING_NUMBER(ZoomMode), kZoomFitWidth),
            ChoiceRow(u"适应屏幕高度", 128, SETTING_NUMBER(ZoomMode), kZoomFitHeight),
            ChoiceRow(u"原始大小显示", 129, SETTING_NUMBER(ZoomMode), kZoomOwnSize),
            HeadingRow(u"图片对齐方式"),
            ChoiceRow(u"左上角对齐(中式漫画)", 122, SETTING_NUMBER(AlignMode), kAlignTopLeft).EnabledWhen(CanAlign),
            ChoiceRow(u"右上角对齐(日式漫画)", 123, SETTING_NUMBER(AlignMode), kAlignTopRight).EnabledWhen(CanAlign),
            ChoiceRow(u"中心对齐(普通图片)", 124, SETTING_NUMBER(AlignMode), kAlignCentre).EnabledWhen(CanAlign),
        },
        {PageButton{u"返 回", IDOK}, PageButton{}, PageButton{u"操 作", kMoreMenuCommand, kButtonOwnCommand}},
        CBaseDialog::kLockWhenRowsFit,
        1,
    };
    return layout;
}

CPicNormalSettingDlg::CPicNormalSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

bool CPicNormalSettingDlg::OnOwnCommand(int command) {
    if (command != kMoreMenuCommand) return false;
    const std::vector<PopupMenuItem> rows{
        {u"照片浏览默认设置", kMenuRowNormal, kPhotoPresetCommand},
        {u"漫画阅读默认设置", kMenuRowNormal, kComicPresetCommand},
        {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand},
    };
    int chosen = ShowPopupMenu(rows, 0, nullptr, nullptr);
    // Without settings to edit the choice is dropped, yet the command still counts as handled.
    if (ReadingSettings* settings = Settings()) ApplyPicturePreset(*settings, chosen);
    return true;
}

int ShowPicNormalSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CPicNormalSettingDlg>(engine, parent);
}
