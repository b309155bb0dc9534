/*
 * Serves registered byte tables through the Win32 resource calls. RegisterResources fills one
 * process-wide list, FindResourceW searches it in order and gives out a handle, and LoadResource
 * and SizeofResource resolve that handle to the entry's pointer and size. Tables must be
 * registered before they are looked up; the bytes themselves are not copied.
 */
#include "platform/win/Resource.h"

#include <memory>
#include <vector>

#include "platform/win/Handle.h"
#include "platform/win/WideString.h"

namespace {

struct ResourceObject : HandleObject {
    explicit ResourceObject(const ResourceEntry& e) : HandleObject(HandleKind::Resource), entry(e) {}
    // A copy, because the list may move its elements when more tables are registered.
    ResourceEntry entry;
};

struct Registered {
    ResourceEntry entry;
    HRSRC handle = nullptr;  // made at the first lookup, kept for the life of the program
};

std::vector<Registered>& Resources() {
    static auto* resources = new std::vector<Registered>();
    return *resources;
}

bool SameType(const WCHAR* wanted, const WCHAR* type) {
    // An integer type is the pointer value itself and must not be dereferenced, so it equals only
    // the same integer, never a string.
    if (IS_INTRESOURCE(wanted) || IS_INTRESOURCE(type)) return wanted == type;
    return lstrcmpiW(wanted, type) == 0;
}

ResourceObject* Find(HRSRC resource) {
    return resource ? HandleTable::Instance().Get<ResourceObject>(resource, HandleKind::Resource) : nullptr;
}

}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) {
    for (size_t i = 0; entries && i < count; ++i) Resources().push_back(Registered{entries[i], nullptr});
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (!name || !type || !IS_INTRESOURCE(name)) return nullptr;
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    for (Registered& r : Resources()) {
        // When two entries share id and type, the one registered first wins.
        if (r.entry.id != id || !SameType(type, r.entry.type)) continue;
        if (!r.handle)
            r.handle = static_cast<HRSRC>(HandleTable::Instance().Add(std::make_unique<ResourceObject>(r.entry)));
        return r.handle;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

// On the device a loaded resource is its bytes in the module's image.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    ResourceObject* r = Find(resource);
    return r ? const_cast<void*>(r->entry.data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    ResourceObject* r = Find(resource);
    return r ? static_cast<DWORD>(r->entry.size) : 0;
}

LPVOID LockResource(HGLOBAL data) { return data; }
