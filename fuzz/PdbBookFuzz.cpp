// The PalmDOC decoder and the PDB book on any bytes: the decoder stays inside its
// buffer and agrees with the decoded size, the book reads through the text stream.

#include <cstdint>
#include <cstring>
#include <vector>

#include "books/PdbBook.h"
#include "books/TextStream.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DWORD decodedSize = PalmDocDecodedSize(data, DWORD(size));
    std::vector<BYTE> out(decodedSize);
    Require(DecodePalmDoc(data, DWORD(size), out.data(), decodedSize) <= decodedSize);
    BYTE small[7];
    Require(DecodePalmDoc(data, DWORD(size), small, sizeof small) <= sizeof small);

    BYTE* bytes = new BYTE[size + 1];
    if (size) std::memcpy(bytes, data, size);
    auto* book = new CPdbBook(new CMemoryStream(bytes, DWORD(size), u"fuzz.pdb"));
    if (!book->Open(u"fuzz.pdb")) {
        delete book;
        return 0;
    }
    CBufferedTextStream stream;
    if (stream.Open(book, 0x8000)) {
        DWORD length = stream.GetSource()->GetLength();
        stream.Seek(0);
        WCHAR c;
        for (DWORD steps = 0; steps < (1u << 18) && stream.ReadChar(c); ++steps) Require(stream.Tell() <= length);
        stream.Seek(length / 2);
        for (int steps = 0; steps < 4096 && stream.ReadCharBackward(c); ++steps) {
        }
    }
    return 0;
}
