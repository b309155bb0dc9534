/*
 * Drives the Reg calls as a program would and compares their answers with what Registry.dat then
 * holds. The fixture gives each test a new folder through QUILLMERE_HOME, so no test sees the keys
 * of another. Query reads through the calls, while Stored parses the file on its own, which tells
 * a change that reached the disk from one that is only in memory. Further tests cover wrong
 * arguments, handles of deleted keys, a full disk and several processes that write at once.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/RegistryStore.h"
#include "platform/registry/WinReg.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Registry strings are counted in bytes with their zero: "Pagewright.txt" has 14 characters, so it
// gives (14 + 1) * 2 = 30 bytes. Without the zero, "Quillmere" gives 18.
std::string Bytes(const std::u16string& text, bool withZero = true) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + (withZero ? 1 : 0)) * 2);
}

class RegistryTest : public ::testing::Test {
protected:
    std::string StoreFile() const { return home_.File("Registry.dat"); }

    // The keys as a fresh start of the program would read them from the file.
    RegistryTree Stored() const {
        // Also fails the test when a line is damaged, so each caller checks the whole file along
        // the way. It has to be EXPECT, as ASSERT cannot be used in a function that returns a
        // value.
        RegistryTree tree;
        EXPECT_EQ(ParseRegistryStore(qmtest::TempDir::Read(StoreFile()), &tree), 0u);
        return tree;
    }

    static LONG SetString(HKEY key, const char16_t* name, const std::u16string& text) {
        std::string bytes = Bytes(text);
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
    }
    static std::string Query(HKEY key, const char16_t* name, DWORD* type = nullptr) {
        BYTE data[260] = {};
        DWORD size = sizeof data;
        if (RegQueryValueExW(key, name, nullptr, type, data, &size) != ERROR_SUCCESS) return "<none>";
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    qmtest::TempDir home_;
    // Must stay below home_: members are built in the order of declaration, and this one needs the
    // folder's path. They are destroyed in reverse, so the variable is put back before the folder
    // object goes.
    qmtest::ScopedEnv programFolder_{"QUILLMERE_HOME", home_.Path()};
};

TEST_F(RegistryTest, ValuesAreStoredAndReadBackExactly) {
    HKEY ext = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, REG_OPTION_NON_VOLATILE, 0, nullptr, &ext,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    ASSERT_EQ(SetString(ext, u"Default", u"Pagewright.txt"), ERROR_SUCCESS);
    DWORD level = 7;
    ASSERT_EQ(RegSetValueExW(ext, u"Level", 0, REG_DWORD, reinterpret_cast<BYTE*>(&level), 4), ERROR_SUCCESS);
    // A string written without its zero comes back without it.
    std::string bare = Bytes(u"Quillmere", false);
    ASSERT_EQ(RegSetValueExW(ext, u"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(bare.data()), DWORD(bare.size())),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(ext), ERROR_SUCCESS);

    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".TXT", 0, KEY_READ, &again), ERROR_SUCCESS) << "names ignore case";
    DWORD type = 0;
    // Written as "Default" and asked for as "default": value names ignore case just as key names
    // do.
    EXPECT_EQ(Query(again, u"default", &type), Bytes(u"Pagewright.txt"));
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(Query(again, u"Level", &type), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(Query(again, u"Bare"), bare);

    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(again, u"Default", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 30u) << "the size alone";
    // A buffer that is too small is an error, but the size still comes back as the 30 bytes
    // needed, so a caller can make room and ask again.
    BYTE small[8] = {};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(again, u"Default", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 30u);
    // Data and size may both be null. Data without a size is refused, as the misuse test shows,
    // since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueExW(again, u"Default", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS) << "the type alone";
    RegCloseKey(again);

    RegistryTree stored = Stored();
    RegistryKey* key = stored.Find(RegistryRoot::ClassesRoot, {u".txt"});
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->FindValue(u"Default"), nullptr);
    EXPECT_EQ(key->FindValue(u"Default")->data, Bytes(u"Pagewright.txt"));
}

TEST_F(RegistryTest, PathsCreateEveryKeyOnTheWayAndDeleteOnlyTheLast) {
    HKEY id = nullptr, command = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Pagewright.txt", 0, nullptr, 0, 0, nullptr, &id, nullptr),
              ERROR_SUCCESS);
    // Starts from an open key instead of a root and makes three levels in one call: shell, open
    // and command.
    ASSERT_EQ(RegCreateKeyExW(id, u"shell\\open\\command", 0, nullptr, 0, 0, nullptr, &command, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetString(command, u"Default", u"\"/opt/quillmere\" %1"), ERROR_SUCCESS);
    HKEY icon = nullptr;
    // One backslash at the end is allowed and adds no empty name: the key is deleted below as
    // plain "DefaultIcon". A leading or a doubled one gives ERROR_BAD_PATHNAME.
    ASSERT_EQ(RegCreateKeyExW(id, u"DefaultIcon\\", 0, nullptr, 0, 0, nullptr, &icon, nullptr), ERROR_SUCCESS);
    RegCloseKey(icon);
    RegCloseKey(command);

    DWORD disposition = 0;
    HKEY open = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"PAGEWRIGHT.TXT\\Shell\\Open", 0, nullptr, 0, 0, nullptr, &open,
                              &disposition),
              ERROR_SUCCESS);
    // The path differs from the one created above only in case, so the existing key is opened and
    // no second one is made.
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(open);

    EXPECT_EQ(RegDeleteKeyW(id, u"shell\\open\\command"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(id, u"DefaultIcon"), ERROR_SUCCESS);
    // The second delete finds nothing, which shows that the first one took effect at once.
    EXPECT_EQ(RegDeleteKeyW(id, u"DefaultIcon"), ERROR_FILE_NOT_FOUND);
    RegistryTree stored = Stored();
    EXPECT_NE(stored.Find(RegistryRoot::ClassesRoot, {u"Pagewright.txt", u"shell", u"open"}), nullptr);
    EXPECT_EQ(stored.Find(RegistryRoot::ClassesRoot, {u"Pagewright.txt", u"shell", u"open", u"command"}), nullptr);
    EXPECT_EQ(stored.Find(RegistryRoot::ClassesRoot, {u"Pagewright.txt", u"DefaultIcon"}), nullptr);

    // A key goes with everything below it.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Pagewright.txt"), ERROR_SUCCESS);
    EXPECT_EQ(Stored().Find(RegistryRoot::ClassesRoot, {u"Pagewright.txt"}), nullptr);
    // The key behind this handle is already deleted, but the handle still has to be given back.
    RegCloseKey(id);
}

TEST_F(RegistryTest, EveryRootIsItsOwn) {
    HKEY shell = nullptr, light = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meizu\\MiniOneShell\\Main\\Pagewright", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &shell, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\MyBacklight", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &light, nullptr),
              ERROR_SUCCESS);
    DWORD level = 3;
    ASSERT_EQ(RegSetValueExW(light, u"Brightness", 0, REG_DWORD, reinterpret_cast<BYTE*>(&level), 4), ERROR_SUCCESS);
    HKEY wrong = nullptr;
    // ControlPanel exists at this moment, but below HKEY_CURRENT_USER. A lookup that mixed the
    // roots would find it.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"ControlPanel", 0, 0, &wrong), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\meizu", 0, 0, &wrong), ERROR_SUCCESS);
    RegCloseKey(wrong);
    // Values directly on a root key.
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, nullptr, u"default of the root"), ERROR_SUCCESS);
    // Written with a null name and read with an empty one: both mean the default value. A root
    // serves as a handle without being opened first.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, u""), Bytes(u"default of the root"));
    RegCloseKey(shell);
    RegCloseKey(light);
}

TEST_F(RegistryTest, MisuseIsAnsweredWithAnError) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"a\\b", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    HKEY closed = nullptr;
    RegOpenKeyExW(HKEY_CLASSES_ROOT, u"a", 0, 0, &closed);
    // From here on the variable holds a stale handle, which the cases below use on purpose.
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    HKEY stranger = reinterpret_cast<HKEY>(uintptr_t(0x1234));
    HKEY out = nullptr;
    // One character more than the 255 that the Windows registry allows in a key name.
    std::u16string longName(256, u'k');
    BYTE data[4] = {};
    DWORD size = sizeof data;

    // The calls run while the array is filled, from top to bottom, and they share out, data and
    // size. The loop afterwards only compares the stored results, so one wrong answer does not
    // keep the others from being reported.
    struct Case {
        const char* what;
        LONG result;
        LONG expected;
    } cases[] = {
        {"open a missing key", RegOpenKeyExW(HKEY_CLASSES_ROOT, u"missing", 0, 0, &out), ERROR_FILE_NOT_FOUND},
        {"a leading backslash", RegOpenKeyExW(HKEY_CLASSES_ROOT, u"\\a", 0, 0, &out), ERROR_BAD_PATHNAME},
        {"an empty name inside", RegOpenKeyExW(HKEY_CLASSES_ROOT, u"a\\\\b", 0, 0, &out), ERROR_BAD_PATHNAME},
        {"no place for the handle", RegOpenKeyExW(HKEY_CLASSES_ROOT, u"a", 0, 0, nullptr), ERROR_INVALID_PARAMETER},
        {"a stale handle", RegOpenKeyExW(closed, u"b", 0, 0, &out), ERROR_INVALID_HANDLE},
        {"not a handle", RegQueryValueExW(stranger, u"x", nullptr, nullptr, data, &size), ERROR_INVALID_HANDLE},
        {"a volatile key", RegCreateKeyExW(HKEY_CLASSES_ROOT, u"v", 0, nullptr, 1, 0, nullptr, &out, nullptr),
         ERROR_INVALID_PARAMETER},
        {"a key name too long",
         RegCreateKeyExW(HKEY_CLASSES_ROOT, longName.c_str(), 0, nullptr, 0, 0, nullptr, &out, nullptr),
         ERROR_INVALID_PARAMETER},
        {"a missing value", RegQueryValueExW(key, u"none", nullptr, nullptr, data, &size), ERROR_FILE_NOT_FOUND},
        {"data without a size", RegQueryValueExW(key, u"none", nullptr, nullptr, data, nullptr),
         ERROR_INVALID_PARAMETER},
        {"a size without data", RegSetValueExW(key, u"x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER},
        {"delete a missing value", RegDeleteValueW(key, u"none"), ERROR_FILE_NOT_FOUND},
        {"delete a missing key", RegDeleteKeyW(key, u"none\\deeper"), ERROR_FILE_NOT_FOUND},
        {"delete a whole root", RegDeleteKeyW(HKEY_CLASSES_ROOT, u""), ERROR_INVALID_PARAMETER},
        {"delete through a null path", RegDeleteKeyW(key, nullptr), ERROR_INVALID_PARAMETER},
        {"close a root", RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS},
        {"close twice", RegCloseKey(closed), ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    // None of the refused calls may hand out a handle, whichever error it gave.
    EXPECT_EQ(out, nullptr);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AHandleOfADeletedKeySaysSo) {
    HKEY inner = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"a\\b", 0, nullptr, 0, 0, nullptr, &inner, nullptr), ERROR_SUCCESS);
    // Deletes the parent, so the key behind the open handle goes with it without being named.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"a"), ERROR_SUCCESS);
    BYTE data[4];
    DWORD size = sizeof data;
    HKEY out = nullptr;
    EXPECT_EQ(RegQueryValueExW(inner, u"x", nullptr, nullptr, data, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExW(inner, u"x", 0, REG_BINARY, data, 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(inner, u"c", 0, nullptr, 0, 0, nullptr, &out, nullptr), ERROR_KEY_DELETED);
    // A null path asks for the key itself again. That must fail too, or a deleted key could be had
    // back through its old handle.
    EXPECT_EQ(RegOpenKeyExW(inner, nullptr, 0, 0, &out), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(inner), ERROR_SUCCESS);
    // The refused set and create must not have made the path anew on their way.
    EXPECT_EQ(Stored().Find(RegistryRoot::ClassesRoot, {u"a"}), nullptr) << "nothing came back";
}

TEST_F(RegistryTest, TheFileIsWrittenOnlyWhenSomethingChanges) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    // A missing store counts as an empty one: the open above reports a missing key and no file
    // error.
    EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "reading makes no file";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, u"Default", u"Pagewright.txt"), ERROR_SUCCESS);
    struct stat before, after;
    ASSERT_EQ(stat(StoreFile().c_str(), &before), 0);
    HKEY same = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, 0, 0, nullptr, &same, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, u"Default", u"Pagewright.txt"), ERROR_SUCCESS);
    ASSERT_EQ(stat(StoreFile().c_str(), &after), 0);
    // A changed store is put in place as a new file, which has another inode number. The same
    // number therefore shows that neither opening the existing key nor setting an equal value
    // wrote anything.
    EXPECT_EQ(before.st_ino, after.st_ino);
    RegCloseKey(same);
    RegCloseKey(key);
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(home_.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(RegistryTest, AFailedWriteChangesNothing) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    std::string before = qmtest::TempDir::Read(StoreFile());
    // The disk takes no more than a few hundred bytes a file.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
    // process. The old limit is kept so that it can be restored.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The data alone is over the limit of 300 bytes, and in the file each byte takes two hex
    // digits, so 400 bytes become 800 characters.
    std::string big(400, 'x');
    LONG result = RegSetValueExW(key, u"Big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()), 400);
    // Put back before the checks, because the limit holds for every file the process writes and a
    // failed check returns or prints only after this.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, ERROR_WRITE_FAULT);
    EXPECT_EQ(Query(key, u"Big"), "<none>") << "the keys are as before";
    EXPECT_EQ(qmtest::TempDir::Read(StoreFile()), before) << "and so is the file";
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(home_.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "the temporary file is gone";
    // The same call works once there is room, so the failure left nothing behind that blocks later
    // writes.
    EXPECT_EQ(RegSetValueExW(key, u"Big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()), 400),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Without its folder the store cannot be written at all.
    qmtest::ScopedEnv missing("QUILLMERE_HOME", home_.Path() + "/missing");
    // The changed variable counts at once, in the running process. The new place has no store, so
    // .txt would have to be created there, and its folder is missing.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_PATH_NOT_FOUND);
}

TEST_F(RegistryTest, ProcessesSeeEachOthersChangesAndLoseNone) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Shared", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    constexpr int kWriters = 3, kValues = 40;
    pid_t writers[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        // The children inherit the open key and use it at the same time. A writer that saved only
        // its own view of the keys would wipe out what the others had added in between.
        writers[w] = fork();
        if (writers[w] == 0) {
            for (int v = 0; v < kValues; ++v) {
                // Each writer and value has a name and number of its own: writer 1 with value 2
                // stores 1002 under "w1v" and the character 0x4E02.
                std::u16string name = u"w" + std::u16string(1, char16_t(u'0' + w)) + u"v" + std::u16string(1, char16_t(0x4E00 + v));
                DWORD data = DWORD(w * 1000 + v);
                if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&data), 4) != ERROR_SUCCESS)
                    _exit(1);
            }
            // Leaves without running destructors or exit handlers, so the child cannot tidy up the
            // fixture that the parent still uses or go on with the other tests.
            _exit(0);
        }
    }
    for (pid_t writer : writers) {
        // Starts as a value that does not read as a normal exit, so a failed wait cannot pass for
        // success.
        int status = -1;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // This process sees what the others wrote, without opening anything again.
    DWORD count = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int v = 0; v < kValues; ++v) {
            std::u16string name = u"w" + std::u16string(1, char16_t(u'0' + w)) + u"v" + std::u16string(1, char16_t(0x4E00 + v));
            DWORD data = 0, size = 4;
            if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) ==
                    ERROR_SUCCESS &&
                data == DWORD(w * 1000 + v))
                ++count;
        }
    // 3 * 40 = 120. One lost update or one wrong number makes the count smaller.
    EXPECT_EQ(count, DWORD(kWriters * kValues));
    RegCloseKey(key);
}

}  // namespace
