/*
 * Shows one row per hardware key and lets the user give each key a reader function, working on a
 * copy of the settings until the page is confirmed. Two static layouts, one per mode, give every
 * key row its virtual-key code as command, and that code is turned into an index into the mode's
 * KeyMap. OnInitDialog records the engine's map as reference, and UpdateItems colours each row by
 * comparing the working map with it. OnOwnCommand handles the bar, the pop-up choices and the key
 * rows, and copies the working map to the engine only on IDOK. The launchers must set the engine
 * as owner before the page runs.
 */
#include "pages/KeyboardSettingDlg.h"

#include "controls/PopMenuWnd.h"
#include "controls/TextItem.h"
#include "engine/ReaderEngine.h"
#include "pages/PageLaunchers.h"

namespace {

enum KeyboardCommand { kKeyDefaults = 32772, kKeyDiscard = 32773, kKeyRefreshA = 174, kKeyRefreshB = 175 };

const WCHAR kNoFunction[] = u"无  操  作";

// Mode and Key are template parameters so that each row gets its own function needing nothing but
// the settings. The index is used unchecked, so Key must be one that KeyMap::IndexOfKey knows.
template <int Mode, int Key>
std::u16string KeyFunctionOf(const ReadingSettings& s) {
    const KeyMap& map = Mode == kKeyModePicture ? s.pictureKeyMap : s.textKeyMap;
    return GetKeyFunctionText(map.functions[KeyMap::IndexOfKey(Key)]);
}

// A key row: the key's virtual-key code is its command.
template <int Mode, int Key>
SettingsRow KeyRow(const WCHAR* caption) {
    return SubPageRow(caption, Key).WithText(KeyFunctionOf<Mode, Key>);
}

// Captions and commands are the same in both modes; Mode only decides which map the row texts are
// read from. A key added here also needs a place in KeyMap and a range in the message map below.
template <int Mode>
SettingsPageLayout MakeKeyLayout() {
    return SettingsPageLayout{
        kPageTemplate211,
        nullptr,
        {
            HeadingRow(u"导航键功能设置"),
            KeyRow<Mode, VK_LEFT>(u"左"),
            KeyRow<Mode, VK_RIGHT>(u"右"),
            KeyRow<Mode, VK_UP>(u"上"),
            KeyRow<Mode, VK_DOWN>(u"下"),
            KeyRow<Mode, VK_RETURN>(u"确  认"),
            HeadingRow(u"特殊键功能设置"),
            KeyRow<Mode, VK_TSOFT1>(u"左  软"),
            KeyRow<Mode, VK_TSOFT2>(u"右  软"),
            KeyRow<Mode, VK_SPACE>(u"空  格"),
            KeyRow<Mode, VK_BACK>(u"回  退"),
            HeadingRow(u"数字键功能设置"),
            KeyRow<Mode, '0'>(u"数  字  0"),
            KeyRow<Mode, '1'>(u"数  字  1"),
            KeyRow<Mode, '2'>(u"数  字  2"),
            KeyRow<Mode, '3'>(u"数  字  3"),
            KeyRow<Mode, '4'>(u"数  字  4"),
            KeyRow<Mode, '5'>(u"数  字  5"),
            KeyRow<Mode, '6'>(u"数  字  6"),
            KeyRow<Mode, '7'>(u"数  字  7"),
            KeyRow<Mode, '8'>(u"数  字  8"),
            KeyRow<Mode, '9'>(u"数  字  9"),
        },
        {{u"返 回", IDOK, kButtonOwnCommand}, {}, {u"操 作", kMoreMenuCommand, kButtonOwnCommand}},
        CBaseDialog::kLockWhenRowsFit,
        1,
        kEditPrivateCopy,
    };
}

}  // namespace

const WCHAR* GetKeyFunctionText(int function) {
    const WCHAR* name = GetCommandName(function);
    return name ? name : kNoFunction;
}

// The ranges follow the row commands: 8, 13 and 32 for Back, Enter and Space, 37 to 40 for the
// arrows, 48 to 57 for the digits. They do not collide with IDOK, which is 1, so the Enter key's
// row cannot be mistaken for "返 回".
IMPLEMENT_DYNAMIC(CKeyboardSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CKeyboardSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(VK_BACK, VK_BACK, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_RETURN, VK_RETURN, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_SPACE, VK_SPACE, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_LEFT, VK_DOWN, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE('0', '9', &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(VK_TSOFT1, VK_TSOFT2, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kKeyRefreshA, kKeyRefreshB, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(IDOK, IDOK, &CKeyboardSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kKeyDefaults, kMoreMenuCommand, &CKeyboardSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CKeyboardSettingDlg::PageLayout(int mode) {
    // Both layouts are built on the first call and last as long as the program, so a page may keep
    // a reference to its layout.
    static const SettingsPageLayout text = MakeKeyLayout<kKeyModeText>();
    static const SettingsPageLayout pictures = MakeKeyLayout<kKeyModePicture>();
    return mode == kKeyModePicture ? pictures : text;
}

// The base class is built before the member mode is set, so the layout is chosen from the
// parameter.
CKeyboardSettingDlg::CKeyboardSettingDlg(int keyMode, CWnd* parent)
    : CSettingsPage(PageLayout(keyMode), parent), mode(keyMode) {}

// Returns a reference into the record, so assigning to the result changes those settings. Any mode
// other than kKeyModePicture gives the text map.
KeyMap& CKeyboardSettingDlg::ModeMap(ReadingSettings& settings, int mode) {
    return mode == kKeyModePicture ? settings.pictureKeyMap : settings.textKeyMap;
}

BOOL CKeyboardSettingDlg::OnInitDialog() {
    // The map as it is now is what the rows are compared with.
    if (owner) reference = ModeMap(owner->GetSettings(), mode);
    return CSettingsPage::OnInitDialog();
}

// Colours follow the current difference, not the history of edits: a key changed from function 120
// to 121 turns red, and setting it back to 120 makes it grey again.
void CKeyboardSettingDlg::UpdateItems() {
    CSettingsPage::UpdateItems();
    ReadingSettings* settings = Settings();
    if (!settings) return;
    const KeyMap& working = ModeMap(*settings, mode);
    for (const SettingsRow& row : Layout().rows) {
        int index = KeyMap::IndexOfKey(row.command);
        // Headings, and commands that are not keys (negative index), have no value to colour.
        CTextItem* item = row.kind == kRowSubPage && index >= 0 ? TextRowOf(row.command) : nullptr;
        if (item)
            item->SetValueColor(working.functions[index] == reference.functions[index] ? kKeyUnchangedColour
                                                                                       : kKeyChangedColour);
    }
}

bool CKeyboardSettingDlg::OnOwnCommand(int command) {
    ReadingSettings* settings = Settings();
    if (!settings) return false;
    KeyMap& working = ModeMap(*settings, mode);
    switch (command) {
    case IDOK:
        // Only the key map goes back to the engine.
        ModeMap(owner->GetSettings(), mode) = working;
        OnOK();
        return true;
    case kKeyDiscard: OnCancel(); return true;
    case kKeyDefaults:
        if (mode == kKeyModePicture)
            working.SetPictureDefaults();
        else
            working.SetTextDefaults();
        return true;
    case kMoreMenuCommand:
        ShowPopupMenu({{u"放弃修改", kMenuRowNormal, kKeyDiscard},
                       {u"默认设置", kMenuRowNormal, kKeyDefaults},
                       {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand}},
                      0, nullptr, this);
        return true;
    case kKeyRefreshA:
    case kKeyRefreshB: return true;
    }
    int index = KeyMap::IndexOfKey(command);
    if (index < 0) return false;
    // The function list gets the address of this key's slot in the working copy, so a choice made
    // there does not touch the engine's map.
    ShowKeyFunListDlg(owner, mode, &working.functions[index], this);
    FitToScreen();
    return true;
}

// ---- Launchers ---------------------------------------------------------------------

int ShowKeyboardSettingDlg(CReaderEngine* engine, int mode, CWnd* parent) {
    CKeyboardSettingDlg page(mode, parent);
    // OnInitDialog reads the reference map from the owner, so the owner has to be set before
    // DoModal.
    SetDialogOwner(&page, engine);
    return static_cast<int>(page.DoModal());
}

int ShowTextKeyboardSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return ShowKeyboardSettingDlg(engine, kKeyModeText, parent);
}

int ShowPictureKeyboardSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return ShowKeyboardSettingDlg(engine, kKeyModePicture, parent);
}
