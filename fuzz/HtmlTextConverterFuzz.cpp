// HTML and FB2 pages of any bytes converted to text and read as books through the text
// stream: links lie inside the text, pictures are shared, a page's links are found.

#include <cstdint>
#include <cstring>

#include "books/Fb2Book.h"
#include "books/HtmlBook.h"
#include "books/TextStream.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckLinks(CHtmlTextConverter& converter) {
    for (const LinkRecord& link : converter.Links()) {
        Require(link.start <= link.end && link.end <= converter.OutputLength());
        if (link.image) Require(converter.Images().count(link.image->source) == 1);
        IsExternalLink(link);
        GetLinkAnchor(link);
    }
    LinkMap page;
    DWORD length = converter.OutputLength();
    CollectPageLinks(converter.Links(), page, TextRange{length / 3, length / 2});
    Require(page.size() <= converter.Links().size());
}

CMemoryStream* Copy(const uint8_t* data, size_t size) {
    BYTE* bytes = new BYTE[size + 1];
    if (size) std::memcpy(bytes, data, size);
    return new CMemoryStream(bytes, DWORD(size), u"fuzz.html");
}

void ReadThrough(CHtmlBook* book) {
    CBufferedTextStream stream;
    if (!stream.Open(book, 64)) return;
    stream.Seek(0);
    WCHAR c;
    for (int steps = 0; steps < (1 << 16) && stream.ReadChar(c); ++steps) {
    }
    for (int steps = 0; steps < 1024 && stream.ReadCharBackward(c); ++steps) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    CHtmlTextConverter html;
    html.Convert(begin, begin + size);
    CheckLinks(html);
    html.Reset();  // as the books do before the next page
    html.Convert(begin, begin + size / 2);
    CheckLinks(html);

    CFb2TextConverter fb2;
    fb2.Convert(begin, begin + size);
    CheckLinks(fb2);

    ReadThrough(new CHtmlBook(Copy(data, size)));
    ReadThrough(new CFb2Book(Copy(data, size)));
    return 0;
}
