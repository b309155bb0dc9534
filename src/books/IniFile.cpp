/*
 * Reads INI text into a map of sections and keys, answers lookups from that map and writes the
 * whole map back. Load decodes the file into one string, and Parse walks it line by line with
 * ReadLine, which moves a shared cursor. Lookups and setters work on the map alone, so a change
 * reaches the disk only through Save or SaveAs. Both write to the file name that Load or SaveAs
 * stored.
 */
#include "books/IniFile.h"

#include <vector>

#include "platform/files/WinFiles.h"
#include "platform/win/CodePage.h"
#include "platform/win/Handle.h"
#include "platform/win/WideString.h"

namespace {

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && CompareOrdinalNoCase(a, b) == 0;
}

// Every byte of an existing file, or false when it cannot be read whole.
bool ReadWholeFile(const WCHAR* path, std::vector<BYTE>& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    // GetFileSize returns only the low 32 bits; a nonzero high part means 4 GB or more, which is
    // refused like a failed call.
    bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= CIniFile::kMaxFileBytes;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        // An empty file succeeds without a read. Otherwise a short read counts as failure, so a
        // partly read file is not parsed.
        ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
}

std::u16string DecodeIniBytes(const std::vector<BYTE>& bytes) {
    std::u16string text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // A last byte without its partner is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | bytes[i + 1] << 8);
        return text;
    }
    if (bytes.empty()) return text;
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // The first call only counts the characters, the second fills the string. A failed conversion
    // counts 0 and leaves the text empty.
    int n = MultiByteToWideChar(CP_ACP, 0, data, int(bytes.size()), nullptr, 0);
    text.resize(size_t(n));
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, data, int(bytes.size()), text.data(), n);
    return text;
}

}  // namespace

int CIniFile::Load(const WCHAR* path) {
    std::vector<BYTE> bytes;
    if (!path || !ReadWholeFile(path, bytes)) return 0;
    fileName_ = path;
    text_ = DecodeIniBytes(bytes);
    Parse();
    return 1;
}

// An empty result is either a blank line or the end of the text; AtEnd tells which. A lone CR or
// LF stays inside the line.
std::u16string CIniFile::ReadLine() {
    int32_t length = int32_t(text_.size());
    if (cursor_ >= length) return u"";
    size_t end = text_.find(u"\r\n", size_t(cursor_));
    std::u16string line;
    if (end == std::u16string::npos) {
        line = text_.substr(size_t(cursor_));
        cursor_ = length + 1;
    } else {
        line = text_.substr(size_t(cursor_), end - size_t(cursor_));
        cursor_ = int32_t(end) + 2;
    }
    return line;
}

bool IsBlankOrCommentLine(const std::u16string& line) { return line.empty() || line[0] == u';'; }

// Only spaces may stand before the first "[", so "x[1]=2" is no section. The name runs to the last
// "]": "[a]b]" is named a]b.
int CIniFile::IsSectionLine(const std::u16string& line) {
    size_t open = line.find(u'['), close = line.rfind(u']');
    if (open == std::u16string::npos || close == std::u16string::npos || open >= close) return 0;
    return line.find_first_not_of(u' ') == open;
}

std::u16string CIniFile::ParseSectionName(const std::u16string& line) {
    size_t open = line.find(u'['), close = line.rfind(u']');
    return line.substr(open + 1, close - open - 1);
}

std::u16string CIniFile::RemoveSpaces(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c != u' ') out += c;
    }
    return out;
}

// Inner spaces go too: "Font Size = 12" gives the key FontSize, and lookups must use that
// spelling.
std::u16string CIniFile::ParseKey(const std::u16string& line) {
    size_t equals = line.find(u'=');
    return RemoveSpaces(equals == std::u16string::npos ? line : line.substr(0, equals));
}

std::u16string CIniFile::ParseValue(const std::u16string& line) {
    size_t equals = line.find(u'=');
    if (equals == std::u16string::npos) return u"";
    size_t open = line.find(u'"', equals);
    size_t close = open == std::u16string::npos ? open : line.find(u'"', open + 1);
    // The value is the text between the first two quotes after "=": k="a b" gives a b. An empty
    // pair or a lone quote falls through to the raw rest of the line, spaces and quotes included.
    if (close != std::u16string::npos && close > open + 1) return line.substr(open + 1, close - open - 1);
    return line.substr(equals + 1);
}

int CIniFile::Parse() {
    cursor_ = 0;
    std::u16string section;
    KeyMap keys;
    auto commit = [&] {
        sections_.emplace(section, keys);  // a later section of the same name is dropped
        keys.clear();
    };
    for (;;) {
        std::u16string line = ReadLine();
        // The end of the text also reads as an empty line. A last key line without CR LF is still
        // handled, because the loop stops only at the empty read after it.
        if (IsBlankOrCommentLine(line)) {
            if (AtEnd()) break;
        } else if (IsSectionLine(line)) {
            // A section is stored only when the next one starts or the text ends; until then its
            // keys gather in keys. Lines before the first section, or after "[]", are dropped.
            if (!section.empty()) commit();
            keys.clear();
            section = ParseSectionName(line);
        } else if (!section.empty()) {
            std::u16string key = ParseKey(line);
            // Removing spaces can join a lone CR and LF into a line break, which no key
            // can hold: written back, it would split into a line of its own.
            bool oneLine = key.find(u"\r\n") == std::u16string::npos;
            if (!key.empty() && oneLine) keys.emplace(key, ParseValue(line));  // the first occurrence wins
        }
    }
    if (!section.empty()) commit();
    return 1;
}

// Names differing only in letter case are separate map entries, so the search goes on past a
// matching section that lacks the key. The pointer refers into the map and must not outlive its
// entry.
const std::u16string* CIniFile::Find(std::u16string_view section, std::u16string_view key) const {
    for (const auto& [name, keys] : sections_) {
        if (!SameName(name, section)) continue;
        for (const auto& [k, value] : keys) {
            if (SameName(k, key)) return &value;
        }
    }
    return nullptr;
}

int CIniFile::GetString(std::u16string_view section, std::u16string_view key, std::u16string& out) const {
    const std::u16string* value = Find(section, key);
    if (!value) return 0;
    out = *value;
    return 1;
}

int CIniFile::GetInt(std::u16string_view section, std::u16string_view key, LONG& out) const {
    const std::u16string* value = Find(section, key);
    if (!value) return 0;
    out = WcsToL(value->c_str(), nullptr, 10);
    return 1;
}

int CIniFile::GetBool(std::u16string_view section, std::u16string_view key, bool& out) const {
    LONG number;
    if (!GetInt(section, key, number)) return 0;
    out = number != 0;
    return 1;
}

int CIniFile::SetString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    for (auto& [name, keys] : sections_) {
        if (!SameName(name, section)) continue;
        for (auto& [k, v] : keys) {
            if (SameName(k, key)) {
                v = value;
                return 1;
            }
        }
        // The new key goes into the first matching section, which Find also searches first, so
        // this value is the one read back.
        keys.emplace(key, value);
        return 1;
    }
    sections_[std::u16string(section)].emplace(key, value);
    return 1;
}

int CIniFile::SetInt(std::u16string_view section, std::u16string_view key, LONG value) {
    return SetString(section, key, LongToWide(value));
}

int CIniFile::SetBool(std::u16string_view section, std::u16string_view key, bool value) {
    return SetInt(section, key, value ? 1 : 0);
}

int CIniFile::Save() {
    std::u16string text;
    for (const auto& [name, keys] : sections_) {
        text += u"\r\n[" + name + u"]\r\n";
        for (const auto& [key, value] : keys) text += key + u"=" + value + u"\r\n";
    }
    std::vector<BYTE> bytes = {0xFF, 0xFE};
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(BYTE(c & 0xFF));
        bytes.push_back(BYTE(c >> 8));
    }
    if (fileName_.empty()) return 0;
    return WriteFileAtomically(fileName_.c_str(), bytes.data(), DWORD(bytes.size())) ? 1 : 0;
}

// The new name stays even when the write fails, so a later Save goes there too. A null path clears
// it, and Save returns 0.
int CIniFile::SaveAs(const WCHAR* path) {
    fileName_ = path ? path : u"";
    return Save();
}

// Parse leaves the cursor at the end of the text, so reading the lines again with ReadLine needs
// this first.
int CIniFile::ResetCursor() {
    cursor_ = 0;
    return 1;
}

int CIniFile::AtEnd() const { return cursor_ >= int32_t(text_.size()); }

std::u16string CIniFile::GetValue(std::u16string_view section, std::u16string_view key) const {
    const std::u16string* value = Find(section, key);
    return value ? *value : std::u16string();
}

// A missing key and a stored 0 look alike here; GetInt tells them apart.
LONG CIniFile::GetIntValue(std::u16string_view section, std::u16string_view key) const {
    const std::u16string* value = Find(section, key);
    return value ? WcsToL(value->c_str(), nullptr, 10) : 0;
}

std::u16string ToLowerCopy(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out) c = WideToLower(c);
    return out;
}
