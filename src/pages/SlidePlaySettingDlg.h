#pragma once
// "幻灯播放设置": the slide show's seconds between pictures and its transition, in the
// engine's settings at once.

#include "pages/SettingsPage.h"

class CSlidePlaySettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CSlidePlaySettingDlg)

public:
    explicit CSlidePlaySettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
};
