#include "engine/document/ChapterScan.h"

#include <cstring>

namespace {

constexpr char16_t kNumberChars[] = u"0123456789一二三四五六七八九十零壹贰叁肆伍陆柒捌玖拾〇百佰千仟";
constexpr int kTitleLimit = BookEntry::kTitleChars - 1;

// Reads past ASCII spaces; false at the end of the text.
bool SkipSpaces(CBufferedTextStream& stream, WCHAR& c) {
    while (c == u' ') {
        if (!stream.ReadChar(c)) return false;
    }
    return true;
}

}  // namespace

bool IsChapterNumberChar(WCHAR c) {
    for (const char16_t* p = kNumberChars; *p; ++p) {
        if (*p == c) return true;
    }
    return false;
}

BOOL ScanChapterHeadings(CBufferedTextStream& stream, WCHAR prefix, WCHAR word, std::vector<BookEntry>& list) {
    WCHAR title[BookEntry::kTitleChars];
    for (;;) {
        DWORD at = stream.Tell();
        WCHAR c = 0;
        if (!stream.ReadChar(c)) return 1;
        if (c != prefix) continue;
        int n = 0;
        title[n++] = c;
        if (!stream.ReadChar(c) || !SkipSpaces(stream, c)) return 1;
        if (!IsChapterNumberChar(c)) {
            // The character may itself begin a heading.
            if (!stream.ReadCharBackward(c)) return 0;
            continue;
        }
        while (IsChapterNumberChar(c)) {
            if (n < kTitleLimit) title[n++] = c;
            if (!stream.ReadChar(c)) return 1;
        }
        if (!SkipSpaces(stream, c)) return 1;
        if (c != word) {
            if (c == prefix && !stream.ReadCharBackward(c)) return 0;
            continue;
        }
        if (n < kTitleLimit) title[n++] = c;
        DWORD afterWord = stream.Tell();
        while (n < kTitleLimit && stream.ReadChar(c) && c != u'\n' && c != u'\r') title[n++] = c;
        BookEntry entry;
        entry.position = int(at);
        CopyEntryTitle(entry, title, n);
        list.push_back(entry);
        // The title's own text may hold further headings.
        if (!stream.Seek(afterWord)) return 0;
    }
}
