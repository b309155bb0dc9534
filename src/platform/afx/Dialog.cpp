/*
 * Builds dialogs at run time from registered frames and runs them modally or modeless. A template
 * id is looked up in the frame table, BuildTemplate turns the frame into the platform's binary
 * layout, and CreateFromFrame creates the window and binds it to the CDialog. AfxDlgProc then
 * forwards WM_INITDIALOG to OnInitDialog, while commands arrive through the message map. OnOK and
 * OnCancel both end in EndDialog, which stops the modal loop or hides a modeless window.
 */
#include "platform/afx/Dialog.h"

#include <cstring>
#include <map>
#include <vector>

#include "platform/afx/DialogFrame.h"
#include "platform/afx/WinApp.h"
#include "platform/shell/Shell.h"

namespace {

std::map<UINT, const DialogFrame*>& Frames() {
    // Created on first use, so registration works even during static initialisation, and never
    // deleted, so lookups stay valid during shutdown.
    static auto* frames = new std::map<UINT, const DialogFrame*>();
    return *frames;
}

void PushName(std::vector<WORD>& words, const WCHAR* name) {
    for (const WCHAR* c = name ? name : u""; *c; ++c) words.push_back(*c);
    words.push_back(0);
}

template <typename T>
void PushRecord(std::vector<WORD>& words, const T& record) {
    // Records are copied in whole WORDs, so their size must be even: one of 18 bytes takes nine
    // elements. Copying bytes also avoids writing through a misaligned pointer.
    size_t at = words.size();
    words.resize(at + sizeof(T) / sizeof(WORD));
    std::memcpy(words.data() + at, &record, sizeof(T));
}

// The platform's in-memory template: the header, no menu, no class, the caption, then
// each control on a DWORD boundary with its class, no text and no creation data.
std::vector<WORD> BuildTemplate(const DialogFrame& frame) {
    std::vector<WORD> words;
    WORD count = static_cast<WORD>(frame.controls ? frame.controlCount : 0);
    // A frame carries no font, so the template has none either.
    DWORD style = frame.style & ~static_cast<DWORD>(DS_SETFONT);
    PushRecord(words, DLGTEMPLATE{style, frame.exStyle, count, frame.x, frame.y, frame.cx, frame.cy});
    words.push_back(0);  // menu
    words.push_back(0);  // class
    PushName(words, frame.caption);
    for (WORD i = 0; i < count; ++i) {
        const DialogControl& c = frame.controls[i];
        // An odd count of WORDs ends halfway through a DWORD. After 13 words, for example, one
        // filler brings the next control to word 14, byte 28.
        if (words.size() % 2) words.push_back(0);
        PushRecord(words, DLGITEMTEMPLATE{c.style, 0, c.x, c.y, c.cx, c.cy, static_cast<WORD>(c.id)});
        PushName(words, c.className);
        PushName(words, u"");
        words.push_back(0);  // creation data
    }
    return words;
}

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // FALSE leaves every other message to the platform's default dialog handling; for
    // WM_INITDIALOG the result tells it whether to set the initial focus.
    if (message != WM_INITDIALOG) return FALSE;
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    CDialog* dialog = w && w->IsKindOf(RUNTIME_CLASS(CDialog)) ? static_cast<CDialog*>(w) : nullptr;
    return dialog ? dialog->OnInitDialog() : TRUE;
}

}  // namespace

void AfxRegisterDialogFrames(const DialogFrame* frames, size_t count) {
    for (size_t i = 0; frames && i < count; ++i) Frames()[frames[i].id] = &frames[i];
}

const DialogFrame* AfxFindDialogFrame(UINT id) {
    auto it = Frames().find(id);
    return it == Frames().end() ? nullptr : it->second;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromFrame(const DialogFrame* frame, HWND owner) {
    std::vector<WORD> words = BuildTemplate(*frame);
    // The hook must surround the creation call, because WM_INITDIALOG arrives before that call
    // returns and AfxDlgProc finds the object by its handle. The final comparison confirms that
    // this object received the window.
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                             owner, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    return hwnd && m_hWnd == hwnd ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
    const DialogFrame* frame = AfxFindDialogFrame(m_nIDHelp);
    // An object that already has a window is refused just like an unknown id, so one CDialog never
    // serves two windows.
    if (!frame || m_hWnd) return -1;
    HWND owner = GetSafeOwner(m_pParentWnd);
    bool enableOwner = false;
    // Only an owner that was enabled is disabled and later restored. One that was already
    // disabled, for instance by an outer dialog, stays that way.
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        enableOwner = true;
    }
    m_nModalResult = -1;
    // Set before creation so that EndDialog, called from OnInitDialog, takes the modal path; the
    // loop is then skipped if the flag has been cleared. The preset result of -1 stands if
    // creation fails.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateFromFrame(frame, owner) && (m_nFlags & WF_CONTINUEMODAL)) RunModalLoop(MLF_SHOWONIDLE);
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The owner comes back before this window goes, so activation returns to it.
    if (enableOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    const DialogFrame* frame = AfxFindDialogFrame(nIDTemplate);
    if (!frame || m_hWnd) return FALSE;
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromFrame(frame, pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
        return;
    }
    // A modeless dialog is put away, to be destroyed by its owner.
    m_nModalResult = nResult;
    if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Only keyboard and mouse messages are offered to the dialog's keyboard handling, and only
    // after the base class has declined them.
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    return input && m_hWnd ? ::IsDialogMessageW(m_hWnd, pMsg) : FALSE;
}

void CDialog::OnSettingChange(UINT uFlags, LPCWSTR lpszSection) {
    // A dialog sized by the shell is sized again when the screen turns or the input
    // panel moves.
    SHHandleWMSettingChange(m_hWnd, uFlags, reinterpret_cast<LPARAM>(lpszSection), nullptr);
    Default();
}
