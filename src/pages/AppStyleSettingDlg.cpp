/*
 * Shows the current UI style and replaces it, either with a built-in one picked by the arrows or
 * with a skin file. The style is program-wide state read through GetCurrentUIStyle, not a field of
 * the settings, so UpdateItems fills the row by hand. After each change the engine is told that
 * its background changed.
 */
#include "pages/AppStyleSettingDlg.h"

#include "controls/RangeItems.h"
#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "engine/ReaderEngine.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"

IMPLEMENT_DYNAMIC(CAppStyleSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAppStyleSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAppStyleSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kStyleTypeCommand, kStyleTypeCommand, &CAppStyleSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kLoadSkinCommand, kLoadSkinCommand, &CAppStyleSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAppStyleSettingDlg::PageLayout() {
    static const SettingsPageLayout layout{
        kPageTemplate211,
        u"界面风格设置",
        {
            ArrowChoiceRow(kStyleTypeCommand, kRangeUIStyleType),
            HeadingRow(u"工具"),
            SubPageRow(u"装载外部界面风格", kLoadSkinCommand),
        },
        {PageButton{u"返 回", IDOK}},
    };
    return layout;
}

CAppStyleSettingDlg::CAppStyleSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

void CAppStyleSettingDlg::UpdateItems() {
    // The arrow row is found by its position, here and in OnOwnCommand, so it has to stay first in
    // the layout.
    auto* choice = dynamic_cast<CArrowChoiceItem*>(RowItem(0));
    CSettingsPage::UpdateItems();
    if (!owner || !choice) return;
    choice->SetValue(GetCurrentUIStyleType());
    choice->SetText(GetCurrentUIStyle()->GetStyleName());
}

bool CAppStyleSettingDlg::OnOwnCommand(int command) {
    if (command == kLoadSkinCommand) {
        ChooseSkinFile();
        return true;
    }
    if (command != kStyleTypeCommand) return false;
    auto* choice = dynamic_cast<CArrowChoiceItem*>(RowItem(0));
    // Built-in styles need no path, hence the null; a skin passes kUIStyleSkinFile with its file
    // instead.
    CreateUIStyle(choice->GetValue(), nullptr);
    if (owner) owner->NotifyBackgroundChanged(0);
    return true;
}

void CAppStyleSettingDlg::ChooseSkinFile() {
    if (!owner) return;
    CFileSystem* files = owner->GetProvider()->GetFileSystem();
    std::u16string folder = files->GetAppFolderPath(u"\\Skins");
    std::u16string chosen;
    // When the browser returns false the current style stays as it is and the engine is not
    // notified.
    if (!BrowseForSkinFile(folder.c_str(), u"Skin.qms", &chosen, owner)) return;
    CreateUIStyle(kUIStyleSkinFile, chosen.c_str());
    owner->NotifyBackgroundChanged(0);
}

int ShowAppStyleSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CAppStyleSettingDlg>(engine, parent);
}
