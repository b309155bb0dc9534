#pragma once
// The one reader and writer of INI text: settings, history, themes and skins. The
// whole file is held as sections of keys with string values; writing regenerates
// the whole file from them. Comments, blank lines and the file's own order are not
// kept.
//
// Written form: FF FE, then UTF-16LE text; for every section in code-unit order
// "\r\n[name]\r\n", then "key=value\r\n" for its keys in code-unit order. A file
// without FF FE is read in the device's ANSI code page. Lines end only at CR LF.

#include <map>
#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

class CIniFile {
public:
    typedef std::map<std::u16string, std::u16string> KeyMap;
    typedef std::map<std::u16string, KeyMap> SectionMap;

    // Larger files are no INI files of this program; they are refused rather than read.
    static constexpr DWORD kMaxFileBytes = 64u << 20;

    CIniFile() = default;
    virtual ~CIniFile() = default;

    // 0 and nothing changed when the file cannot be read; 1 otherwise (an empty file
    // included), with path kept for Save.
    int Load(const WCHAR* path);
    int Parse();

    // Sections and keys are found ignoring case; the first match in code-unit order wins.
    int GetString(std::u16string_view section, std::u16string_view key, std::u16string& out) const;
    int GetInt(std::u16string_view section, std::u16string_view key, LONG& out) const;
    int GetBool(std::u16string_view section, std::u16string_view key, bool& out) const;
    // An existing section or key keeps its letter case; a new one takes the caller's.
    int SetString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    int SetInt(std::u16string_view section, std::u16string_view key, LONG value);
    int SetBool(std::u16string_view section, std::u16string_view key, bool value);

    // Replaces the file in one step (a new file beside it, checked, flushed and renamed
    // over it): 0 and the old file untouched when that fails or no file name is known.
    int Save();
    int SaveAs(const WCHAR* path);

    int ResetCursor();
    int AtEnd() const;
    std::u16string GetValue(std::u16string_view section, std::u16string_view key) const;
    LONG GetIntValue(std::u16string_view section, std::u16string_view key) const;

    std::u16string ReadLine();
    static int IsSectionLine(const std::u16string& line);
    static std::u16string ParseSectionName(const std::u16string& line);
    static std::u16string ParseKey(const std::u16string& line);
    static std::u16string ParseValue(const std::u16string& line);
    static std::u16string RemoveSpaces(const std::u16string& text);

    const SectionMap& Sections() const { return sections_; }
    const std::u16string& FileName() const { return fileName_; }

private:
    const std::u16string* Find(std::u16string_view section, std::u16string_view key) const;

    std::u16string text_;
    int32_t cursor_ = 0;
    std::u16string fileName_;
    SectionMap sections_;
};

// True for an empty line and a line whose very first character is ';'.
bool IsBlankOrCommentLine(const std::u16string& line);
std::u16string ToLowerCopy(const std::u16string& text);
