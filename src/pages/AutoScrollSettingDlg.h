#pragma once
// The auto-scroll page: the mode of the text view's auto-scroll with its interval and
// speed, and the anti-flicker switch, in the engine's settings at once.

#include "pages/SettingsPage.h"

class CAutoScrollSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAutoScrollSettingDlg)

public:
    explicit CAutoScrollSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
    bool OnOwnCommand(int command) override;
    // Back leaves the page as "返 回" does: its cancel command would be a mode row's.
    bool OnKeyDownHook(UINT vk) override;
};

// The interval as the page shows it: "1.500秒".
std::u16string ScrollIntervalText(const AutoScrollMode& scroll);
