#pragma once
// Windows that write down the messages they get, for tests of message order, focus and
// activation, and the guards that leave the window manager and the screen as a test
// found them (the tests of a program share one process).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Display.h"
#include "platform/win/InputRouter.h"
#include "platform/win/ScopedRealTime.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowManager.h"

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

// "Recording" for the plain class, "Recording" and the class style in hexadecimal for
// the others, whichever test asks first.
inline const WCHAR* RecordingClass(UINT style = 0) {
    static std::map<UINT, std::u16string> made;
    auto it = made.find(style);
    if (it != made.end()) return it->second.c_str();
    char suffix[16] = "";
    if (style) std::snprintf(suffix, sizeof suffix, "%X", style);
    std::u16string name = u"Recording";
    for (const char* c = suffix; *c; ++c) name.push_back(static_cast<char16_t>(*c));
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

// The test starts with an empty log and no reactions; at its end the top-level windows it
// made are destroyed, the program has the foreground again and nothing is left waiting
// in the queue.
class ScopedWindows {
public:
    ScopedWindows() : before_(TopLevel()) {
        Log().clear();
        Reactions().clear();
    }
    ~ScopedWindows() {
        // Reactions may refer to the test's own locals, which are gone by now.
        Reactions().clear();
        if (wm::S().background) InputRouter::ForegroundGained();
        for (HWND h : TopLevel()) {
            if (!before_.count(h) && IsWindow(h)) DestroyWindow(h);
        }
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        Log().clear();
    }
    ScopedWindows(const ScopedWindows&) = delete;
    ScopedWindows& operator=(const ScopedWindows&) = delete;

private:
    static std::set<HWND> TopLevel() {
        std::set<HWND> windows;
        for (HWND h : wm::S().topLevel) {
            if (wm::Local(h)) windows.insert(h);
        }
        return windows;
    }
    std::set<HWND> before_;
};

// Puts the display back in the orientation, and the screen at the size and with the
// pixels, that the test found.
class ScopedScreen {
public:
    ScopedScreen()
        : orientation_(DisplayOrientation::Current()),
          width_(ScreenBuffer::Instance().Width()),
          height_(ScreenBuffer::Instance().Height()),
          pixels_(ScreenBuffer::Instance().Pixels(), ScreenBuffer::Instance().Pixels() + size_t(width_) * height_) {}
    ~ScopedScreen() {
        if (DisplayOrientation::Current() != orientation_) {
            DEVMODEW mode;
            std::memset(&mode, 0, sizeof mode);
            mode.dmSize = sizeof mode;
            mode.dmFields = DM_DISPLAYORIENTATION;
            mode.dmDisplayOrientation = orientation_;
            ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr);
        }
        ScreenBuffer& screen = ScreenBuffer::Instance();
        if (screen.Width() != width_ || screen.Height() != height_) screen.Resize(width_, height_);
        std::copy(pixels_.begin(), pixels_.end(), screen.Pixels());
        screen.MarkAllDirty();
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    DWORD orientation_;
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

// The fixture of tests that make windows or turn the screen.
class WindowTest : public ::testing::Test {
private:
    ScopedScreen screen_;
    ScopedWindows windows_;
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
