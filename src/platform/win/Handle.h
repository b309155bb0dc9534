#pragma once
// The typed handle table behind every platform handle. A handle's value is a key
// that is never reused, so a stale handle, or one of another kind, finds nothing and
// the call that was given it returns its failure result instead of crashing.
// Platform calls run on the user-interface thread only; the table takes no locks.

#include <memory>
#include <unordered_map>

#include "platform/win/WinTypes.h"

enum class HandleKind : uint8_t {
    Window,
    DeviceContext,
    Bitmap,
    Font,
    Brush,
    Pen,
    Region,
    Palette,
    Mutex,
    Event,
    File,
    FindFile,
    Module,
    Hook,
    RegistryKey,
    Icon,
    Resource,
    InputContext,
    Other,
};

// Base of every object a handle names.
class HandleObject {
public:
    explicit HandleObject(HandleKind kind) : kind_(kind) {}
    virtual ~HandleObject() = default;
    HandleObject(const HandleObject&) = delete;
    HandleObject& operator=(const HandleObject&) = delete;
    HandleKind Kind() const { return kind_; }

private:
    HandleKind kind_;
};

class HandleTable {
public:
    static HandleTable& Instance();

    // Takes ownership and returns the new handle value.
    void* Add(std::unique_ptr<HandleObject> object);
    // The object of a live handle of that kind, or null.
    HandleObject* Find(const void* handle, HandleKind kind) const;
    // The object of a live handle of any kind, or null.
    HandleObject* FindAny(const void* handle) const;
    // Destroys the object; false when the handle was not live.
    bool Remove(const void* handle);
    // Gives up ownership without destroying (for objects that outlive their handle).
    std::unique_ptr<HandleObject> Release(const void* handle);
    size_t Count() const { return objects_.size(); }

    template <class T>
    T* Get(const void* handle, HandleKind kind) const {
        return static_cast<T*>(Find(handle, kind));
    }

private:
    HandleTable() = default;
    std::unordered_map<uintptr_t, std::unique_ptr<HandleObject>> objects_;
    uintptr_t next_ = 0;
};

// Closes a kernel handle (file, find, mutex, event): its object is destroyed, which
// releases what it held. FALSE with ERROR_INVALID_HANDLE for anything else.
BOOL CloseHandle(HANDLE handle);
// Destroys the object of a handle of that kind: FALSE with ERROR_INVALID_HANDLE when the
// handle is not a live one of that kind.
BOOL CloseHandleOfKind(const void* handle, HandleKind kind);
