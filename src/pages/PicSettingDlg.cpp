/*
 * Builds the hub of the picture settings from four rows that carry their own launchers, so opening
 * a page needs no switch here. The rows' ids, 22772 to 22774 and 22776, lie inside the message
 * map's range 22771 to 22794; a new row needs an id in that range, or a map entry of its own, to
 * reach OnPageCommand the same way.
 */
#include "pages/PicSettingDlg.h"

#include "pages/PageLaunchers.h"

IMPLEMENT_DYNAMIC(CPicSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CPicSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(kHubBackCommand, kHubBackCommand, &CPicSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kHubHomeCommand, kHubHomeCommand, &CPicSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(22771, 22794, &CPicSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CPicSettingDlg::PageLayout() {
    // One row a page, in their order on the hub.
    static const SettingsPageLayout layout = MakeHubLayout(
        u"图片设置",
        {
            SubPageRow(u"功能键设置", 22774).Opening(ShowPictureKeyboardSettingDlg),
            SubPageRow(u"工具栏设置", 22776).Opening(ShowPictureToolbarSettingDlg),
            SubPageRow(u"图片阅读设置", 22772).Opening(ShowPicNormalSettingDlg),
            SubPageRow(u"幻灯播放设置", 22773).Opening(ShowSlidePlaySettingDlg),
        },
        CBaseDialog::kScrollAsItIs);
    return layout;
}

CPicSettingDlg::CPicSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowPicSettingDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CPicSettingDlg>(engine, parent); }
