// Encoding detection and decoding of any bytes: the text stream reads them forward,
// backward, from positions anywhere and searches them, through small windows.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "books/TextStream.h"
#include "books/TxtBook.h"

namespace {

uint32_t Take(const uint8_t*& data, size_t& size) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) v = v << 8 | *data;
    return v;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t control = Take(data, size);
    MultiByteCodePage = control & 1 ? 950 : 936;
    DWORD window = 8 + (control >> 1) % 64;

    EncodingId id = DetectTextEncoding(data, int(size));
    std::unique_ptr<CTextCodec> codec(CreateTextCodec(id));
    if (codec) {
        if (auto* multi = dynamic_cast<CMultiByteCodec*>(codec.get())) {
            int count = 0;
            delete[] multi->DecodeBuffer(data, int(size), count);
        }
    }
    std::string narrow(reinterpret_cast<const char*>(data), size);
    std::u16string wide = NarrowToWide(narrow);
    WideToNarrow(wide);
    std::unique_ptr<WCHAR[]> out(new WCHAR[size + 1]);
    Require(Utf8ToWide(out.get(), data, int(size)) <= int(size));
    ContainsUtf8Sequence(data, int(size));

    BYTE* copy = new BYTE[size + 1];
    if (size) std::memcpy(copy, data, size);
    auto* book = new CTxtBook(new CMemoryStream(copy, DWORD(size), u"fuzz.txt"));
    book->Open(u"fuzz.txt");
    CBufferedTextStream stream;
    if (!stream.Open(book, window)) return 0;
    DWORD length = stream.GetSource()->GetLength();
    WCHAR c;
    stream.Seek(0);
    DWORD steps = 0;
    while (stream.ReadChar(c)) Require(++steps <= length);
    steps = 0;
    while (stream.ReadCharBackward(c)) Require(++steps <= length);
    for (int n = 0; n < 8; ++n) {
        DWORD at = length ? (control * 2654435761u + DWORD(n) * 40503u) % (length + 1) : 0;
        Require(stream.Seek(at));
        for (int k = 0; k < 16 && stream.ReadChar(c); ++k) {
        }
        Require(stream.Seek(at));
        for (int k = 0; k < 16 && stream.ReadCharBackward(c); ++k) {
        }
    }
    if (wide.size() >= 1) {
        DWORD found = 0, foundLength = 0;
        stream.Seek(0);
        if (stream.Find(wide.data(), int(wide.size() < 6 ? wide.size() : 6), found, foundLength))
            Require(found + foundLength <= length);
    }
    return 0;
}
