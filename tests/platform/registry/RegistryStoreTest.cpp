/*
 * Checks the text form of the registry tree, then the file in which the Reg calls keep it. In
 * memory, FormatRegistryStore turns a tree into checksummed lines, and ParseRegistryStore reads
 * them back and returns the number of damaged lines. The later tests point QUILLMERE_HOME at a
 * temporary folder, change keys through the Reg calls and parse Registry.dat themselves, so that
 * the file is judged and not the memory of the process.
 */
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/registry/WinReg.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Eight hex digits of CRC-32, padded with zeros, plus the closing zero byte. It lets a test build
// a line whose form alone is wrong.
std::string Checksum(const std::string& text) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    return hex;
}

RegistryTree SampleTree() {
    RegistryTree tree;
    bool created = false;
    RegistryKey& ext = tree.roots[0].SubkeyOrNew(u".txt", &created);
    // Ten bytes: four letters of two bytes each and a two-byte zero. The length is given because a
    // string made from the bare literal would end at its first zero byte.
    ext.values.push_back({u"Default", REG_SZ, std::string("P\0a\0g\0e\0\0\0", 10)});
    RegistryKey& odd = tree.roots[1].SubkeyOrNew(u"with space%and\u4E2D\u6587", &created);
    odd.values.push_back({u"", REG_SZ, std::string()});                               // the default value, empty
    // A space parts the fields of a line and a newline ends it, so this name comes back whole only
    // if the writer escapes both.
    odd.values.push_back({u"back\\slash and\ttab\n", REG_BINARY, std::string("\0\xff", 2)});
    odd.values.push_back({std::u16string(1, char16_t(0xD800)) + u"lone", 0xFFFFFFFFu, "x"});  // a lone surrogate
    odd.values.push_back({u"\U0001F600", REG_DWORD, std::string("\x01\0\0\0", 4)});
    odd.SubkeyOrNew(u"empty", &created);
    tree.roots[2].SubkeyOrNew(u"SOFTWARE", &created).SubkeyOrNew(u"Meizu", &created);
    return tree;
}

TEST(RegistryStoreTest, EveryNameAndValueSurvivesTheFile) {
    RegistryTree tree = SampleTree();
    std::string text = FormatRegistryStore(tree);
    EXPECT_EQ(text.rfind("Quillmere registry 1\nK HKEY_CLASSES_ROOT\\.txt ", 0), 0u) << text;
    EXPECT_NE(text.find("K HKEY_CURRENT_USER\\with%20space%25and\xE4\xB8\xAD\xE6\x96\x87 "), std::string::npos) << text;
    // After path, name and type number comes the data in hex, so the ten bytes make twenty digits.
    EXPECT_NE(text.find("\nV HKEY_CLASSES_ROOT\\.txt Default 1 50006100670065000000 "), std::string::npos) << text;
    RegistryTree back;
    EXPECT_EQ(ParseRegistryStore(text, &back), 0u);
    // Equal text alone would miss something that the writer leaves out both times, so the lookups
    // below compare with the tree as it was built.
    EXPECT_EQ(FormatRegistryStore(back), text);
    // Order aside (the file is sorted), the keys are the same.
    RegistryKey* odd = back.Find(RegistryRoot::CurrentUser, {u"WITH SPACE%AND\u4E2D\u6587"});
    ASSERT_NE(odd, nullptr);
    for (const RegistryValue& value : tree.roots[1].subkeys[0].values) {
        RegistryValue* found = odd->FindValue(value.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    EXPECT_NE(back.Find(RegistryRoot::CurrentUser, {u"with space%and\u4E2D\u6587", u"empty"}), nullptr);
    EXPECT_NE(back.Find(RegistryRoot::LocalMachine, {u"software", u"meizu"}), nullptr);

    RegistryTree empty;
    EXPECT_EQ(FormatRegistryStore(empty), "Quillmere registry 1\n");
    RegistryTree fresh;
    EXPECT_EQ(ParseRegistryStore(FormatRegistryStore(empty), &fresh), 0u);
}

// Every way a store can be damaged loses the damaged lines and keeps the others.
TEST(RegistryStoreTest, ADamagedStoreLoadsWhatItCan) {
    std::string good = FormatRegistryStore(SampleTree());
    std::vector<std::string> lines;
    // Relies on a newline after the last line too: without it find gives npos, and end + 1 would
    // wrap round to 0.
    for (size_t start = 0, end; start < good.size(); start = end + 1) {
        end = good.find('\n', start);
        lines.push_back(good.substr(start, end - start));
    }
    auto join = [](const std::vector<std::string>& parts, const char* end) {
        std::string text;
        for (const std::string& part : parts) text += part + end;
        return text;
    };
    auto flipped = lines;
    // Index 2 is the first value line, after the header and a key. Its character 5 is the Y of
    // HKEY, 0x59, which becomes X, 0x58, so the checksum no longer fits and one value is lost.
    flipped[2][5] ^= 0x01;
    // Takes the newline and the last four checksum digits. The last line is a key without values,
    // so all five values stay.
    auto cut = good.substr(0, good.size() - 5);
    auto withoutHeader = std::vector<std::string>(lines.begin() + 1, lines.end());

    // An empty text counts as 1 damaged line, for the header it lacks. The eight garbage bytes
    // make three lines: five bytes, an empty line and a single \x01. The empty one is not counted,
    // which leaves 2.
    struct Case {
        const char* what;
        std::string text;
        size_t damaged;
        size_t valuesKept;  // of the five
    } cases[] = {
        {"intact", good, 0, 5},
        {"a flipped bit", join(flipped, "\n"), 1, 4},
        {"cut in the last line", cut, 1, 5},
        {"carriage returns", join(lines, "\r\n"), 0, 5},
        {"no header", join(withoutHeader, "\n"), 1, 5},
        {"binary garbage after it", good + std::string("\0\xff\x80zz\n\n\x01", 8), 2, 5},
        {"nothing at all", "", 1, 0},
        {"a line of a wrong form with a right checksum", good + "X y " + Checksum("X y") + "\n", 1, 5},
    };
    for (const Case& c : cases) {
        RegistryTree tree;
        EXPECT_EQ(ParseRegistryStore(c.text, &tree), c.damaged) << c.what;
        size_t values = 0;
        std::function<void(const RegistryKey&)> count = [&](const RegistryKey& key) {
            values += key.values.size();
            for (const RegistryKey& subkey : key.subkeys) count(subkey);
        };
        for (const RegistryKey& root : tree.roots) count(root);
        EXPECT_EQ(values, c.valuesKept) << c.what;
    }
}

TEST(RegistryStoreTest, RandomBytesNeverCrashTheReader) {
    // The fixed seed repeats the same edits on each run. No result is compared: each round only
    // has to return.
    std::mt19937 random(12345);
    std::string good = FormatRegistryStore(SampleTree());
    for (int round = 0; round < 2000; ++round) {
        std::string text = good;
        int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) text[random() % text.size()] = char(random() % 256);
        RegistryTree tree;
        ParseRegistryStore(text, &tree);
    }
}

TEST(RegistryStoreTest, ADamagedFileStillServesAndIsMendedByTheNextWrite) {
    qmtest::TempDir home;
    qmtest::ScopedEnv programFolder("QUILLMERE_HOME", home.Path());
    std::string good = FormatRegistryStore(SampleTree());
    home.Write("Registry.dat", good.substr(0, good.size() / 2) + "\x01\x02garbage\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, 0, &key), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Default", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 10u);
    DWORD one = 1;
    ASSERT_EQ(RegSetValueExW(key, u"Mended", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    RegistryTree stored;
    EXPECT_EQ(ParseRegistryStore(qmtest::TempDir::Read(home.File("Registry.dat")), &stored), 0u);
}

// The writer is killed at random moments, many times; each time the file holds either
// the content before the change or the content after it, never a mixture or nothing.
TEST(RegistryStoreTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
    qmtest::TempDir home;
    qmtest::ScopedEnv programFolder("QUILLMERE_HOME", home.Path());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Crash", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Fixed", 0, REG_BINARY, reinterpret_cast<const BYTE*>("kept"), 4), ERROR_SUCCESS);
    // Step n writes a payload of n followed by many copies of its low byte.
    constexpr size_t kPayloadBytes = 48 * 1024;
    // Filler and number must agree: step 258 (0x102) is followed by bytes of 0x02, so a mixture of
    // two steps shows up in the comparison below.
    auto payloadOf = [](DWORD n) {
        std::string payload(reinterpret_cast<const char*>(&n), 4);
        return payload + std::string(kPayloadBytes, char(n & 0xFF));
    };
    std::mt19937 random(2024);
    DWORD last = 0;
    for (int round = 0; round < 60; ++round) {
        pid_t writer = fork();
        if (writer == 0) {
            // The child goes on from the last step found in the file and does not leave this loop,
            // so it cannot run on into the rest of the test.
            for (DWORD n = last + 1;; ++n) {
                std::string payload = payloadOf(n);
                RegSetValueExW(key, u"Payload", 0, REG_BINARY, reinterpret_cast<const BYTE*>(payload.data()),
                               DWORD(payload.size()));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(writer, SIGKILL);
        // The file is read only once the writer is gone, so it cannot change during the check.
        waitpid(writer, nullptr, 0);

        RegistryTree tree;
        ASSERT_EQ(ParseRegistryStore(qmtest::TempDir::Read(home.File("Registry.dat")), &tree), 0u) << "round " << round;
        RegistryKey* stored = tree.Find(RegistryRoot::CurrentUser, {u"Crash"});
        ASSERT_NE(stored, nullptr);
        ASSERT_NE(stored->FindValue(u"Fixed"), nullptr);
        EXPECT_EQ(stored->FindValue(u"Fixed")->data, "kept");
        RegistryValue* payload = stored->FindValue(u"Payload");
        if (!payload) continue;  // killed before its first write
        DWORD n = 0;
        ASSERT_GE(payload->data.size(), 4u);
        std::memcpy(&n, payload->data.data(), 4);
        // Equal to last when this round's writer was killed before it finished a step.
        EXPECT_GE(n, last) << "nothing written before is lost";
        EXPECT_EQ(payload->data, payloadOf(n)) << "round " << round;
        last = n;
    }
    EXPECT_GT(last, 0u) << "the writers got somewhere";
    // A later change cleans up what the killed writers left and writes as usual.
    ASSERT_EQ(RegSetValueExW(key, u"After", 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1), ERROR_SUCCESS);
    RegCloseKey(key);
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(home.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

}  // namespace
