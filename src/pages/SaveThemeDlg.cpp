/*
 * Asks for a theme name and, through SaveThemeAs, saves the engine's theme under it.
 * ShowSaveThemeDlg lends the page a file system for the name check and runs it modally; OnOK trims
 * and checks the text and closes only on an accepted name. The page lowers the input panel itself
 * on both ways out. The caller reads the name from the page object after DoModal has returned.
 */
#include "pages/SaveThemeDlg.h"

#include "books/FileSystem.h"
#include "controls/InputPanel.h"
#include "controls/MsgBoxWnd.h"
#include "books/FileProvider.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/Themes.h"
#include "pages/PageLaunchers.h"
#include "platform/shell/Shell.h"
#include "platform/win/WideString.h"

const WCHAR kBadThemeNameMessage[] =
    u"主题模板名称无效，请重新输入：名称不能为空，不能是 . 或 ..，不能含有 \\ / : * ? \" < > | 或控制字符，也不能过长。";

// Cuts from the end only: "Night " becomes "Night", while leading and inner spaces stay. A text of
// nothing but white space runs down to end 0 and gives an empty string.
std::u16string TrimTrailingSpace(const std::u16string& text) {
    size_t end = text.size();
    while (end > 0 && IsWideSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

IMPLEMENT_DYNAMIC(CSaveThemeDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CSaveThemeDlg, CBaseDialog)
    ON_EN_SETFOCUS(CSaveThemeDlg::kNameEditId, &CSaveThemeDlg::OnEditSetFocus)
    ON_EN_KILLFOCUS(CSaveThemeDlg::kNameEditId, &CSaveThemeDlg::OnEditKillFocus)
END_MESSAGE_MAP()

CSaveThemeDlg::CSaveThemeDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

CSaveThemeDlg::~CSaveThemeDlg() {
    // The font is this page's own, made in OnInitDialog; it stays null if the edit box was not
    // attached.
    if (editFont) DeleteObject(editFont);
}

BOOL CSaveThemeDlg::OnInitDialog() {
    if (!BeginStandardPage(scroll, title, u"请输入主题模板名")) return TRUE;
    scroll.SetScrollLock(true);
    if (edit.Attach(::GetDlgItem(m_hWnd, kNameEditId))) {
        // A name set before the page opens appears as the starting text.
        edit.SetWindowText(name.c_str());
        HDC dc = ::GetDC(m_hWnd);
        editFont = CreateSizedFont(dc, GetStdHeight(kStdHeightUIFont));
        ::ReleaseDC(m_hWnd, dc);
        edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(editFont), TRUE);
        PlaceEdit();
    }
    CreateStandardButtonBar(buttons, CToolbarPanel::kControlId);
    buttons.bar.SetButton(0, u"返 回", IDCANCEL);
    buttons.bar.SetButton(2, u"保 存", IDOK);
    scroll.Invalidate(TRUE);
    buttons.Invalidate(TRUE);
    if (edit.m_hWnd) edit.SetFocus();
    // FALSE tells the dialog manager that the focus has been set already, so it does not move it
    // to another control.
    return FALSE;
}

void CSaveThemeDlg::PlaceEdit() {
    RECT client;
    GetClientRect(&client);
    // The box starts two title-row heights down, with 10 pixels free on either side: a client 240
    // wide gives a box 220 wide.
    int top = client.top + 2 * GetStdHeight(kStdHeightTitleRow);
    edit.MoveWindow(10, top, client.right - client.left - 20, ScaleY(18), TRUE);
}

void CSaveThemeDlg::OnEditSetFocus() { RaiseInputPanelAboveBar(m_hWnd, GetStdHeight(kStdHeightButtonBar)); }

void CSaveThemeDlg::OnEditKillFocus() { SHSipPreference(m_hWnd, SIP_FORCEDOWN); }

bool CSaveThemeDlg::OnActivateHook(bool active) {
    bool result = CBaseDialog::OnActivateHook(active);
    SetInputMethodActive(m_hWnd, inputContext, active);
    return result;
}

void CSaveThemeDlg::OnOK() {
    CString text;
    // Without an edit box the text stays empty and goes through the same check.
    if (edit.m_hWnd) edit.GetWindowText(text);
    std::u16string typed = TrimTrailingSpace(text.GetString());
    bool accepted = fileSystem ? IsAcceptedThemeName(*fileSystem, typed.c_str()) : IsValidThemeName(typed.c_str());
    if (!accepted) {
        // Nothing may be written outside the themes folder: ask again.
        ShowMessageBox(owner, kBadThemeNameMessage, kMessageBoxOk);
        if (edit.m_hWnd) edit.SetFocus();
        return;
    }
    // The member changes only once the name is accepted, so a refused or cancelled entry leaves it
    // as it was.
    name = typed;
    SHSipPreference(m_hWnd, SIP_FORCEDOWN);
    CBaseDialog::OnOK();
}

void CSaveThemeDlg::OnCancel() {
    SHSipPreference(m_hWnd, SIP_FORCEDOWN);
    CBaseDialog::OnCancel();
}

HBITMAP CSaveThemeDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CSaveThemeDlg::Relayout() {
    if (!edit.m_hWnd) return;
    RelayoutStandardPage(&scroll, &buttons);
    PlaceEdit();
}

// ---- Launcher ----------------------------------------------------------------------

int ShowSaveThemeDlg(std::u16string* outName, CReaderEngine* engine, CWnd* parent) {
    // No owner: the page shows and goes without a transition.
    CSaveThemeDlg page(parent);
    if (engine && engine->GetProvider()) page.fileSystem = engine->GetProvider()->GetFileSystem();
    if (page.DoModal() != IDOK) return 0;
    if (outName) *outName = page.name;
    return 1;
}

void SaveThemeAs(CReaderEngine* engine, CWnd* parent) {
    std::u16string name;
    // The order of the tests matters: cancelling stops before SaveTheme and shows nothing, so the
    // message appears only when saving itself fails.
    if (engine && ShowSaveThemeDlg(&name, engine, parent) == 1 && !engine->SaveTheme(name.c_str()))
        ShowMessageBox(engine, u"保存主题模板失败！", kMessageBoxOk);
}
