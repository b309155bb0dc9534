/*
 * Describes the reading area page entirely as a table: each row carries its label, command,
 * settings field and range, and the class adds no handlers of its own.
 */
#include "pages/AppWorkAreaSettingDlg.h"

#include "pages/PageLaunchers.h"

IMPLEMENT_DYNAMIC(CAppWorkAreaSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAppWorkAreaSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAppWorkAreaSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1002, 1002, &CAppWorkAreaSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1049, 1053, &CAppWorkAreaSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAppWorkAreaSettingDlg::PageLayout() {
    // Command numbers do not follow the row order: the lower margin is 1051 and the left one 1050.
    // Each number belongs to the field beside it, so move whole rows. The lock mode and the 0 are
    // spelled out because kEditPrivateCopy comes after them in the initializer.
    static const SettingsPageLayout layout{
        kPageTemplate211,
        u"阅读区域设置",
        {
            SliderRow(u"上间距", 1049, SETTING_NUMBER(viewLayout.PageVGap1), kRangePageGap),
            SliderRow(u"下间距", 1051, SETTING_NUMBER(viewLayout.PageVGap2), kRangePageGap),
            SliderRow(u"左间距", 1050, SETTING_NUMBER(viewLayout.PageHGap1), kRangePageGap),
            SliderRow(u"右间距", 1052, SETTING_NUMBER(viewLayout.PageHGap2), kRangePageGap),
            SwitchRow(u"全屏显示进度时间信息", 1002, SETTING_FLAG(ShowFullScreenInfo)),
            HeadingRow(u"信息区字体"),
            SliderRow(u"大小", 1053, SETTING_NUMBER(statusInfo.FontSize), kRangeInfoFontSize),
        },
        {PageButton{u"返 回", IDOK}},
        CBaseDialog::kLockAlways,
        0,
        kEditPrivateCopy,
    };
    return layout;
}

CAppWorkAreaSettingDlg::CAppWorkAreaSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowAppWorkAreaSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CAppWorkAreaSettingDlg>(engine, parent);
}
