// Arbitrary bytes as the settings file: loading never fails hard, and what was loaded
// is written and read back unchanged.

#include <cstdlib>
#include <string>

#include "books/IniFile.h"
#include "FuzzProgramFolder.h"
#include "engine/SettingsIniSerializer.h"

namespace {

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
    fuzzing::MakeProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteProgramFile("PagewrightSet.ini", data, size);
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
