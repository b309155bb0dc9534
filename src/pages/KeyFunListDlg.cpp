/*
 * Lets the reader pick the function of a key from four titled groups, which differ between text
 * and picture books. A function's number doubles as its row's command, so OnPageCommand reads the
 * choice directly from the command; only "no function" needs a command of its own. UpdateItems
 * then moves the tick, and the page stays open until the back button. ShowKeyFunListDlg carries
 * the function in and out through the caller's pointer.
 */
#include "pages/KeyFunListDlg.h"

#include <vector>

#include "controls/ScreenMetrics.h"
#include "pages/KeyboardSettingDlg.h"
#include "pages/PageLaunchers.h"

namespace {

// A group of the list: its heading and its functions, 0 standing for "无  操  作".
struct FunctionGroup {
    const WCHAR* heading;
    // Shown in this order. A number other than 0 must lie between kFirstNamedFunction and
    // kLastReaderFunction, or the message map would not catch its row. It may appear only once per
    // mode, since a function has a single row.
    std::vector<int> functions;
};

const FunctionGroup kTextGroups[] = {
    {u"常用操作", {0, 121, 133, 134, 115, 116, 117, 127, 126}},
    {u"定位导航操作", {132, 130, 131, 137, 138, 136, 135}},
    {u"电子书操作", {119, 120, 123, 124, 118, 125, 114}},
    {u"自动滚屏操作", {128, 129, 122}},
};
const FunctionGroup kPictureGroups[] = {
    {u"常用操作", {0, 121, 134, 117, 116, 127, 123, 124}},
    {u"定位导航操作", {130, 131, 137, 138}},
    {u"图片操作", {139, 140, 141, 142, 143, 125}},
    {u"幻灯播放操作", {122}},
};

}  // namespace

const WCHAR* GetKeyFunctionCaption(int id, int mode) {
    // Function 125 opens the chapters of a text book and the inner books of a picture book.
    if (id == kFnChapters) return mode == kKeyModePicture ? u"显示内部书籍列表" : u"显示章节列表";
    return GetCommandName(id);
}

IMPLEMENT_DYNAMIC(CKeyFunListDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CKeyFunListDlg, CBaseDialog)
    ON_COMMAND_RANGE(kFirstNamedFunction, kLastReaderFunction, &CKeyFunListDlg::OnPageCommand)
    ON_COMMAND_RANGE(kNoFunctionCommand, kNoFunctionCommand, &CKeyFunListDlg::OnPageCommand)
    ON_COMMAND_RANGE(kKeyFunListBackCommand, kKeyFunListBackCommand, &CKeyFunListDlg::OnPageCommand)
END_MESSAGE_MAP()

CKeyFunListDlg::CKeyFunListDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

BOOL CKeyFunListDlg::OnInitDialog() {
    const FunctionGroup* groups = mode == kKeyModePicture ? kPictureGroups : kTextGroups;
    // The first group's heading serves as the page title, which is why the loop below adds
    // headings only from the second group on.
    if (!BeginStandardPage(scroll, headings[0], groups[0].heading)) return TRUE;
    int headingHeight = GetStdHeight(kStdHeightTitleRow);
    noneRow.SetCaption(u"无  操  作");
    // Captions are set for the whole range, including functions the current mode's groups leave
    // out; those rows are simply not added to the page.
    for (int id = kFirstNamedFunction; id <= kLastReaderFunction; ++id) GetFunctionRow(id).SetCaption(GetKeyFunctionCaption(id, mode));
    // Both tables have four groups. Adding or removing one means changing both tables and this
    // count, and headings must have room for it.
    for (int g = 0; g < 4; ++g) {
        if (g > 0) {
            headings[g].SetTitle(groups[g].heading);
            AddStandardRow(scroll, headings[g], 0, headingHeight);
        }
        for (int id : groups[g].functions) {
            CTextItem& row = id == kFnNone ? noneRow : GetFunctionRow(id);
            row.ShowArrow(false);
            // The function number 0 cannot serve as the command, since the headings pass 0 for
            // theirs, so noneRow gets kNoFunctionCommand.
            AddStandardRow(scroll, row, id == kFnNone ? kNoFunctionCommand : id);
        }
    }
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", kKeyFunListBackCommand);
    UpdateItems();
    FinishStandardPage(scroll, &buttons, &noneRow, kScrollAsItIs);
    return TRUE;
}

void CKeyFunListDlg::UpdateItems() {
    // Goes through all the rows and not just the new choice, so that the row ticked before loses
    // its tick. If the function belongs to no group of this mode, no visible row is ticked.
    for (int id = kFirstNamedFunction; id <= kLastReaderFunction; ++id) {
        CTextItem& row = GetFunctionRow(id);
        if (id == function)
            row.SetCheckState(kCheckChoice);
        else
            row.SetValueText(u"");
    }
    if (function == kFnNone)
        noneRow.SetCheckState(kCheckChoice);
    else
        noneRow.SetValueText(u"");
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
}

void CKeyFunListDlg::OnPageCommand(UINT id) {
    if (id == kKeyFunListBackCommand) {
        // The back button closes the page through the base class's OnOK; choosing a function does
        // not close it.
        CBaseDialog::OnOK();
        return;
    }
    // Command 121 makes function 121 the choice, while kNoFunctionCommand is turned back into
    // kFnNone.
    function = id == kNoFunctionCommand ? kFnNone : static_cast<int>(id);
    UpdateItems();
}

HBITMAP CKeyFunListDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CKeyFunListDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }

// ---- Launcher ----------------------------------------------------------------------

int ShowKeyFunListDlg(CReaderEngine* engine, int mode, int* command, CWnd* parent) {
    CKeyFunListDlg page(parent);
    SetDialogOwner(&page, engine);
    // Mode and function must be set before DoModal, because OnInitDialog picks the groups and the
    // ticked row from them.
    page.mode = mode;
    // With a null command the page starts from its own initial function, and the choice is dropped
    // at the end.
    if (command) page.function = *command;
    INT_PTR result = page.DoModal();
    // What was chosen stays, however the page was left.
    if (command) *command = page.function;
    return static_cast<int>(result);
}
