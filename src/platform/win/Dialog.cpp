// Dialog windows: creation from an in-memory frame, the dialog's default procedure and
// the keyboard handling of dialog messages.

#include <cstring>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowManager.h"

namespace {

// Skips a menu or class field of a template: 0x0000 (none), 0xFFFF and an ordinal, or
// a NUL-terminated name. Returns null when the field runs past `end`.
const WORD* SkipNameOrOrdinal(const WORD* p, const WORD* end) {
    if (p >= end) return nullptr;
    if (*p == 0x0000) return p + 1;
    // The marker and its ordinal take two words. A result equal to `end` is passed on, since the
    // next reader checks the bound itself.
    if (*p == 0xFFFF) return p + 2 <= end ? p + 2 : nullptr;
    while (p < end && *p) ++p;
    return p < end ? p + 1 : nullptr;
}

// Frames are small: a template longer than this is not a frame.
constexpr size_t kMaxTemplateWords = 4096;

// A NUL-terminated name, or null when it runs past `end`.
const WORD* ReadName(const WORD* p, const WORD* end, std::u16string* name) {
    name->clear();
    for (; p < end && *p; ++p) name->push_back(static_cast<char16_t>(*p));
    return p < end ? p + 1 : nullptr;
}

// One control copied out of the template, so that all of it is parsed before any window is
// created.
struct ControlSpec {
    DLGITEMTEMPLATE item;
    std::u16string className;
    std::u16string text;
};

// One control of a template, or null when it is malformed.
const WORD* ReadControl(const WORD* p, const WORD* start, const WORD* end, ControlSpec* out) {
    // Counted in words from the template's start: a control that would begin at word 13 begins at
    // word 14.
    if ((p - start) % 2) ++p;  // DWORD boundary
    constexpr size_t kItemWords = sizeof(DLGITEMTEMPLATE) / sizeof(WORD);
    if (p + kItemWords > end) return nullptr;
    std::memcpy(&out->item, p, sizeof(DLGITEMTEMPLATE));
    p += kItemWords;
    if (p >= end || *p == 0xFFFF) return nullptr;  // predefined classes by number are not kept
    p = ReadName(p, end, &out->className);
    if (!p || p >= end) return nullptr;
    // A text given by ordinal is not looked up; the control gets an empty text.
    if (*p == 0xFFFF) {
        out->text.clear();
        p += 2;
    } else {
        p = ReadName(p, end, &out->text);
    }
    if (!p || p >= end) return nullptr;
    WORD extraBytes = *p++;
    // Creation data is skipped, rounded up to whole words: 3 bytes take (3 + 1) / 2 = 2 words.
    p += (extraBytes + 1) / 2;
    return p <= end ? p : nullptr;
}

// The template carries no length of its own, so kMaxTemplateWords bounds the walk. A null `p`
// marks failure and passes through every later step, so one test at the end is enough; on false
// the outputs may be partly filled.
bool ReadTemplate(LPCDLGTEMPLATEW t, std::u16string* caption, std::vector<ControlSpec>* controls) {
    const WORD* start = reinterpret_cast<const WORD*>(t);
    const WORD* end = start + kMaxTemplateWords;
    const WORD* p = reinterpret_cast<const WORD*>(t + 1);
    p = SkipNameOrOrdinal(p, end);           // menu
    if (p) p = SkipNameOrOrdinal(p, end);    // class
    if (p) p = ReadName(p, end, caption);
    if (p && (t->style & DS_SETFONT)) {      // point size and face
        std::u16string face;
        // The point size takes one word and is skipped; the face name is read only to get past it.
        p = p + 1 < end ? ReadName(p + 1, end, &face) : nullptr;
    }
    controls->assign(t->cdit, ControlSpec{});
    for (ControlSpec& c : *controls) {
        if (p) p = ReadControl(p, start, end, &c);
    }
    return p != nullptr;
}

// The template's controls, in order; false when one cannot be made.
bool CreateControls(HWND dialog, HINSTANCE instance, const std::vector<ControlSpec>& controls) {
    for (const ControlSpec& c : controls) {
        const DLGITEMTEMPLATE& i = c.item;
        // WS_CHILD is forced whatever the template says, the control's id travels in the menu
        // parameter, and position and size are passed on unconverted.
        HWND hwnd = CreateWindowExW(i.dwExtendedStyle, c.className.c_str(), c.text.c_str(), i.style | WS_CHILD, i.x,
                                    i.y, i.cx, i.cy, dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i.id)),
                                    instance, nullptr);
        // Creating a control can run window procedures that destroy the dialog, so the dialog is
        // looked up again after each one.
        if (!hwnd || !wm::Local(dialog)) return false;
    }
    return true;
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
    // The saved control may since have been destroyed or moved out of the dialog, so it counts
    // only while it is still a descendant.
    if (!target || !wm::IsDescendant(hwnd, target) || target == hwnd) target = FirstTabStop(w);
    SetFocus(target ? target : hwnd);
}

// For these messages the dialog procedure's return value is itself the answer, such as a brush.
// For others nonzero only means "handled", and the answer is in dlgMsgResult.
bool ReturnsDirectly(UINT message) {
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Asks the focused control whether it keeps the key. Backspace also stays with a control that
// takes characters, so it deletes text there instead of cancelling the dialog.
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
    std::vector<ControlSpec> controls;
    if (!t || !ReadTemplate(t, &caption, &controls)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent && !wm::LocalOrError(parent)) return nullptr;
    DWORD style = t->style;
    // Created without WS_VISIBLE, so that the dialog appears only after its controls exist and
    // WM_INITDIALOG has run.
    HWND hwnd = CreateWindowExW(t->dwExtendedStyle, WC_DIALOG, caption.c_str(), style & ~WS_VISIBLE, t->x,
                                t->y, t->cx, t->cy, parent, nullptr, instance, nullptr);
    WindowObject* w = wm::Local(hwnd);
    if (!w) return nullptr;
    // Set after creation, so the dialog procedure sees none of the messages sent while the window
    // is being created.
    w->dlgProc = proc;
    if (!CreateControls(hwnd, instance, controls)) {
        if (wm::Local(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    w = wm::Local(hwnd);
    if (!w) return nullptr;
    HWND first = FirstTabStop(w);
    LRESULT focusDefault = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!wm::Local(hwnd)) return nullptr;
    // A zero answer to WM_INITDIALOG means the procedure has placed the focus itself. An inactive
    // dialog is left alone here; its focus is set when WM_ACTIVATE arrives.
    if (focusDefault && first && wm::Local(first) && GetActiveWindow() == hwnd) SetFocus(first);
    if ((style & WS_VISIBLE) && wm::Local(hwnd)) ShowWindow(hwnd, SW_SHOW);
    // Showing the dialog can also end in its destruction, so a dead handle is not returned.
    return wm::Local(hwnd) ? hwnd : nullptr;
}

LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = wm::Local(hwnd);
    if (!w) return 0;
    if (w->dlgProc) {
        // Cleared so that an earlier message's result is not returned for this one. A nested
        // message to the same dialog clears it too, so a procedure must set its result after any
        // such call.
        w->dlgMsgResult = 0;
        INT_PTR handled = w->dlgProc(hwnd, message, wParam, lParam);
        // The procedure may have destroyed the window, which would leave the old pointer dangling.
        w = wm::Local(hwnd);
        if (handled) return ReturnsDirectly(message) || !w ? handled : w->dlgMsgResult;
        if (!w) return 0;
    }
    switch (message) {
    case WM_ACTIVATE:
        // Deactivation remembers the focused control and activation restores it; a minimized
        // dialog takes no focus.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && wm::IsDescendant(hwnd, focus)) w->dlgSavedFocus = focus;
        } else if (!w->minimized) {
            RestoreDialogFocus(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        // Moves the focus on only if there may be a control to take it; otherwise
        // RestoreDialogFocus would set it to this same window again.
        if (FirstTabStop(w) || (w->dlgSavedFocus && wm::IsDescendant(hwnd, w->dlgSavedFocus))) {
            RestoreDialogFocus(hwnd);
        }
        return 0;
    case WM_CLOSE:
        // Closing becomes a Cancel command, leaving it to the dialog procedure whether the window
        // is destroyed.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case WM_ERASEBKGND:
        wm::EraseWithBrush(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return 1;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// TRUE means the message has been dealt with, including translation and dispatch, so the caller
// must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !wm::Local(dialog)) return FALSE;
    if (msg->hwnd != dialog && !wm::IsDescendant(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && !FocusWantsKey(dialog, msg)) {
        UINT vk = static_cast<UINT>(msg->wParam);
        // Enter becomes IDOK, Escape and Backspace IDCANCEL. The command is sent whether or not
        // the dialog has a button with that id, and the key itself is not dispatched.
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
