#pragma once
// The two lists of places: the reading history (most recent first, one entry per book)
// and the back/forward list of the places visited in this run.

#include <deque>
#include <vector>

#include "books/BookEntry.h"

typedef std::vector<HistoryEntry> ReadingHistory;

// Removes every entry of the same book, then puts the entry at the front, or at the back.
// The entry is taken by value: it may be an element of the list itself.
void AddHistoryEntry(ReadingHistory& history, HistoryEntry entry, bool atBack);
// An index at or past the end does nothing.
void RemoveHistoryEntry(ReadingHistory& history, int index);
void ClearHistory(ReadingHistory& history);

struct NavigationHistory {
    std::deque<HistoryEntry> entries;  // oldest first
    int current = 0;                   // the place being read; 0 when empty

    // The place before and after the current one, when there is one.
    bool GetPrevious(HistoryEntry& out) const;
    bool GetNext(HistoryEntry& out) const;
};

// Without append, a place in the same file as the current one replaces it; otherwise the
// places ahead are dropped and the new one becomes current.
void PushNavigationEntry(NavigationHistory& navigation, HistoryEntry entry, bool append);
