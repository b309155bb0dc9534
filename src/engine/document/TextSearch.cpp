#include "engine/document/TextSearch.h"

#include <algorithm>
#include <memory>

#include "engine/document/BookScanner.h"

namespace {

// Character by character: a candidate that fails after its first character is tried
// again one character further on.
BOOL FindByCharacter(CBufferedTextStream& stream, const WCHAR* text, int count, DWORD& found, DWORD& length) {
    if (!text || count <= 0) return 0;
    for (;;) {
        DWORD start = stream.Tell();
        WCHAR c = 0;
        if (!stream.ReadChar(c)) return 0;
        if (c != text[0]) continue;
        int i = 1;
        for (; i < count; ++i) {
            if (!stream.ReadChar(c)) return 0;
            if (c != text[i]) break;
        }
        if (i == count) {
            found = start;
            length = stream.Tell() - start;
            return 1;
        }
        if (!stream.Seek(start) || !stream.ReadChar(c)) return 0;
    }
}

// The stream's own byte search, over the book's bytes in large blocks: the same hit,
// and the stream left where the stream's search leaves it (behind a hit, or where the
// last place a match could begin was tried).
BOOL FindByBytes(CBufferedTextStream& stream, const WCHAR* text, int count, DWORD& found, DWORD& length) {
    const CTextCodec* codec = stream.GetSource()->GetCodec();
    int n = 0;
    std::unique_ptr<BYTE[]> pattern(text && count > 0 ? codec->Encode(text, count, n) : nullptr);
    if (!pattern || n <= 0) return 0;
    // A text longer than the stream's window is the stream's own case.
    if (DWORD(n) > CBufferedTextStream::kDocumentWindow) return stream.Find(text, count, found, length);
    CBookScanner scanner(stream.GetSource());
    DWORD from = stream.Tell();
    int64_t hit = scanner.Find(from, pattern.get(), DWORD(n));
    if (hit < 0) {
        int64_t lastTried = int64_t(scanner.Length()) - n + 1;
        stream.Seek(DWORD(std::min<int64_t>(std::max<int64_t>(from, lastTried), scanner.Length())));
        return 0;
    }
    found = DWORD(hit);
    length = DWORD(n);
    stream.Seek(found + length);
    return 1;
}

}  // namespace

BOOL FindInStream(CBufferedTextStream& stream, const WCHAR* text, int count, DWORD& found, DWORD& length) {
    CTextLayoutBook* book = stream.GetSource();
    const CTextCodec* codec = book ? book->GetCodec() : nullptr;
    if (!codec) return 0;
    if (codec->EncodingId() == kEncodingBig5) return FindByCharacter(stream, text, count, found, length);
    return FindByBytes(stream, text, count, found, length);
}
