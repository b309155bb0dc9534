/*
 * Builds the general settings page from a table of rows and adds what three of them need beyond
 * changing a flag. The screen mode row is handled in OnOwnCommand, which applies a changed copy of
 * the settings through the engine. The sleep and volume key rows act in OnRowChanged, which reads
 * the flags from the engine's own settings.
 */
#include "pages/AppGlobSettingDlg.h"

#include "controls/ScreenMetrics.h"
#include "engine/WinCEReaderEngine.h"
#include "pages/PageLaunchers.h"

namespace {

// The keys the volume buttons come as.
constexpr int kVolumeUpKey = VK_F6;
constexpr int kVolumeDownKey = VK_F7;

std::u16string ScreenModeText(const ReadingSettings& s) {
    switch (s.ScreenMode) {
    case kScreenModeGravity: return u"重力横屏";
    case kScreenModeUpright: return u"竖屏";
    case kScreenModeVertical: return u"横屏";
    default: return u"";
    }
}

}  // namespace

// Both keys are written either way, so switching off gives them kFnNone and drops whatever
// function they had before.
void SetVolumeKeysTurnPages(KeyMap& map, bool turnPages) {
    map.functions[KeyMap::IndexOfKey(kVolumeUpKey)] = turnPages ? kFnPreviousPage : kFnNone;
    map.functions[KeyMap::IndexOfKey(kVolumeDownKey)] = turnPages ? kFnNextPage : kFnNone;
}

IMPLEMENT_DYNAMIC(CAppGlobSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAppGlobSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAppGlobSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(987, 1005, &CAppGlobSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAppGlobSettingDlg::PageLayout() {
    static const SettingsPageLayout layout{
        kPageTemplate211,
        u"常规设置",
        {
            SubPageRow(u"屏幕模式", kScreenModeCommand).WithText(ScreenModeText),
            SwitchRow(u"阅读时允许黑屏", kCanSuspendCommand, SETTING_FLAG(CanSuspend)),
            SwitchRow(u"使用音量键翻页", kVolumeKeysCommand, SETTING_FLAG(PressVolFlip)),
            SwitchRow(u"进入后显示上次阅读内容", 992, SETTING_FLAG(ShowLastRead)),
            SwitchRow(u"进入后全屏显示阅读内容", 993, SETTING_FLAG(StartupIsFullScreen)),
        },
        {PageButton{u"返 回", IDOK}},
    };
    return layout;
}

CAppGlobSettingDlg::CAppGlobSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

// False leaves the other commands, such as the switches and the back button, unhandled here.
bool CAppGlobSettingDlg::OnOwnCommand(int command) {
    if (command != kScreenModeCommand) return false;
    if (owner) StepScreenMode();
    return true;
}

void CAppGlobSettingDlg::StepScreenMode() {
    ReadingSettings changed(owner->GetSettings());
    // Upright goes to vertical and any other mode to upright, so a tap in gravity mode gives
    // upright and no tap leads back to gravity.
    changed.ScreenMode = changed.ScreenMode == kScreenModeUpright ? kScreenModeVertical : kScreenModeUpright;
    owner->ApplyReadingSettings(changed);
    // With the information line shown in full screen, the view is given the whole screen again and
    // repainted after the mode change.
    if (changed.GetViewLayout().fullScreen && changed.ShowFullScreenInfo) {
        RECT screen;
        owner->SetViewRect(*GetScreenRect(&screen));
        owner->Invalidate(false, nullptr);
    }
}

void CAppGlobSettingDlg::OnRowChanged(const SettingsRow& row) {
    ReadingSettings& settings = owner->GetSettings();
    if (row.command == kCanSuspendCommand) {
        if (auto* engine = dynamic_cast<CWinCEReaderEngine*>(owner)) engine->UpdatePowerHold(false);
    }
    // PressVolFlip alone does not touch the keys; the text key map has to follow it.
    if (row.command == kVolumeKeysCommand) SetVolumeKeysTurnPages(settings.textKeyMap, settings.PressVolFlip);
}

int ShowAppGlobSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CAppGlobSettingDlg>(engine, parent);
}
