/*
 * Takes path and link strings apart and joins them, with slash and backslash both counting as
 * separators. Pointers returned for a file name or extension point into the caller's string, while
 * GetFileDir returns a static buffer. The archive functions that look for a separator rest on
 * FindArchiveSeparator, so they agree on where the container ends. The file type tests share
 * HasExtension, and a few helpers at the end look up entries in book and history lists.
 */
#include "books/Paths.h"

#include <algorithm>
#include <initializer_list>

#include "platform/win/WideString.h"

namespace {

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

const WCHAR* LastSeparator(const WCHAR* path) {
    const WCHAR* found = nullptr;
    for (const WCHAR* p = path; *p; ++p) {
        if (IsSeparator(*p)) found = p;
    }
    return found;
}

int HasExtension(const WCHAR* path, std::initializer_list<const char16_t*> extensions) {
    // The extension comes from the whole string, so an archive path is judged by its entry:
    // b.zip|1.jpg counts as JPG, while a.zip/readme yields zip/readme and matches nothing.
    const WCHAR* ext = GetFileExt(path);
    if (!ext) return 0;
    for (const char16_t* e : extensions) {
        if (StrEqualNoCase(ext, e)) return 1;
    }
    return 0;
}

}  // namespace

int StrEqualNoCase(const WCHAR* a, const WCHAR* b) {
    return a && b && CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

int StrEqualNoCaseN(const WCHAR* a, const WCHAR* b, int n) {
    if (!a || !b) return 0;
    // Like the C library's counted comparison: a string shorter than n ends at its zero.
    int la = 0, lb = 0;
    while (la < n && a[la]) ++la;
    while (lb < n && b[lb]) ++lb;
    return CompareStringOrdinal(a, la, b, lb, TRUE) == CSTR_EQUAL;
}

int StrEqualNoCaseA(const char* a, const char* b) { return StrEqualNoCaseNA(a, b, INT32_MAX); }

int StrEqualNoCaseNA(const char* a, const char* b, int n) {
    if (!a || !b) return 0;
    // If b ends first, the characters differ; if a ends, b has ended too. Neither string is read
    // past its zero.
    for (int i = 0; i < n; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return 0;
        if (!a[i]) break;
    }
    return 1;
}

int WideStrLen(const WCHAR* s) { return lstrlenW(s); }

int NarrowStrLen(const char* s) {
    int n = 0;
    if (s) {
        while (s[n]) ++n;
    }
    return n;
}

const WCHAR* GetFileName(const WCHAR* path) {
    if (!path || !*path) return nullptr;
    const WCHAR* sep = LastSeparator(path);
    return sep ? sep + 1 : path;
}

const WCHAR* GetFileExt(const WCHAR* path) {
    if (!path) return nullptr;
    const WCHAR* dot = WcsRChr(path, u'.');
    return dot ? dot + 1 : nullptr;
}

const WCHAR* GetFileNameExt(const WCHAR* path) { return GetFileExt(GetFileName(path)); }

const WCHAR* GetFileDir(const WCHAR* path) {
    static WCHAR buffer[kFileDirChars];
    if (!path) return nullptr;
    const WCHAR* sep = LastSeparator(path);
    size_t n = sep ? size_t(sep - path) : 0;
    if (n >= kFileDirChars) return nullptr;
    std::copy(path, path + n, buffer);
    buffer[n] = 0;
    return buffer;
}

std::u16string GetParentPath(const WCHAR* path) {
    int n = lstrlenW(path);
    if (n < 2) return u"";
    // The scan starts at the last character, so a trailing separator is the one cut: /a/b/ gives
    // /a/b, and /a/b gives /a.
    for (int i = n - 1; i >= 1; --i) {
        if (IsSeparator(path[i])) return std::u16string(path, size_t(i));
    }
    return u"\\";
}

int FindArchiveSeparator(const WCHAR* path, int& index) {
    index = 0;
    if (!path) return 0;
    int i = 0;
    for (; path[i]; ++i) {
        if (path[i] == u'|' && i > 0) {
            index = i;
            return 1;
        }
    }
    // Without a separator, index is the path's length, or 0 when the first character is "|".
    index = path[0] == u'|' ? 0 : i;
    return 0;
}

int HasArchiveSeparator(const WCHAR* path) {
    int index;
    return FindArchiveSeparator(path, index);
}

// outer must be nonempty and hold no "|" after its first character, or SplitArchivePath would cut
// at a different place.
std::u16string JoinArchivePath(const std::u16string& outer, const std::u16string& inner) {
    return outer + u"|" + inner;
}

int SplitArchivePath(const WCHAR* path, std::u16string& outer, std::u16string& inner) {
    int index;
    if (!FindArchiveSeparator(path, index)) {
        outer = path ? path : u"";
        return 0;
    }
    // outer is written before inner is read from path, so path must not point into outer's text.
    outer.assign(path, size_t(index));
    inner = path + index + 1;
    return 1;
}

std::u16string GetArchiveOuterPath(const WCHAR* path) {
    std::u16string outer, inner;
    SplitArchivePath(path, outer, inner);
    return outer;
}

int IsSameBookPath(const WCHAR* a, const WCHAR* b) {
    if (!a || !b) return 0;
    int ia, ib;
    bool archiveA = FindArchiveSeparator(a, ia), archiveB = FindArchiveSeparator(b, ib);
    if (archiveA != archiveB) return 0;
    if (!archiveA) return StrEqualNoCase(a, b);
    // Equal separator positions mean equally long containers, so only that many characters are
    // compared: B.zip|1.txt and b.ZIP|2.txt are one book.
    return ia == ib && CompareStringOrdinal(a, ia, b, ib, TRUE) == CSTR_EQUAL;
}

std::u16string StripUrlFragment(const WCHAR* link) {
    if (!link) return u"";
    const WCHAR* hash = WcsRChr(link, u'#');
    return hash ? std::u16string(link, size_t(hash - link)) : std::u16string(link);
}

// baseDir is expected without a trailing separator, which would count as a folder level. For
// example, /books/a/b with ../x.html finds the separator at index 8, keeps 9 characters and gives
// /books/a/x.html. Only leading components are resolved; a "../" further inside the link stays in
// the result.
std::u16string ResolveRelativePath(const WCHAR* baseDir, const WCHAR* link) {
    std::u16string base = baseDir ? baseDir : u"";
    std::u16string rel = link ? link : u"";
    size_t p = 0;
    int levelsUp = 0;
    for (;;) {
        if (p + 1 < rel.size() && rel[p] == u'.' && IsSeparator(rel[p + 1])) {
            p += 2;
        } else if (p + 2 < rel.size() && rel[p] == u'.' && rel[p + 1] == u'.' && IsSeparator(rel[p + 2])) {
            p += 3;
            ++levelsUp;
        } else {
            break;
        }
    }
    if (p == 0) {
        if (!rel.empty() && IsSeparator(rel[0])) return rel;
        if (base.size() == 1 && IsSeparator(base[0])) return base + rel;
        return base + u"/" + rel;
    }
    if (base.empty()) return rel;
    size_t keep = base.size();
    for (int found = 0; found < levelsUp;) {
        if (keep == 0) return rel;  // fewer folders than levels up
        if (IsSeparator(base[--keep])) ++found;
    }
    if (levelsUp > 0) ++keep;  // the cutting separator stays
    std::u16string kept = base.substr(0, keep);
    if (!IsSeparator(kept.back())) kept += u'/';
    return kept + rel.substr(p);
}

int IsTextBookFile(const WCHAR* path) {
    return HasExtension(path, {u"TXT", u"UMD", u"CHM", u"HTML", u"HTM", u"XHTML", u"ZIP"});
}

int IsPictureFile(const WCHAR* path) { return HasExtension(path, {u"JPG", u"PNG", u"BMP", u"GIF"}); }

// UMD is in this list and in the text list, so the extension alone does not settle which kind such
// a file is.
int IsPictureBookFile(const WCHAR* path) {
    return HasExtension(path, {u"JPG", u"PNG", u"BMP", u"GIF", u"UMD", u"CBZ"});
}

int IsThemeFile(const WCHAR* path) { return HasExtension(path, {u"QMT"}); }

int IsSkinFile(const WCHAR* path) { return HasExtension(path, {u"QMS"}); }

int FindBookEntryIndex(const std::vector<BookEntry>& entries, const BookEntry& key) {
    if (entries.empty()) return -1;
    auto after = std::upper_bound(entries.begin(), entries.end(), uint32_t(key.position),
                                  [](uint32_t k, const BookEntry& e) { return k < uint32_t(e.position); });
    // upper_bound finds the first entry beyond the key, so the one before it is the answer:
    // positions 0, 100 and 250 with key 100 give index 1.
    return after == entries.begin() ? 0 : int(after - entries.begin()) - 1;
}

HistoryEntry& GetHistoryEntry(std::vector<HistoryEntry>& list, int i) {
    if (i >= 0 && size_t(i) < list.size()) return list[size_t(i)];
    static HistoryEntry outside;
    // Emptied on each call with an index outside the list, so nothing written to it earlier
    // carries over.
    outside = HistoryEntry{};
    return outside;
}

int GetHistoryCount(const std::vector<HistoryEntry>& list) { return int(list.size()); }

void OnFolderBookIndexChanged() {}
