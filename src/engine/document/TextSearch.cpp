#include "engine/document/TextSearch.h"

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

}  // namespace

BOOL FindInStream(CBufferedTextStream& stream, const WCHAR* text, int count, DWORD& found, DWORD& length) {
    CTextLayoutBook* book = stream.GetSource();
    const CTextCodec* codec = book ? book->GetCodec() : nullptr;
    if (!codec) return 0;
    if (codec->EncodingId() == kEncodingBig5) return FindByCharacter(stream, text, count, found, length);
    return stream.Find(text, count, found, length);
}
