#include "pages/FileAssDlg.h"

#include <algorithm>
#include <string>

#include "books/FileSystem.h"
#include "books/Paths.h"
#include "controls/MsgBoxWnd.h"
#include "controls/ScreenMetrics.h"
#include "pages/PageLaunchers.h"
#include "platform/registry/WinReg.h"
#include "platform/win/WideString.h"

namespace {

// ---- The registry entries --------------------------------------------------------------

// Every key of ours keeps its string under this literal value name.
constexpr WCHAR kValueName[] = u"Default";
// The most a value of ours is read into; anything longer is not ours.
constexpr DWORD kValueBufferBytes = 260;
constexpr WCHAR kIconKey[] = u"DefaultIcon";
constexpr WCHAR kCommandKey[] = u"shell\\open\\command";

std::u16string ProgramIdentifier(const WCHAR* extension) { return u"Pagewright" + std::u16string(extension); }

// A key handle closed when it goes.
struct OpenKey {
    HKEY key = nullptr;
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
};

bool CreateKey(HKEY parent, const WCHAR* name, OpenKey* out) {
    return RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &out->key,
                           nullptr) == ERROR_SUCCESS;
}

// Stored with its terminating zero.
bool SetDefaultString(HKEY key, const std::u16string& text) {
    return RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

bool CreateKeyWithDefault(HKEY parent, const WCHAR* name, const std::u16string& text) {
    OpenKey key;
    return CreateKey(parent, name, &key) && SetDefaultString(key.key, text);
}

// A key that is not there is as good as deleted.
bool DeleteKeyIfThere(HKEY parent, const WCHAR* name) {
    LSTATUS result = RegDeleteKeyW(parent, name);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

// The key's "Default" names this program's identifier of the extension. Only a string
// that fits the buffer can; it is cut at its first zero, or at its end when it has none.
bool NamesOurIdentifier(HKEY key, const WCHAR* extension) {
    WCHAR data[kValueBufferBytes / sizeof(WCHAR)] = {};
    DWORD type = REG_NONE, size = sizeof data;
    if (RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    const WCHAR* end = std::find(data, data + std::min<DWORD>(size, sizeof data) / sizeof(WCHAR), u'\0');
    return AsciiEqualNoCase(std::u16string_view(data, size_t(end - data)), ProgramIdentifier(extension));
}

bool WriteAssociation(const WCHAR* extension, const std::u16string& identifier, const std::u16string* icon,
                      const std::u16string& command) {
    if (!CreateKeyWithDefault(HKEY_CLASSES_ROOT, extension, identifier)) return false;
    OpenKey program;
    if (!CreateKey(HKEY_CLASSES_ROOT, identifier.c_str(), &program)) return false;
    if (!DeleteKeyIfThere(program.key, kIconKey) || !DeleteKeyIfThere(program.key, kCommandKey)) return false;
    if (icon && !CreateKeyWithDefault(program.key, kIconKey, *icon)) return false;
    return CreateKeyWithDefault(program.key, kCommandKey, command);
}

// Opens only what is there, so that switching off a type never seen before leaves no
// empty keys; another program's association of the extension is left alone.
bool RemoveAssociation(const WCHAR* extension, const std::u16string& identifier) {
    {
        OpenKey key;
        LSTATUS opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, extension, 0, KEY_ALL_ACCESS, &key.key);
        if (opened == ERROR_SUCCESS) {
            if (NamesOurIdentifier(key.key, extension) && RegDeleteValueW(key.key, kValueName) != ERROR_SUCCESS)
                return false;
        } else if (opened != ERROR_FILE_NOT_FOUND) {
            return false;
        }
    }
    OpenKey program;
    LSTATUS opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, identifier.c_str(), 0, KEY_ALL_ACCESS, &program.key);
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    return opened == ERROR_SUCCESS && DeleteKeyIfThere(program.key, kIconKey) &&
           DeleteKeyIfThere(program.key, kCommandKey);
}

// ---- The page's rows -------------------------------------------------------------------

struct FileTypeRow {
    const WCHAR* caption;
    const WCHAR* extension;
    bool book;  // under "小说格式", shown only when the book test takes it
};

// In command order from kFileAssFirstType.
constexpr FileTypeRow kTypeRows[CFileAssDlg::kTypeCount] = {
    {u"TXT", u".txt", true},   {u"UMD", u".umd", true},   {u"CHM", u".chm", true},  {u"HTML", u".html", true},
    {u"ZIP", u".zip", true},   {u"PDB", u".pdb", true},   {u"RAR", u".rar", true},  {u"BMP", u".bmp", false},
    {u"GIF", u".gif", false},  {u"JPG", u".jpg", false},  {u"PNG", u".png", false},
};
constexpr int kHtmlRow = 3;
// The HTML row writes this one too.
constexpr WCHAR kHtmlAlias[] = u".htm";

constexpr WCHAR kDoneMessage[] = u"处理完毕！";
constexpr WCHAR kFailedMessage[] = u"关联失败！";

}  // namespace

int IsAssociableFileType(const WCHAR* extension) {
    return extension && (IsTextBookFile(extension) || IsPictureBookFile(extension));
}

int IsFileTypeRegistered(const WCHAR* extension) {
    if (!extension || !*extension) return 0;
    OpenKey key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, extension, 0, KEY_READ, &key.key) != ERROR_SUCCESS) return 0;
    return NamesOurIdentifier(key.key, extension);
}

int RegisterFileType(const WCHAR* extension, bool withIcon, bool doRegister) {
    if (!IsAssociableFileType(extension)) return 0;
    std::u16string identifier = ProgramIdentifier(extension);
    if (!doRegister) return RemoveAssociation(extension, identifier);
    std::u16string module = CFileSystem().GetModulePath();
    if (module.empty()) return 0;
    std::u16string icon = module + u",0";
    std::u16string command = u"\"" + module + u"\" %1";
    return WriteAssociation(extension, identifier, withIcon ? &icon : nullptr, command);
}

// ---- The page --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileAssDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CFileAssDlg, CBaseDialog)
    ON_WM_SIZE()
    ON_COMMAND_RANGE(kFileAssIconOption, kFileAssLastType, &CFileAssDlg::OnSwitchCommand)
    ON_COMMAND(kFileAssApply, &CFileAssDlg::OnApply)
END_MESSAGE_MAP()

CFileAssDlg::CFileAssDlg(CWnd* parent) : CBaseDialog(kPageTemplate211, parent) {
    iconRow.SetChecked(true);
    for (CTextItem& row : typeRows) row.SetChecked(true);
}

CTextItem& CFileAssDlg::GetSwitchRow(int command) {
    if (command >= kFileAssFirstType && command <= kFileAssLastType) return typeRows[command - kFileAssFirstType];
    return iconRow;
}

BOOL CFileAssDlg::OnInitDialog() {
    if (!BeginStandardPage(list, title, u"注册选项")) return TRUE;
    const int headingHeight = GetStdHeight(kStdHeightTitleRow);
    iconRow.SetCaption(u"显示Quillmere图标");
    iconRow.ShowArrow(false);
    AddStandardRow(list, iconRow, kFileAssIconOption);
    bookHeading.SetTitle(u"小说格式");
    AddStandardRow(list, bookHeading, 0, headingHeight);
    AddTypeRows(true);
    pictureHeading.SetTitle(u"图片格式");
    AddStandardRow(list, pictureHeading, 0, headingHeight);
    AddTypeRows(false);
    CreateStandardButtonBar(bottomBar, CToolbarPanel::kControlId);
    bottomBar.bar.SetButton(0, u"返 回", IDOK);
    bottomBar.bar.SetButton(2, u"关 联", kFileAssApply);
    ReadStates();
    FinishStandardPage(list, &bottomBar, &iconRow, kLockWhenRowsFit);
    return TRUE;
}

void CFileAssDlg::AddTypeRows(bool books) {
    for (int i = 0; i < kTypeCount; ++i) {
        const FileTypeRow& type = kTypeRows[i];
        if (type.book != books) continue;
        typeRows[i].SetCaption(type.caption);
        typeRows[i].ShowArrow(false);
        // A book type the reader does not open (PDB, RAR) gets no row.
        if (!books || IsTextBookFile(type.extension)) AddStandardRow(list, typeRows[i], kFileAssFirstType + i);
    }
}

HBITMAP CFileAssDlg::CreateSnapshot() { return RenderSnapshot(&list, &bottomBar, nullptr); }

void CFileAssDlg::Relayout() { RelayoutStandardPage(&list, &bottomBar); }

void CFileAssDlg::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

void CFileAssDlg::ReadStates() {
    // Rows left out of the list (their type is not a book type) are read too: they
    // stay visible items, and their writes do nothing.
    for (int i = 0; i < kTypeCount; ++i)
        if (typeRows[i].IsVisible()) typeRows[i].SetChecked(IsFileTypeRegistered(kTypeRows[i].extension));
    UpdateSwitchImages();
}

void CFileAssDlg::UpdateSwitchImages() {
    auto show = [](CTextItem& row) { row.SetCheckState(row.IsChecked() ? kCheckSwitchOn : kCheckSwitchOff); };
    show(iconRow);
    for (CTextItem& row : typeRows) show(row);
    if (list.m_hWnd) list.Invalidate(FALSE);
}

void CFileAssDlg::OnSwitchCommand(UINT command) {
    CTextItem& row = GetSwitchRow(int(command));
    row.SetChecked(!row.IsChecked());
    UpdateSwitchImages();
    FitToScreen();
}

bool CFileAssDlg::ApplyStates() {
    bool withIcon = iconRow.IsChecked();
    bool allDone = true;
    for (int i = 0; i < kTypeCount; ++i) {
        const WCHAR* extension = kTypeRows[i].extension;
        if (!typeRows[i].IsVisible() || !IsAssociableFileType(extension)) continue;
        allDone &= RegisterFileType(extension, withIcon, typeRows[i].IsChecked()) != 0;
    }
    allDone &= RegisterFileType(kHtmlAlias, withIcon, typeRows[kHtmlRow].IsChecked()) != 0;
    return allDone;
}

void CFileAssDlg::OnApply() {
    if (ApplyStates()) {
        ShowMessageBox(GetOwnerView(), kDoneMessage, kMessageBoxOk);
    } else {
        // The switches show what the registry holds now, not what was asked for.
        ReadStates();
        ShowMessageBox(GetOwnerView(), kFailedMessage, kMessageBoxOk);
    }
    FitToScreen();
}

int ShowFileAssDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CFileAssDlg>(engine, parent); }
