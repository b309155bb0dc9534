/*
 * Describes the gesture page as two switches over flags of the reading settings; the base page
 * toggles them and rewrites their texts.
 */
#include "pages/TxtGestureSettingDlg.h"

#include "pages/PageLaunchers.h"

IMPLEMENT_DYNAMIC(CTxtGestureSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CTxtGestureSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CTxtGestureSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(5, 5, &CTxtGestureSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(22771, 22794, &CTxtGestureSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CTxtGestureSettingDlg::PageLayout() {
    // The first text of each pair stands for true: with GTL2RIsNavigation set the row shows 页面导航,
    // otherwise 前后翻页. Both row commands must stay inside the mapped range 22771 to 22794 to reach
    // OnPageCommand.
    static const SettingsPageLayout layout{
        kPageTemplate211,
        u"阅读手势",
        {
            SwitchRow(u"左右滑动", 22782, SETTING_FLAG(GTL2RIsNavigation)).WithTexts(u"页面导航", u"前后翻页"),
            SwitchRow(u"上下快速滑动", 22783, SETTING_FLAG(GTT2BIsAniScroll)).WithTexts(u"阻尼滑动效果", u"关闭"),
        },
        {PageButton{u"返 回", IDOK}},
    };
    return layout;
}

CTxtGestureSettingDlg::CTxtGestureSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowTxtGestureSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CTxtGestureSettingDlg>(engine, parent);
}
