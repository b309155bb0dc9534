// The registry's store file as found on disk: any bytes load without harm, and what
// loads is written back so that it loads again whole and the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegistryTree tree;
    ParseRegistryStore(std::string(reinterpret_cast<const char*>(data), size), &tree);
    std::string text = FormatRegistryStore(tree);
    RegistryTree again;
    if (ParseRegistryStore(text, &again) != 0 || FormatRegistryStore(again) != text) std::abort();
    return 0;
}
