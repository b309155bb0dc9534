#pragma once
// What the standard controls (the edit box, the tree view) share: their window class's
// registration, the state each control window keeps, and their font (the one WM_SETFONT
// gave them, else the system font), selected into a memory context of its own for
// measuring text.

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

inline HGDIOBJ ControlFont(HFONT font) { return font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT); }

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
