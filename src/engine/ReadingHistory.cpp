/*
 * Keeps the two lists of places: a history without repeated books, and a back/forward list that
 * behaves like a browser's.
 */
#include "engine/ReadingHistory.h"

#include <utility>

#include "books/Paths.h"

void AddHistoryEntry(ReadingHistory& history, HistoryEntry entry, bool atBack) {
    // Walking from the end keeps the indexes still to be visited valid after an erase.
    for (int i = static_cast<int>(history.size()) - 1; i >= 0; --i) {
        if (IsSameBookPath(history[i].path.c_str(), entry.path.c_str())) history.erase(history.begin() + i);
    }
    history.insert(atBack ? history.end() : history.begin(), std::move(entry));
}

void RemoveHistoryEntry(ReadingHistory& history, int index) {
    if (index >= 0 && index < static_cast<int>(history.size())) history.erase(history.begin() + index);
}

void ClearHistory(ReadingHistory& history) { history.clear(); }

bool NavigationHistory::GetPrevious(HistoryEntry& out) const {
    // An empty list has current 0 and is refused here too.
    if (current <= 0 || current >= static_cast<int>(entries.size())) return false;
    out = entries[current - 1];
    return true;
}

bool NavigationHistory::GetNext(HistoryEntry& out) const {
    if (current < 0 || current + 1 >= static_cast<int>(entries.size())) return false;
    out = entries[current + 1];
    return true;
}

void PushNavigationEntry(NavigationHistory& navigation, HistoryEntry entry, bool append) {
    auto& entries = navigation.entries;
    int count = static_cast<int>(entries.size());
    bool currentValid = navigation.current >= 0 && navigation.current < count;
    // Reading on in one file updates its place instead of adding a step.
    if (!append && currentValid && StrEqualNoCase(entries[navigation.current].path.c_str(), entry.path.c_str())) {
        entries[navigation.current] = std::move(entry);
        return;
    }
    // With A, B, C and current at B, adding D drops C and gives A, B, D with current 2.
    if (navigation.current + 1 < count) entries.erase(entries.begin() + (navigation.current + 1), entries.end());
    entries.push_back(std::move(entry));
    navigation.current = static_cast<int>(entries.size()) - 1;
}
