#pragma once
// The settings store over the program folder's two INI files, "\PagewrightSet.ini"
// (the reading settings, the UI style and the code page) and "\PagewrightHis.ini"
// (recent books, positions, bookmarks and chapters), and the theme file format.
//
// Values read from the files are held to the ranges the settings pages allow, so that
// a hand-edited or damaged file cannot put the reader into a state no page could.

#include <string>
#include <vector>

#include "books/FileSystem.h"
#include "engine/SettingsStore.h"
#include "engine/UIStyleChoice.h"

class CIniFile;

class SettingsIniSerializer : public CSettingsStore {
public:
    SettingsIniSerializer() = default;
    // Deletes both file objects without writing them.
    ~SettingsIniSerializer() override;
    SettingsIniSerializer(const SettingsIniSerializer&) = delete;
    SettingsIniSerializer& operator=(const SettingsIniSerializer&) = delete;

    // Loading the settings makes this store the one that writes the two files: only the
    // main engine loads them, so a private engine's store never overwrites them.
    BOOL LoadSettings(ReadingSettings& settings) override;
    BOOL SaveSettings(const ReadingSettings& settings) override;
    // Nothing is written by a store that never loaded the settings.
    BOOL FlushIniFiles() override;
    bool IsWriter() const { return writer_; }

    BOOL GetBookPosition(const WCHAR* path, BookEntry& entry) override;
    BOOL SetBookPosition(const WCHAR* path, const BookEntry& entry) override;
    BOOL LoadBookEntries(const WCHAR* path, int kind, std::vector<BookEntry>& list) override;
    BOOL SaveBookEntries(const WCHAR* path, int kind, const std::vector<BookEntry>& list) override;
    BOOL GetLastReadFile(std::u16string& path) override;
    BOOL LoadRecentFiles(ReadingHistory& history) override;
    BOOL SaveRecentFiles(const ReadingHistory& history) override;

    BOOL ReadThemeFile(const WCHAR* path, LayoutStyle& style) override;
    // The real outcome of the write.
    BOOL WriteThemeFile(const WCHAR* path, const LayoutStyle& style) override;

    // The file objects, created (and loaded when the file exists) on first use.
    CIniFile* GetSettingsIni();
    CIniFile* GetHistoryIni();

    // A theme path makes a picture path beginning with "." relative to the theme's folder.
    BOOL ReadLayoutSection(CIniFile& ini, LayoutStyle& style, const WCHAR* themePath);
    void ReadToolbar(CIniFile& ini, ToolbarList& list, const WCHAR* section);
    void ReadKeyMap(CIniFile& ini, KeyMap& map, const WCHAR* section);
    void ReadGlobalSettings(CIniFile& ini, ReadingSettings& settings);
    void ReadTextSettings(CIniFile& ini, ReadingSettings& settings);
    void ReadPictureSettings(CIniFile& ini, ReadingSettings& settings);
    void WriteGlobalSettings(CIniFile& ini, const ReadingSettings& settings);
    void WriteTextSettings(CIniFile& ini, const ReadingSettings& settings);
    void WritePictureSettings(CIniFile& ini, const ReadingSettings& settings);
    void WriteLayoutSection(CIniFile& ini, const LayoutStyle& style);
    void WriteToolbar(CIniFile& ini, const ToolbarList& list, const WCHAR* section);
    void WriteKeyMap(CIniFile& ini, const KeyMap& map, const WCHAR* section);

    // The UI style system, once there is one; until then the store keeps the stored
    // choice itself, so that it is written back unchanged.
    void SetStyleSelector(CUIStyleSelector* selector) { styleSelector_ = selector; }

    static constexpr int kMaxRecent = 10;

private:
    CIniFile* GetIni(CIniFile*& ini, const WCHAR* fileName);
    BOOL SaveIni(CIniFile*& ini, const WCHAR* fileName);
    UIStyleChoice CurrentStyle();
    void SelectStyle(int type, const std::u16string& skinPath);

    CIniFile* settingsIni_ = nullptr;
    CIniFile* historyIni_ = nullptr;
    CFileSystem fileSystem_;
    int maxRecent_ = kMaxRecent;
    bool writer_ = false;
    CUIStyleSelector* styleSelector_ = nullptr;
    UIStyleChoice styleChoice_;
};
