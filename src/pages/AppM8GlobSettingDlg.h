#pragma once
// The general page of the Meizu M8 phone: its three switches and backlight level, and the
// program's entry on the M8 shell's desktop. Nothing in the program opens it: its
// launcher has no caller, and it builds no rows, only its button.

#include "controls/RangeItems.h"
#include "controls/TextItem.h"
#include "pages/SettingsPage.h"

class CFileSystem;

constexpr int kRegisterShellEntryCommand = 988;
constexpr int kUnregisterShellEntryCommand = 989;
constexpr int kBacklightCommand = 1012;

class CAppM8GlobSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CAppM8GlobSettingDlg)

public:
    explicit CAppM8GlobSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();
    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    bool OnOwnCommand(int command) override;

private:
    void RegisterShellEntry();
    void UnregisterShellEntry();

    // The rows the page holds but never shows.
    CTextItem pressMExit, enableMP, showM8Caption;
    CCaptionSliderItem backLight;
    CCaptionItem toolsHeading;
    CTextItem registerRow, unregisterRow;
};

// The program's entry in the M8 shell (display name, program file, id, icon, order and
// page) written afresh under its key; false when the shell's key is missing or the
// entry cannot be made.
bool WriteShellEntry(CFileSystem& files);
// The entry removed; false when there was none to remove.
bool DeleteShellEntry();
// The backlight level into the device's settings: 0, or the registry's error code.
LONG SetBacklightBrightness(DWORD level);
