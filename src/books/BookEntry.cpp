/*
 * Copies book text into an entry's fixed title buffer, blanking control characters on the way.
 */
#include "books/BookEntry.h"

namespace {
constexpr int kMaxTitle = BookEntry::kTitleChars - 1;

WCHAR Blanked(WCHAR c) { return (c >= 1 && c <= 31) || c == 0x2029 ? u' ' : c; }
}  // namespace

void CopyEntryTitle(BookEntry& entry, const WCHAR* text) {
    int n = 0;
    if (text) {
        for (; n < kMaxTitle && text[n]; ++n) entry.title[n] = Blanked(text[n]);
    }
    entry.title[n] = 0;
}

void CopyEntryTitle(BookEntry& entry, const WCHAR* text, int count) {
    if (!text) return;
    // A count of 50 copies 39 characters and ends at title[39]; a negative one empties the title.
    int n = count < 0 ? 0 : (count > kMaxTitle ? kMaxTitle : count);
    for (int i = 0; i < n; ++i) entry.title[i] = Blanked(text[i]);
    entry.title[n] = 0;
}
