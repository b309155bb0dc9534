/*
 * Lists three setting pages as rows, each tied to the launcher function that opens it, so the
 * class needs no command handling of its own beyond the message map. Row order is independent of
 * the command numbers.
 */
#include "pages/AppSettingDlg.h"

#include "pages/PageLaunchers.h"

// The map takes 21000 to 21005; a new row's command has to fall inside that range to reach
// OnPageCommand.
IMPLEMENT_DYNAMIC(CAppSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAppSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(kHubBackCommand, kHubBackCommand, &CAppSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kHubHomeCommand, kHubHomeCommand, &CAppSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(21000, 21005, &CAppSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAppSettingDlg::PageLayout() {
    // One row a page, in their order on the hub.
    static const SettingsPageLayout layout = MakeHubLayout(
        u"系统设置",
        {
            SubPageRow(u"常规设置", 21000).Opening(ShowAppGlobSettingDlg),
            SubPageRow(u"界面风格设置", 21004).WithFixedText(u"程序外观").Opening(ShowAppStyleSettingDlg),
            SubPageRow(u"动画音效设置", 21001).WithFixedText(u"速度可调").Opening(ShowAppAniSettingDlg),
        },
        CBaseDialog::kLockWhenRowsFit);
    return layout;
}

CAppSettingDlg::CAppSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowAppSettingDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CAppSettingDlg>(engine, parent); }
