#include "platform/win/Handle.h"

namespace {
// Handle values start far above the small numbers the platform reserves (predefined
// registry keys, HWND_BROADCAST, INVALID_HANDLE_VALUE) and step by 4, like real handles.
constexpr uintptr_t kFirstHandle = uintptr_t(1) << 32;
constexpr uintptr_t kHandleStep = 4;
}  // namespace

HandleTable& HandleTable::Instance() {
    // Never destroyed: handles may be released by static destructors at exit.
    static HandleTable* table = new HandleTable();
    return *table;
}

void* HandleTable::Add(std::unique_ptr<HandleObject> object) {
    if (!object) return nullptr;
    next_ = next_ == 0 ? kFirstHandle : next_ + kHandleStep;
    objects_.emplace(next_, std::move(object));
    return reinterpret_cast<void*>(next_);
}

HandleObject* HandleTable::FindAny(const void* handle) const {
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second.get();
}

HandleObject* HandleTable::Find(const void* handle, HandleKind kind) const {
    HandleObject* object = FindAny(handle);
    return object && object->Kind() == kind ? object : nullptr;
}

bool HandleTable::Remove(const void* handle) {
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects_.end()) return false;
    // Move the object out first: its destructor may add or remove other handles.
    std::unique_ptr<HandleObject> doomed = std::move(it->second);
    objects_.erase(it);
    return true;
}

std::unique_ptr<HandleObject> HandleTable::Release(const void* handle) {
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<HandleObject> object = std::move(it->second);
    objects_.erase(it);
    return object;
}

BOOL CloseHandle(HANDLE handle) {
    HandleObject* object = HandleTable::Instance().FindAny(handle);
    if (object) {
        switch (object->Kind()) {
        case HandleKind::Mutex:
        case HandleKind::Event:
        case HandleKind::File:
        case HandleKind::FindFile:
        case HandleKind::Other:
            HandleTable::Instance().Remove(handle);
            return TRUE;
        default:
            break;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL CloseHandleOfKind(const void* handle, HandleKind kind) {
    if (HandleTable::Instance().Find(handle, kind) && HandleTable::Instance().Remove(handle)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
