// The volume-key hook: volume keys turn pages only while the reader has the focus and
// the settings ask for it; every other key, and every key at other times, passes on;
// an incomplete set of entry points installs nothing.

#include "app/ReaderFixture.h"
#include "platform/device/Library.h"
#include "support/TempDir.h"

namespace qmtest {
namespace {

// Sends keys through the input router and checks which ones turn pages and which reach a second
// hook standing behind the reader's. WatchPassedKeys has to run before Start: a hook chain calls
// the newest hook first, so the older one records just what the reader's hands on. The record is a
// function-local static because the hook procedure is a captureless lambda and gets no pointer to
// the test. The last two tests call the install and remove functions directly and check the state
// left between calls.
class KeyboardHookTest : public ReaderTest {
protected:
    // A hook installed before the reader's: it sees what the reader's passes on.
    void WatchPassedKeys() {
        // The vector outlives a test, so keys recorded by an earlier one are dropped here.
        passed().clear();
        older_ = SetWindowsHookExW(
            WH_KEYBOARD_LL,
            [](int code, WPARAM message, LPARAM data) -> LRESULT {
                // Releases alone are recorded: Key sends a down and an up, which would otherwise
                // give two entries for one press.
                if (message == WM_KEYUP) passed().push_back(reinterpret_cast<KBDLLHOOKSTRUCT*>(data)->vkCode);
                return CallNextHookEx(nullptr, code, message, data);
            },
            nullptr, 0);
    }
    void TearDown() override {
        ReaderTest::TearDown();
        // Stays null in tests that never call WatchPassedKeys. The base class has taken the
        // reader's hook off by now.
        if (older_) UnhookWindowsHookEx(older_);
    }
    static std::vector<DWORD>& passed() {
        static std::vector<DWORD> keys;
        return keys;
    }

private:
    HHOOK older_ = nullptr;
};

TEST_F(KeyboardHookTest, VolumeKeysTurnPagesWhileTheReaderHasTheFocus) {
    WatchPassedKeys();
    auto dialog = Start(WriteBook());
    int start = Position(*dialog);
    Key(VK_VOLUME_DOWN);
    int next = Position(*dialog);
    EXPECT_GT(next, start);
    Key(VK_F7);
    EXPECT_GT(Position(*dialog), next);
    // Two steps forward, then two back: the position must return to the start exactly.
    Key(VK_VOLUME_UP);
    Key(VK_F6);
    EXPECT_EQ(Position(*dialog), start);
    Key('5');
    EXPECT_EQ(passed(), std::vector<DWORD>{'5'}) << "the volume keys are the reader's; others pass on";
}

TEST_F(KeyboardHookTest, VolumeKeysKeepTheirSystemUseWhenTheSettingsSayOrAnotherWindowHasTheFocus) {
    WriteSettings(u"GlobSetting", {u"PressVolFlip=0"});
    WatchPassedKeys();
    auto dialog = Start(WriteBook());
    int start = Position(*dialog);
    Key(VK_VOLUME_DOWN);
    EXPECT_EQ(Position(*dialog), start);
    // With the setting on, the remaining presses test the focus alone: first with another program
    // in front, then with another window of this program active.
    dialog->GetEngine().GetSettings().PressVolFlip = true;
    InputRouter::ForegroundLost();
    Key(VK_VOLUME_DOWN);
    InputRouter::ForegroundGained();
    Pump();
    HWND page = MakeTop("page", RECT{0, 0, 10, 10});
    SetActiveWindow(page);
    Key(VK_VOLUME_UP);
    // One entry for each refusal, in order: the setting off, the foreground lost, the page window
    // active.
    EXPECT_EQ(passed(), (std::vector<DWORD>{VK_VOLUME_DOWN, VK_VOLUME_DOWN, VK_VOLUME_UP}));
    EXPECT_EQ(Position(*dialog), start);
}

TEST_F(KeyboardHookTest, InstallingTwiceKeepsOneHookAndRemovingLetsItGo) {
    EXPECT_TRUE(InstallKeyboardHook(nullptr, VolumeKeyHookProc));
    EXPECT_TRUE(InstallKeyboardHook(nullptr, VolumeKeyHookProc));
    EXPECT_TRUE(IsKeyboardHookInstalled());
    EXPECT_EQ(RemoveKeyboardHook(), 1);
    EXPECT_FALSE(IsKeyboardHookInstalled());
    // Removing with nothing installed also returns 1, so the result does not tell whether a hook
    // was there.
    EXPECT_EQ(RemoveKeyboardHook(), 1);
    EXPECT_TRUE(InstallKeyboardHook(nullptr, VolumeKeyHookProc));
}

TEST_F(KeyboardHookTest, AnIncompleteLibrarySetsNoHookAndIsNotTriedAgain) {
    folder.Write("PartialHooks.dll", TempDir::Read(QM_PARTIAL_HOOKS));
    EXPECT_FALSE(InstallKeyboardHook(nullptr, VolumeKeyHookProc, u"PartialHooks.dll"));
    EXPECT_FALSE(IsKeyboardHookInstalled());
    EXPECT_FALSE(InstallKeyboardHook(nullptr, VolumeKeyHookProc, u"PartialHooks.dll"));
    HMODULE library = LoadLibraryW(u"PartialHooks.dll");
    ASSERT_NE(library, nullptr);
    auto hooksSet = reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(library, "HooksSet")));
    ASSERT_NE(hooksSet, nullptr);
    // The counter belongs to the library and rises in its own SetWindowsHookExW, so 0 shows that
    // the setter was never called.
    EXPECT_EQ(hooksSet(), 0) << "no hook was asked for without a way to pass keys on";
    FreeLibrary(library);
    // Called with no hook installed, so that the next install starts afresh with the default
    // library.
    RemoveKeyboardHook();
    EXPECT_TRUE(InstallKeyboardHook(nullptr, VolumeKeyHookProc)) << "after removal the system library works";
}

}  // namespace
}  // namespace qmtest
