#pragma once
// The registry's keys and values, and the file that keeps them.
//
// The file, "Registry.dat" in the program folder, is UTF-8 text: a header line, then
// one line per key and one per value, each carrying a CRC-32 of itself so that a
// damaged line is found and skipped while the rest loads:
//
//   Quillmere registry 1
//   K HKEY_CLASSES_ROOT\.txt e5d5faa0
//   V HKEY_CLASSES_ROOT\.txt Default 1 500061006700650077007200690067006800740
//     02e007400780074000000 6c0f4664                       (one line in the file)
//
// Fields are separated by one blank: the kind (K or V), the key's path from its root,
// for a value its name, its type in decimal and its bytes in hexadecimal, and last the
// CRC of everything before it, in hexadecimal. In names, '%', ' ', '\' and control
// characters are written as %XX escapes of their UTF-8 bytes. Root keys have no key
// line; a value line also makes its key, so a lost key line loses nothing else.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };
constexpr int kRegistryRootCount = 3;

struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::string data;
    bool operator==(const RegistryValue& other) const {
        return name == other.name && type == other.type && data == other.data;
    }
};

struct RegistryKey {
    std::u16string name;
    std::vector<RegistryKey> subkeys;
    std::vector<RegistryValue> values;

    RegistryKey* FindSubkey(const std::u16string& name);
    RegistryKey& SubkeyOrNew(const std::u16string& name, bool* created);
    bool RemoveSubkey(const std::u16string& name);
    RegistryValue* FindValue(const std::u16string& name);
    bool RemoveValue(const std::u16string& name);
    bool operator==(const RegistryKey& other) const;
};

struct RegistryTree {
    RegistryKey roots[kRegistryRootCount];

    // The key at the path below a root, or null.
    RegistryKey* Find(RegistryRoot root, const std::vector<std::u16string>& path);
    bool operator==(const RegistryTree& other) const;
};

// Names are equal when they differ at most in the case of ASCII letters.
bool SameRegistryName(const std::u16string& a, const std::u16string& b);

std::string FormatRegistryStore(const RegistryTree& tree);
// Loads every sound line of a store file into tree; the result is the number of lines
// that were damaged and skipped (a missing or strange header counts as one).
size_t ParseRegistryStore(const std::string& text, RegistryTree* tree);

class RegistryStore {
public:
    static RegistryStore& Instance();

    // The keys as the file holds them now: read again whenever it was replaced (by
    // this process or another) or the program folder changed.
    RegistryTree& Current();

    // Edits a copy of the freshest keys while holding the program folder's lock, and
    // keeps it when the edit returns ERROR_SUCCESS and the copy differs: the file is
    // rewritten first, and an error writing it (ReplaceHostFileAtomically's) leaves both the
    // file and the keys as they were.
    LONG Change(const std::function<LONG(RegistryTree&)>& edit);

    // The store's host path: QUILLMERE_HOME, else the folder of the executable, and
    // "Registry.dat" in it.
    static std::string FilePath();

private:
    RegistryStore() = default;
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileIdentity& other) const;
    };
    static FileIdentity Identify(const std::string& path);
    void Refresh();

    std::string path_;
    FileIdentity identity_;
    bool loaded_ = false;
    RegistryTree tree_;
};
