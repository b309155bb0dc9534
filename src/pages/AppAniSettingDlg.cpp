#include "pages/AppAniSettingDlg.h"

#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "graphics/LargeScreen.h"
#include "pages/PageLaunchers.h"

namespace {

// The page's rows in order: a heading (command 0) or a record's row (100 + its index).
struct AniRowSpec {
    const WCHAR* caption;
    int command;
};

const AniRowSpec kRows[] = {
    {u"翻页动画", 0},
    {u"小说向前翻页", kFirstAnimationCommand + kFxTxtPrevPage},
    {u"小说向后翻页", kFirstAnimationCommand + kFxTxtNextPage},
    {u"图片向前翻页", kFirstAnimationCommand + kFxPicPrevPage},
    {u"图片向后翻页", kFirstAnimationCommand + kFxPicNextPage},
    {u"全屏动画", 0},
    {u"进入全屏", kFirstAnimationCommand + kFxFullScreen},
    {u"离开全屏", kFirstAnimationCommand + kFxNonFullScreen},
    {u"窗口动画", 0},
    {u"窗口进入", kFirstAnimationCommand + kFxWinEnter},
    {u"窗口离开", kFirstAnimationCommand + kFxWinLeave},
    {u"书籍动画", 0},
    {u"装入新书籍", kFirstAnimationCommand + kFxFileChanged},
    {u"图片幻灯播放", kFirstAnimationCommand + kFxSlidePlay},
    {u"音效设置", 0},
};

}  // namespace

IMPLEMENT_DYNAMIC(CAppAniSettingDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CAppAniSettingDlg, CBaseDialog)
    ON_COMMAND_RANGE(kFirstAnimationCommand, kFirstAnimationCommand + kAnimationCount - 1, &CAppAniSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kPageSoundCommand, kPageSoundCommand, &CAppAniSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kAnimationDefaults, kMoreMenuCommand, &CAppAniSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAppAniSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

CAppAniSettingDlg::CAppAniSettingDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

BOOL CAppAniSettingDlg::OnInitDialog() {
    if (owner) snapshot = owner->GetSettings().animation;
    if (!BeginStandardPage(scroll, headings[0], kRows[0].caption)) return TRUE;
    int headingHeight = GetStdHeight(kStdHeightTitleRow);
    int heading = 1, record = 0;
    for (size_t i = 1; i < sizeof(kRows) / sizeof(kRows[0]); ++i) {
        if (kRows[i].command == 0) {
            headings[heading].SetTitle(kRows[i].caption);
            AddStandardRow(scroll, headings[heading++], 0, headingHeight);
            continue;
        }
        recordRows[record].SetCaption(kRows[i].caption);
        AddStandardRow(scroll, recordRows[record++], kRows[i].command);
    }
    soundRow.SetCaption(u"翻页音效");
    soundRow.ShowArrow(false);
    AddStandardRow(scroll, soundRow, kPageSoundCommand);
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", IDOK);
    buttons.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    UpdateItems();
    FinishStandardPage(scroll, &buttons, &recordRows[0], kLockWhenRowsFit);
    return TRUE;
}

CTextItem* CAppAniSettingDlg::GetRecordRow(int command) {
    for (CTextItem& row : recordRows) {
        if (row.GetCommand() == command) return &row;
    }
    return nullptr;
}

void CAppAniSettingDlg::UpdateItems() {
    if (!owner) return;
    AnimationSettings& animation = owner->GetSettings().animation;
    for (CTextItem& row : recordRows) {
        const FXRecord* record = animation.GetByCommand(row.GetCommand());
        row.SetValueText(record ? GetEffectName(record->type) : u"");
    }
    soundRow.SetCheckState(animation.UseSound ? kCheckSwitchOn : kCheckSwitchOff);
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
}

void CAppAniSettingDlg::OnPageCommand(UINT id) {
    if (id == IDOK) {
        CBaseDialog::OnOK();
        return;
    }
    if (!owner) return;
    AnimationSettings& animation = owner->GetSettings().animation;
    switch (id) {
    case kPageSoundCommand: animation.UseSound = !animation.UseSound; break;
    case kAnimationDefaults: animation.SetDefaults(IsLargeScreen()); break;
    case kAnimationDiscard: animation = snapshot; break;
    case kMoreMenuCommand:
        ShowPopupMenu({{u"放弃修改", kMenuRowNormal, kAnimationDiscard},
                       {u"默认设置", kMenuRowNormal, kAnimationDefaults},
                       {u"返 回", kMenuRowCancel, kMoreMenuCancelCommand}},
                      0, nullptr, this);
        break;
    default:
        if (FXRecord* record = animation.GetByCommand(static_cast<int>(id))) {
            ShowAniFXSettingDlg(owner, record, this);
            FitToScreen();
        }
        break;
    }
    UpdateItems();
}

HBITMAP CAppAniSettingDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CAppAniSettingDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }

// ---- Launcher ----------------------------------------------------------------------

int ShowAppAniSettingDlg(CReaderEngine* engine, CWnd* parent) {
    CAppAniSettingDlg page(parent);
    SetDialogOwner(&page, engine);
    return static_cast<int>(page.DoModal());
}
