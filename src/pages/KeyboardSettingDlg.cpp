#include "pages/KeyboardSettingDlg.h"

#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"
#include "platform/win/WideString.h"

namespace {

enum KeyboardCommand { kKeyDefaults = 32772, kKeyDiscard = 32773, kKeyRefreshA = 174, kKeyRefreshB = 175 };

// The page's rows in order: a heading (no key) or a key row.
struct KeyRowSpec {
    const WCHAR* caption;
    int virtualKey;  // 0 for a heading
};

const KeyRowSpec kRows[] = {
    {u"导航键功能设置", 0}, {u"左", VK_LEFT},       {u"右", VK_RIGHT},      {u"上", VK_UP},
    {u"下", VK_DOWN},       {u"确  认", VK_RETURN}, {u"特殊键功能设置", 0}, {u"左  软", VK_TSOFT1},
    {u"右  软", VK_TSOFT2},     {u"空  格", VK_SPACE},  {u"回  退", VK_BACK},   {u"数字键功能设置", 0},
};
constexpr int kFirstDigitKey = '0';
constexpr int kDigitCount = 10;

const WCHAR kNoFunction[] = u"无  操  作";

}  // namespace

const WCHAR* GetKeyFunctionText(int function) {
    const WCHAR* name = GetCommandName(function);
    return name ? name : kNoFunction;
}

IMPLEMENT_DYNAMIC(CKeyboardSettingDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CKeyboardSettingDlg, CBaseDialog)
    ON_COMMAND_RANGE(VK_BACK, VK_BACK, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_RETURN, VK_RETURN, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_SPACE, VK_SPACE, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_LEFT, VK_DOWN, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kFirstDigitKey, kFirstDigitKey + kDigitCount - 1, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_TSOFT1, VK_TSOFT2, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kKeyRefreshA, kKeyRefreshB, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(IDOK, IDOK, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kKeyDefaults, kMoreMenuCommand, &CKeyboardSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

CKeyboardSettingDlg::CKeyboardSettingDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

KeyMap& CKeyboardSettingDlg::ModeMap(ReadingSettings& settings, int mode) {
    return mode == kKeyModePicture ? settings.pictureKeyMap : settings.textKeyMap;
}

BOOL CKeyboardSettingDlg::OnInitDialog() {
    if (owner) working = ModeMap(owner->GetSettings(), mode);
    reference = working;
    if (!BeginStandardPage(scroll, headings[0], kRows[0].caption)) return TRUE;
    int headingHeight = GetStdHeight(kStdHeightTitleRow);
    int heading = 1, key = 0;
    for (size_t i = 1; i < sizeof(kRows) / sizeof(kRows[0]); ++i) {
        if (kRows[i].virtualKey == 0) {
            headings[heading].SetTitle(kRows[i].caption);
            AddStandardRow(scroll, headings[heading++], 0, headingHeight);
            continue;
        }
        keyRows[key].SetCaption(kRows[i].caption);
        AddStandardRow(scroll, keyRows[key++], kRows[i].virtualKey);
    }
    for (int digit = 0; digit < kDigitCount; ++digit) {
        keyRows[key].SetCaption(u"数  字  " + LongToWide(digit));
        AddStandardRow(scroll, keyRows[key++], kFirstDigitKey + digit);
    }
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", IDOK);
    buttons.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    UpdateItems();
    FinishStandardPage(scroll, &buttons, &keyRows[0], kLockWhenRowsFit);
    return TRUE;
}

CTextItem* CKeyboardSettingDlg::GetKeyRow(int virtualKey) {
    for (CTextItem& row : keyRows) {
        if (row.GetCommand() == virtualKey) return &row;
    }
    return nullptr;
}

void CKeyboardSettingDlg::UpdateItems() {
    for (CTextItem& row : keyRows) {
        int index = KeyMap::IndexOfKey(row.GetCommand());
        if (index < 0) continue;
        int function = working.functions[index];
        row.SetValueText(GetKeyFunctionText(function));
        row.SetValueColor(function == reference.functions[index] ? kKeyUnchangedColour : kKeyChangedColour);
    }
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
}

void CKeyboardSettingDlg::OnPageCommand(UINT id) {
    switch (id) {
    case IDOK:
        if (owner) ModeMap(owner->GetSettings(), mode) = working;
        CBaseDialog::OnOK();
        return;
    case kKeyDiscard: CBaseDialog::OnCancel(); return;
    case kKeyDefaults:
        if (mode == kKeyModePicture)
            working.SetPictureDefaults();
        else
            working.SetTextDefaults();
        break;
    case kMoreMenuCommand:
        ShowPopupMenu({{u"放弃修改", kMenuRowNormal, kKeyDiscard},
                       {u"默认设置", kMenuRowNormal, kKeyDefaults},
                       {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}},
                      0, nullptr, this);
        break;
    case kKeyRefreshA:
    case kKeyRefreshB: break;
    default: {
        int index = KeyMap::IndexOfKey(static_cast<int>(id));
        if (index >= 0) ShowKeyFunListDlg(owner, mode, &working.functions[index], this);
        break;
    }
    }
    UpdateItems();
    FitToScreen();
}

HBITMAP CKeyboardSettingDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CKeyboardSettingDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }

// ---- Launcher ----------------------------------------------------------------------

int ShowKeyboardSettingDlg(CReaderEngine* engine, int mode, CWnd* parent) {
    CKeyboardSettingDlg page(parent);
    SetDialogOwner(&page, engine);
    page.mode = mode;
    return static_cast<int>(page.DoModal());
}

int ShowTextKeyboardSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return ShowKeyboardSettingDlg(engine, kKeyModeText, parent);
}

int ShowPictureKeyboardSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return ShowKeyboardSettingDlg(engine, kKeyModePicture, parent);
}
