#pragma once
// "智能排版": the four switches of the typesetting, in the engine's settings at once.

#include "pages/SettingsPage.h"

class CTypesetSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CTypesetSettingDlg)

public:
    explicit CTypesetSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
