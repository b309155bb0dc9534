// Damaged compiled help files through chmlib: the file is opened as a CHM file (its
// contents tree, default page, a few of its objects and the library's own objects
// read) and as a CHM book (its default page shown, a few pages of its contents and
// the pictures they link to loaded).

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzProgramFolder.h"
#include "books/ChmBook.h"
#include "platform/files/WinFiles.h"

namespace {

constexpr size_t kMaxEntries = 8;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

const std::u16string& FuzzBookPath() {
    static const std::u16string path = HostPathToDevice(fuzzing::ProgramFolder() + "/fuzz.chm");
    return path;
}

void ReadObject(CChmFile& chm, const std::u16string& path) {
    std::unique_ptr<ChmObject> object = chm.FindChmObject(path);
    DWORD read = 0;
    if (object && chm.ReadChmObject(*object, read)) Require(read > 0 && read <= object->length);
}

void ReadAsFile() {
    CChmFile chm;
    if (!chm.OpenChm(FuzzBookPath().c_str(), 1)) return;
    std::u16string page;
    if (chm.GetDefaultPage(page)) ReadObject(chm, page);
    TocList& contents = chm.GetContents();
    for (size_t i = 0; i < contents.size() && i < kMaxEntries; ++i) ReadObject(chm, contents[i].path);
    for (const char16_t* path : {u"/#SYSTEM", u"/#STRINGS", u"/#TOPICS", u"::DataSpace/Storage/MSCompressed/Content"})
        ReadObject(chm, path);
}

void ReadAsBook() {
    CChmBook book;
    if (!book.Open(FuzzBookPath().c_str())) return;
    TocList contents = *book.GetContents();
    for (size_t i = 0; i < contents.size() && i < kMaxEntries; ++i) {
        if (!book.GoToEntry(contents[i].path.c_str())) continue;
        for (const LinkRecord& link : *book.GetLinkMap()) {
            if (link.image) book.LoadLinkedImage(*link.image);
        }
    }
    book.GetPrevEntry();
    book.GetNextEntry();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MakeProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteProgramFile("fuzz.chm", data, size);
    ReadAsFile();
    ReadAsBook();
    return 0;
}
