// The history file part of the settings store: the recent books and, per book, its
// position, bookmarks and chapters, in a section named by the book's path.

#include <climits>

#include "books/IniFile.h"
#include "engine/IniValues.h"
#include "engine/SettingsIniSerializer.h"

namespace {

const WCHAR kHistory[] = u"History";
const WCHAR kLastReadFileCount[] = u"LastReadFileCount";
const WCHAR kLastReadFile[] = u"LastReadFile";
const WCHAR kPagePos[] = u"PagePos";
const WCHAR kPageContent[] = u"PageContent";

// Positions are offsets and picture indexes; a negative one names no place.
constexpr IntRange kPositionRange{0, INT_MAX, kClampToRange};
// Far more bookmarks or chapters than any book has. A damaged count must not make the
// reader allocate or look up without bound, so it is also held to the number of keys
// the section holds, which the count of a list this program wrote never exceeds.
constexpr IntRange kEntryCountRange{0, 100000, kClampToRange};

struct EntryKeys {
    const WCHAR* count;
    const WCHAR* prefix;
};
const EntryKeys kEntryKeys[] = {{u"Bookmark_Count", u"Bookmark"}, {u"Chapter_Count", u"Chapter"}};

const EntryKeys* KeysOfKind(int kind) { return kind == kBookmarks || kind == kChapters ? &kEntryKeys[kind] : nullptr; }

}  // namespace

BOOL SettingsIniSerializer::GetBookPosition(const WCHAR* path, BookEntry& entry) {
    CIniFile& ini = *GetHistoryIni();
    std::u16string title;
    if (ReadText(ini, path, kPageContent, title)) CopyEntryTitle(entry, title.c_str());
    return ReadIntInRange(ini, path, kPagePos, kPositionRange, entry.position);
}

BOOL SettingsIniSerializer::SetBookPosition(const WCHAR* path, const BookEntry& entry) {
    CIniFile& ini = *GetHistoryIni();
    ini.SetInt(path, kPagePos, entry.position);
    WriteText(ini, path, kPageContent, entry.title);
    return TRUE;
}

BOOL SettingsIniSerializer::GetLastReadFile(std::u16string& path) {
    std::u16string stored;
    // An empty value names no book to reopen.
    if (!ReadText(*GetHistoryIni(), kHistory, kLastReadFile, stored) || stored.empty()) return FALSE;
    path = stored;
    return TRUE;
}

BOOL SettingsIniSerializer::LoadRecentFiles(ReadingHistory& history) {
    LONG stored = 0;
    GetHistoryIni()->GetInt(kHistory, kLastReadFileCount, stored);
    if (stored == 0) return TRUE;
    // A negative count is a huge unsigned one: the cap applies.
    unsigned count = static_cast<unsigned>(stored);
    if (count > static_cast<unsigned>(maxRecent_)) count = maxRecent_;

    HistoryEntry first;
    if (!GetLastReadFile(first.path)) return TRUE;
    GetBookPosition(first.path.c_str(), first.entry);
    AddHistoryEntry(history, first, true);

    for (unsigned n = 1; n < count; ++n) {
        HistoryEntry next;
        if (!ReadText(*GetHistoryIni(), kHistory, NumberedKey(kLastReadFile, n).c_str(), next.path)) continue;
        if (next.path.empty() || !GetBookPosition(next.path.c_str(), next.entry)) continue;
        AddHistoryEntry(history, next, true);
    }
    return TRUE;
}

BOOL SettingsIniSerializer::SaveRecentFiles(const ReadingHistory& history) {
    CIniFile* ini = GetHistoryIni();
    if (!ini) return FALSE;
    int count = history.size() < size_t(maxRecent_) ? static_cast<int>(history.size()) : maxRecent_;
    ini->SetInt(kHistory, kLastReadFileCount, count);
    for (int n = 0; n < count; ++n) {
        const HistoryEntry& e = history[n];
        WriteText(*ini, kHistory, (n == 0 ? std::u16string(kLastReadFile) : NumberedKey(kLastReadFile, n)).c_str(), e.path);
        SetBookPosition(e.path.c_str(), e.entry);
    }
    return TRUE;
}

BOOL SettingsIniSerializer::LoadBookEntries(const WCHAR* path, int kind, std::vector<BookEntry>& list) {
    const EntryKeys* keys = KeysOfKind(kind);
    if (!keys) return FALSE;
    CIniFile& ini = *GetHistoryIni();
    int count = 0;
    ReadIntInRange(ini, path, keys->count, kEntryCountRange, count);
    size_t present = CountKeys(ini, path);
    if (size_t(count) > present) count = static_cast<int>(present);
    list.reserve(list.size() + count);
    for (int n = 1; n <= count; ++n) {
        BookEntry entry;
        ReadIntInRange(ini, path, NumberedKey(keys->prefix, n, u"_Pos").c_str(), kPositionRange, entry.position);
        std::u16string title;
        ReadText(ini, path, NumberedKey(keys->prefix, n, u"_Content").c_str(), title);
        CopyEntryTitle(entry, title.c_str());
        list.push_back(entry);
    }
    return TRUE;
}

BOOL SettingsIniSerializer::SaveBookEntries(const WCHAR* path, int kind, const std::vector<BookEntry>& list) {
    const EntryKeys* keys = KeysOfKind(kind);
    if (!keys) return FALSE;
    CIniFile& ini = *GetHistoryIni();
    ini.SetInt(path, keys->count, static_cast<LONG>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        long n = static_cast<long>(i) + 1;
        ini.SetInt(path, NumberedKey(keys->prefix, n, u"_Pos"), list[i].position);
        WriteText(ini, path, NumberedKey(keys->prefix, n, u"_Content").c_str(), list[i].title);
    }
    return TRUE;
}
