/*
 * Describes the typesetting page as four on-off switches over flags of the reading settings, which
 * the base page draws and toggles.
 */
#include "pages/TypesetSettingDlg.h"

#include "pages/PageLaunchers.h"

IMPLEMENT_DYNAMIC(CTypesetSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CTypesetSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CTypesetSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(991, 997, &CTypesetSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CTypesetSettingDlg::PageLayout() {
    // The rows follow the display order, not the order of their commands: 997 stands second. Each
    // command must be unique here, because the base page finds the row by it, and must lie within
    // 991 to 997.
    static const SettingsPageLayout layout{
        kPageTemplate201,
        u"智能排版",
        {
            SwitchRow(u"首行缩进", 991, SETTING_FLAG(FirstLineIndent)),
            SwitchRow(u"压缩空行", 997, SETTING_FLAG(SkipBlankLine)),
            SwitchRow(u"智能换行", 992, SETTING_FLAG(IsSmartEnter)),
            SwitchRow(u"保持英文单词完整", 996, SETTING_FLAG(IsWordBreak)),
        },
        {PageButton{u"返 回", IDOK}},
    };
    return layout;
}

CTypesetSettingDlg::CTypesetSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

int ShowTypesetSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CTypesetSettingDlg>(engine, parent);
}
