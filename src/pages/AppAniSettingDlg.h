#pragma once
// The transitions page: the ten transition records of the settings, each with the name
// of its effect and opening the effect editor, and the page sound switch. It edits the
// engine's settings in place; "放弃修改" brings back the records and the switch as they
// were when the page opened.

#include "pages/SettingsPage.h"

enum AppAniCommand { kPageSoundCommand = 1003, kAnimationDefaults = 32772, kAnimationDiscard = 32773 };

class CAppAniSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAppAniSettingDlg)

public:
    static const SettingsPageLayout& PageLayout();

    explicit CAppAniSettingDlg(CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    bool OnOwnCommand(int command) override;
    DECLARE_MESSAGE_MAP()

    AnimationSettings snapshot;
};
