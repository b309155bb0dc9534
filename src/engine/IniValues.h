#pragma once
// Reading and writing single values of the program's INI files the way the settings
// store does it: numbers held to a range, and texts that come back exactly as they
// were written.

#include <string>

#include "engine/SettingsRanges.h"
#include "platform/win/WinTypes.h"

class CIniFile;

// TRUE and value set when the key is there and its number fits the range (clamped
// into it, or refused for a choice; a switch takes any number).
BOOL ReadIntInRange(CIniFile& ini, const WCHAR* section, const WCHAR* key, const IntRange& range, int& value);
BOOL ReadBool(CIniFile& ini, const WCHAR* section, const WCHAR* key, bool& value);

// A text value. The INI reader keeps only the part between the first two double quotes
// of a value; a text it would change is written behind a marker that makes the reader
// take the line as it is, and the marker is taken off again on reading. Texts without
// that need are written unchanged, so files written before read the same.
// ReadText refuses a text longer than maxChars (0: any length).
BOOL ReadText(CIniFile& ini, const WCHAR* section, const WCHAR* key, std::u16string& value, size_t maxChars = 0);
void WriteText(CIniFile& ini, const WCHAR* section, const WCHAR* key, const std::u16string& value);

// The number of keys in the sections that a lookup of this name searches.
size_t CountKeys(const CIniFile& ini, const WCHAR* section);

// "Bookmark" 3 "_Pos" gives "Bookmark3_Pos".
std::u16string NumberedKey(const WCHAR* prefix, long n, const WCHAR* suffix = u"");
