#pragma once
// The font page: the reading font (name, size, line gap, bold, colour, rendering quality)
// and the page background (a picture or a colour) on a private copy of the settings that
// "返 回" hands to the engine; its "操 作" pop-up loads, saves and resets themes.

#include "pages/SettingsPage.h"

// The page's commands, the pop-up's among them.
enum FontSettingCommand {
    kFontSizeCommand = 1010,
    kFontNameCommand = 1011,
    kFontGapCommand = 1012,
    kFontQualityCommand = 1013,
    kFontBoldCommand = 1015,
    kBackgroundImageCommand = 1019,
    kFontColourCommand = 1020,
    kBackgroundColourCommand = 1022,
    kLoadThemeCommand = 126,
    kSaveThemeCommand = 22788,
    kDefaultThemeCommand = 22795,
    kOptimiseFontCommand = 203,
};

extern const WCHAR kBoldSlowWarning[];

class CFontSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CFontSettingDlg)

public:
    static const SettingsPageLayout& PageLayout();

    explicit CFontSettingDlg(CWnd* parent);

    // The rows' values, and the font colour on the "字色" row.
    void UpdateItems() override;
    // Carries out a command of the "操 作" pop-up.
    void RunMoreCommand(int command);

    // The page's copy of the settings (the page must have its engine).
    ReadingSettings& GetCopy() { return *Settings(); }

protected:
    bool OnOwnCommand(int command) override;
    void OnRowChanged(const SettingsRow& row) override;
    DECLARE_MESSAGE_MAP()

    // Bold stays on in quality-first mode only when the reader agrees.
    void CheckBold();
    void ShowMoreMenu();
    void OpenSubPage(CBaseDialog& page);
    void ChooseBackgroundPicture();
    void ReloadFromEngine();
};

// The name of a rendering quality 0..2 ("速度优先", "均衡", "质量优先"); empty otherwise.
const WCHAR* GetFontQualityName(int quality);
