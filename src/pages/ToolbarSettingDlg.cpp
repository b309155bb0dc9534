/*
 * Edits a private working copy of one toolbar, chosen by the mode, and writes it back only when
 * the user leaves with the back button and agrees to save. A function moves between two places:
 * the preview bar shows the working copy, and the list shows the offered functions missing from
 * it. Each edit changes both sides, sets the changed flag and repaints. The launcher sets the
 * owner and the mode before the dialog runs, because initialization already reads them.
 */
#include "pages/ToolbarSettingDlg.h"

#include <algorithm>

#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/SettingsRanges.h"
#include "graphics/MemoryDC.h"
#include "graphics/UIStyle.h"
#include "pages/KeyboardSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "platform/shell/Shell.h"

const WCHAR kToolbarChangedQuestion[] = u"工具栏发生变化，是否保存?";

namespace {

// The functions each toolbar offers, in ascending order.
const int kTextOffered[] = {114, 115, 117, 118, 119, 120, 122, 123, 124, 125, 126, 127, 132, 135, 136, 137, 138};
// Some functions are in both tables and some in one: 117 suits both toolbars, 139 only pictures
// and 114 only text.
const int kPictureOffered[] = {117, 119, 120, 122, 123, 124, 125, 127, 137, 138, 139, 140, 141, 142};
// What "清空工具栏" leaves: the two functions every toolbar keeps.
const ToolbarList kClearedToolbar{kFnMainMenu, kFnExit};

}  // namespace

// A mode other than the picture mode counts as text, as in ModeList. The ids 116 and 121 are in
// neither table, so FillFrom does not list them as addable.
bool CToolbarSettingDlg::IsOffered(int mode, int function) {
    if (mode == kKeyModePicture) return std::count(std::begin(kPictureOffered), std::end(kPictureOffered), function) > 0;
    return std::count(std::begin(kTextOffered), std::end(kTextOffered), function) > 0;
}

IMPLEMENT_DYNAMIC(CToolbarSettingDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CToolbarSettingDlg, CBaseDialog)
    ON_COMMAND_RANGE(kToolbarListCommand, kToolbarListCommand, &CToolbarSettingDlg::OnAddCommand)
    ON_COMMAND_RANGE(kToolbarAddCommand, kToolbarAddCommand, &CToolbarSettingDlg::OnAddCommand)
    ON_COMMAND_RANGE(kFirstNamedFunction, kLastReaderFunction, &CToolbarSettingDlg::OnPreviewCommand)
    ON_COMMAND_RANGE(kToolbarDefaultsCommand, kToolbarDefaultsCommand, &CToolbarSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kToolbarClearCommand, kMoreMenuCommand, &CToolbarSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

CToolbarSettingDlg::CToolbarSettingDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

// Returns the stored list itself, not a copy, so writing to it changes the settings. The owner
// must be set; callers check it first.
ToolbarList& CToolbarSettingDlg::ModeList() {
    ReadingSettings& settings = owner->GetSettings();
    return mode == kKeyModePicture ? settings.pictureToolbar : settings.textToolbar;
}

BOOL CToolbarSettingDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    RECT client;
    GetClientRect(&client);
    // If either window cannot be created, the dialog still opens but stays without its list
    // entries and buttons. Relayout tests the scroll window for this reason.
    if (!preview.Create(client, kPreviewId, this, owner) || !scroll.Create(client, CScrollPanel::kControlId, this))
        return TRUE;
    preview.SetPostToParent(true);
    scroll.AddItem(&list);
    list.SetCommand(kToolbarListCommand);
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", kToolbarBackCommand);
    buttons.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    PlaceControls();
    if (owner) FillFrom(ModeList());
    // FillFrom marks the toolbar as changed, so the flag is cleared after the first fill. In the
    // other order, leaving an untouched page would ask whether to save.
    changed = false;
    scroll.SetFocusItem(&list);
    list.SetSelection(0);
    PlayEnterEffect();
    scroll.SetActiveWindow();
    return TRUE;
}

// Stacks preview, list and button bar from top to bottom, the list taking what is left. With a
// client height of 320, a preview of 40 and a bar of 30, the list starts at 40 and is 250 high.
// The list's own bounds start at 0 because they are relative to the scroll panel.
void CToolbarSettingDlg::PlaceControls() {
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    int top = GetToolbarHeight();
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    preview.Move(0, 0, width, top);
    scroll.Move(0, top, width, client.bottom - top - barHeight);
    list.SetBounds(0, 0, width, client.bottom - top - barHeight);
    buttons.Move(0, client.bottom - barHeight, width, barHeight);
    buttons.SetBarWidth(width);
}

// The function id travels as the entry's data, which OnAddCommand reads back. The icons must
// follow the order of the ids: the function kFirstNamedFunction + 3 uses the icon
// kElementFirstToolbarIcon + 3.
void CToolbarSettingDlg::AppendEntry(int function) {
    list.AddEntry(u"   " + std::u16string(GetCommandName(function)), u"", static_cast<DWORD_PTR>(function),
                  kElementFirstToolbarIcon + function - kFirstNamedFunction);
}

void CToolbarSettingDlg::ShowWorkingList() {
    preview.SetItems(working);
    preview.Invalidate(TRUE);
    scroll.Invalidate(TRUE);
}

// Restarts the edit from a given toolbar. The list is rebuilt in ascending order of ids, leaving
// out what the toolbar already holds, so no function can be added twice.
void CToolbarSettingDlg::FillFrom(const ToolbarList& source) {
    list.RemoveAll();
    working = source;
    for (int function = kFirstNamedFunction; function <= kLastReaderFunction; ++function) {
        if (IsOffered(mode, function) && ToolbarIndexOf(working, function) < 0) AppendEntry(function);
    }
    ShowWorkingList();
    changed = true;
}

void CToolbarSettingDlg::OnAddCommand(UINT) {
    // With nothing selected, or with the toolbar at its maximum count, the command does nothing.
    const ListEntry* entry = list.GetEntry(list.GetSelection());
    if (!entry || static_cast<int>(working.size()) >= GetSettingRange(kRangeToolbarCount).max) return;
    // The id is copied out before the entry is removed from the list below.
    int function = static_cast<int>(entry->data);
    // Before the last function, which stays last (normally 116); a toolbar stored empty
    // has no last function, and the new one is simply the first.
    working.insert(working.empty() ? working.end() : working.end() - 1, function);
    list.RemoveEntry(list.GetSelection());
    changed = true;
    ShowWorkingList();
}

void CToolbarSettingDlg::OnPreviewCommand(UINT id) {
    int function = static_cast<int>(id);
    // The main menu and exit functions cannot be taken off, so a tap on them is ignored.
    if (function == kFnMainMenu || function == kFnExit) return;
    auto at = std::find(working.begin(), working.end(), function);
    if (at == working.end()) return;
    working.erase(at);
    // The function returns at the end of the list, not at its sorted place; the next FillFrom
    // restores the ascending order.
    AppendEntry(function);
    changed = true;
    ShowWorkingList();
}

void CToolbarSettingDlg::OnPageCommand(UINT id) {
    switch (id) {
    case kMoreMenuCommand:
        ShowPopupMenu({{u"默认设置", kMenuRowNormal, kToolbarDefaultsCommand},
                       {u"清空工具栏", kMenuRowNormal, kToolbarClearCommand},
                       {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}},
                      1, nullptr, this);
        return;
    case kToolbarDefaultsCommand: {
        // Defaults and clearing replace only the working copy; the stored toolbar stays as it was
        // until the back command saves it.
        ToolbarList defaults = CreateDefaultTextToolbar();
        if (mode == kKeyModePicture) SetDefaultPictureToolbar(defaults);
        FillFrom(defaults);
        return;
    }
    case kToolbarClearCommand: FillFrom(kClearedToolbar); return;
    case kToolbarBackCommand:
        // The question appears only after an edit, even if later edits undid it. An answer other
        // than yes discards the working copy, and the page closes either way.
        if (changed && owner && ShowMessageBox(owner, kToolbarChangedQuestion, kMessageBoxYesNo) == IDYES) {
            ToolbarList& stored = ModeList();
            stored.clear();
            for (int function : working) stored.push_back(function);
        }
        CBaseDialog::OnOK();
        return;
    }
}

HBITMAP CToolbarSettingDlg::CreateSnapshot() {
    HBITMAP snapshot = RenderSnapshot(&scroll, &buttons, nullptr);
    if (!snapshot || !preview.m_hWnd) return snapshot;
    // The preview bar is no panel: it paints itself into the picture at its place.
    CMemoryDC surface;
    // If the bitmap cannot be attached, the snapshot is still returned, just without the preview
    // bar.
    if (surface.Attach(nullptr, snapshot)) {
        RECT place;
        preview.GetWindowRect(&place);
        preview.Draw(surface.dc, place);
        surface.Release();
    }
    return snapshot;
}

void CToolbarSettingDlg::Relayout() {
    if (!scroll.m_hWnd) return;
    PlaceControls();
    preview.Invalidate(TRUE);
    scroll.Invalidate(TRUE);
    buttons.Invalidate(TRUE);
}

// ---- Launcher ----------------------------------------------------------------------

int ShowToolbarSettingDlg(CReaderEngine* engine, int mode, CWnd* parent) {
    CToolbarSettingDlg page(parent);
    SetDialogOwner(&page, engine);
    // Must be set before DoModal, since OnInitDialog picks the toolbar and the offered functions
    // by it.
    page.mode = mode;
    return static_cast<int>(page.DoModal());
}

namespace {

int EditToolbarFromHub(CReaderEngine* engine, int mode, CWnd* parent) {
    int result = ShowToolbarSettingDlg(engine, mode, parent);
    // The engine is told after every visit, whether or not the user saved.
    if (engine) engine->NotifyToolbarChanged(0);
    return result;
}

}  // namespace

// Fixes the mode so that the function has the signature a settings row needs for the page it
// opens.
int ShowTextToolbarSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return EditToolbarFromHub(engine, kKeyModeText, parent);
}

int ShowPictureToolbarSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return EditToolbarFromHub(engine, kKeyModePicture, parent);
}
