// The UMD parser and its block reads on any file, as a text book through the text
// stream and as a comic through its picture lister.

#include <cstdint>
#include <cstring>
#include <memory>

#include "books/BookFactory.h"
#include "books/TextStream.h"
#include "books/UmdBook.h"
#include "books/UmdPictureLister.h"
#include "engine/LocalFileProvider.h"

namespace {

CMemoryStream* Copy(const uint8_t* data, size_t size) {
    // The extra byte keeps the array non-empty when the input is empty; the stream is still told
    // the true size.
    BYTE* bytes = new BYTE[size + 1];
    if (size) std::memcpy(bytes, data, size);
    return new CMemoryStream(bytes, DWORD(size), u"fuzz.umd");
}

void Require(bool condition) {
    // Trapping turns a broken check into a crash the fuzzer reports, in builds that drop assert as
    // well.
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the address given to the factory stays valid from one input to the next.
    static CLocalFileProvider provider;
    GetBookFactory()->SetFileProvider(&provider, &provider);

    auto* book = new CUmdBook(Copy(data, size));
    if (book->Open(u"fuzz.umd")) {
        Require(book->Info().blocks.size() <= kUmdMaxBlocks);
        Require(book->Info().chapters.size() <= kUmdMaxChapters);
        CBufferedTextStream stream;
        if (stream.Open(book, 0x8000)) {
            DWORD length = stream.GetSource()->GetLength();
            stream.Seek(0);
            WCHAR c;
            // The cap of 1,048,576 characters bounds the time one input can take.
            for (DWORD steps = 0; steps < (1u << 20) && stream.ReadChar(c); ++steps) {
                Require(stream.Tell() <= length);
            }
            // Starting halfway leaves text on both sides of the position, so the backward reads
            // have something to return.
            stream.Seek(length / 2);
            for (int steps = 0; steps < 4096 && stream.ReadCharBackward(c); ++steps) {
            }
        }
    } else {
        delete book;
    }

    // The lister gets a fresh copy because the first stream was handed to the book.
    CUmdPictureLister lister(Copy(data, size));
    if (lister.Open(u"fuzz.umd")) {
        int count = int(lister.Entries().size());
        for (int i = 0; i < count && i < 8; ++i) delete lister.GetEntryBook(i);
    }
    return 0;
}
