/*
 * Joins the window manager to the process bridge in both directions. Inbound, Enable hands
 * ListLocal and ApplyLocal to the bridge, and Serve lets peers' requests run through them as
 * ordinary ShowWindow, SetForegroundWindow or SetFocus calls. Outbound, Find turns a peer's window
 * into a local proxy handle, and Act and Show read the peer's pid and window id from that proxy to
 * send a request. Serving needs Enable first; Find and Act do not check it.
 */
#include "platform/win/RemoteWindows.h"

#include "platform/win/InputRouter.h"
#include "platform/win/WindowManager.h"

#include "platform/win/ProcessBridge.h"

namespace {
bool g_enabled = false;

ProcessBridge::RemoteAction ToBridge(RemoteWindows::Action a) {
    using R = ProcessBridge::RemoteAction;
    switch (a) {
    case RemoteWindows::Action::Restore: return R::Restore;
    case RemoteWindows::Action::Show: return R::Show;
    case RemoteWindows::Action::Hide: return R::Hide;
    case RemoteWindows::Action::Minimize: return R::Minimize;
    case RemoteWindows::Action::SetForeground: return R::SetForeground;
    case RemoteWindows::Action::SetFocus: return R::SetFocus;
    }
    return R::Show;
}

std::vector<ProcessBridge::LocalWindow> ListLocal() {
    std::vector<ProcessBridge::LocalWindow> out;
    for (HWND h : wm::S().topLevel) {
        WindowObject* w = wm::Local(h);
        // The shell's windows stand for another program on the device; they are not ours
        // to hand out.
        if (!w || w->destroying || (w->exStyle & WS_EX_NOACTIVATE)) continue;
        // The handle's own bits serve as the id, which ApplyLocal casts back, so an id means
        // something only to the process that listed it.
        out.push_back({static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h)), w->className, w->caption});
    }
    return out;
}

bool ApplyLocal(uint64_t id, ProcessBridge::RemoteAction action) {
    HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
    // The window may have gone since the peer got its id, so the handle is looked up afresh; a
    // missing window or a child is refused.
    WindowObject* w = wm::Local(h);
    if (!w || w->IsChild()) return false;
    using R = ProcessBridge::RemoteAction;
    switch (action) {
    case R::Restore: ShowWindow(h, SW_RESTORE); break;
    case R::Show: ShowWindow(h, SW_SHOW); break;
    case R::Hide: ShowWindow(h, SW_HIDE); break;
    case R::Minimize: ShowWindow(h, SW_MINIMIZE); break;
    case R::SetForeground: SetForegroundWindow(h); break;
    case R::SetFocus: SetFocus(h); break;
    }
    // Asked by another program to come forward: the backend's own window comes too.
    if (action == R::Restore || action == R::SetForeground) GetInputSource()->RaiseWindow();
    // True says that the window was found and the call made; what ShowWindow and the others
    // returned is not passed on.
    return true;
}
}  // namespace

namespace RemoteWindows {

void Enable() {
    if (g_enabled) return;
    g_enabled = true;
    ProcessBridge::SetLocalWindowSource(ListLocal, ApplyLocal);
}

void Disable() {
    if (!g_enabled) return;
    g_enabled = false;
    ProcessBridge::StopServing();
}

bool IsEnabled() { return g_enabled; }

void Serve() {
    if (g_enabled) ProcessBridge::ServePendingRequests();
}

int WakeFd() {
    if (g_enabled) return ProcessBridge::ListenFd();
    return -1;
}

HWND Find(LPCWSTR className, LPCWSTR windowName) {
    uint32_t pid = 0;
    uint64_t id = 0;
    if (ProcessBridge::FindRemoteWindow(className, windowName, &pid, &id)) {
        // A null (any) becomes an empty string, so the proxy is given the names asked for, not the
        // ones the peer's window has.
        return wm::ProxyForRemote(pid, id, className ? className : u"", windowName ? windowName : u"");
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

bool Act(HWND proxy, Action action) {
    WindowObject* w = wm::Any(proxy);
    if (!w || !w->remote) return false;
    return ProcessBridge::SendRemoteAction(w->remotePid, w->remoteId, ToBridge(action));
}

BOOL Show(HWND proxy, int command) {
    WindowObject* w = wm::Any(proxy);
    if (!w || !w->remote) return FALSE;
    // Read before the style changes below, since ShowWindow returns the earlier visibility. It is
    // the state recorded on the proxy, not one asked of the peer.
    BOOL wasVisible = w->IsVisibleSelf() ? TRUE : FALSE;
    Action action = Action::Show;
    switch (command) {
    case SW_HIDE: action = Action::Hide; break;
    case SW_RESTORE: action = Action::Restore; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: action = Action::Minimize; break;
    // Commands not listed, SW_SHOW among them, go out as a plain Show.
    default: break;
    }
    if (!Act(proxy, action)) return FALSE;
    if (action == Action::Hide) w->style &= ~WS_VISIBLE;
    else w->style |= WS_VISIBLE;
    return wasVisible;
}

}  // namespace RemoteWindows
