#pragma once
// The program folder of a fuzz run: a fresh temporary folder, removed at exit, into
// which each input is written as one of the program's files.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

inline std::string& ProgramFolder() {
    static std::string folder;
    return folder;
}

inline void MakeProgramFolder() {
    char pattern[] = "/tmp/qm-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    ProgramFolder() = pattern;
    setenv("QUILLMERE_HOME", pattern, 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ProgramFolder(), ignored);
    });
}

inline void WriteProgramFile(const char* name, const uint8_t* data, size_t size) {
    std::ofstream(ProgramFolder() + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzing
