/*
 * Catches the volume keys and F6/F7 ahead of normal delivery and posts them to the active reader's
 * host window as F6 or F7. Installing looks the hook functions up at run time and keeps them in
 * one shared record. The hook procedure reads that record to pass other keys on, and removal uses
 * it to undo everything and make a fresh attempt possible.
 */
#include "app/KeyboardHook.h"

#include "app/ReaderCore.h"
#include "platform/device/Library.h"

namespace {

typedef HHOOK (*SetHookProc)(int, HOOKPROC, HINSTANCE, DWORD);
typedef LRESULT (*NextHookProc)(HHOOK, int, WPARAM, LPARAM);
typedef BOOL (*UnhookProc)(HHOOK);

struct HookState {
    HMODULE library = nullptr;
    HHOOK hook = nullptr;
    NextHookProc next = nullptr;
    UnhookProc unhook = nullptr;
};

HookState& State() {
    static HookState state;
    return state;
}

template <class F>
F Lookup(HMODULE library, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The key the reader turns pages with, or 0 for a key it leaves alone.
UINT PageKeyFor(DWORD key) {
    switch (key) {
        case VK_F6:
        case VK_VOLUME_UP:
            return VK_F6;
        case VK_F7:
        case VK_VOLUME_DOWN:
            return VK_F7;
        default:
            return 0;
    }
}

}  // namespace

bool InstallKeyboardHook(HINSTANCE module, HOOKPROC procedure, const WCHAR* library) {
    HookState& s = State();
    // The next pointer is stored only after the hook is in place, so it marks success; a library
    // without it marks an earlier failed attempt.
    if (s.next) return true;
    if (s.library) return false;
    s.library = LoadLibraryW(library);
    if (!s.library) return false;
    // All three first: a hook whose procedure could not pass keys on, or that could not
    // be removed again, is never put in place.
    auto set = Lookup<SetHookProc>(s.library, "SetWindowsHookExW");
    auto next = Lookup<NextHookProc>(s.library, "CallNextHookEx");
    auto unhook = Lookup<UnhookProc>(s.library, "UnhookWindowsHookEx");
    if (!set || !next || !unhook) return false;
    s.hook = set(WH_KEYBOARD_LL, procedure, module, 0);
    if (!s.hook) return false;
    s.next = next;
    s.unhook = unhook;
    return true;
}

int RemoveKeyboardHook() {
    HookState& s = State();
    // Unhooking comes before FreeLibrary because the unhook pointer leads into that library.
    if (s.hook && s.unhook) s.unhook(s.hook);
    if (s.library) FreeLibrary(s.library);
    s = HookState();
    return 1;
}

bool IsKeyboardHookInstalled() { return State().hook != nullptr; }

LRESULT CALLBACK VolumeKeyHookProc(int code, WPARAM message, LPARAM data) {
    const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    CReaderCore* core = GetActiveCore();
    UINT page = key ? PageKeyFor(key->vkCode) : 0;
    if (page && core && !core->IsDeactivated() && core->GetEngine().GetSettings().PressVolFlip) {
        // The message is passed along unchanged: volume up going down arrives as WM_KEYDOWN with
        // VK_F6, its release as WM_KEYUP. Returning 1 then withholds the original key.
        PostMessageW(core->GetEngine().GetHostWindow(), UINT(message), page, 0);
        return 1;
    }
    HookState& s = State();
    return s.next ? s.next(s.hook, code, message, data) : 0;
}
