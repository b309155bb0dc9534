#pragma once
// Taking paths apart, archive paths, relative links inside books and file types by
// extension. None of these touch the file system.
//
// An archive path names an entry inside a container: the container's path, "|", and
// the entry's path as the container stores it (a single picture opens as its folder,
// "|", and its name). The separator is the first "|" at an index above 0; whatever
// follows it, further "|" included, is the entry's path.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "platform/win/WinTypes.h"

// Equality ignoring case (ordinal); 0 when either string is null.
int StrEqualNoCase(const WCHAR* a, const WCHAR* b);
int StrEqualNoCaseN(const WCHAR* a, const WCHAR* b, int n);
// The same for 8-bit names (HTML, XML and archive entry names), ASCII letters only.
int StrEqualNoCaseA(const char* a, const char* b);
int StrEqualNoCaseNA(const char* a, const char* b, int n);
int WideStrLen(const WCHAR* s);
int NarrowStrLen(const char* s);

// Just after the last "/" or "\": the whole path when there is none; null for a null
// or empty path.
const WCHAR* GetFileName(const WCHAR* path);
// Just after the last "." of the whole string (separators do not stop the search);
// null when there is none.
const WCHAR* GetFileExt(const WCHAR* path);
// The extension of the path's last element only (after its last "/" or "\"): null
// when that element has no ".", even when a folder above it has one.
const WCHAR* GetFileNameExt(const WCHAR* path);
// Everything before the last "/" or "\", in a static buffer that the next call
// overwrites; empty without a separator; null for a null path and for a folder part
// longer than the buffer's 259 characters (it is refused rather than cut).
const WCHAR* GetFileDir(const WCHAR* path);
constexpr int kFileDirChars = 260;
// The part before the last separator at index 1 or later; "\" when the only separator
// is the first character or there is none; empty for a null, empty or 1-character path.
std::u16string GetParentPath(const WCHAR* path);

int FindArchiveSeparator(const WCHAR* path, int& index);
int HasArchiveSeparator(const WCHAR* path);
std::u16string JoinArchivePath(const std::u16string& outer, const std::u16string& inner);
// 1 with both parts assigned; 0 with the whole path in outer and inner untouched.
int SplitArchivePath(const WCHAR* path, std::u16string& outer, std::u16string& inner);
std::u16string GetArchiveOuterPath(const WCHAR* path);
// Two plain paths equal ignoring case, or two archive paths whose containers are equal
// ignoring case (two entries of one archive are one book); never a plain path and an
// archive path.
int IsSameBookPath(const WCHAR* a, const WCHAR* b);

// The link without the part from its last "#".
std::u16string StripUrlFragment(const WCHAR* link);
// A link found in a page, resolved against the page's folder: leading "./" and "../"
// components are taken off the link, one folder of the base for each "../".
std::u16string ResolveRelativePath(const WCHAR* baseDir, const WCHAR* link);

// File types by extension, ignoring case; a path without extension matches none.
int IsTextBookFile(const WCHAR* path);     // TXT UMD CHM HTML HTM XHTML ZIP
int IsPictureFile(const WCHAR* path);      // JPG PNG BMP GIF
int IsPictureBookFile(const WCHAR* path);  // JPG PNG BMP GIF UMD CBZ
int IsThemeFile(const WCHAR* path);        // QMT
int IsSkinFile(const WCHAR* path);         // QMS

// In entries sorted by position: the last one whose position is at most key's
// (positions compared as unsigned 32-bit numbers); 0 when key lies before the first,
// -1 for an empty vector.
int FindBookEntryIndex(const std::vector<BookEntry>& entries, const BookEntry& key);
// Element i of the list; i must be below the count (an index outside the list gets
// an empty entry that belongs to no list).
HistoryEntry& GetHistoryEntry(std::vector<HistoryEntry>& list, int i);
int GetHistoryCount(const std::vector<HistoryEntry>& list);
// Called by the engine after it moved to the previous or next book of the folder;
// nothing needs to happen then.
void OnFolderBookIndexChanged();
