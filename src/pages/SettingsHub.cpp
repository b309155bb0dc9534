/*
 * Builds a hub's layout from its title and rows, setting buttons 0 and 2 and leaving the middle
 * one as the layout has it.
 */
#include "pages/SettingsHub.h"

SettingsPageLayout MakeHubLayout(const WCHAR* title, std::vector<SettingsRow> rows,
                                 CBaseDialog::StandardScroll scroll) {
    SettingsPageLayout layout{kPageTemplate211, title, std::move(rows), {}};
    layout.buttons[0] = PageButton{u"返 回", kHubBackCommand, kButtonEndsPage};
    layout.buttons[2] = PageButton{u"主 界 面", kHubHomeCommand, kButtonEndsPageAndParent};
    layout.scroll = scroll;
    return layout;
}
