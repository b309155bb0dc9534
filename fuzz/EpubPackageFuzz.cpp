// The EPUB container and package visitors on any bytes: the text up to the first
// "\x01" is read as "META-INF/container.xml", the rest as the package file.

#include <cstdint>
#include <string>

#include "books/EpubPackage.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t split = bytes.find('\x01');
    std::string container = bytes.substr(0, split);
    std::string package = split == std::string::npos ? bytes : bytes.substr(split + 1);

    std::string packagePath;
    ParseEpubContainer(container.data(), container.size(), packagePath);
    COpfVisitor opf;
    if (ParseEpubPackage(package.data(), package.size(), opf)) {
        Require(!opf.manifest.empty() && !opf.spine.empty());
        std::vector<std::u16string> paths = SpineDocumentPaths(opf, u"OEBPS");
        Require(paths.size() <= opf.spine.size());
    }
    return 0;
}
