#pragma once
// What the file-association tests share: a fresh program folder, so that the registry
// store is a temporary file, ways to read back what a fresh start would find in it, and
// a store that refuses every write while the rest of the program runs on.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "books/FileSystem.h"
#include "engine/ProgramFolder.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/WinReg.h"

namespace qmtest {

// The bytes of a string as the registry keeps them.
inline std::string RegistryBytes(const std::u16string& text, bool withZero = true) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + (withZero ? 1 : 0)) * 2);
}

class FileAssStore {
public:
    // The keys as a fresh start of the program would read them.
    RegistryTree Stored() const {
        RegistryTree tree;
        std::string text = folder.Read("Registry.dat");
        if (!text.empty()) EXPECT_EQ(ParseRegistryStore(text, &tree), 0u);
        return tree;
    }
    bool HasKey(const std::vector<std::u16string>& path) const {
        return Stored().Find(RegistryRoot::ClassesRoot, path) != nullptr;
    }
    // The "Default" of the key, "<none>" when the key or the value is missing.
    std::string DefaultOf(const std::vector<std::u16string>& path, DWORD* type = nullptr) const {
        RegistryTree tree = Stored();
        RegistryKey* key = tree.Find(RegistryRoot::ClassesRoot, path);
        RegistryValue* value = key ? key->FindValue(u"Default") : nullptr;
        if (!value) return "<none>";
        if (type) *type = value->type;
        return value->data;
    }
    // Another program's "Default" for the extension, bytes as given.
    static void SetForeignDefault(const WCHAR* extension, DWORD type, const std::string& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, extension, 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, u"Default", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 DWORD(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static std::u16string Module() { return CFileSystem().GetModulePath(); }

    ProgramFolder folder;
};

// While it lives, no file of the process can grow beyond a few bytes, so every rewrite
// of the store fails; reading goes on as before.
class RefusedWrites {
public:
    RefusedWrites() {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = 8;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~RefusedWrites() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace qmtest
