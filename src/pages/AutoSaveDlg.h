#pragma once
// "定时保存设置": after how many minutes of reading the place and the settings are saved,
// chosen from a list, in the engine's settings at once.

#include "pages/SettingsPage.h"

// "关闭" for 0, else "N分钟".
std::u16string AutoSaveText(int minutes);

class CAutoSaveDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAutoSaveDlg)

public:
    explicit CAutoSaveDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();
    // The record the list edits: the launcher gives the engine's.
    void SetSettings(ReadingSettings* record) { edited = record; }
    void UpdateItems() override;

protected:
    DECLARE_MESSAGE_MAP()
    void FillRows() override;
    bool OnOwnCommand(int command) override;

private:
    ReadingSettings* edited = nullptr;
};
