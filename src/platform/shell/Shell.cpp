/*
 * Creates the shell's three windows, keeps them placed on the current screen and answers the
 * program's dialog-sizing, input-panel and input-context calls. ShellStartup must run first: the
 * panel calls find the panel by its class name and return FALSE while there is none. A change of
 * the panel is posted as WM_SETTINGCHANGE, and a dialog that hands that message to
 * SHHandleWMSettingChange is sized again from the flags SHInitDialog recorded. Input contexts are
 * objects in the handle table, with a map from window to handle beside it.
 */
#include "platform/shell/Shell.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/gdi/WinGdi.h"
#include "platform/win/Handle.h"
#include "platform/win/InputRouter.h"

namespace {

// Design measures of a 240x320 screen, turned with the device.
constexpr int kTaskBarDesignHeight = 26;
constexpr int kSipDesignHeight = 80;
constexpr int kSipButtonDesignWidth = 24;

// Scales a design measure by the screen's real extent along one axis, choosing the design extent
// by orientation. On a 480x640 screen the task bar's 26 becomes 640 * 26 / 320 = 52; on 320x240 it
// is 240 * 26 / 240 = 26. The division truncates.
int Design(int v, bool vertical) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    bool portrait = h >= w;
    int extent = vertical ? h : w;
    int design = vertical ? (portrait ? 320 : 240) : (portrait ? 240 : 320);
    return extent * v / design;
}

RECT TaskBarRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), ShellTaskBarHeight()}; }

RECT SipRect() {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, h - ShellInputPanelHeight(), w, h};
}

// Centred at the bottom edge and as high as the task bar: on 240x320 it spans x 108 to 132 and y
// 294 to 320.
RECT SipButtonRect() {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    int bw = Design(kSipButtonDesignWidth, false);
    return RECT{(w - bw) / 2, h - ShellTaskBarHeight(), (w + bw) / 2, h};
}

void Place(HWND hwnd, const RECT& r) {
    if (hwnd) MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

std::u16string ClassOf(HWND hwnd) {
    WCHAR cls[32];
    GetClassNameW(hwnd, cls, 32);
    return cls;
}

// The task bar shows the program's title on the shell's dark blue; the input panel and
// its button are plain light keys.
void PaintShellWindow(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    bool bar = ClassOf(hwnd) == TASKBAR_CLASS;
    HBRUSH fill = CreateSolidBrush(bar ? RGB(0, 40, 104) : RGB(214, 214, 214));
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    if (bar) {
        RECT text = client;
        // Indents the title by a third of the bar's height, 8 pixels for a bar of 26, so the
        // margin scales with the screen.
        text.left += client.bottom / 3;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        std::u16string title = GetProgramTitle();
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ShellWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintShellWindow(hwnd);
        return 0;
    }
    // One procedure serves all three classes, so the class name decides which rectangle applies.
    // The rectangles are computed afresh from the current metrics, which also puts a panel moved
    // by SHSipInfo back at the bottom.
    if (message == WM_SETTINGCHANGE && wParam == SETTINGCHANGE_RESET) {
        std::u16string name = ClassOf(hwnd);
        if (name == TASKBAR_CLASS) Place(hwnd, TaskBarRect());
        else if (name == SIP_WINDOW_CLASS) Place(hwnd, SipRect());
        else if (name == SIP_BUTTON_CLASS) Place(hwnd, SipButtonRect());
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeShellWindow(const WCHAR* cls, const RECT& r, bool visible) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ShellWindowProc;
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, u"", WS_POPUP | (visible ? WS_VISIBLE : 0),
                           r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
}

// The work area: the screen below the task bar while the task bar shows.
RECT WorkArea(bool withoutSip) {
    // With a visible 26-pixel bar and the panel up on 240x320, withoutSip gives rows 26 to 240,
    // otherwise 26 to 320. Everything below the panel's top is left out, even if the panel has
    // been moved up and ends above the screen's bottom.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND bar = FindWindowW(TASKBAR_CLASS, nullptr);
    if (bar && IsWindowVisible(bar)) {
        RECT b;
        GetWindowRect(bar, &b);
        r.top = std::max(r.top, b.bottom);
    }
    HWND sip = FindWindowW(SIP_WINDOW_CLASS, nullptr);
    if (withoutSip && sip && IsWindowVisible(sip)) {
        RECT s;
        GetWindowRect(sip, &s);
        r.bottom = std::min(r.bottom, s.top);
    }
    return r;
}

std::map<HWND, DWORD>& SizedDialogs() {
    // Allocated once and not destroyed, so the map can still be used while static objects are torn
    // down at exit.
    static auto* dialogs = new std::map<HWND, DWORD>();
    return *dialogs;
}

// The flags that ask for sizing. A dialog initialised with none of them is neither moved nor
// recorded.
constexpr DWORD kSizingFlags = SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;

void SizeDialog(HWND hwnd, DWORD flags) { Place(hwnd, WorkArea((flags & SHIDIF_SIZEDLG) != 0)); }

// Posted rather than sent, so windows react from their message loop, after the panel has reached
// its new state.
void NotifySipChange() { PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0); }

class InputContext : public HandleObject {
public:
    InputContext() : HandleObject(HandleKind::InputContext) {}
    bool open = false;
};

// Maps each window to its context's handle; the handle table owns the object itself.
std::map<HWND, HIMC>& Contexts() {
    static auto* contexts = new std::map<HWND, HIMC>();
    return *contexts;
}

}  // namespace

void ShellStartup() {
    // An existing task bar marks the shell as started, which makes a second call harmless.
    if (FindWindowW(TASKBAR_CLASS, nullptr)) return;
    MakeShellWindow(TASKBAR_CLASS, TaskBarRect(), true);
    MakeShellWindow(SIP_WINDOW_CLASS, SipRect(), false);
    MakeShellWindow(SIP_BUTTON_CLASS, SipButtonRect(), true);
}

int ShellTaskBarHeight() { return Design(kTaskBarDesignHeight, true); }
int ShellInputPanelHeight() { return Design(kSipDesignHeight, true); }

BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !IsWindow(info->hDlg)) return FALSE;
    // Without SHIDIM_FLAGS in the mask, dwFlags is not read and the call still succeeds.
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
    DWORD flags = info->dwFlags & kSizingFlags;
    if (flags) {
        SizedDialogs()[info->hDlg] = flags;
        SizeDialog(info->hDlg, flags);
    }
    // Lowering a raised panel posts a change after the dialog was sized around it. A
    // SHIDIF_SIZEDLG dialog on 240x320 first ends at row 240, then grows to 320 once it passes
    // that message to SHHandleWMSettingChange.
    if (info->dwFlags & SHIDIF_SIPDOWN) SipShowIM(SIPF_OFF);
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM, void*) {
    auto it = SizedDialogs().find(hwnd);
    if (it == SizedDialogs().end() || !IsWindow(hwnd)) return FALSE;
    // A panel change matters only to dialogs that leave the panel out; a reset resizes every
    // recorded dialog. TRUE means the dialog is recorded, whether or not it was resized.
    if (wParam == SETTINGCHANGE_RESET || (wParam == SPI_SETSIPINFO && (it->second & SHIDIF_SIZEDLG))) {
        SizeDialog(hwnd, it->second);
    }
    return TRUE;
}

BOOL SHInitExtraControls() { return TRUE; }

BOOL SipShowIM(DWORD flags) {
    HWND sip = FindWindowW(SIP_WINDOW_CLASS, nullptr);
    if (!sip) return FALSE;
    bool on = (flags & SIPF_ON) != 0;
    // No change means no broadcast, so repeated calls do not make dialogs size themselves again.
    if (bool(IsWindowVisible(sip)) == on) return TRUE;
    ShowWindow(sip, on ? SW_SHOWNA : SW_HIDE);
    NotifySipChange();
    return TRUE;
}

BOOL SHSipInfo(UINT action, UINT, void* data, UINT) {
    SIPINFO* info = static_cast<SIPINFO*>(data);
    HWND sip = FindWindowW(SIP_WINDOW_CLASS, nullptr);
    if (!info || info->cbSize != sizeof(SIPINFO) || !sip) return FALSE;
    if (action == SPI_GETSIPINFO) {
        bool on = IsWindowVisible(sip) != FALSE;
        info->fdwFlags = SIPF_DOCKED | (on ? SIPF_ON : 0);
        GetWindowRect(sip, &info->rcSipRect);
        info->rcVisibleDesktop = WorkArea(true);
        info->dwImDataSize = 0;
        return TRUE;
    }
    if (action != SPI_SETSIPINFO) return FALSE;
    const RECT& r = info->rcSipRect;
    // An empty rectangle leaves the panel where it is, so a caller can change its visibility
    // alone.
    if (r.right > r.left && r.bottom > r.top) Place(sip, r);
    bool on = (info->fdwFlags & SIPF_ON) != 0;
    ShowWindow(sip, on ? SW_SHOWNA : SW_HIDE);
    // Unlike SipShowIM, this notifies even if visibility stays the same, because the panel may
    // have moved.
    NotifySipChange();
    return TRUE;
}

BOOL SHSipPreference(HWND hwnd, SIPSTATE state) {
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    if (state == SIP_UP) return SipShowIM(SIPF_ON);
    if (state == SIP_DOWN || state == SIP_FORCEDOWN) return SipShowIM(SIPF_OFF);
    // The remaining states leave the panel as it is and count as success.
    return TRUE;
}

// The contexts of windows that are gone go with them, so that a later window given the
// same handle starts with a context of its own.
static void ForgetContextsOfDeadWindows() {
    for (auto it = Contexts().begin(); it != Contexts().end();) {
        if (IsWindow(it->first)) {
            ++it;
            continue;
        }
        // The table entry goes first, while the iterator still gives the handle; erase then
        // returns the next valid position.
        HandleTable::Instance().Remove(it->second);
        it = Contexts().erase(it);
    }
}

HIMC ImmGetContext(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    ForgetContextsOfDeadWindows();
    auto it = Contexts().find(hwnd);
    // The stored handle is checked against the table, and one no longer found there is replaced by
    // a new, closed context.
    if (it != Contexts().end() && HandleTable::Instance().Find(it->second, HandleKind::InputContext)) return it->second;
    HIMC context = static_cast<HIMC>(HandleTable::Instance().Add(std::make_unique<InputContext>()));
    Contexts()[hwnd] = context;
    return context;
}

// Only confirms that the context belongs to the window. Nothing is freed, so the open state lasts
// until the next ImmGetContext for the same window.
BOOL ImmReleaseContext(HWND hwnd, HIMC context) {
    auto it = Contexts().find(hwnd);
    return it != Contexts().end() && it->second == context ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
    auto* c = HandleTable::Instance().Get<InputContext>(context, HandleKind::InputContext);
    if (!c) return FALSE;
    c->open = open != FALSE;
    return TRUE;
}

// An unknown context gives the same answer as a closed one.
BOOL ImmGetOpenStatus(HIMC context) {
    auto* c = HandleTable::Instance().Get<InputContext>(context, HandleKind::InputContext);
    return c && c->open ? TRUE : FALSE;
}
