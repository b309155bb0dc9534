// Dialog windows: creation from an in-memory frame, the dialog's default procedure and
// the keyboard handling of dialog messages.

#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowManager.h"

namespace {

// Skips a menu or class field of a template: 0x0000 (none), 0xFFFF and an ordinal, or
// a NUL-terminated name. Returns null when the field runs past `end`.
const WORD* SkipNameOrOrdinal(const WORD* p, const WORD* end) {
    if (p >= end) return nullptr;
    if (*p == 0x0000) return p + 1;
    if (*p == 0xFFFF) return p + 2 <= end ? p + 2 : nullptr;
    while (p < end && *p) ++p;
    return p < end ? p + 1 : nullptr;
}

// Frames are small: a caption longer than this is not a caption.
constexpr size_t kMaxTemplateWords = 4096;

bool ReadCaption(LPCDLGTEMPLATEW t, std::u16string* caption) {
    const WORD* p = reinterpret_cast<const WORD*>(t + 1);
    const WORD* end = p + kMaxTemplateWords;
    p = SkipNameOrOrdinal(p, end);           // menu
    if (p) p = SkipNameOrOrdinal(p, end);    // class
    if (!p) return false;
    caption->clear();
    for (; p < end && *p; ++p) caption->push_back(static_cast<char16_t>(*p));
    return p < end;
}

HWND FirstTabStop(WindowObject* dialog) {
    for (HWND child : dialog->children) {
        WindowObject* c = wm::Local(child);
        if (c && (c->style & WS_TABSTOP) && c->IsVisibleSelf() && c->IsEnabledSelf()) return child;
    }
    return nullptr;
}

// Gives the focus back to the control that had it when the dialog was last active, or
// to its first tab stop; a dialog without either keeps the focus itself.
void RestoreDialogFocus(HWND hwnd) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return;
    HWND target = w->dlgSavedFocus;
    if (!target || !wm::IsDescendant(hwnd, target) || target == hwnd) target = FirstTabStop(w);
    SetFocus(target ? target : hwnd);
}

bool ReturnsDirectly(UINT message) {
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

bool FocusWantsKey(HWND dialog, const MSG* msg) {
    HWND focus = GetFocus();
    if (!focus || focus == dialog || !wm::IsDescendant(dialog, focus)) return false;
    LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return true;
    return msg->wParam == VK_BACK && (code & DLGC_WANTCHARS);
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc,
                                LPARAM initParam) {
    std::u16string caption;
    if (!t || t->cdit != 0 || !ReadCaption(t, &caption)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent && !wm::LocalOrError(parent)) return nullptr;
    DWORD style = t->style;
    HWND hwnd = CreateWindowExW(t->dwExtendedStyle, WC_DIALOG, caption.c_str(), style & ~WS_VISIBLE, t->x,
                                t->y, t->cx, t->cy, parent, nullptr, instance, nullptr);
    WindowObject* w = wm::Local(hwnd);
    if (!w) return nullptr;
    w->dlgProc = proc;
    HWND first = FirstTabStop(w);
    LRESULT focusDefault = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!wm::Local(hwnd)) return nullptr;
    if (focusDefault && first && wm::Local(first) && GetActiveWindow() == hwnd) SetFocus(first);
    if ((style & WS_VISIBLE) && wm::Local(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return wm::Local(hwnd) ? hwnd : nullptr;
}

LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return 0;
    if (w->dlgProc) {
        w->dlgMsgResult = 0;
        INT_PTR handled = w->dlgProc(hwnd, message, wParam, lParam);
        w = wm::Local(hwnd);
        if (handled) return ReturnsDirectly(message) || !w ? handled : w->dlgMsgResult;
        if (!w) return 0;
    }
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && wm::IsDescendant(hwnd, focus)) w->dlgSavedFocus = focus;
        } else if (!w->minimized) {
            RestoreDialogFocus(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        if (FirstTabStop(w) || (w->dlgSavedFocus && wm::IsDescendant(hwnd, w->dlgSavedFocus))) {
            RestoreDialogFocus(hwnd);
        }
        return 0;
    case WM_CLOSE:
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case WM_ERASEBKGND:
        wm::EraseWithBrush(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return 1;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !wm::Local(dialog)) return FALSE;
    if (msg->hwnd != dialog && !wm::IsDescendant(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && !FocusWantsKey(dialog, msg)) {
        UINT vk = static_cast<UINT>(msg->wParam);
        int command = vk == VK_RETURN ? IDOK : (vk == VK_ESCAPE || vk == VK_BACK) ? IDCANCEL : 0;
        if (command) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}
