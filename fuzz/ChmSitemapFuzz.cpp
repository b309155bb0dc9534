// The CHM sitemap parser on any bytes: levels stay at 1 and above, leaf flags follow
// the levels.

#include <cstdint>

#include "books/ChmFile.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TocList contents;
    int found = ParseHhcContents(data, size, contents);
    Require(found == !contents.empty());
    FixLeafFlags(contents);
    for (size_t i = 0; i < contents.size(); ++i) {
        Require(contents[i].level >= 1);
        bool deeperNext = i + 1 < contents.size() && contents[i + 1].level > contents[i].level;
        Require(contents[i].flag == (deeperNext ? 0 : 1));
    }
    return 0;
}
