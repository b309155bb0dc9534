#pragma once
// Where the engine keeps what outlives a run: the reading settings, the history of
// books with their positions, bookmarks and chapters, and theme files.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "engine/ReadingHistory.h"
#include "engine/ReadingSettings.h"

// The lists a book keeps beside its position.
enum BookEntryKind { kBookmarks = 0, kChapters = 1 };

class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;
    virtual BOOL LoadSettings(ReadingSettings& settings) = 0;
    // Changes only what is held in memory; FlushIniFiles writes it.
    virtual BOOL SaveSettings(const ReadingSettings& settings) = 0;
    // Rewrites the settings file and the history file whole; TRUE when both were written.
    virtual BOOL FlushIniFiles() = 0;

    virtual BOOL GetBookPosition(const WCHAR* path, BookEntry& entry) = 0;
    virtual BOOL SetBookPosition(const WCHAR* path, const BookEntry& entry) = 0;
    virtual BOOL LoadBookEntries(const WCHAR* path, int kind, std::vector<BookEntry>& list) = 0;
    virtual BOOL SaveBookEntries(const WCHAR* path, int kind, const std::vector<BookEntry>& list) = 0;
    virtual BOOL GetLastReadFile(std::u16string& path) = 0;
    // Appends the stored recent books at the back of the history.
    virtual BOOL LoadRecentFiles(ReadingHistory& history) = 0;
    virtual BOOL SaveRecentFiles(const ReadingHistory& history) = 0;

    virtual BOOL ReadThemeFile(const WCHAR* path, LayoutStyle& style) = 0;
    virtual BOOL WriteThemeFile(const WCHAR* path, const LayoutStyle& style) = 0;
};
