#pragma once
// "阅读区域设置": the four page margins, the information line in full screen and its font
// size, edited on a copy of the settings that "返 回" hands to the engine.

#include "pages/SettingsPage.h"

class CAppWorkAreaSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAppWorkAreaSettingDlg)

public:
    explicit CAppWorkAreaSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
