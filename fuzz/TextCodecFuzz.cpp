// Encoding detection and decoding of any bytes, on either code page: the text stream
// reads them forward and backward through a small window, and the two walks agree on
// every character and on where each one begins, from the ends and from characters
// anywhere in the text. The GBK codec converts whole buffers as the system does, and
// searches end safely.
//
// Input: four control bytes (code page, window, a byte-order mark to put first, and how
// many times to repeat each byte, which makes the long runs of lead bytes that only
// damaged text has), then the text.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "books/TextStream.h"
#include "books/TxtBook.h"
#include "platform/win/CodePage.h"

namespace {

uint32_t Take(const uint8_t*& data, size_t& size) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) v = v << 8 | *data;
    return v;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr size_t kMaxText = 24 << 10;  // room for runs longer than a look back

std::string MakeText(uint32_t control, const uint8_t* data, size_t size) {
    static const char* const kMarks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "", "", ""};
    std::string text = kMarks[(control >> 8) & 7];
    size_t repeat = (control & 0xE0000000u) == 0xE0000000u ? 1 + (control >> 16) % 5000 : 1;
    for (size_t i = 0; i < size && text.size() < kMaxText; ++i)
        text.append(std::min(repeat, kMaxText - text.size()), char(data[i]));
    return text;
}

struct Walk {
    std::u16string text;
    std::vector<DWORD> starts;  // where each character begins
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t control = Take(data, size);
    MultiByteCodePage = control & 1 ? 950 : 936;
    DWORD window = 8 + (control >> 1) % 64;

    DetectTextEncoding(data, int(size));
    // Whole buffers: the GBK codec's own conversion gives the system's characters.
    {
        int count = 0;
        std::unique_ptr<WCHAR[]> whole(CGbkCodec().DecodeBuffer(data, int(size), count));
        std::vector<WCHAR> system(size + 1);
        int n = size ? MultiByteToWideChar(936, 0, reinterpret_cast<const char*>(data), int(size), system.data(),
                                           int(size))
                     : 0;
        Require(whole ? count == n && std::equal(system.begin(), system.begin() + n, whole.get()) : n == 0);
        std::unique_ptr<WCHAR[]> big5(CBig5Codec(950).DecodeBuffer(data, int(size), count));
    }
    std::string narrow(reinterpret_cast<const char*>(data), size);
    std::u16string wide = NarrowToWide(narrow);
    WideToNarrow(wide);
    std::unique_ptr<WCHAR[]> out(new WCHAR[size + 1]);
    Require(Utf8ToWide(out.get(), data, int(size)) <= int(size));
    ContainsUtf8Sequence(data, int(size));

    std::string text = MakeText(control, data, size);
    BYTE* copy = new BYTE[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    auto* book = new CTxtBook(new CMemoryStream(copy, DWORD(text.size()), u"fuzz.txt"));
    book->Open(u"fuzz.txt");
    CBufferedTextStream stream;
    if (!stream.Open(book, window)) return 0;
    DWORD length = stream.GetSource()->GetLength();

    Walk forward, backward;
    WCHAR c;
    Require(stream.Seek(0));
    for (DWORD at = stream.Tell(); stream.ReadChar(c); at = stream.Tell()) {
        forward.text += c;
        forward.starts.push_back(at);
        Require(forward.starts.size() <= length);
    }
    Require(stream.AtEnd());
    while (stream.ReadCharBackward(c)) {
        backward.text += c;
        backward.starts.push_back(stream.Tell());
        Require(backward.starts.size() <= length);
    }
    Require(stream.AtStart());
    size_t count = forward.starts.size();
    Require(backward.starts.size() == count);
    for (size_t k = 0; k < count; ++k) {
        Require(backward.text[count - 1 - k] == forward.text[k]);
        Require(backward.starts[count - 1 - k] == forward.starts[k]);
    }

    // From characters anywhere, in a window placed afresh around each.
    for (int n = 0; n < 8 && count > 0; ++n) {
        size_t from = (control * 2654435761u + size_t(n) * 40503u) % (count + 1);
        DWORD at = from < count ? forward.starts[from] : length;
        Require(stream.Seek(at));
        for (size_t k = from; k < count && k < from + 16; ++k) {
            Require(stream.Tell() == forward.starts[k]);
            Require(stream.ReadChar(c) && c == forward.text[k]);
        }
        Require(stream.Seek(at));
        for (size_t k = from; k > 0 && k + 16 > from; --k) {
            Require(stream.ReadCharBackward(c) && c == forward.text[k - 1]);
            Require(stream.Tell() == forward.starts[k - 1]);
        }
    }
    // From any byte at all, the walks still end.
    for (int n = 0; n < 4; ++n) {
        DWORD at = length ? (control * 40503u + DWORD(n) * 2654435761u) % (length + 1) : 0;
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
