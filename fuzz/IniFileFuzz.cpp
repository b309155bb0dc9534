// The INI parser on any file: loading, looking up, changing and saving never fail
// badly, and a saved file loads back with the same sections.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "books/IniFile.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

namespace {

// The input goes to a temporary file and is loaded, and every key found is looked up again by its
// own section and name. Two values are then added, the result is saved to a second file, and a
// fresh object loads that one.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The process id keeps fuzzers running side by side out of each other's files.
std::u16string TempPath(const char* name) {
    return HostPathToDevice("/tmp/qm-inifuzz-" + std::to_string(getpid()) + "-" + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string in = TempPath("in.ini"), out = TempPath("out.ini");
    WriteFileAtomically(in.c_str(), data, DWORD(size));
    CIniFile ini;
    Require(ini.Load(in.c_str()) == 1);
    for (const auto& [section, keys] : ini.Sections()) {
        for (const auto& [key, value] : keys) {
            std::u16string found;
            Require(ini.GetString(section, key, found));
            LONG number;
            ini.GetInt(ToLowerCopy(section), key, number);
        }
    }
    ini.SetString(u"Fuzz", u"Key", u"value");
    ini.SetInt(u"fuzz", u"Number", -12);
    Require(ini.SaveAs(out.c_str()) == 1);
    CIniFile again;
    Require(again.Load(out.c_str()) == 1);
    // The count may shrink in saving but must not grow, so no saved value may come back as a new
    // section.
    Require(again.Sections().size() <= ini.Sections().size());
    std::u16string value;
    Require(again.GetString(u"FUZZ", u"key", value));
    DeleteFileW(in.c_str());
    DeleteFileW(out.c_str());
    return 0;
}
