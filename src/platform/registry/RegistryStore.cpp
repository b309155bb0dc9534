/*
 * Turns the registry's keys and values into checksummed text lines and back, and keeps a copy in
 * memory in step with the file. Refresh parses the file again when its identity differs from the
 * one remembered, and Current hands out the result. Change takes the folder lock, refreshes, edits
 * a copy, writes it out and makes it the current tree once the write has succeeded. Formatting
 * escapes names before joining them with separators, and parsing splits before it unescapes, so
 * separators inside names survive the round trip.
 */
#include "platform/registry/RegistryStore.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"
#include "platform/win/Sync.h"

namespace {

const char kHeader[] = "Quillmere registry 1";
const char* const kRootNames[kRegistryRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                    "HKEY_LOCAL_MACHINE"};
// A store larger than this is damaged beyond use; only its beginning is read.
constexpr std::streamsize kLargestStore = 64 << 20;

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

bool NameLess(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

// ---- names as text ---------------------------------------------------------------

// UTF-16 to UTF-8; a lone surrogate keeps its three-byte form, so that every name
// comes back exactly as it was given.
std::string ToUtf8(const std::u16string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate followed by a low one becomes one code point, and ++i consumes the
        // second unit. In hexadecimal, D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        AppendUtf8(bytes, c);
    }
    return bytes;
}

bool FromUtf8(const std::string& bytes, std::u16string* text) {
    text->clear();
    for (size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x7F >> 2 is 0x1F for two bytes, 0x7F
        // >> 3 is 0x0F for three and 0x7F >> 4 is 0x07 for four.
        uint32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point for each length, indexed by length, so that a longer form than
        // needed is refused: C0 80 would decode to 0, which is below 0x80. Surrogate values pass,
        // because ToUtf8 writes lone ones.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || c > 0x10FFFF) return false;
        if (c >= 0x10000) {
            *text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *text += static_cast<char16_t>(c);
        }
        i += static_cast<size_t>(length);
    }
    return true;
}

// The blank separates fields, the backslash separates key names and '%' starts an escape, so none
// of them may stand bare in a name. Bytes from 0x80 up pass unchanged, which keeps non-ASCII names
// as UTF-8.
bool NeedsEscape(unsigned char b) { return b < 0x20 || b == 0x7F || b == '%' || b == ' ' || b == '\\'; }

std::string EscapeName(const std::u16string& name) {
    std::string escaped;
    for (char c : ToUtf8(name)) {
        auto b = static_cast<unsigned char>(c);
        if (NeedsEscape(b)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool UnescapeName(const std::string& escaped, std::u16string* name) {
    std::string bytes;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            if (NeedsEscape(static_cast<unsigned char>(escaped[i]))) return false;
            bytes += escaped[i];
            continue;
        }
        if (i + 2 >= escaped.size() || HexDigit(escaped[i + 1]) < 0 || HexDigit(escaped[i + 2]) < 0) return false;
        bytes += static_cast<char>(HexDigit(escaped[i + 1]) * 16 + HexDigit(escaped[i + 2]));
        i += 2;
    }
    return FromUtf8(bytes, name);
}

std::string ToHex(const std::string& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(data.size() * 2);
    for (char c : data) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

bool FromHex(const std::string& hex, std::string* data) {
    if (hex.size() % 2 != 0) return false;
    data->clear();
    data->reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        data->push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// ---- lines -----------------------------------------------------------------------

std::string Checksum(const std::string& text) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx",
                  crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    return hex;
}

void AppendLine(std::string* out, const std::string& text) {
    *out += text;
    *out += ' ';
    *out += Checksum(text);
    *out += '\n';
}

// Writes a key, its values and then its subkeys, depth first. The path arrives escaped. Sorting
// pointers makes the text independent of the order of insertion without copying keys or reordering
// the tree.
void FormatKey(const RegistryKey& key, const std::string& path, bool isRoot, std::string* out) {
    if (!isRoot) AppendLine(out, "K " + path);
    std::vector<const RegistryValue*> values;
    for (const RegistryValue& value : key.values) values.push_back(&value);
    std::sort(values.begin(), values.end(),
              [](const RegistryValue* a, const RegistryValue* b) { return NameLess(a->name, b->name); });
    // An empty name or empty data leaves an empty field between or after the blanks. Split keeps
    // such fields, so ParseLine still counts five.
    for (const RegistryValue* value : values)
        AppendLine(out, "V " + path + " " + EscapeName(value->name) + " " + std::to_string(value->type) + " " +
                            ToHex(value->data));
    std::vector<const RegistryKey*> subkeys;
    for (const RegistryKey& subkey : key.subkeys) subkeys.push_back(&subkey);
    std::sort(subkeys.begin(), subkeys.end(),
              [](const RegistryKey* a, const RegistryKey* b) { return NameLess(a->name, b->name); });
    for (const RegistryKey* subkey : subkeys) FormatKey(*subkey, path + "\\" + EscapeName(subkey->name), false, out);
}

// n separators give n + 1 parts, empty ones included, so callers may read the first part even for
// empty text.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The root and the key names of a path written by FormatKey.
bool ParsePath(const std::string& text, int* root, std::vector<std::u16string>* names) {
    // Split before unescaping: a backslash inside a name is %5C here and does not cut it in two.
    std::vector<std::string> parts = Split(text, '\\');
    auto known = std::find(std::begin(kRootNames), std::end(kRootNames), parts[0]);
    if (known == std::end(kRootNames)) return false;
    *root = static_cast<int>(known - std::begin(kRootNames));
    names->clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        std::u16string name;
        if (!UnescapeName(parts[i], &name) || name.empty()) return false;
        names->push_back(name);
    }
    return true;
}

// Creates whatever is missing on the way down. Each step adds to the subkeys of the key just
// reached, not to a vector that holds it, so the pointer stays good. Nobody needs the created flag
// here.
RegistryKey& MakePath(RegistryTree* tree, int root, const std::vector<std::u16string>& names) {
    RegistryKey* key = &tree->roots[root];
    bool created = false;
    for (const std::u16string& name : names) key = &key->SubkeyOrNew(name, &created);
    return *key;
}

// The checksum covers everything before the last blank. All parts of a line are decoded before
// MakePath touches the tree, so a refused line leaves no trace in it.
bool ParseLine(const std::string& line, RegistryTree* tree) {
    size_t last = line.rfind(' ');
    if (last == std::string::npos || line.compare(last + 1, std::string::npos, Checksum(line.substr(0, last))) != 0)
        return false;
    std::vector<std::string> fields = Split(line.substr(0, last), ' ');
    int root = 0;
    std::vector<std::u16string> names;
    if (fields[0] == "K" && fields.size() == 2) {
        if (!ParsePath(fields[1], &root, &names)) return false;
        MakePath(tree, root, names);
        return true;
    }
    if (fields[0] != "V" || fields.size() != 5 || !ParsePath(fields[1], &root, &names)) return false;
    RegistryValue value;
    char* end = nullptr;
    unsigned long type = std::strtoul(fields[3].c_str(), &end, 10);
    // Ten digits are enough for 4294967295, the largest DWORD. 4294967296 has ten as well and is
    // left to the last test, which works where unsigned long has 64 bits.
    if (fields[3].empty() || *end != '\0' || fields[3].size() > 10 || type > 0xFFFFFFFFul) return false;
    value.type = static_cast<DWORD>(type);
    if (!UnescapeName(fields[2], &value.name) || !FromHex(fields[4], &value.data)) return false;
    RegistryKey& key = MakePath(tree, root, names);
    // Of two lines for the same value the later one wins, and brings its own spelling of the name.
    if (RegistryValue* existing = key.FindValue(value.name))
        *existing = value;
    else
        key.values.push_back(value);
    return true;
}

}  // namespace

// ---- keys --------------------------------------------------------------------------

bool SameRegistryName(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

namespace {

// Keys and values are found by name the same way.
template <class Named>
Named* FindNamed(std::vector<Named>& items, const std::u16string& wanted) {
    for (Named& item : items)
        if (SameRegistryName(item.name, wanted)) return &item;
    return nullptr;
}

template <class Named>
bool RemoveNamed(std::vector<Named>& items, const std::u16string& wanted) {
    Named* item = FindNamed(items, wanted);
    if (!item) return false;
    items.erase(items.begin() + (item - items.data()));
    return true;
}

}  // namespace

RegistryKey* RegistryKey::FindSubkey(const std::u16string& wanted) { return FindNamed(subkeys, wanted); }

// Sets created when it adds a key and otherwise leaves it alone, so the caller must initialise it;
// over several calls it tells whether one of them added a key. Adding or removing a sibling can
// invalidate the reference.
RegistryKey& RegistryKey::SubkeyOrNew(const std::u16string& wanted, bool* created) {
    if (RegistryKey* existing = FindSubkey(wanted)) return *existing;
    *created = true;
    subkeys.emplace_back();
    subkeys.back().name = wanted;
    return subkeys.back();
}

bool RegistryKey::RemoveSubkey(const std::u16string& wanted) { return RemoveNamed(subkeys, wanted); }

RegistryValue* RegistryKey::FindValue(const std::u16string& wanted) { return FindNamed(values, wanted); }

bool RegistryKey::RemoveValue(const std::u16string& wanted) { return RemoveNamed(values, wanted); }

// Exact, unlike the lookups: a name in other case or the same keys in another order count as a
// difference, which makes Change write the file.
bool RegistryKey::operator==(const RegistryKey& other) const {
    return name == other.name && subkeys == other.subkeys && values == other.values;
}

RegistryKey* RegistryTree::Find(RegistryRoot root, const std::vector<std::u16string>& path) {
    RegistryKey* key = &roots[static_cast<int>(root)];
    for (const std::u16string& name : path)
        if (!(key = key->FindSubkey(name))) return nullptr;
    return key;
}

bool RegistryTree::operator==(const RegistryTree& other) const {
    return std::equal(std::begin(roots), std::end(roots), std::begin(other.roots));
}

std::string FormatRegistryStore(const RegistryTree& tree) {
    std::string out = std::string(kHeader) + "\n";
    for (int root = 0; root < kRegistryRootCount; ++root) {
        const RegistryKey& key = tree.roots[root];
        if (key.subkeys.empty() && key.values.empty()) continue;
        FormatKey(key, kRootNames[root], true, &out);
    }
    return out;
}

// Adds to tree without clearing it, so Refresh passes an empty one. A last line without a line
// break is still read, and empty lines after the first are skipped without being counted.
size_t ParseRegistryStore(const std::string& text, RegistryTree* tree) {
    size_t damaged = 0;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (first) {
            first = false;
            if (line == kHeader) continue;
            ++damaged;  // and the line is tried as an entry all the same
        }
        if (!line.empty() && !ParseLine(line, tree)) ++damaged;
    }
    if (first) ++damaged;  // not even a header
    return damaged;
}

// ---- the file ------------------------------------------------------------------------

bool RegistryStore::FileIdentity::operator==(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

RegistryStore& RegistryStore::Instance() {
    // Never destroyed: keys may be closed by static destructors at exit.
    static auto* store = new RegistryStore();
    return *store;
}

std::string RegistryStore::FilePath() { return HostProgramFolder() + "/Registry.dat"; }

// A failing stat gives the default identity, with exists false, so two looks at a missing file
// compare equal and Refresh does not load again.
RegistryStore::FileIdentity RegistryStore::Identify(const std::string& path) {
    FileIdentity identity;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return identity;
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return identity;
}

void RegistryStore::Refresh() {
    std::string path = FilePath();
    // Taken before reading: if the file is replaced in between, the older identity is stored with
    // the newer content, and the next call sees a difference and reads again.
    FileIdentity identity = Identify(path);
    if (loaded_ && path == path_ && identity == identity_) return;
    RegistryTree tree;
    if (identity.exists) {
        std::ifstream in(path, std::ios::binary);
        std::string text(static_cast<size_t>(std::min<std::streamsize>(identity.size, kLargestStore)), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // The file may have shrunk since stat, so the text is cut to what was read. A file that
        // cannot be opened becomes empty text, which counts as damaged.
        text.resize(static_cast<size_t>(in.gcount()));
        if (ParseRegistryStore(text, &tree) > 0)
            std::fprintf(stderr, "quillmere: %s is damaged; what could be read was kept\n", path.c_str());
    }
    // The tree is replaced as a whole, so callers must not keep pointers to its keys or values
    // across another Current or Change.
    tree_ = std::move(tree);
    path_ = path;
    identity_ = identity;
    loaded_ = true;
}

RegistryTree& RegistryStore::Current() {
    Refresh();
    return tree_;
}

LONG RegistryStore::Change(const std::function<LONG(RegistryTree&)>& edit) {
    FolderLock lock(HostProgramFolder());
    // Looks at the file again after asking for the lock, so that the edit builds on the last
    // writer's result instead of overwriting it.
    Refresh();
    RegistryTree changed = tree_;
    LONG result = edit(changed);
    if (result != ERROR_SUCCESS || changed == tree_) return result;
    // Without the lock, another writer's unfinished temporary could be deleted before its rename.
    if (lock.Held()) RemoveAbandonedTemporaries(path_);
    std::string bytes = FormatRegistryStore(changed);
    DWORD written = ReplaceHostFileAtomically(path_, bytes.data(), bytes.size());
    if (written != ERROR_SUCCESS) return static_cast<LONG>(written);
    tree_ = std::move(changed);
    // Remembers the file just written, so the next Refresh does not parse again what tree_ already
    // holds.
    identity_ = Identify(path_);
    return ERROR_SUCCESS;
}
