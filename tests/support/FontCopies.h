#pragma once
// Copies of the test font under other family names, for tests and benchmarks that need
// many installed families or a family of a particular name. The test font's family
// "Quill Test" is replaced in its name table by another name of the same length, so
// that no offset in the file moves.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace qmtest {

constexpr char kTestFontFamily[] = "Quill Test";
constexpr size_t kTestFontFamilyLength = sizeof(kTestFontFamily) - 1;

// QM_TEST_DATA_DIR is the tests/data folder of the source tree.
inline std::string TestFontPath() { return std::string(QM_TEST_DATA_DIR) + "/fonts/QuillTest.ttf"; }

inline std::string Utf16BigEndian(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

// The test font's bytes with its family renamed; an empty string when the name has
// another length than "Quill Test" or the font cannot be read.
inline std::string RenamedTestFont(const std::string& family) {
    if (family.size() != kTestFontFamilyLength) return std::string();
    std::ifstream in(TestFontPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = Utf16BigEndian(kTestFontFamily), to = Utf16BigEndian(family);
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, to.size(), to);
    return bytes;
}

// "Quill T000", "Quill T001", ...: ten characters like the test font's own family.
inline std::string NumberedFamily(int n) {
    std::ostringstream name;
    name << "Quill T" << (n / 100) % 10 << (n / 10) % 10 << n % 10;
    return name.str();
}

}  // namespace qmtest
