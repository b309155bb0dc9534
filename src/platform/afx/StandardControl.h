#pragma once
// What the standard controls (the edit box, the tree view, static texts, buttons) share:
// their window class's registration, the state each control window keeps, their style,
// the notifications and colour questions they send their parent, and their font (the one
// WM_SETFONT gave them, else the system font), selected into a memory context of its own
// for measuring text.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

// Registers a control's window class unless it is there already.
inline void RegisterControlClass(const WCHAR* name, WNDPROC proc, UINT style) {
    WNDCLASSW wc{};
    if (GetClassInfoW(nullptr, name, &wc)) return;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

// The state of each window of a control class: made at WM_NCCREATE, gone at WM_NCDESTROY.
template <typename State>
class ControlStates {
public:
    static State* Of(HWND hwnd) {
        auto it = Map().find(hwnd);
        return it == Map().end() ? nullptr : it->second.get();
    }
    static State* Make(HWND hwnd) { return (Map()[hwnd] = std::make_unique<State>()).get(); }
    static void Forget(HWND hwnd) { Map().erase(hwnd); }

private:
    static std::unordered_map<HWND, std::unique_ptr<State>>& Map() {
        static auto* states = new std::unordered_map<HWND, std::unique_ptr<State>>();
        return *states;
    }
};

// The window procedure of a control class over its state: the state is made at
// WM_NCCREATE and forgotten at WM_NCDESTROY; Handle answers the messages in between
// (true, with *result) or leaves them to the default handling (false).
template <typename State, bool (*Handle)(HWND, State&, UINT, WPARAM, LPARAM, LRESULT*)>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ControlStates<State>::Make(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    State* s = ControlStates<State>::Of(hwnd);
    if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ControlStates<State>::Forget(hwnd);
        return 0;
    }
    LRESULT result = 0;
    if (Handle(hwnd, *s, message, wParam, lParam, &result)) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// What every control that shows its window text in its font answers alike: new text,
// a new font or another enabled state repaint it; its painting covers everything, so
// erasing does nothing. True when the message was one of these.
inline bool HandleTextControlMessage(HWND hwnd, HFONT* font, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT* result) {
    switch (message) {
    case WM_SETTEXT:
        *result = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return true;
    case WM_SETFONT:
        *font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return true;
    case WM_GETFONT: *result = reinterpret_cast<LRESULT>(*font); return true;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return true;
    case WM_ERASEBKGND: *result = 1; return true;
    default: return false;
    }
}

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// WM_COMMAND with the control's id and a notification code, to the parent of a child control.
inline void NotifyParent(HWND hwnd, WORD code) {
    if (!(StyleOf(hwnd) & WS_CHILD)) return;
    HWND parent = GetParent(hwnd);
    if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// Readies dc with the control's own system colours, then lets the parent of a child
// control change them with `message` (a WM_CTLCOLOR* message); the brush to paint the
// background with is the parent's answer, else the system brush of backColour.
inline HBRUSH AskParentColours(HWND hwnd, HDC dc, UINT message, int textColour, int backColour) {
    SetTextColor(dc, GetSysColor(textColour));
    SetBkColor(dc, GetSysColor(backColour));
    HWND parent = (StyleOf(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    LRESULT brush =
        parent ? SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)) : 0;
    return brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(backColour);
}

inline HGDIOBJ ControlFont(HFONT font) { return font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT); }

// A frame `width` pixels wide just inside r.
inline void FillFrame(HDC dc, const RECT& r, int width, HBRUSH brush) {
    RECT edges[] = {{r.left, r.top, r.right, r.top + width},
                    {r.left, r.bottom - width, r.right, r.bottom},
                    {r.left, r.top, r.left + width, r.bottom},
                    {r.right - width, r.top, r.right, r.bottom}};
    for (const RECT& e : edges) FillRect(dc, &e, brush);
}

// Draws the control's window text into r with DrawTextW, in its font and in the
// context's colours.
inline void DrawControlText(HWND hwnd, HDC dc, HFONT font, RECT r, UINT format) {
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
    DrawTextW(dc, text.c_str(), length, &r, format);
    SelectObject(dc, oldFont);
}

class FontMeasure {
public:
    explicit FontMeasure(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        old_ = SelectObject(dc_, ControlFont(font));
        GetTextMetricsW(dc_, &metrics_);
    }
    ~FontMeasure() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    FontMeasure(const FontMeasure&) = delete;
    FontMeasure& operator=(const FontMeasure&) = delete;

    const TEXTMETRICW& Metrics() const { return metrics_; }

    // x[i] is the extent of the first i units of text (text.size() + 1 values).
    std::vector<int> Extents(const std::u16string& text) const {
        std::vector<int> x(text.size() + 1, 0);
        if (!text.empty()) {
            SIZE size{};
            GetTextExtentExPointW(dc_, text.c_str(), static_cast<int>(text.size()), 0, nullptr, x.data() + 1, &size);
        }
        return x;
    }

    int Width(const std::u16string& text) const {
        SIZE size{};
        if (!text.empty()) GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
    TEXTMETRICW metrics_{};
};
