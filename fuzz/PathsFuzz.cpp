// The path functions on any text: splitting, joining, links, file types, natural
// order and the device-path mapping.

#include <cstdint>
#include <string>

#include "books/FileSystem.h"
#include "books/Paths.h"
#include "platform/files/WinFiles.h"

namespace {

// Turns the input into one text and its two halves, then checks properties that hold for any path
// instead of expected results. Splitting and joining must cancel out, sameness must be symmetric,
// and the file order must be consistent. The remaining calls only have to return.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        // Bytes 41 00 make the letter A. A zero unit becomes x, because the functions taking p
        // would stop there while the comparisons below use the whole text.
        char16_t c = char16_t(data[i] | data[i + 1] << 8);
        text += c ? c : u'x';
    }
    size_t half = text.size() / 2;
    std::u16string a = text.substr(0, half), b = text.substr(half);
    const WCHAR* p = text.c_str();

    GetFileName(p);
    GetFileExt(p);
    const WCHAR* dir = GetFileDir(p);
    Require(!dir || std::u16string(dir).size() < kFileDirChars);
    GetParentPath(p);
    std::u16string outer, inner = u"-";
    if (SplitArchivePath(p, outer, inner)) Require(JoinArchivePath(outer, inner) == text);
    else Require(outer == text && inner == u"-");
    Require(IsSameBookPath(a.c_str(), b.c_str()) == IsSameBookPath(b.c_str(), a.c_str()));
    StripUrlFragment(p);
    ResolveRelativePath(a.c_str(), b.c_str());
    IsTextBookFile(p);
    IsPictureBookFile(p);

    FileEntry x(a, false), y(b, false), z(a, true);
    Require(!CompareFileItems(x, x));
    Require(!(CompareFileItems(x, y) && CompareFileItems(y, x)));
    Require(CompareFileItems(z, x));

    std::string host = DevicePathToHost(text);
    // The trip starts from host, not text, so the first conversion may alter odd input but the
    // result must then stay fixed.
    Require(DevicePathToHost(HostPathToDevice(host)) == host);
    return 0;
}
