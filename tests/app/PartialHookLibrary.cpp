// A stand-in for the system library that has the entry point to set a keyboard hook
// but not the one to pass keys on: a hook set from it could never hand a key to the
// next hook. It counts the hooks asked of it. (Plain C types: it is loaded by name.)

namespace {
int hooksSet = 0;
}

extern "C" {
__attribute__((visibility("default"))) void* SetWindowsHookExW(int, void*, void*, unsigned) {
    ++hooksSet;
    return &hooksSet;
}
__attribute__((visibility("default"))) int UnhookWindowsHookEx(void*) { return 1; }
__attribute__((visibility("default"))) int HooksSet() { return hooksSet; }
}
