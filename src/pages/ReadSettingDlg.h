#pragma once
// "阅读设置": the auto-save interval, the code page of 8-bit text books and three reading
// switches, in the engine's settings at once.

#include "pages/SettingsPage.h"

constexpr int kCodePageCommand = 999;

class CReadSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CReadSettingDlg)

public:
    explicit CReadSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
    bool OnOwnCommand(int command) override;
};

// The other of the two code pages becomes the active one; an open text book is opened
// again at the same place, so that its text is decoded in the new code page.
void ToggleCodePage(CReaderEngine* engine);
