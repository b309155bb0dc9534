#pragma once
// "图片设置": the hub of the picture settings pages.

#include "pages/SettingsHub.h"

class CPicSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CPicSettingDlg)

public:
    explicit CPicSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
