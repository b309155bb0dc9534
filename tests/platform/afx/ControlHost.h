#pragma once
// A dialog that hosts a standard control under test, run modally under the headless
// backend, writing down what the control tells it: "setfocus", "change", ... for
// WM_COMMAND notifications, "click", "selchanged", ... for WM_NOTIFY ones, and "ok" /
// "cancel" when it is told to end.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/afx/AfxWin.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"

namespace qmtest {

inline std::string NotificationName(UINT code) {
    switch (code) {
    case BN_CLICKED: return "clicked";
    case EN_SETFOCUS: return "setfocus";
    case EN_KILLFOCUS: return "killfocus";
    case EN_CHANGE: return "change";
    case EN_UPDATE: return "update";
    case EN_MAXTEXT: return "maxtext";
    case NM_CLICK: return "click";
    case NM_DBLCLK: return "dblclk";
    case NM_RETURN: return "return";
    case TVN_SELCHANGING: return "selchanging";
    case TVN_SELCHANGED: return "selchanged";
    case TVN_ITEMEXPANDING: return "expanding";
    case TVN_ITEMEXPANDED: return "expanded";
    default: return "code " + std::to_string(code);
    }
}

class CControlHostDlg : public CDialog {
public:
    explicit CControlHostDlg(UINT frame) : CDialog(frame) {}

    std::vector<std::string> events;
    std::function<void(CControlHostDlg*)> onInit;
    // Answers a notification (0 when unset); sees every one before it is written down.
    std::function<LRESULT(NMHDR*)> onNotify;
    std::function<void(UINT code)> onCommand;
    // Answers the controls' colour questions, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC,
    // WM_CTLCOLORBTN, ... (0 when unset).
    std::function<LRESULT(UINT message, HDC dc)> onCtlColor;

    BOOL OnInitDialog() override {
        if (onInit) onInit(this);
        return TRUE;
    }

    // The events with these names, in order.
    std::vector<std::string> Only(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            for (const char* n : names)
                if (e == n) out.push_back(e);
        }
        return out;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam) {
            events.push_back(NotificationName(HIWORD(wParam)));
            if (onCommand) onCommand(HIWORD(wParam));
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT answer = onNotify ? onNotify(header) : 0;
        events.push_back(NotificationName(header->code));
        *pResult = answer;
        return TRUE;
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && onCtlColor) {
            *pResult = onCtlColor(message, reinterpret_cast<HDC>(wParam));
            return TRUE;
        }
        return CDialog::OnWndMsg(message, wParam, lParam, pResult);
    }
    void OnOK() override {
        events.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
};

// Headless runs of a host dialog on a 240x320 screen; every test leaves the windows,
// the screen and the backend as it found them.
class ControlTest : public WindowTest {
protected:
    void SetUp() override { ScreenBuffer::Instance().Resize(240, 320); }
    HeadlessBackend& Script() { return headless_.Script(); }

    // Plays the script into the running dialog, then the checks, then ends it.
    void Run(CControlHostDlg& dlg, const std::string& script, std::function<void()> checks) {
        if (!script.empty()) {
            std::string error;
            ASSERT_TRUE(Script().Play(script, &error)) << error;
        }
        Script().Then([&dlg, checks] {
            if (checks) checks();
            dlg.EndDialog(IDOK);
        });
        dlg.DoModal();
    }

private:
    HeadlessRun headless_;
};

// A point of a window's client area in screen coordinates, as script text "X Y".
inline std::string ScreenXY(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The screen pixel at a window's client point.
inline uint32_t PixelAt(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return ScreenBuffer::Instance().Row(p.y)[p.x];
}

// Over a window's client area on the screen: how many pixels have the colour, and the
// bounds (client coordinates) of those that differ from the background (empty when none).
inline int CountOnScreen(HWND hwnd, uint32_t colour) {
    RECT client{};
    GetClientRect(hwnd, &client);
    int n = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) n += PixelAt(hwnd, x, y) == colour;
    return n;
}

inline RECT InkOnScreen(HWND hwnd, uint32_t background) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT ink{client.right, client.bottom, 0, 0};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            if (PixelAt(hwnd, x, y) == background) continue;
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    return ink.left < ink.right ? ink : RECT{0, 0, 0, 0};
}

}  // namespace qmtest
