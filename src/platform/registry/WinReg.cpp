/*
 * Implements the Win32 registry calls on top of RegistryStore. A handle resolves to a root and a
 * list of names rather than to a key in memory, and Aim joins it with the sub-key path into a
 * Target. Reading calls look the Target up in Current(); changing calls go through ChangeKey,
 * which does the lookup inside RegistryStore::Change, on the copy being edited. The handle's own
 * key is looked up first, so a deleted one gives ERROR_KEY_DELETED, while a missing sub-key or
 * value gives ERROR_FILE_NOT_FOUND.
 */
#include "platform/registry/WinReg.h"

#include <functional>
#include <memory>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/win/Handle.h"

namespace {

// The longest key and value names the registry takes.
constexpr size_t kLongestKeyName = 255;
constexpr size_t kLongestValueName = 16383;

using KeyPath = std::vector<std::u16string>;

// An open key remembers where it is, not the key itself: the store is read again
// whenever another process replaced its file, and a key deleted meanwhile is then
// simply not found at its place.
class OpenKey : public HandleObject {
public:
    OpenKey(RegistryRoot root, KeyPath path) : HandleObject(HandleKind::RegistryKey), root_(root), path_(std::move(path)) {}
    RegistryRoot Root() const { return root_; }
    const KeyPath& Path() const { return path_; }

private:
    RegistryRoot root_;
    KeyPath path_;
};

bool IsPredefined(HKEY key, RegistryRoot* root) {
    if (key == HKEY_CLASSES_ROOT)
        *root = RegistryRoot::ClassesRoot;
    else if (key == HKEY_CURRENT_USER)
        *root = RegistryRoot::CurrentUser;
    else if (key == HKEY_LOCAL_MACHINE)
        *root = RegistryRoot::LocalMachine;
    else
        return false;
    return true;
}

// Where a handle points, or ERROR_INVALID_HANDLE.
LONG Locate(HKEY key, RegistryRoot* root, KeyPath* path) {
    path->clear();
    if (IsPredefined(key, root)) return ERROR_SUCCESS;
    auto* open = HandleTable::Instance().Get<OpenKey>(key, HandleKind::RegistryKey);
    if (!open) return ERROR_INVALID_HANDLE;
    *root = open->Root();
    *path = open->Path();
    return ERROR_SUCCESS;
}

// Appends the names of a sub-key path ("a\b\c", one trailing "\" allowed).
LONG AppendSubKey(LPCWSTR subKey, KeyPath* path) {
    if (!subKey || !*subKey) return ERROR_SUCCESS;
    std::u16string text(subKey);
    // One trailing backslash is dropped, so "a\b\" gives a and b. A doubled backslash or a lone
    // one leaves an empty name and fails. After a failure path may hold the names before the bad
    // one.
    if (text.back() == u'\\') text.pop_back();
    size_t start = 0;
    for (;;) {
        size_t end = text.find(u'\\', start);
        std::u16string name = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (name.empty()) return ERROR_BAD_PATHNAME;
        if (name.size() > kLongestKeyName) return ERROR_INVALID_PARAMETER;
        path->push_back(name);
        if (end == std::u16string::npos) return ERROR_SUCCESS;
        start = end + 1;
    }
}

// The key a handle and a sub-key path name together.
struct Target {
    RegistryRoot root = RegistryRoot::ClassesRoot;
    KeyPath base;  // the handle's own key
    KeyPath path;  // base and the sub-key
};

LONG Aim(HKEY key, LPCWSTR subKey, Target* target) {
    LONG result = Locate(key, &target->root, &target->base);
    if (result != ERROR_SUCCESS) return result;
    // The base stays a prefix of path, so the names from base.size() on are those the sub-key
    // added. RegCreateKeyExW and RegDeleteKeyW count on it.
    target->path = target->base;
    return AppendSubKey(subKey, &target->path);
}

// The handle's key in tree, or ERROR_KEY_DELETED when it is gone.
LONG FindBase(RegistryTree& tree, const Target& target, RegistryKey** key) {
    *key = tree.Find(target.root, target.base);
    return *key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Edits the key of a handle in the freshest keys and keeps the result (RegistryStore::Change).
LONG ChangeKey(const Target& target, const std::function<LONG(RegistryTree&, RegistryKey&)>& edit) {
    return RegistryStore::Instance().Change([&](RegistryTree& tree) {
        // Points into the copy that Change is editing, so it must not be kept after the edit
        // returns.
        RegistryKey* key = nullptr;
        LONG found = FindBase(tree, target, &key);
        return found == ERROR_SUCCESS ? edit(tree, *key) : found;
    });
}

// Opens the path, not the base, so the handle stands for the sub-key. The object is handed over to
// the table.
HKEY NewHandle(const Target& target) {
    return static_cast<HKEY>(HandleTable::Instance().Add(std::make_unique<OpenKey>(target.root, target.path)));
}

// A null name and an empty one mean the same value, the one whose name is empty.
std::u16string ValueName(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Target target;
    LONG result = Aim(hKey, lpSubKey, &target);
    if (result != ERROR_SUCCESS) return result;
    RegistryTree& tree = RegistryStore::Instance().Current();
    RegistryKey* base = nullptr;
    if ((result = FindBase(tree, target, &base)) != ERROR_SUCCESS) return result;
    if (!tree.Find(target.root, target.path)) return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(target);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD dwOptions, REGSAM, LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (dwOptions != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    Target target;
    LONG result = Aim(hKey, lpSubKey, &target);
    if (result != ERROR_SUCCESS) return result;
    bool created = false;
    result = ChangeKey(target, [&](RegistryTree&, RegistryKey& base) {
        created = false;
        RegistryKey* key = &base;
        // Starts below the base, which must exist. With base {A} and path {A, B, C}, i takes 1 and
        // 2; if B exists and C does not, created ends up true. When both exist the copy is
        // unchanged and Change writes nothing.
        for (size_t i = target.base.size(); i < target.path.size(); ++i)
            key = &key->SubkeyOrNew(target.path[i], &created);
        return LONG(ERROR_SUCCESS);
    });
    if (result != ERROR_SUCCESS) return result;
    *phkResult = NewHandle(target);
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    Target target;
    LONG result = Aim(hKey, nullptr, &target);
    if (result != ERROR_SUCCESS) return result;
    RegistryKey* key = nullptr;
    if ((result = FindBase(RegistryStore::Instance().Current(), target, &key)) != ERROR_SUCCESS) return result;
    const RegistryValue* value = key->FindValue(ValueName(lpValueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    if (!lpcbData) return ERROR_SUCCESS;
    // The capacity is read before its place is overwritten with the full size. For an 8-byte value
    // and room for 4, the caller gets 8 back with ERROR_MORE_DATA and no bytes; with a null lpData
    // the size comes with ERROR_SUCCESS.
    DWORD room = *lpcbData;
    *lpcbData = static_cast<DWORD>(value->data.size());
    if (!lpData) return ERROR_SUCCESS;
    if (room < value->data.size()) return ERROR_MORE_DATA;
    std::copy(value->data.begin(), value->data.end(), lpData);
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    if (!lpData && cbData > 0) return ERROR_INVALID_PARAMETER;
    // The bytes are copied as they are, with no terminator added or demanded. Null data with a
    // count of 0 makes an empty value.
    RegistryValue value{ValueName(lpValueName), dwType,
                        std::string(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0)};
    if (value.name.size() > kLongestValueName) return ERROR_INVALID_PARAMETER;
    Target target;
    LONG result = Aim(hKey, nullptr, &target);
    if (result != ERROR_SUCCESS) return result;
    return ChangeKey(target, [&](RegistryTree&, RegistryKey& key) {
        // An existing value keeps the spelling of its name. If type and data are the same too, the
        // copy equals the current keys and Change skips the write.
        if (RegistryValue* existing = key.FindValue(value.name)) {
            existing->type = value.type;
            existing->data = value.data;
        } else {
            key.values.push_back(value);
        }
        return LONG(ERROR_SUCCESS);
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    Target target;
    LONG result = Aim(hKey, nullptr, &target);
    if (result != ERROR_SUCCESS) return result;
    return ChangeKey(target, [&](RegistryTree&, RegistryKey& key) {
        return key.RemoveValue(ValueName(lpValueName)) ? LONG(ERROR_SUCCESS) : LONG(ERROR_FILE_NOT_FOUND);
    });
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    // The key of the handle itself is never deleted through an empty path: that would
    // take a whole root with it.
    if (!lpSubKey || !*lpSubKey) return ERROR_INVALID_PARAMETER;
    Target target;
    LONG result = Aim(hKey, lpSubKey, &target);
    if (result != ERROR_SUCCESS) return result;
    if (target.path.size() == target.base.size()) return ERROR_INVALID_PARAMETER;
    return ChangeKey(target, [&](RegistryTree& tree, RegistryKey&) {
        // The path is longer than the base here, so it has a last name to cut off. Right below a
        // root the parent path is empty, and Find gives the root itself.
        KeyPath parentPath(target.path.begin(), target.path.end() - 1);
        RegistryKey* parent = tree.Find(target.root, parentPath);
        // The key goes with everything below it. Handles open on it stay in the table, and calls
        // that use them return ERROR_KEY_DELETED until a key is created at the same place again.
        return parent && parent->RemoveSubkey(target.path.back()) ? LONG(ERROR_SUCCESS) : LONG(ERROR_FILE_NOT_FOUND);
    });
}

LSTATUS RegCloseKey(HKEY hKey) {
    RegistryRoot root;
    // Predefined handles succeed without touching the table, so they can be used again after being
    // closed.
    if (IsPredefined(hKey, &root)) return ERROR_SUCCESS;
    if (!HandleTable::Instance().Get<OpenKey>(hKey, HandleKind::RegistryKey)) return ERROR_INVALID_HANDLE;
    HandleTable::Instance().Remove(hKey);
    return ERROR_SUCCESS;
}
