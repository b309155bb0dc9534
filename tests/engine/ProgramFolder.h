#pragma once
// A fresh program folder for one test: the settings, history and theme files land in
// a temporary folder, reachable by device path.

#include <string>

#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace qmtest {

class ProgramFolder {
public:
    // The device path of a file in the folder ("" for the folder itself).
    std::u16string Device(const std::string& name = "") const {
        return HostPathToDevice(name.empty() ? dir.Path() : dir.File(name));
    }
    std::string Host(const std::string& name) const { return dir.File(name); }
    std::string Read(const std::string& name) const { return TempDir::Read(dir.File(name)); }
    std::string Write(const std::string& name, const std::string& bytes) const { return dir.Write(name, bytes); }
    // A UTF-16 file with its byte-order mark, as the program writes them.
    std::string WriteUtf16(const std::string& name, const std::u16string& text) const {
        return Write(name, Utf16Bytes(text));
    }
    static std::string Utf16Bytes(const std::u16string& text) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        return bytes;
    }

    TempDir dir;
    ScopedEnv home{"QUILLMERE_HOME", dir.Path()};
};

}  // namespace qmtest
