// The Meizu M8 page nothing opens: its switches, its backlight level, the shell entry it
// writes and removes (with the real outcome reported), and the backlight writer.

#include <gtest/gtest.h>

#include "books/FileSystem.h"
#include "controls/MsgBoxWnd.h"
#include "pages/AppM8GlobSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "platform/registry/WinReg.h"

namespace {

using qmtest::PageTest;

// Drives the M8 page with queued commands, then checks the settings, the message box texts and the
// raw registry values it leaves behind. The entry lives in a key below the shell's Main key, and
// registering writes it only when that parent exists, so tests that expect an entry create the
// parent first. The last test leaves the page out and calls the backlight writer directly, reading
// its value back from the current user's hive.
const WCHAR kEntryKey[] = u"SOFTWARE\\Meizu\\MiniOneShell\\Main\\Pagewright";

class M8Page : public PageTest {
protected:
    static void MakeShellKey() {
        HKEY key = nullptr;
        DWORD disposition = 0;
        // A failing ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meizu\\MiniOneShell\\Main", 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The raw bytes of a value of the entry, empty when there is none.
    static std::string EntryValue(const WCHAR* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
        // A value longer than this buffer makes the query fail and so reads as empty, just like a
        // missing one.
        BYTE data[1024];
        DWORD size = sizeof(data), type = 0;
        LONG result = RegQueryValueExW(key, name, nullptr, &type, data, &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS) return "";
        // Built from a pointer range so that zero bytes inside the value are kept; UTF-16 text is
        // full of them.
        return std::string(data, data + size);
    }
    // Gives the text as it is stored, low byte first and closed by two zero bytes: "Quillmere" has
    // 9 characters and becomes 20 bytes.
    static std::string Utf16Z(const std::u16string& text) {
        std::string bytes;
        for (char16_t c : text) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        return bytes + std::string(2, '\0');
    }
    // Runs the page with the commands and notes the message boxes' texts, each closed.
    std::vector<std::u16string> RunWith(std::initializer_list<int> commands) {
        std::vector<std::u16string> messages;
        for (int command : commands) {
            Commands({command});
            // A command that opens no message box adds nothing, so the result can be shorter than
            // the list of commands. The local vector is captured by reference, which holds because
            // the steps run inside the modal call below, before it is returned.
            Then([&] {
                if (auto* box = dynamic_cast<CMsgBoxWnd*>(CWnd::FromHandlePermanent(::GetActiveWindow())))
                    messages.push_back(box->GetText());
            });
            Play("key RIGHT\nkey RETURN\nwait 10\n");
        }
        // Queued last, so that the page closes and the modal call returns.
        Commands({IDOK});
        ShowAppM8GlobSettingDlg(&engine, nullptr);
        return messages;
    }
};

TEST_F(M8Page, SwitchesFlipAndTheBacklightLevelStaysInItsRange) {
    ReadingSettings before = Settings();
    RunWith({993, 998, 1101, kBacklightCommand});
    EXPECT_EQ(Settings().PressMExit, !before.PressMExit);
    EXPECT_EQ(Settings().EnableMP, !before.EnableMP);
    EXPECT_EQ(Settings().ShowM8Caption, !before.ShowM8Caption);
    // The backlight command is posted without choosing another level, so the level must end where
    // it began, in memory and in the saved section.
    EXPECT_EQ(Settings().BackLight, before.BackLight);
    EXPECT_EQ(Saved(u"GlobSetting", u"BackLight"), before.BackLight);
}

TEST_F(M8Page, RegisteringTwiceLeavesOneFreshEntryWithItsTerminatorsCounted) {
    MakeShellKey();
    std::vector<std::u16string> messages = RunWith({kRegisterShellEntryCommand, kRegisterShellEntryCommand});
    EXPECT_EQ(messages, (std::vector<std::u16string>(2, u"注册成功,图标显示在桌面第二页的第一行！")));
    EXPECT_EQ(EntryValue(u"DisplayName"), Utf16Z(u"Quillmere"));
    // Only the length is checked: 39 UTF-16 units, the terminator among them, make 78 bytes.
    EXPECT_EQ(EntryValue(u"ProgramID").size(), 39u * 2);
    CFileSystem files;
    EXPECT_EQ(EntryValue(u"ExecFileName"), Utf16Z(files.GetModulePath()));
    EXPECT_EQ(EntryValue(u"DefaultIcon"), Utf16Z(files.GetAppFolderPath(u"\\Pagewright.PNG")));
    // A 32-bit 1 with its low byte first. The explicit length is needed because the literal would
    // otherwise end at its first zero byte.
    EXPECT_EQ(EntryValue(u"Page"), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(EntryValue(u"Order"), std::string(4, '\0'));
}

TEST_F(M8Page, UnregisteringSaysWhetherThereWasAnEntryToRemove) {
    MakeShellKey();
    std::vector<std::u16string> messages =
        RunWith({kRegisterShellEntryCommand, kUnregisterShellEntryCommand, kUnregisterShellEntryCommand});
    // Stops the test here if a message is absent, since the lines below index into the vector.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], u"反注册成功！");
    EXPECT_EQ(messages[2], u"反注册失败！");
    EXPECT_EQ(EntryValue(u"DisplayName"), "");
}

TEST_F(M8Page, WithoutTheShellNothingIsWrittenAndNothingShown) {
    // MakeShellKey is left out on purpose, so registering finds no parent key.
    std::vector<std::u16string> messages = RunWith({kRegisterShellEntryCommand});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(EntryValue(u"DisplayName"), "");
}

TEST_F(M8Page, TheBacklightWriterStoresTheLevel) {
    EXPECT_EQ(SetBacklightBrightness(77), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\MyBacklight", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD level = 0, size = sizeof(level), type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Brightness", nullptr, &type, reinterpret_cast<BYTE*>(&level), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The type is checked apart from the value, since the query copies four bytes whatever type
    // they were stored under.
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(level, 77u);
}

}  // namespace
