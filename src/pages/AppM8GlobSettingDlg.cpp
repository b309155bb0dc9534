/*
 * Handles the M8 phone's switches and backlight level in the settings, and writes or removes the
 * program's entry under the shell's registry key. Page commands arrive in OnOwnCommand, which
 * flips a flag found in a table, stores the slider's level or calls one of the two entry methods.
 * Those show the result of WriteShellEntry and DeleteShellEntry, which work on the same key name
 * and so have to agree on it.
 */
#include "pages/AppM8GlobSettingDlg.h"

#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "controls/MsgBoxWnd.h"
#include "engine/ReaderEngine.h"
#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"
#include "platform/afx/WideFormat.h"
#include "platform/registry/WinReg.h"
#include "platform/win/DebugOutput.h"

namespace {

const WCHAR kShellKey[] = u"SOFTWARE\\Meizu\\MiniOneShell\\Main";
// Names the registry subkey, not the text the user sees, which is the DisplayName value. Changing
// it would leave an entry written under the old name out of DeleteShellEntry's reach.
const WCHAR kEntryName[] = u"Pagewright";
const WCHAR kProgramId[] = u"{6D3A1F52-8B4C-4E27-9A61-2C5B7E0D4F18}";
const WCHAR kBacklightKey[] = u"ControlPanel\\MyBacklight";

struct M8Switch {
    int command;
    bool ReadingSettings::*field;
};
// Pairs each switch's command with the flag it flips. A new row also needs its command inside one
// of the message map's ranges, or OnOwnCommand is not reached.
const M8Switch kM8Switches[] = {
    {993, &ReadingSettings::PressMExit},
    {998, &ReadingSettings::EnableMP},
    {1101, &ReadingSettings::ShowM8Caption},
};

// A string value with its terminating zero counted, as the registry expects it.
LONG SetStringValue(HKEY key, const WCHAR* name, const std::u16string& text) {
    // The size is in bytes, not characters: "Quillmere" has 9 characters, so (9 + 1) * 2 gives 20.
    DWORD bytes = DWORD((text.size() + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
}

LONG SetDwordValue(HKEY key, const WCHAR* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace

bool WriteShellEntry(CFileSystem& files) {
    HKEY shell = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kShellKey, 0, KEY_ALL_ACCESS, &shell) != ERROR_SUCCESS) return false;
    // RegCreateKeyExW opens a key that already exists with its old values, hence the delete. Its
    // result is ignored because having no old entry is normal.
    RegDeleteKeyW(shell, kEntryName);  // a stale entry goes first
    HKEY entry = nullptr;
    DWORD disposition = 0;
    bool created = RegCreateKeyExW(shell, kEntryName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                   &entry, &disposition) == ERROR_SUCCESS;
    if (created) {
        // Using &= lets the later values be written even after one fails, while a single failure
        // still makes the result false. The key is not removed in that case.
        bool written = SetStringValue(entry, u"DisplayName", u"Quillmere") == ERROR_SUCCESS;
        written &= SetStringValue(entry, u"ExecFileName", files.GetModulePath()) == ERROR_SUCCESS;
        written &= SetStringValue(entry, u"ProgramID", kProgramId) == ERROR_SUCCESS;
        written &= SetStringValue(entry, u"DefaultIcon", files.GetAppFolderPath(u"\\Pagewright.PNG")) == ERROR_SUCCESS;
        written &= SetDwordValue(entry, u"Order", 0) == ERROR_SUCCESS;
        // Page 1 and Order 0 go with the success message, which tells the user to look on the
        // second page, first row.
        written &= SetDwordValue(entry, u"Page", 1) == ERROR_SUCCESS;
        RegCloseKey(entry);
        created = written;
    }
    RegCloseKey(shell);
    return created;
}

// Also false when the shell's own key cannot be opened, so false does not prove that the entry is
// gone.
bool DeleteShellEntry() {
    HKEY shell = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kShellKey, 0, KEY_ALL_ACCESS, &shell) != ERROR_SUCCESS) return false;
    bool deleted = RegDeleteKeyW(shell, kEntryName) == ERROR_SUCCESS;
    RegCloseKey(shell);
    return deleted;
}

// Creates the key if it is not there yet. The success line in the debug output speaks of the key
// alone; the returned code is that of writing the value. The level is written as given, with no
// range check.
LONG SetBacklightBrightness(DWORD level) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kBacklightKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, &disposition);
    if (result != ERROR_SUCCESS) {
        OutputDebugStringW(FormatWide(u"RegCreateKeyExW failed with %d\n", int(result)).c_str());
        return result;
    }
    OutputDebugStringW(u"RegCreateKeyExW succeeded\n");
    result = SetDwordValue(key, u"Brightness", level);
    RegCloseKey(key);
    return result;
}

IMPLEMENT_DYNAMIC(CAppM8GlobSettingDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAppM8GlobSettingDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAppM8GlobSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kRegisterShellEntryCommand, kUnregisterShellEntryCommand, &CAppM8GlobSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(993, 998, &CAppM8GlobSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(kBacklightCommand, kBacklightCommand, &CAppM8GlobSettingDlg::OnPageCommand)
    ON_COMMAND_RANGE(1101, 1101, &CAppM8GlobSettingDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAppM8GlobSettingDlg::PageLayout() {
    static const SettingsPageLayout layout{
        kPageTemplate211, nullptr, {}, {PageButton{u"返 回", IDOK}},
    };
    return layout;
}

CAppM8GlobSettingDlg::CAppM8GlobSettingDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {
    // Whatever the slider gives is a level the settings file keeps.
    const IntRange& levels = GetSettingRange(kRangeBackLight);
    backLight.SetRange(levels.min, levels.max);
}

BOOL CAppM8GlobSettingDlg::OnInitDialog() {
    // The layout has no rows and so no slider bound to a field, which is why the level is loaded
    // by hand.
    if (owner) backLight.SetValue(owner->GetSettings().BackLight);
    return CSettingsPage::OnInitDialog();
}

bool CAppM8GlobSettingDlg::OnOwnCommand(int command) {
    ReadingSettings* settings = Settings();
    if (!settings) return true;
    for (const M8Switch& row : kM8Switches) {
        if (row.command == command) settings->*row.field = !(settings->*row.field);
    }
    // This changes the settings record alone; the device's registry value is the business of
    // SetBacklightBrightness.
    if (command == kBacklightCommand) settings->BackLight = backLight.GetValue();
    if (command == kRegisterShellEntryCommand) RegisterShellEntry();
    if (command == kUnregisterShellEntryCommand) UnregisterShellEntry();
    // IDOK is passed on as not handled, so that the back button keeps its usual effect.
    return command != IDOK;
}

void CAppM8GlobSettingDlg::RegisterShellEntry() {
    if (WriteShellEntry(*owner->GetProvider()->GetFileSystem()))
        ShowMessageBox(owner, u"注册成功,图标显示在桌面第二页的第一行！", kMessageBoxOk);
}

void CAppM8GlobSettingDlg::UnregisterShellEntry() {
    ShowMessageBox(owner, DeleteShellEntry() ? u"反注册成功！" : u"反注册失败！", kMessageBoxOk);
}

int ShowAppM8GlobSettingDlg(CReaderEngine* engine, CWnd* parent) {
    return RunOwnedPage<CAppM8GlobSettingDlg>(engine, parent);
}
