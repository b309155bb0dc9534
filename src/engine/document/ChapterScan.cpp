#include "engine/document/ChapterScan.h"

#include <memory>

#include "engine/document/BookScanner.h"

namespace {

constexpr char16_t kNumberChars[] = u"0123456789一二三四五六七八九十零壹贰叁肆伍陆柒捌玖拾〇百佰千仟";
constexpr int kTitleLimit = BookEntry::kTitleChars - 1;
// How far back a run of lead bytes is followed to tell whether a byte starts a
// character; a longer run is read character by character instead.
constexpr DWORD kLeadRunLimit = 4096;

enum class Step { kNext, kDone, kFailed };

// Reads past ASCII spaces; false at the end of the text.
bool SkipSpaces(CBufferedTextStream& stream, WCHAR& c) {
    while (c == u' ') {
        if (!stream.ReadChar(c)) return false;
    }
    return true;
}

// One attempt from the stream position: the character there, and when it is the
// prefix, the heading that may follow it. The stream is left where the next attempt
// reads.
Step ScanAttempt(CBufferedTextStream& stream, WCHAR prefix, WCHAR word, std::vector<BookEntry>& list) {
    DWORD at = stream.Tell();
    WCHAR c = 0;
    if (!stream.ReadChar(c)) return Step::kDone;
    if (c != prefix) return Step::kNext;
    WCHAR title[BookEntry::kTitleChars];
    int n = 0;
    title[n++] = c;
    if (!stream.ReadChar(c) || !SkipSpaces(stream, c)) return Step::kDone;
    if (!IsChapterNumberChar(c)) {
        // The character may itself begin a heading.
        return stream.ReadCharBackward(c) ? Step::kNext : Step::kFailed;
    }
    while (IsChapterNumberChar(c)) {
        if (n < kTitleLimit) title[n++] = c;
        if (!stream.ReadChar(c)) return Step::kDone;
    }
    if (!SkipSpaces(stream, c)) return Step::kDone;
    if (c != word) return c == prefix && !stream.ReadCharBackward(c) ? Step::kFailed : Step::kNext;
    if (n < kTitleLimit) title[n++] = c;
    DWORD afterWord = stream.Tell();
    while (n < kTitleLimit && stream.ReadChar(c) && c != u'\n' && c != u'\r') title[n++] = c;
    BookEntry entry;
    entry.position = int(at);
    CopyEntryTitle(entry, title, n);
    list.push_back(entry);
    // The title's own text may hold further headings.
    return stream.Seek(afterWord) ? Step::kNext : Step::kFailed;
}

// The multibyte code page steps a lead byte and the byte after it as one character, so
// a byte starts a character when the run of lead bytes before it, back to a byte that
// cannot lead or to a known character start, is even. Attempts that begin anywhere but
// at the prefix find nothing: only the prefix's bytes at a character start are tried,
// each exactly as reading character by character would.
BOOL ScanByBytes(CBufferedTextStream& stream, const CTextCodec& codec, WCHAR prefix, WCHAR word,
                 std::vector<BookEntry>& list) {
    int n = 0;
    std::unique_ptr<BYTE[]> pattern(codec.Encode(&prefix, 1, n));
    if (!pattern || n <= 0) return ScanChapterHeadingsByCharacter(stream, prefix, word, list);
    bool lead[256];
    for (int b = 0; b < 256; ++b) lead[b] = codec.IsLeadByte(BYTE(b)) != 0;
    CBookScanner scanner(stream.GetSource());
    DWORD start = stream.Tell();  // where the next attempt reads: a character start
    DWORD from = start;
    for (;;) {
        int64_t found = scanner.Find(from, pattern.get(), DWORD(n));
        // Nothing more begins a heading: the walk ends where reading ends.
        DWORD q = found < 0 ? scanner.Length() : DWORD(found);
        DWORD run = scanner.CountBefore(q, start, kLeadRunLimit, lead);
        if (run > kLeadRunLimit) {
            // A run of lead bytes too long to follow: character by character past it.
            stream.Seek(start);
            while (stream.Tell() <= q) {
                Step step = ScanAttempt(stream, prefix, word, list);
                if (step != Step::kNext) return step == Step::kDone;
            }
        } else if (found < 0) {
            // The walk reads on from the last character start to where reading ends.
            stream.Seek(run % 2 != 0 ? q - 1 : q);
            for (WCHAR c = 0; stream.ReadChar(c);) {
            }
            return 1;
        } else if (run % 2 != 0) {
            from = q + 1;  // the prefix's bytes end another character
            continue;
        } else {
            stream.Seek(q);
            Step step = ScanAttempt(stream, prefix, word, list);
            if (step != Step::kNext) return step == Step::kDone;
        }
        start = from = stream.Tell();
    }
}

}  // namespace

BOOL ScanChapterHeadingsByCharacter(CBufferedTextStream& stream, WCHAR prefix, WCHAR word,
                                    std::vector<BookEntry>& list) {
    for (;;) {
        Step step = ScanAttempt(stream, prefix, word, list);
        if (step != Step::kNext) return step == Step::kDone;
    }
}

bool IsChapterNumberChar(WCHAR c) {
    for (const char16_t* p = kNumberChars; *p; ++p) {
        if (*p == c) return true;
    }
    return false;
}

BOOL ScanChapterHeadings(CBufferedTextStream& stream, WCHAR prefix, WCHAR word, std::vector<BookEntry>& list) {
    CTextLayoutBook* book = stream.GetSource();
    const CTextCodec* codec = book ? book->GetCodec() : nullptr;
    if (codec && codec->EncodingId() == kEncodingCodePage && codec->HasLeadBytes())
        return ScanByBytes(stream, *codec, prefix, word, list);
    return ScanChapterHeadingsByCharacter(stream, prefix, word, list);
}
