/*
 * Implements a single-line text box on UTF-16 text, with selection, scrolling and a self-drawn
 * blinking caret. EditProc finds the window's EditState and dispatches to helpers: edits run
 * through ReplaceSelection, which applies the limits and mirrors the text to the system, then
 * through Changed, which redraws and notifies the parent. Positions are converted to and from
 * pixels by a Layout measured afresh for each use. Since notifications can destroy the window,
 * they come last, or the state is looked up again after them. CEdit only wraps the messages.
 */
#include "platform/afx/Edit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afx/StandardControl.h"

namespace {

constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretBlinkMs = 500;
constexpr UINT kDefaultLimit = 30000;
constexpr UINT kNoLimit = 0x7FFFFFFE;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The anchor and caret are indexes in UTF-16 units, between zero and the text's length, and must
// lie on character boundaries. Code that replaces the text must reset both, because they index
// directly into the measured extents.
struct EditState {
    std::u16string text;
    int anchor = 0;  // the selection runs from the anchor to the caret
    int caret = 0;
    int scroll = 0;  // pixels of text scrolled out at the left
    UINT limit = kDefaultLimit;
    HFONT font = nullptr;
    bool focused = false;
    bool caretShown = false;
    bool selecting = false;  // the pen went down in the control and is still down
    bool modified = false;
    char16_t pendingHigh = 0;  // the first half of a surrogate pair being typed

    int Start() const { return std::min(anchor, caret); }
    int End() const { return std::max(anchor, caret); }
    bool HasSelection() const { return anchor != caret; }
    int Length() const { return static_cast<int>(text.size()); }
};

EditState* StateOf(HWND hwnd) { return ControlStates<EditState>::Of(hwnd); }

// A caret position never splits a surrogate pair.
int Snap(const EditState& s, int i) {
    i = std::clamp(i, 0, s.Length());
    // With a single surrogate pair as the text, index 1 falls between its halves and becomes 0;
    // indexes 0 and 2 stay.
    if (i > 0 && i < s.Length() && IsLowSurrogate(s.text[i]) && IsHighSurrogate(s.text[i - 1])) --i;
    return i;
}
// Stepping back one unit into the middle of a pair is corrected by Snap, so from 2 after a pair
// the result is 0, not 1.
int PrevBoundary(const EditState& s, int i) { return i <= 0 ? 0 : Snap(s, i - 1); }
int NextBoundary(const EditState& s, int i) {
    if (i >= s.Length()) return s.Length();
    return i + (IsHighSurrogate(s.text[i]) && i + 1 < s.Length() && IsLowSurrogate(s.text[i + 1]) ? 2 : 1);
}

// Where the text goes: the client area less the border and a margin, the text's cell,
// and the extent before every character.
struct Layout {
    RECT area{0, 0, 0, 0};
    int top = 0;
    int height = 0;
    int caretWidth = 1;
    std::vector<int> x;  // x[i]: extent of the first i units

    int Width() const { return area.right - area.left; }
    // Room for the text with the caret after it.
    int Room() const { return std::max(0, Width() - caretWidth); }
};

// A snapshot of the current text, font, style and window size. It must be taken again after any of
// them changes, since its extents are indexed by text position.
Layout LayoutOf(HWND hwnd, const EditState& s) {
    Layout l;
    FontMeasure measure(s.font);
    const TEXTMETRICW& tm = measure.Metrics();
    RECT client{};
    GetClientRect(hwnd, &client);
    int border = (StyleOf(hwnd) & WS_BORDER) ? 1 : 0;
    // Both sizes grow with the font: a 16-pixel text height gives a margin of 3 and a caret 1
    // wide, a height of 24 gives 4 and 2.
    int margin = tm.tmHeight / 8 + 1;
    l.area = RECT{client.left + border + margin, client.top + border, client.right - border - margin,
                  client.bottom - border};
    l.height = tm.tmHeight;
    // Centres the line vertically; text taller than the area starts at its top instead of above
    // it.
    l.top = l.area.top + std::max(0, (static_cast<int>(l.area.bottom - l.area.top) - l.height) / 2);
    l.caretWidth = std::max(1, static_cast<int>((tm.tmHeight + 8) / 16));
    l.x = measure.Extents(s.text);
    return l;
}

// With the area starting at 4, an extent of 50 and a scroll of 20, the character is drawn at 34.
// Text scrolled out gives values left of the area.
int CaretX(const Layout& l, const EditState& s, int i) { return l.area.left + l.x[i] - s.scroll; }

// Keeps the caret in view (ES_AUTOHSCROLL), and no more text out at the left than needed.
void ScrollToCaret(HWND hwnd, EditState& s, const Layout& l) {
    if (!(StyleOf(hwnd) & ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    int at = l.x[s.caret];
    // The first two steps bring the caret in from the left or right: with room for 100 pixels, a
    // caret at 130 scrolls to 30. The last takes back unused space: if the text then shrinks to
    // 110, the scroll drops to 10.
    if (at < s.scroll) s.scroll = at;
    if (at - s.scroll > l.Room()) s.scroll = at - l.Room();
    int total = l.x.back();
    if (total - s.scroll < l.Room()) s.scroll = std::max(0, total - l.Room());
}

// The character boundary nearest a client x.
int BoundaryAt(const EditState& s, const Layout& l, int clientX) {
    int target = clientX - l.area.left + s.scroll;
    int best = 0;
    for (int i = 0; i <= s.Length(); i = NextBoundary(s, i)) {
        // The strict comparison keeps the earlier boundary on a tie: with extents 0, 8 and 16, a
        // target of 12 gives index 1.
        if (std::abs(l.x[i] - target) < std::abs(l.x[best] - target)) best = i;
        // NextBoundary stays at the length once it gets there, so without this exit the loop would
        // never end.
        if (i == s.Length()) break;
    }
    return best;
}

// After the caret moved or the text changed: caret in view and lit, the control redrawn.
void Refresh(HWND hwnd, EditState& s) {
    ScrollToCaret(hwnd, s, LayoutOf(hwnd, s));
    if (s.focused) {
        s.caretShown = true;
        // Setting the timer under the same id restarts it, so the caret stays lit for a full
        // interval after each keystroke or move.
        SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void MirrorWindowText(HWND hwnd, const EditState& s) {
    // Goes straight to the default procedure, which keeps the copy that WM_GETTEXT answers from.
    // Sending WM_SETTEXT to the window would come back into SetText and reset the caret and the
    // modified flag.
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
}

// The insertion cut to the limit and, without ES_AUTOHSCROLL, to what fits in the
// control; never inside a surrogate pair.
std::u16string Fitted(HWND hwnd, const EditState& s, std::u16string insert, bool* cut) {
    // The selection is about to be replaced, so its length counts as free. With a limit of 10, 8
    // units of text and 3 selected, 5 are kept and at most 5 can be inserted.
    size_t kept = static_cast<size_t>(s.Length() - (s.End() - s.Start()));
    // The limit can be lowered below the text already present; the comparison keeps the unsigned
    // subtraction from wrapping.
    size_t room = s.limit > kept ? s.limit - kept : 0;
    auto trimTo = [&](size_t n) {
        if (n > 0 && n < insert.size() && IsLowSurrogate(insert[n]) && IsHighSurrogate(insert[n - 1])) --n;
        insert.resize(n);
        *cut = true;
    };
    if (insert.size() > room) trimTo(room);
    if (!(StyleOf(hwnd) & ES_AUTOHSCROLL) && !insert.empty()) {
        Layout l = LayoutOf(hwnd, s);
        FontMeasure measure(s.font);
        std::u16string head = s.text.substr(0, s.Start()), tail = s.text.substr(s.End());
        // Measures the whole resulting line and drops units from the end of the insertion until it
        // fits, possibly down to nothing. The text around the selection is never shortened.
        while (!insert.empty() && measure.Width(head + insert + tail) > l.Room()) {
            trimTo(insert.size() - 1);
        }
    }
    return insert;
}

// Replaces the selection; the caret follows the new text. Returns whether the text changed.
bool ReplaceSelection(HWND hwnd, EditState& s, const std::u16string& insert, bool* cut) {
    std::u16string fitted = Fitted(hwnd, s, insert, cut);
    // An empty insertion still counts as a change when something is selected: that is how deletion
    // works.
    if (fitted.empty() && !s.HasSelection()) return false;
    int start = s.Start();
    s.text.replace(static_cast<size_t>(start), static_cast<size_t>(s.End() - start), fitted);
    s.caret = s.anchor = start + static_cast<int>(fitted.size());
    s.modified = true;
    MirrorWindowText(hwnd, s);
    return true;
}

// Tells the parent about an edit made through the control; the state may be gone after.
void Changed(HWND hwnd, EditState& s, bool changed, bool cut) {
    // The redraw uses the state, so it precedes the notifications. After each of those the parent
    // may have destroyed the window, hence the repeated IsWindow checks.
    Refresh(hwnd, s);
    if (cut) NotifyParent(hwnd, EN_MAXTEXT);
    if (changed && IsWindow(hwnd)) {
        NotifyParent(hwnd, EN_UPDATE);
        if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    }
}

void UserReplace(HWND hwnd, EditState& s, const std::u16string& insert) {
    bool cut = false;
    bool changed = ReplaceSelection(hwnd, s, insert, &cut);
    Changed(hwnd, s, changed, cut);
}

void UserDelete(HWND hwnd, EditState& s, bool forward) {
    if (!s.HasSelection()) {
        // Without a selection, moving only the caret selects the neighbouring character, which is
        // then replaced by nothing. Backspace at 3 selects 2 to 3; at the start of the text the
        // caret cannot move, so nothing is deleted.
        if (forward) s.caret = NextBoundary(s, s.caret);
        else s.caret = PrevBoundary(s, s.caret);
    }
    UserReplace(hwnd, s, std::u16string());
}

bool IsReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void OnChar(HWND hwnd, EditState& s, WCHAR ch) {
    if (IsReadOnly(hwnd)) return;
    if (ch == VK_BACK) {
        s.pendingHigh = 0;
        UserDelete(hwnd, s, false);
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;  // Enter, Escape, Tab and the like are the dialog's
    // Characters outside the basic plane arrive as two messages. The first half waits until the
    // second comes, so the text never holds half a typed character.
    if (IsHighSurrogate(ch)) {
        s.pendingHigh = ch;
        return;
    }
    std::u16string insert;
    if (IsLowSurrogate(ch)) {
        // A second half without its first is dropped.
        if (!s.pendingHigh) return;
        insert = {s.pendingHigh, ch};
    } else {
        insert = {ch};
    }
    // Cleared before the edit, since the state may not survive the notifications. This also
    // discards a waiting half when an ordinary character follows it.
    s.pendingHigh = 0;
    UserReplace(hwnd, s, insert);
}

bool OnKeyDown(HWND hwnd, EditState& s, UINT vk) {
    switch (vk) {
    // With a selection, the arrow keys go to its edge without a further step: for 2 to 5, Left
    // gives 2 and Right gives 5.
    case VK_LEFT: s.caret = s.HasSelection() ? s.Start() : PrevBoundary(s, s.caret); break;
    case VK_RIGHT: s.caret = s.HasSelection() ? s.End() : NextBoundary(s, s.caret); break;
    case VK_HOME: s.caret = 0; break;
    case VK_END: s.caret = s.Length(); break;
    case VK_DELETE:
        // Delete is consumed even when the control is read-only, so it never reaches the default
        // handling.
        if (!IsReadOnly(hwnd)) UserDelete(hwnd, s, true);
        return true;
    default: return false;
    }
    s.anchor = s.caret;
    Refresh(hwnd, s);
    return true;
}

// The parent's colours, or the system's when it has none.
HBRUSH AskColours(HWND hwnd, HDC dc) {
    // Read-only and disabled controls both ask for static colours, but only a disabled one gets
    // grey text by default.
    bool dim = IsReadOnly(hwnd) || !IsWindowEnabled(hwnd);
    int text = IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    return AskParentColours(hwnd, dc, dim ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, text, dim ? COLOR_STATIC : COLOR_WINDOW);
}

void DrawRun(HDC dc, const EditState& s, const Layout& l, int from, int to) {
    if (to > from) ExtTextOutW(dc, CaretX(l, s, from), l.top, 0, nullptr, s.text.c_str() + from, UINT(to - from), nullptr);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH background = AskColours(hwnd, dc);
    // Looked up after the parent was asked for colours, because its handler may have destroyed the
    // control.
    EditState* s = StateOf(hwnd);
    if (!dc || !s) {
        EndPaint(hwnd, &ps);
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, background);
    if (StyleOf(hwnd) & WS_BORDER) FillFrame(dc, client, 1, GetSysColorBrush(COLOR_WINDOWFRAME));

    Layout l = LayoutOf(hwnd, *s);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    IntersectClipRect(dc, l.area.left, l.area.top, l.area.right, l.area.bottom);
    SetBkMode(dc, TRANSPARENT);
    bool showSelection = s->HasSelection() && (s->focused || (StyleOf(hwnd) & ES_NOHIDESEL));
    // With no selection to show, both bounds equal the length, so the first run draws the whole
    // text and the second is empty. Otherwise the two runs are the parts before and after the
    // highlight.
    int a = showSelection ? s->Start() : s->Length(), b = showSelection ? s->End() : s->Length();
    DrawRun(dc, *s, l, 0, a);
    DrawRun(dc, *s, l, b, s->Length());
    if (showSelection) {
        RECT band{CaretX(l, *s, a), l.top, CaretX(l, *s, b), l.top + l.height};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawRun(dc, *s, l, a, b);
        SetTextColor(dc, oldText);
    }
    if (s->focused && s->caretShown) {
        // Inverting the pixels keeps the caret visible on both plain and highlighted backgrounds.
        // It is drawn last so that text does not cover it.
        PatBlt(dc, CaretX(l, *s, s->caret), l.top, l.caretWidth, l.height, DSTINVERT);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Replacing the text from the program also sends EN_UPDATE and EN_CHANGE, but leaves the modified
// flag clear and does not apply the length limit.
void SetText(HWND hwnd, EditState& s, const WCHAR* text) {
    s.text = text ? text : u"";
    s.caret = s.anchor = 0;
    s.scroll = 0;
    s.modified = false;
    s.pendingHigh = 0;
    MirrorWindowText(hwnd, s);
    Changed(hwnd, s, true, false);
}

void SetSelection(HWND hwnd, EditState& s, int start, int end) {
    // A start of -1 only drops the selection, leaving the caret in place. Other negative values
    // mean the end of the text, so 0 and -1 select everything.
    if (start == -1) {
        s.anchor = s.caret;
    } else {
        s.anchor = Snap(s, start < 0 ? s.Length() : start);
        s.caret = Snap(s, end < 0 ? s.Length() : end);
    }
    if (s.focused) s.caretShown = true;
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT Selection(const EditState& s, WPARAM wParam, LPARAM lParam) {
    if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(s.Start());
    if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(s.End());
    // The packed result has 16 bits for each position, so a larger end gives -1; the pointers,
    // when supplied, have already received the full values.
    if (s.End() > 0xFFFF) return -1;
    return MAKELRESULT(s.Start(), s.End());
}

LRESULT PosFromChar(HWND hwnd, const EditState& s, WPARAM index) {
    if (index >= static_cast<WPARAM>(s.Length())) return -1;
    Layout l = LayoutOf(hwnd, s);
    // Text scrolled out at the left can have a negative x. It survives as 16 bits, -5 becoming
    // 0xFFFB, and CEdit::PosFromChar restores the sign through short.
    return MAKELRESULT(static_cast<WORD>(CaretX(l, s, static_cast<int>(index))), static_cast<WORD>(l.top));
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is created with the window's first text, without any notification; the default
    // procedure then stores its own copy of the title.
    if (message == WM_NCCREATE) {
        EditState* state = ControlStates<EditState>::Make(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName) state->text = cs->lpszName;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    EditState* s = StateOf(hwnd);
    // Messages arriving before the state exists or after WM_NCDESTROY has removed it get default
    // handling.
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: ControlStates<EditState>::Forget(hwnd); return 0;
    case WM_SETTEXT: SetText(hwnd, *s, reinterpret_cast<const WCHAR*>(lParam)); return TRUE;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        ScrollToCaret(hwnd, *s, LayoutOf(hwnd, *s));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    // Asking for arrows and characters keeps the dialog from using them for navigation; Tab and
    // Enter are not claimed and remain with it.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        s->focused = true;
        Refresh(hwnd, *s);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = s->caretShown = s->selecting = false;
        s->pendingHigh = 0;
        KillTimer(hwnd, kCaretTimer);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam != kCaretTimer) break;
        s->caretShown = !s->caretShown;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SIZE: Refresh(hwnd, *s); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers everything
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        s = StateOf(hwnd);  // the focus notification may have done anything
        if (!s) return 0;
        s->caret = s->anchor = BoundaryAt(*s, LayoutOf(hwnd, *s), GET_X_LPARAM(lParam));
        s->selecting = true;
        // The capture keeps moves coming when the pen leaves the control, so a drag can select up
        // to either end. The anchor stays where the pen went down and only the caret follows.
        SetCapture(hwnd);
        Refresh(hwnd, *s);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!s->selecting) break;
        s->caret = BoundaryAt(*s, LayoutOf(hwnd, *s), GET_X_LPARAM(lParam));
        Refresh(hwnd, *s);
        return 0;
    case WM_LBUTTONUP:
        if (!s->selecting) break;
        s->selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED: s->selecting = false; return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(hwnd, *s, static_cast<UINT>(wParam))) return 0;
        break;
    case WM_CHAR: OnChar(hwnd, *s, static_cast<WCHAR>(wParam)); return 0;
    case EM_GETSEL: return Selection(*s, wParam, lParam);
    case EM_SETSEL: SetSelection(hwnd, *s, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_SCROLLCARET: Refresh(hwnd, *s); return TRUE;
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const WCHAR*>(lParam);
        UserReplace(hwnd, *s, text ? text : u"");
        return 0;
    }
    // Zero lifts the limit to the maximum and larger values are capped there. Text already longer
    // is not cut; the limit applies to later insertions.
    case EM_LIMITTEXT: s->limit = wParam ? static_cast<UINT>(std::min<WPARAM>(wParam, kNoLimit)) : kNoLimit; return 0;
    case EM_GETLIMITTEXT: return s->limit;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(hwnd);
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_POSFROMCHAR: return PosFromChar(hwnd, *s, wParam);
    case EM_CHARFROMPOS: return BoundaryAt(*s, LayoutOf(hwnd, *s), GET_X_LPARAM(lParam));
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void AfxRegisterEditClass() {
    // Without CS_DBLCLKS a quick second tap arrives as another WM_LBUTTONDOWN, so it places the
    // caret like the first.
    RegisterControlClass(WC_EDIT, EditProc, 0);
}

// ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    AfxRegisterEditClass();
    return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL, 0, 0)); }

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0, end = 0;
    // Reads the positions through pointers, which avoids the 16-bit range of the packed result.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // Sign extension turns a half of 0xFFFF into -1, so 0xFFFF0000 becomes 0 and -1, selecting all
    // the text.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), static_cast<LPARAM>(nEndChar));
    // EM_SETSEL does not scroll by itself, so the caret is brought into view by a second message
    // unless the caller declines.
    if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
}

void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

// Negative counts become zero, which the control takes as no limit.
void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(std::max(nChars, 0)), 0); }
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT, 0, 0)); }

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly), 0));
}

BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified), 0); }

CPoint CEdit::PosFromChar(UINT nChar) const {
    LRESULT r = SendMessage(EM_POSFROMCHAR, nChar, 0);
    // The failure value is tested before unpacking; it means the index was at or past the end of
    // the text.
    if (r == -1) return CPoint(-1, -1);
    return CPoint(static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)));
}

int CEdit::CharFromPos(CPoint pt) const {
    LRESULT r = SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    return static_cast<int>(LOWORD(r));
}
