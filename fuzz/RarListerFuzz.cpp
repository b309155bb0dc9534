// Damaged RAR archives through the RAR lister and the RAR module: the archive is
// listed, every entry (up to a few) extracted and opened, and what was extracted is
// deleted again.

#include <cstdint>
#include <filesystem>

#include "FuzzProgramFolder.h"
#include "books/BookFactory.h"
#include "books/RarBook.h"
#include "engine/LocalFileProvider.h"
#include "platform/files/WinFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeProgramFolder();
    std::filesystem::copy_file(QM_BINARY_DIR "/src/app/UnRAR.dll", fuzzing::ProgramFolder() + "/UnRAR.dll");
    // Entries are extracted below the program folder, which goes at exit.
    setenv("TMPDIR", fuzzing::ProgramFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CLocalFileProvider provider;
    GetBookFactory()->SetFileProvider(&provider, &provider);
    fuzzing::WriteProgramFile("fuzz.rar", data, size);
    // One book for the run: the module stays loaded, as the coverage of its code must.
    static CRarBook* book = new CRarBook;
    if (book->Open(HostPathToDevice(fuzzing::ProgramFolder() + "/fuzz.rar").c_str())) {
        int count = int(book->GetContents()->size());
        for (int i = 0; i < count && i < 16; ++i) book->OpenEntry(i);
    }
    book->Close();
    return 0;
}
