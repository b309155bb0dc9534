// Arbitrary bytes as the settings file: loading never fails hard, and what was loaded
// is written and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "books/IniFile.h"
#include "engine/SettingsIniSerializer.h"
#include "platform/files/WinFiles.h"

namespace {

std::string g_folder;

void WriteHostFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}

// The stored form of a record, independent of anything else in the file.
CIniFile::SectionMap Stored(SettingsIniSerializer& store, const ReadingSettings& s) {
    CIniFile ini;
    store.WriteGlobalSettings(ini, s);
    store.WriteTextSettings(ini, s);
    store.WritePictureSettings(ini, s);
    return ini.Sections();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/qm-settings-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    g_folder = pattern;
    setenv("QUILLMERE_HOME", pattern, 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteHostFile(g_folder + "/PagewrightSet.ini", data, size);
    ReadingSettings first;
    CIniFile::SectionMap written;
    {
        SettingsIniSerializer store;
        store.LoadSettings(first);
        if (first.textStyle.font.size < 8 || first.textStyle.font.size > 60) std::abort();
        if (first.textToolbar.size() > 7 || first.pictureToolbar.size() > 7) std::abort();
        store.SaveSettings(first);
        if (!store.FlushIniFiles()) std::abort();
        written = Stored(store, first);
    }
    SettingsIniSerializer again;
    ReadingSettings second;
    again.LoadSettings(second);
    if (Stored(again, second) != written) std::abort();
    return 0;
}
