#pragma once
// "常规设置": screen mode, sleeping while reading, page turning with the volume keys and
// what the program does at start-up, edited in the engine's settings at once.

#include "pages/SettingsPage.h"

// Rows that do more than switch their flag.
constexpr int kScreenModeCommand = 1005;
constexpr int kCanSuspendCommand = 1001;
constexpr int kVolumeKeysCommand = 987;

class CAppGlobSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAppGlobSettingDlg)

public:
    explicit CAppGlobSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
    bool OnOwnCommand(int command) override;
    void OnRowChanged(const SettingsRow& row) override;

private:
    // Upright and vertical text in turn, handed to the engine as a copy.
    void StepScreenMode();
};

// The text key map's volume keys turn the pages, or do nothing.
void SetVolumeKeysTurnPages(KeyMap& map, bool turnPages);
