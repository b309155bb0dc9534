#include "engine/IniValues.h"

#include "books/IniFile.h"
#include "platform/win/WideString.h"

namespace {

// Two quotes side by side make the reader take the rest of the line unchanged; the
// tab after them cannot begin a value this program wrote before (titles never hold
// control characters), so the marker is never mistaken for text.
const std::u16string kVerbatimMarker = u"\"\"\t";

bool ReaderWouldChange(const std::u16string& value) { return CIniFile::ParseValue(u"=" + value) != value; }

}  // namespace

BOOL ReadIntInRange(CIniFile& ini, const WCHAR* section, const WCHAR* key, const IntRange& range, int& value) {
    LONG stored = 0;
    if (!ini.GetInt(section, key, stored)) return FALSE;
    if (range.kind == kOffOrOn) {
        value = stored != 0 ? range.max : range.min;
        return TRUE;
    }
    if (!range.Contains(stored) && range.kind == kOneOfRange) return FALSE;
    value = range.Clamp(stored);
    return TRUE;
}

BOOL ReadBool(CIniFile& ini, const WCHAR* section, const WCHAR* key, bool& value) {
    return ini.GetBool(section, key, value);
}

BOOL ReadText(CIniFile& ini, const WCHAR* section, const WCHAR* key, std::u16string& value, size_t maxChars) {
    std::u16string stored;
    if (!ini.GetString(section, key, stored)) return FALSE;
    if (stored.compare(0, kVerbatimMarker.size(), kVerbatimMarker) == 0) stored.erase(0, kVerbatimMarker.size());
    if (maxChars && stored.size() > maxChars) return FALSE;
    value = stored;
    return TRUE;
}

void WriteText(CIniFile& ini, const WCHAR* section, const WCHAR* key, const std::u16string& value) {
    bool marked = value.compare(0, kVerbatimMarker.size(), kVerbatimMarker) == 0;
    ini.SetString(section, key, marked || ReaderWouldChange(value) ? kVerbatimMarker + value : value);
}

size_t CountKeys(const CIniFile& ini, const WCHAR* section) {
    std::u16string_view name(section);
    size_t count = 0;
    for (const auto& [sectionName, keys] : ini.Sections()) {
        if (sectionName.size() == name.size() && CompareOrdinalNoCase(sectionName, name) == 0) count += keys.size();
    }
    return count;
}

std::u16string NumberedKey(const WCHAR* prefix, long n, const WCHAR* suffix) {
    return prefix + LongToWide(static_cast<LONG>(n)) + suffix;
}
