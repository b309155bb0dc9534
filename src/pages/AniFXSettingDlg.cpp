/*
 * Edits a working copy of one transition record. The launcher copies the record in, runs the page
 * modally and copies it back; in between, each command changes the copy and UpdateItems brings
 * sliders, texts and check marks back in line with it. The preview plays the copy as it stands, so
 * unsaved choices can be tried.
 */
#include "pages/AniFXSettingDlg.h"

#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/ReadingSettings.h"
#include "engine/SettingsRanges.h"
#include "engine/effects/TransitionEffect.h"
#include "engine/paint/DCRef.h"
#include "graphics/LargeScreen.h"
#include "graphics/MemoryDC.h"
#include "pages/PageLaunchers.h"
#include "platform/win/WideString.h"

std::u16string FrameMillisecondsText(int ms) { return LongToWide(ms) + u" ms"; }
std::u16string FrameCountText(int frames) { return LongToWide(frames) + u" 帧"; }

IMPLEMENT_DYNAMIC(CAniFXSettingDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CAniFXSettingDlg, CBaseDialog)
    ON_COMMAND_RANGE(kFxFirstTypeCommand, kFxFirstTypeCommand + kTransitionTypeCount - 1, &CAniFXSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kFxFramesCommand, kFxSpeedCommand, &CAniFXSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(IDOK, kFxPreviewCommand, &CAniFXSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

CAniFXSettingDlg::CAniFXSettingDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

BOOL CAniFXSettingDlg::OnInitDialog() {
    if (!BeginStandardPage(scroll, speedHeading, u"动画速度控制")) return TRUE;
    const IntRange& speeds = GetSettingRange(kRangeFrameMilliseconds);
    speedRow.SetCaption(u"帧速");
    speedRow.SetRange(speeds.min, speeds.max);
    AddStandardRow(scroll, speedRow, kFxSpeedCommand);
    const IntRange& counts = GetSettingRange(kRangeFrameCount);
    framesRow.SetCaption(u"帧数");
    framesRow.SetRange(counts.min, counts.max);
    AddStandardRow(scroll, framesRow, kFxFramesCommand);
    typeHeading.SetTitle(u"动画特效设置");
    AddStandardRow(scroll, typeHeading, 0, GetStdHeight(kStdHeightTitleRow));
    // The row index is the transition type and travels in the command: type 2 sends 1236, and
    // OnPageCommand subtracts 1234 to get it back.
    for (int type = 0; type < kTransitionTypeCount; ++type) {
        typeRows[type].SetCaption(GetEffectName(type));
        typeRows[type].ShowArrow(false);
        AddStandardRow(scroll, typeRows[type], kFxFirstTypeCommand + type);
    }
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", IDOK);
    buttons.bar.SetButton(1, u"默认速度", kFxDefaultSpeedCommand);
    buttons.bar.SetButton(2, u"预 览", kFxPreviewCommand);
    UpdateItems();
    FinishStandardPage(scroll, &buttons, &speedRow, kLockWhenRowsFit);
    return TRUE;
}

void CAniFXSettingDlg::UpdateItems() {
    // A stored value outside a slider's range shows clamped; the record keeps it until
    // the slider is moved.
    speedRow.SetValue(record.speed);
    // The text is taken from the slider, not the record, so that it agrees with the handle when
    // the value was clamped.
    speedText = FrameMillisecondsText(speedRow.GetValue());
    speedRow.SetValueText(speedText);
    framesRow.SetValue(record.frames);
    framesText = FrameCountText(framesRow.GetValue());
    framesRow.SetValueText(framesText);
    for (int type = 0; type < kTransitionTypeCount; ++type)
        typeRows[type].SetCheckState(type == record.type ? kCheckChoice : kCheckNone);
    // Without a window there is nothing to repaint yet.
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
}

void CAniFXSettingDlg::OnPageCommand(UINT id) {
    int command = static_cast<int>(id);
    // The range from IDOK to kFxPreviewCommand covers 1 to 4, so IDCANCEL (2) also arrives here
    // and must not close the page.
    if (command == IDOK) {
        CBaseDialog::OnOK();
        return;
    }
    // An open-ended test is enough because the other commands, up to 1009, all lie below 1234.
    if (command >= kFxFirstTypeCommand) {
        record.SetDefaults(command - kFxFirstTypeCommand, IsLargeScreen());
    } else if (command == kFxSpeedCommand) {
        record.speed = speedRow.GetValue();
    } else if (command == kFxFramesCommand) {
        record.frames = framesRow.GetValue();
    } else if (command == kFxDefaultSpeedCommand) {
        // Passing the current type keeps the effect and resets only its timing.
        record.SetDefaults(record.type, IsLargeScreen());
    } else if (command == kFxPreviewCommand) {
        Preview();
    }
    // Cancel (IDCANCEL) only refreshes: the record always goes back to the caller.
    UpdateItems();
}

// Plays the transition from a capture of the present screen to the engine's idle background, which
// is painted off screen first.
void CAniFXSettingDlg::Preview() {
    RECT screen;
    GetScreenRect(&screen);
    HBITMAP before = CaptureScreenRect(screen);
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    CMemoryDC after;
    // The order matters: the memory DC is created last, once the display DC it is based on is
    // known to exist.
    if (before && display && owner && after.Create(display, screen.right, screen.bottom, true)) {
        CDCRef target(nullptr, after.dc, false);
        owner->PaintIdleBackground(target);
        // Once detached, the bitmap belongs to this function, which deletes it after the effect
        // has finished.
        HBITMAP afterBitmap = after.DetachBitmap();
        CNoEffect effect;
        effect.PlayFX(owner, m_hWnd, display, before, afterBitmap, record, &screen);
        after.Release();
        DeleteObject(afterBitmap);
    }
    // Either handle may exist even when the preview was skipped, so each is released on its own.
    if (display) DeleteDC(display);
    if (before) DeleteObject(before);
    // The effect drew over the whole screen, so the page and its button bar must be painted again.
    Invalidate(TRUE);
    buttons.Invalidate(TRUE);
}

HBITMAP CAniFXSettingDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CAniFXSettingDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }

// ---- Launcher ----------------------------------------------------------------------

int ShowAniFXSettingDlg(CReaderEngine* engine, FXRecord* record, CWnd* parent) {
    CAniFXSettingDlg page(parent);
    SetDialogOwner(&page, engine);
    // This must precede DoModal, because OnInitDialog fills the rows from the record.
    if (record) page.record = *record;
    INT_PTR result = page.DoModal();
    // The editor has no cancel: its record always comes back.
    if (record) *record = page.record;
    return static_cast<int>(result);
}
