/*
 * Lists the program's transitions, each with the name of its current effect, and opens the effect
 * editor for the one chosen. The page is described by a static layout, and its changes go straight
 * into the engine's settings instead of a copy. A snapshot taken on opening is what allows them to
 * be discarded.
 */
#include "pages/AppAniSettingDlg.h"

#include "controls/PopMenuWnd.h"
#include "engine/ReaderEngine.h"
#include "graphics/LargeScreen.h"
#include "pages/PageLaunchers.h"

namespace {

// The name of the effect a record plays.
template <int Record>
std::u16string EffectOf(const ReadingSettings& s) {
    // With the record index as a template argument, each instance is a function of the settings
    // alone, so the layout can store it and read the current name on demand.
    return GetEffectName(s.animation.records[Record].type);
}

template <int Record>
SettingsRow RecordRow(const WCHAR* caption) {
    // OnOwnCommand hands this same number to GetByCommand to find the record, so both must count
    // from kFirstAnimationCommand.
    return SubPageRow(caption, kFirstAnimationCommand + Record).WithText(EffectOf<Record>);
}

}  // namespace

IMPLEMENT_DYNAMIC(CAppAniSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAppAniSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(kFirstAnimationCommand, kFirstAnimationCommand + kAnimationCount - 1, &CAppAniSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kPageSoundCommand, kPageSoundCommand, &CAppAniSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kAnimationDefaults, kMoreMenuCommand, &CAppAniSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAppAniSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAppAniSettingDlg::PageLayout() {
    // Built on the first call and shared by every later instance of the page.
    static const SettingsPageLayout layout{
        kPageTemplate211,
        nullptr,
        {
            HeadingRow(u"翻页动画"),
            RecordRow<kFxTxtPrevPage>(u"小说向前翻页"),
            RecordRow<kFxTxtNextPage>(u"小说向后翻页"),
            RecordRow<kFxPicPrevPage>(u"图片向前翻页"),
            RecordRow<kFxPicNextPage>(u"图片向后翻页"),
            HeadingRow(u"全屏动画"),
            RecordRow<kFxFullScreen>(u"进入全屏"),
            RecordRow<kFxNonFullScreen>(u"离开全屏"),
            HeadingRow(u"窗口动画"),
            RecordRow<kFxWinEnter>(u"窗口进入"),
            RecordRow<kFxWinLeave>(u"窗口离开"),
            HeadingRow(u"书籍动画"),
            RecordRow<kFxFileChanged>(u"装入新书籍"),
            RecordRow<kFxSlidePlay>(u"图片幻灯播放"),
            HeadingRow(u"音效设置"),
            SwitchRow(u"翻页音效", kPageSoundCommand, SETTING_FLAG(animation.UseSound)),
        },
        {{u"返 回", IDOK, kButtonEndsPage}, {}, {u"操 作", kMoreMenuCommand, kButtonOwnCommand}},
        CBaseDialog::kLockWhenRowsFit,
        1,
    };
    return layout;
}

CAppAniSettingDlg::CAppAniSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

BOOL CAppAniSettingDlg::OnInitDialog() {
    // Taken before the page is set up, so it holds the values from before any edit.
    if (owner) snapshot = owner->GetSettings().animation;
    return CSettingsPage::OnInitDialog();
}

bool CAppAniSettingDlg::OnOwnCommand(int command) {
    if (!owner) return false;
    // A reference, so the assignments below change the engine's own settings.
    AnimationSettings& animation = owner->GetSettings().animation;
    switch (command) {
    case kAnimationDefaults: animation.SetDefaults(IsLargeScreen()); return true;
    // Undoes everything since the page opened, including edits made in the effect editor and the
    // page sound switch.
    case kAnimationDiscard: animation = snapshot; return true;
    case kMoreMenuCommand:
        // The first two entries carry the commands handled in the cases above.
        ShowPopupMenu({{u"放弃修改", kMenuRowNormal, kAnimationDiscard},
                       {u"默认设置", kMenuRowNormal, kAnimationDefaults},
                       {u"返 回", kMenuRowCancel, kMoreMenuCancelCommand}},
                      0, nullptr, this);
        return true;
    }
    FXRecord* record = animation.GetByCommand(command);
    // Only commands that belong to an animation record go on to the editor.
    if (!record) return false;
    // The editor writes its result through this pointer before returning, with no way to cancel
    // there; discarding is done from this page's menu.
    ShowAniFXSettingDlg(owner, record, this);
    FitToScreen();
    return true;
}

// ---- Launcher ----------------------------------------------------------------------

int ShowAppAniSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CAppAniSettingDlg>(engine, parent);
}
