#pragma once
// The font of a standard control (the one WM_SETFONT gave it, else the system font),
// selected into a memory context of its own for measuring text.

#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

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
