// The file-association page on a headless run over a temporary registry store: its rows
// and where they start, switches and "关 联" driven by keys and commands, the message it
// ends with, and screenshots at both screen sizes (in <build>/dialog-screenshots/).

#include <gtest/gtest.h>

#include "controls/DialogTestSupport.h"
#include "controls/MsgBoxWnd.h"
#include "pages/FileAssDlg.h"
#include "pages/FileAssTestSupport.h"
#include "pages/PageLaunchers.h"

namespace {

using qmtest::RegistryBytes;

// Switch commands as the tests send them. HTML stands for two extensions: applying it is expected
// to register both .html and .htm.
constexpr int kTxt = 97, kUmd = 98, kChm = 99, kHtml = 100, kZip = 101, kPdb = 102, kRar = 103, kBmp = 104,
              kGif = 105, kJpg = 106, kPng = 107;

std::string Command(int id) { return "command " + std::to_string(id) + "\nidle 0\n"; }

// Play and Then only queue steps, which run in order inside DoModal. What a step writes down must
// therefore be checked after DoModal returns, and registry values the page should start from must
// be in place before it.
class FileAssPage : public qmtest::DialogTest, public qmtest::FileAssStore {
protected:
    // Presses "关 联", writes down the message it brings up, and closes that.
    std::string Apply() {
        // Queues the command but leaves the message open: the closing keys are returned, not
        // played. The caller can put steps in between, such as NoteSwitches while the message is
        // still up, and must then play the returned keys.
        Play(Command(kFileAssApply));
        Then([this] {
            // If no message box is active the pointer is null and a placeholder text is kept, so
            // the later comparison fails instead of the step crashing.
            auto* box = dynamic_cast<CMsgBoxWnd*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
            messages.push_back(box ? box->GetText() : u"<no message>");
        });
        return "key RIGHT\nkey RETURN\nidle 0\n";
    }
    // The check picture of each switch, by command, while the page runs.
    void NoteSwitches(std::map<int, int>* out) {
        Then([this, out] {
            for (int id = kFileAssIconOption; id <= kFileAssLastType; ++id)
                (*out)[id] = page.GetSwitchRow(id).GetCheckState();
        });
    }

    // Built before the test body runs, so registry values set in the body can reach the switches
    // only if the page reads them when it opens.
    CFileAssDlg page{nullptr};
    std::vector<std::u16string> messages;
};

TEST_F(FileAssPage, RowsStackUnderTheirHeadingsWithoutPdbAndRar) {
    // A switch's top is the sum of the headings and rows above it. With headings of 30 and rows of
    // 50, say, TXT is at 2 * 30 + 50 = 110, and BMP, below three headings and six rows, at 90 +
    // 300 = 390.
    const int a = GetStdHeight(kStdHeightTitleRow), b = GetStdHeight(kStdHeightSettingsRow);
    // The shown switches top to bottom, headings in between.
    struct Place {
        int command;
        int top;
    } places[] = {
        {kFileAssIconOption, a}, {kTxt, 2 * a + b}, {kUmd, 2 * a + 2 * b}, {kChm, 2 * a + 3 * b},
        {kHtml, 2 * a + 4 * b},  {kZip, 2 * a + 5 * b}, {kBmp, 3 * a + 6 * b}, {kGif, 3 * a + 7 * b},
        {kJpg, 3 * a + 8 * b},   {kPng, 3 * a + 9 * b},
    };
    std::map<int, RECT> rects;
    bool iconFocused = false;
    Play("idle 0\n");
    Then([&] {
        for (int id = kFileAssIconOption; id <= kFileAssLastType; ++id) page.GetSwitchRow(id).GetRect(&rects[id]);
        iconFocused = page.GetSwitchRow(kFileAssIconOption).HasFocus();
    });
    Play("key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK) << "\"返 回\" is the left button";
    for (const Place& p : places) {
        SCOPED_TRACE(p.command);
        EXPECT_EQ(rects[p.command].top, p.top);
        EXPECT_EQ(rects[p.command].bottom - rects[p.command].top, b);
        EXPECT_EQ(rects[p.command].right, 480);
    }
    // PDB and RAR still have switch rows with commands inside the loop's range, but they take up
    // no room: BMP comes right after ZIP and its heading.
    for (int hidden : {kPdb, kRar}) EXPECT_TRUE(IsRectEmpty(&rects[hidden])) << hidden << " is not listed";
    EXPECT_TRUE(iconFocused);
}

TEST_F(FileAssPage, SwitchesStartFromTheRegistryAndTheIconOptionOn) {
    SetForeignDefault(u".txt", REG_SZ, RegistryBytes(u"Notepad.txt"));
    // Both are registered without an icon, yet the icon option is expected on, so it is not read
    // back from these keys.
    ASSERT_EQ(RegisterFileType(u".jpg", false, true), 1);
    ASSERT_EQ(RegisterFileType(u".html", false, true), 1);
    std::map<int, int> states;
    Play("idle 0\n");
    NoteSwitches(&states);
    Play("key ESCAPE\n");
    page.DoModal();
    for (int id = kFileAssIconOption; id <= kFileAssLastType; ++id) {
        bool on = id == kFileAssIconOption || id == kJpg || id == kHtml;
        EXPECT_EQ(states[id], on ? kCheckSwitchOn : kCheckSwitchOff) << id;
    }
}

TEST_F(FileAssPage, ApplyWritesWhatTheSwitchesSayAndSaysSo) {
    SetForeignDefault(u".txt", REG_SZ, RegistryBytes(u"Notepad.txt"));
    ASSERT_EQ(RegisterFileType(u".png", true, true), 1);
    std::map<int, int> before, after;
    // Down skips the heading to TXT and Enter switches it; the rest by command.
    Play("idle 0\nkey DOWN\nkey RETURN\nidle 0\n" + Command(kHtml) + Command(kUmd) + Command(kUmd) + Command(kPng) +
         Command(kFileAssIconOption));
    // By now TXT and HTML are on, UMD is off again, and PNG and the icon option are off. The two
    // notes must agree, since after a successful write the registry says what the switches said.
    NoteSwitches(&before);
    std::string close = Apply();
    NoteSwitches(&after);
    Play(close + "key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);

    EXPECT_EQ(messages, std::vector<std::u16string>{u"处理完毕！"});
    EXPECT_EQ(before[kTxt], kCheckSwitchOn);
    EXPECT_EQ(before[kUmd], kCheckSwitchOff) << "switched twice";
    EXPECT_EQ(before[kFileAssIconOption], kCheckSwitchOff);
    EXPECT_EQ(after, before);
    for (const char16_t* extension : {u".txt", u".html", u".htm"}) {
        const std::u16string id = u"Pagewright" + std::u16string(extension);
        EXPECT_TRUE(IsFileTypeRegistered(extension));
        EXPECT_TRUE(HasKey({id, u"shell", u"open", u"command"}));
        EXPECT_FALSE(HasKey({id, u"DefaultIcon"})) << "the icon option was off";
    }
    EXPECT_FALSE(HasKey({u".xhtml"}));
    EXPECT_FALSE(IsFileTypeRegistered(u".png"));
    // Checks the icon key and not Pagewright.png itself, because the emptied identifier stays
    // after unregistering.
    EXPECT_FALSE(HasKey({u"Pagewright.png", u"DefaultIcon"}));
    // Types that stayed off and were never ours leave no keys behind.
    for (const char16_t* extension : {u".umd", u".chm", u".zip", u".pdb", u".rar", u".bmp", u".gif", u".jpg"}) {
        EXPECT_FALSE(HasKey({extension}));
        EXPECT_FALSE(HasKey({u"Pagewright" + std::u16string(extension)}));
    }
}

TEST_F(FileAssPage, AnotherProgramsAssociationOfASwitchedOffTypeStays) {
    SetForeignDefault(u".txt", REG_SZ, RegistryBytes(u"Notepad.txt"));
    // No switch is touched, so TXT is applied as off. Taking back a type that is not ours must
    // leave the other program's bytes as they were.
    std::string close = Apply();
    Play(close + "key LEFT\n");
    page.DoModal();
    EXPECT_EQ(messages, std::vector<std::u16string>{u"处理完毕！"});
    EXPECT_EQ(DefaultOf({u".txt"}), RegistryBytes(u"Notepad.txt"));
}

TEST_F(FileAssPage, AStoreThatRefusesWritesIsReportedAndTheSwitchesShowWhatIsTrue) {
    ASSERT_EQ(RegisterFileType(u".umd", true, true), 1);
    std::map<int, int> after;
    // TXT goes on and UMD off, so that both a claim and a removal are refused.
    Play("idle 0\n" + Command(kTxt) + Command(kUmd));
    std::string close = Apply();
    // Noted while the message is still open, so the page must have set its switches back to the
    // true state before showing it.
    NoteSwitches(&after);
    Play(close + "key LEFT\n");
    {
        // Covers just the page's run: UMD had to be stored before writes were refused.
        qmtest::RefusedWrites refused;
        page.DoModal();
    }
    EXPECT_EQ(messages, std::vector<std::u16string>{u"关联失败！"});
    EXPECT_EQ(after[kTxt], kCheckSwitchOff) << "nothing claimed";
    EXPECT_EQ(after[kUmd], kCheckSwitchOn) << "still ours";
    EXPECT_FALSE(IsFileTypeRegistered(u".txt"));
    EXPECT_TRUE(IsFileTypeRegistered(u".umd"));
}

TEST_F(FileAssPage, TheLauncherRunsThePageForTheEngine) {
    Play("idle 0\nkey LEFT\n");
    EXPECT_EQ(ShowFileAssDlg(nullptr, nullptr), IDOK);
}

struct ScreenSize {
    int width, height;
};

class FileAssScreenshots : public FileAssPage, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(FileAssScreenshots, ThePageAndItsMessage) {
    const ScreenSize size = GetParam();
    qmtest::UseScreenAndStyle(size.width, size.height);
    for (const char16_t* extension : {u".txt", u".chm", u".jpg", u".png"}) ASSERT_EQ(RegisterFileType(extension, true, true), 1);
    std::string suffix = "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    std::string pageShot = qmtest::ShotPath("file-associations" + suffix);
    std::string messageShot = qmtest::ShotPath("file-associations-done" + suffix);
    std::string picturesShot = qmtest::ShotPath("file-associations-pictures" + suffix);
    // Two Downs lead from the icon option over TXT to UMD for the first picture. After the message
    // is closed, seven more are as many as it takes from UMD over CHM, HTML, ZIP, BMP, GIF and JPG
    // to PNG, which brings the picture types into view on the small screen too.
    Play("idle 0\nkey DOWN\nkey DOWN\nidle 0\nshot " + pageShot + "\n" + Command(kFileAssApply) + "shot " +
         messageShot + "\nkey RIGHT\nkey RETURN\nidle 0\n" + qmtest::KeyScript({"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN"}) +
         "shot " + picturesShot + "\nkey LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    // Checks that the pictures were written, not what they show. The host paths are turned into
    // device paths because GetFileAttributesW expects those.
    for (const std::string& path : {pageShot, messageShot, picturesShot})
        EXPECT_NE(GetFileAttributesW(HostPathToDevice(path).c_str()), INVALID_FILE_ATTRIBUTES) << path;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileAssScreenshots, ::testing::Values(ScreenSize{480, 640}, ScreenSize{240, 320}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
