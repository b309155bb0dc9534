// The low-level keyboard hook chain: the hook installed last sees a key first and may
// swallow it (a non-zero result) or pass it on with CallNextHookEx.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/win/Clock.h"
#include "platform/win/WindowManager.h"

namespace {

class HookObject : public HandleObject {
public:
    explicit HookObject(HOOKPROC p) : HandleObject(HandleKind::Hook), proc(p) {}
    HOOKPROC proc;
};

std::vector<HHOOK>& Chain() {
    static auto* chain = new std::vector<HHOOK>();  // first = installed last
    return *chain;
}

HookObject* Hook(HHOOK h) { return HandleTable::Instance().Get<HookObject>(h, HandleKind::Hook); }

// Calls just the first live hook at or after index; later ones run only if that procedure calls
// CallNextHookEx. Handles whose object is gone are skipped, and running off the end gives 0, which
// lets the key through.
LRESULT CallFrom(size_t index, int code, WPARAM wParam, LPARAM lParam) {
    std::vector<HHOOK>& chain = Chain();
    for (; index < chain.size(); ++index) {
        if (HookObject* h = Hook(chain[index])) return h->proc(code, wParam, lParam);
    }
    return 0;
}

}  // namespace

namespace wm {

// Runs the chain synchronously and returns true when the key was swallowed. The KBDLLHOOKSTRUCT
// lives in this stack frame, so a hook must not keep the pointer after it returns.
bool RunKeyboardHooks(UINT message, UINT vk, DWORD flags) {
    if (Chain().empty()) return false;
    KBDLLHOOKSTRUCT data{};
    data.vkCode = vk;
    data.flags = flags;
    data.time = GetTickCount();
    return CallFrom(0, HC_ACTION, message, reinterpret_cast<LPARAM>(&data)) != 0;
}

}  // namespace wm

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (idHook != WH_KEYBOARD_LL) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    HHOOK h = static_cast<HHOOK>(HandleTable::Instance().Add(std::make_unique<HookObject>(proc)));
    Chain().insert(Chain().begin(), h);
    return h;
}

// Resumes one past the caller's own place: in a chain of C, B, A, a call from B finds index 1 and
// continues at 2, which is A. A hook that has already been removed isn't found and gets 0, so the
// older hooks don't run.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    std::vector<HHOOK>& chain = Chain();
    auto it = std::find(chain.begin(), chain.end(), hook);
    if (it == chain.end()) return 0;
    return CallFrom(static_cast<size_t>(it - chain.begin()) + 1, code, wParam, lParam);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    std::vector<HHOOK>& chain = Chain();
    auto it = std::find(chain.begin(), chain.end(), hook);
    if (it == chain.end() || !Hook(hook)) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    chain.erase(it);
    HandleTable::Instance().Remove(hook);
    return TRUE;
}
