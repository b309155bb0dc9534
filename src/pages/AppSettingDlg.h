#pragma once
// "系统设置": the hub of the general, style and animation pages.

#include "pages/SettingsHub.h"

class CAppSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAppSettingDlg)

public:
    explicit CAppSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
