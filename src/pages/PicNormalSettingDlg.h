#pragma once
// The picture page: how a picture is fitted to the screen and aligned, with two
// presets, in the engine's settings at once.

#include "pages/SettingsPage.h"

// The presets of the page's "more" pop-up.
constexpr int kPhotoPresetCommand = 130;
constexpr int kComicPresetCommand = 131;

class CPicNormalSettingDlg : public CSettingsPage {
    DECLARE_DYNAMIC(CPicNormalSettingDlg)

public:
    explicit CPicNormalSettingDlg(CWnd* parent);
    static const SettingsPageLayout& PageLayout();

protected:
    DECLARE_MESSAGE_MAP()
    bool OnOwnCommand(int command) override;
};

// What a preset sets: photos whole and centred, comics by the screen's width from the top right.
void ApplyPicturePreset(ReadingSettings& settings, int preset);
