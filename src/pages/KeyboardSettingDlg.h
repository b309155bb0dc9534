#pragma once
// Key mapping: a reader function for each hardware key of the text view (mode 1) or of
// the picture view (mode 3). A key row opens the function list for that key; rows whose
// function differs from the map as it was when the page opened show in red. The rows
// edit the page's copy; the engine's map changes only on "返 回".

#include "pages/SettingsPage.h"

// The key-mapping and function-list modes.
enum KeyPageMode { kKeyModeText = 1, kKeyModePicture = 3 };

// The value colours of a key row.
constexpr COLORREF kKeyUnchangedColour = RGB(148, 162, 173);
constexpr COLORREF kKeyChangedColour = RGB(127, 0, 0);

class CKeyboardSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CKeyboardSettingDlg)

public:
    static const SettingsPageLayout& PageLayout(int mode);

    CKeyboardSettingDlg(int mode, CWnd* parent);

    const int mode;

    BOOL OnInitDialog() override;
    // The rows' function names, each in the colour of changed or unchanged.
    void UpdateItems() override;

    // The map the rows edit (the page must have its engine).
    const KeyMap& GetWorkingMap() { return ModeMap(*Settings(), mode); }
    CTextItem* GetKeyRow(int virtualKey) const { return TextRowOf(virtualKey); }
    // The map of the mode in a settings record.
    static KeyMap& ModeMap(ReadingSettings& settings, int mode);

protected:
    bool OnOwnCommand(int command) override;
    DECLARE_MESSAGE_MAP()

    KeyMap reference;
};

// The text a key row shows for a function: its display name, or "无  操  作".
const WCHAR* GetKeyFunctionText(int function);
