#pragma once
// "小说设置": the hub of the text-book settings pages.

#include "pages/SettingsHub.h"

class CTxtSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CTxtSettingDlg)

public:
    explicit CTxtSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
