#pragma once
// "阅读手势": what the horizontal drag and the fast vertical fling do in the text view,
// in the engine's settings at once.

#include "pages/SettingsPage.h"

class CTxtGestureSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CTxtGestureSettingDlg)

public:
    explicit CTxtGestureSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
