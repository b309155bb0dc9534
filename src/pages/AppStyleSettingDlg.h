#pragma once
// "界面风格设置": one of the two built-in UI styles or an external skin file, made
// current at once (the settings file takes it when it is next written).

#include "pages/SettingsPage.h"

constexpr int kStyleTypeCommand = 990;
constexpr int kLoadSkinCommand = 22793;

class CAppStyleSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAppStyleSettingDlg)

public:
    explicit CAppStyleSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();
    void UpdateItems() override;

protected:
    DECLARE_MESSAGE_MAP()
    bool OnOwnCommand(int command) override;

private:
    // A skin file chosen in the program's "\Skins" folder becomes the current style.
    void ChooseSkinFile();
};
