// Arbitrary bytes as the history file: the recent books with their positions,
// bookmarks and chapters load without failing hard, and what was loaded is written and
// read back unchanged.

#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzProgramFolder.h"
#include "engine/SettingsIniSerializer.h"

namespace {

// One serializer loads the settings, the recent books and their entry lists, saves the books and
// lists, and flushes them to disk. A second one, made after the first is destroyed, then loads the
// history again from the files. Load gathers both results in the same shape so that Same can
// compare them, and a mismatch, a failed flush or an overlong history aborts the process.
struct Loaded {
    ReadingHistory history;
    std::vector<std::vector<BookEntry>> lists;  // bookmarks, then chapters, per book
};

bool Same(const BookEntry& a, const BookEntry& b) {
    return a.position == b.position && std::u16string(a.title) == std::u16string(b.title);
}

bool Same(const Loaded& a, const Loaded& b) {
    // Sizes go first because the loops below index b by the counts of a.
    if (a.history.size() != b.history.size() || a.lists.size() != b.lists.size()) return false;
    for (size_t i = 0; i < a.history.size(); ++i) {
        if (a.history[i].path != b.history[i].path || !Same(a.history[i].entry, b.history[i].entry)) return false;
    }
    for (size_t i = 0; i < a.lists.size(); ++i) {
        if (a.lists[i].size() != b.lists[i].size()) return false;
        for (size_t j = 0; j < a.lists[i].size(); ++j) {
            if (!Same(a.lists[i][j], b.lists[i][j])) return false;
        }
    }
    return true;
}

Loaded Load(SettingsIniSerializer& store) {
    Loaded l;
    store.LoadRecentFiles(l.history);
    if (l.history.size() > SettingsIniSerializer::kMaxRecent) std::abort();
    for (const HistoryEntry& e : l.history) {
        for (int kind : {kBookmarks, kChapters}) {
            l.lists.emplace_back();
            store.LoadBookEntries(e.path.c_str(), kind, l.lists.back());
        }
    }
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteProgramFile("PagewrightHis.ini", data, size);
    Loaded first;
    {
        SettingsIniSerializer store;
        ReadingSettings settings;
        store.LoadSettings(settings);
        first = Load(store);
        store.SaveRecentFiles(first.history);
        // Counts through first.lists in the order Load filled it, so both places must go through
        // books and kinds alike: the first book uses lists 0 and 1, the second 2 and 3.
        size_t list = 0;
        for (const HistoryEntry& e : first.history) {
            for (int kind : {kBookmarks, kChapters}) store.SaveBookEntries(e.path.c_str(), kind, first.lists[list++]);
        }
        if (!store.FlushIniFiles()) std::abort();
    }
    SettingsIniSerializer again;
    if (!Same(Load(again), first)) std::abort();
    return 0;
}
