/*
 * Loads modules by name and looks up their functions. LoadLibraryW cuts the path down to its file
 * name, takes a built-in table if the name matches one, and otherwise opens a shared object in the
 * program folder. GetProcAddress then searches whichever of the two the module holds. The handle
 * table owns the module object, whose destructor closes the shared object.
 */
#include "platform/device/Library.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include "platform/files/WinFiles.h"
#include "platform/win/Handle.h"
#include "platform/win/WideString.h"
#include "platform/win/WinUser.h"

namespace {

struct BuiltInSymbol {
    const char* name;
    FARPROC proc;
};

// Entry points of every type travel as FARPROC, by way of the generic function type.
template <class F>
FARPROC Proc(F* f) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

const BuiltInSymbol kCoreDll[] = {
    {"SetWindowsHookExW", Proc(&SetWindowsHookExW)},
    {"CallNextHookEx", Proc(&CallNextHookEx)},
    {"UnhookWindowsHookEx", Proc(&UnhookWindowsHookEx)},
};

struct BuiltInModule {
    const char* name;  // lower case
    const BuiltInSymbol* symbols;
    size_t count;
};

const BuiltInModule kBuiltIn[] = {
    {"coredll.dll", kCoreDll, sizeof(kCoreDll) / sizeof(kCoreDll[0])},
};

class ModuleObject : public HandleObject {
public:
    ModuleObject() : HandleObject(HandleKind::Module) {}
    ~ModuleObject() override {
        if (library) dlclose(library);
    }
    // Once LoadLibraryW hands the object out, exactly one of these two is set; GetProcAddress
    // turns to the library only when there is no table.
    const BuiltInModule* builtIn = nullptr;
    void* library = nullptr;
};

std::string Narrow(LPCWSTR s) {
    std::string out;
    // Null gives an empty string, so LoadLibraryW can narrow the name before it tests the pointer.
    for (; s && *s; ++s) out.push_back(*s < 0x80 ? static_cast<char>(*s) : '?');
    return out;
}

// The file part of a device or host path: only the program folder is searched.
std::string FileNameOf(const std::string& path) {
    // Either separator counts: "\Windows\coredll.dll" gives "coredll.dll". A path ending in a
    // separator gives an empty name, which LoadLibraryW refuses.
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) {
    std::string name = FileNameOf(Narrow(fileName));
    if (!fileName || name.empty() || name == "." || name == "..") {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<ModuleObject>();
    // Lower case serves only the comparison with the built-in names; the file is opened under the
    // name as given, since host file names may be case-sensitive.
    std::string key = AsciiLowerString(name);
    for (const BuiltInModule& m : kBuiltIn) {
        if (key == m.name) object->builtIn = &m;
    }
    if (!object->builtIn) {
        std::string path = HostProgramFolder() + "/" + name;
        // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call.
        object->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!object->library) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
    }
    return static_cast<HMODULE>(HandleTable::Instance().Add(std::move(object)));
}

BOOL FreeLibrary(HMODULE module) { return CloseHandleOfKind(module, HandleKind::Module); }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    auto* m = HandleTable::Instance().Get<ModuleObject>(module, HandleKind::Module);
    if (!m || !procName) {
        SetLastError(m ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (m->builtIn) {
        for (size_t i = 0; i < m->builtIn->count; ++i) {
            if (std::string(procName) == m->builtIn->symbols[i].name) return m->builtIn->symbols[i].proc;
        }
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(m->library, procName);
    if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    // Null is passed on as null, so that a live module still yields ERROR_INVALID_PARAMETER;
    // Narrow would make it an empty name.
    if (!procName) return GetProcAddress(module, nullptr);
    return GetProcAddress(module, Narrow(procName).c_str());
}
