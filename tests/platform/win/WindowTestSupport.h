#pragma once
// Windows that write down the messages they get, for tests of message order, focus and
// activation. Each test runs in a process of its own, so the log and the window classes
// start empty.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/win/WinUser.h"

namespace qmtest {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline std::map<HWND, std::string>& Names() {
    static std::map<HWND, std::string> names;
    return names;
}

// Per-window reactions: called for every message before the default handling; a
// reaction that returns true has handled the message (its result in *result).
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline std::map<HWND, Reaction>& Reactions() {
    static std::map<HWND, Reaction> reactions;
    return reactions;
}

inline std::string MessageName(UINT m) {
    switch (m) {
    case WM_CREATE: return "create";
    case WM_DESTROY: return "destroy";
    case WM_NCDESTROY: return "ncdestroy";
    case WM_SIZE: return "size";
    case WM_ACTIVATE: return "activate";
    case WM_SETFOCUS: return "setfocus";
    case WM_KILLFOCUS: return "killfocus";
    case WM_PAINT: return "paint";
    case WM_ERASEBKGND: return "erase";
    case WM_CLOSE: return "close";
    case WM_TIMER: return "timer";
    case WM_KEYDOWN: return "keydown";
    case WM_KEYUP: return "keyup";
    case WM_CHAR: return "char";
    case WM_LBUTTONDOWN: return "pendown";
    case WM_LBUTTONUP: return "penup";
    case WM_LBUTTONDBLCLK: return "dbltap";
    case WM_MOUSEMOVE: return "penmove";
    case WM_COMMAND: return "command";
    case WM_SETTINGCHANGE: return "settingchange";
    case WM_CAPTURECHANGED: return "capturechanged";
    case WM_USER: return "user";
    case WM_USER + 1: return "user1";
    default: return "";
    }
}

inline std::string NameOf(HWND h) {
    auto it = Names().find(h);
    return it == Names().end() ? (h ? "?" : "null") : it->second;
}

// Logged: "name:message" plus, for activation, "(inactive|active)", and for focus the
// other window.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
    std::string what = MessageName(m);
    if (!what.empty()) {
        std::string entry = NameOf(hwnd) + ":" + what;
        if (m == WM_ACTIVATE) entry += LOWORD(w) == WA_INACTIVE ? "(inactive)" : "(active)";
        if (m == WM_SETFOCUS || m == WM_KILLFOCUS) entry += "(" + NameOf(reinterpret_cast<HWND>(w)) + ")";
        Log().push_back(entry);
    }
    auto it = Reactions().find(hwnd);
    LRESULT result = 0;
    if (it != Reactions().end() && it->second && it->second(hwnd, m, w, l, &result)) return result;
    return DefWindowProcW(hwnd, m, w, l);
}

inline const WCHAR* RecordingClass(UINT style = 0) {
    static std::map<UINT, std::u16string> made;
    auto it = made.find(style);
    if (it != made.end()) return it->second.c_str();
    std::u16string name = u"Recording" + std::u16string(1, static_cast<char16_t>(u'A' + made.size()));
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = name.c_str();
    RegisterClassW(&wc);
    return made.emplace(style, name).first->second.c_str();
}

inline HWND MakeTop(const std::string& name, RECT r, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr,
                    const WCHAR* caption = u"", DWORD exStyle = 0) {
    HWND h = CreateWindowExW(exStyle, RecordingClass(), caption, style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    Names()[h] = name;
    return h;
}

inline HWND MakeChild(const std::string& name, HWND parent, RECT r, UINT id = 0,
                      DWORD style = WS_CHILD | WS_VISIBLE) {
    HWND h = CreateWindowExW(0, RecordingClass(), u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    Names()[h] = name;
    return h;
}

// Runs the headless backend for as long as it lives, as a headless run does: a test
// that plays input or runs a message loop until the script ends holds one.
class HeadlessRun {
public:
    HeadlessRun() {
        HeadlessBackend::Instance().Reset();
        SetInputSource(&HeadlessBackend::Instance());
    }
    ~HeadlessRun() {
        HeadlessBackend::Instance().Reset();
        SetInputSource(nullptr);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;
    HeadlessBackend& Script() { return HeadlessBackend::Instance(); }
};

// Dispatches everything that is waiting, paints and due timers included, without
// waiting for more.
inline void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// Log entries that contain `part`, in order.
inline std::vector<std::string> LogWith(const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& e : Log()) {
        if (e.find(part) != std::string::npos) out.push_back(e);
    }
    return out;
}

}  // namespace qmtest
