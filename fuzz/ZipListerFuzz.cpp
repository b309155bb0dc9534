// Damaged ZIP archives through both ZIP listers: the archive is listed, then every
// entry (up to a few) is inflated and opened as its book.

#include <cstdint>

#include "FuzzProgramFolder.h"
#include "books/BookFactory.h"
#include "books/ZipBook.h"
#include "engine/LocalFileProvider.h"
#include "platform/files/WinFiles.h"

namespace {

template <class Book>
void Walk(const std::u16string& path) {
    Book book;
    if (!book.Open(path.c_str())) return;
    TocList* entries = book.GetContents();
    int count = entries ? int(entries->size()) : 0;
    for (int i = 0; i < count && i < 16; ++i) book.OpenEntry(i);
    book.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CLocalFileProvider provider;
    GetBookFactory()->SetFileProvider(&provider, &provider);
    fuzzing::WriteProgramFile("fuzz.zip", data, size);
    std::u16string path = HostPathToDevice(fuzzing::ProgramFolder() + "/fuzz.zip");
    Walk<CZipBook>(path);
    Walk<CCbzBook>(path);
    return 0;
}
