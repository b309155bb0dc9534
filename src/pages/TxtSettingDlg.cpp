/*
 * Builds the hub of the text-book pages as a table in which each row names the launcher of its
 * page. The base page runs that launcher when the row's command arrives, so the hub needs no
 * handlers of its own.
 */
#include "pages/TxtSettingDlg.h"

#include "pages/PageLaunchers.h"

IMPLEMENT_DYNAMIC(CTxtSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CTxtSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(kHubBackCommand, kHubBackCommand, &CTxtSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kHubHomeCommand, kHubHomeCommand, &CTxtSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(21000, 21005, &CTxtSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(22771, 22794, &CTxtSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CTxtSettingDlg::PageLayout() {
    // One row a page, in their order on the hub.
    static const SettingsPageLayout layout = MakeHubLayout(
        u"小说设置",
        {
            SubPageRow(u"阅读设置", 22782).Opening(ShowReadSettingDlg),
            SubPageRow(u"背景字体", 21002).Opening(ShowFontSettingDlg),
            SubPageRow(u"智能排版", 22794).Opening(ShowTypesetSettingDlg),
            SubPageRow(u"自动滚屏", 22781).Opening(ShowAutoScrollSettingDlg),
            SubPageRow(u"阅读手势", 22772).Opening(ShowTxtGestureSettingDlg),
            SubPageRow(u"功能键设置", 22774).Opening(ShowTextKeyboardSettingDlg),
            SubPageRow(u"工具栏设置", 22776).Opening(ShowTextToolbarSettingDlg),
            SubPageRow(u"阅读区域设置", 21005).Opening(ShowAppWorkAreaSettingDlg),
        },
        CBaseDialog::kResetOffset);
    // The base page stores a reference to this object, so it has to be static and not a temporary.
    // A new row needs a command within 21000 to 21005 or 22771 to 22794, or a further entry in the
    // message map.
    return layout;
}

CTxtSettingDlg::CTxtSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowTxtSettingDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CTxtSettingDlg>(engine, parent); }
