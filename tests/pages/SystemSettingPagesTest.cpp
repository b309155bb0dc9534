// The general, style and reading-area pages: each row's command against the settings
// record, the rows and the settings file.

#include <gtest/gtest.h>

#include "controls/RangeItems.h"
#include "graphics/UIStyle.h"
#include "pages/AppGlobSettingDlg.h"
#include "pages/AppStyleSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"

namespace {

using qmtest::PageTest;
using qmtest::RowState;
using qmtest::StateOf;

class GeneralPage : public PageTest {};

// The readings and commands are queued first and run only when ShowAppGlobSettingDlg opens the
// page. Gravity, mode 1, is only a starting point here: the first step goes to 2, and later steps
// swap between 2 and 3, so the row does not lead back to 1.
TEST_F(GeneralPage, ScreenModeStepsBetweenUprightAndVerticalText) {
    Settings().ScreenMode = kScreenModeGravity;
    std::vector<std::u16string> texts;
    std::vector<int> modes;
    // Pushes the row's text and the stored mode together, so the two vectors match index by index.
    // The first call comes before any command and records the starting mode.
    auto note = [&] {
        texts.push_back(StateOf(Page(), kScreenModeCommand).value);
        modes.push_back(Settings().ScreenMode);
    };
    Play("idle 0\n");
    Then(note);
    for (int i = 0; i < 3; ++i) {
        Commands({kScreenModeCommand});
        Then(note);
    }
    Commands({IDOK});
    EXPECT_EQ(ShowAppGlobSettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"重力横屏", u"竖屏", u"横屏", u"竖屏"}));
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(Saved(u"GlobSetting", u"ScreenMode"), 2);
}

// One step lands on mode 3, and the text angle has to follow to 270 along with the stored mode.
TEST_F(GeneralPage, VerticalTextTurnsTheLayout) {
    Commands({kScreenModeCommand, IDOK});
    ShowAppGlobSettingDlg(&engine, nullptr);
    EXPECT_EQ(Settings().ScreenMode, kScreenModeVertical);
    EXPECT_EQ(Settings().viewLayout.textAngle, 270);
    EXPECT_EQ(Saved(u"GlobSetting", u"ScreenMode"), 3);
}

// Both keys start on kFnExit, which is neither "nothing" nor a page turn, so each expected
// function must have been written by the switch. Off gives kFnNone. On gives previous and next
// page, not the kFnExit held before.
TEST_F(GeneralPage, VolumeKeysTurnPagesOrNothingWhateverTheyDidBefore) {
    KeyMap& keys = Settings().textKeyMap;
    int up = KeyMap::IndexOfKey(VK_F6), down = KeyMap::IndexOfKey(VK_F7);
    keys.functions[up] = kFnExit;
    keys.functions[down] = kFnExit;
    // A copy taken before the run, to prove that the switch leaves the picture key map alone.
    KeyMap pictures = Settings().pictureKeyMap;
    // The switch has to start on, because the first command is read as switching off and the
    // second as switching on again.
    ASSERT_TRUE(Settings().PressVolFlip);
    int offUp = -1, offDown = -1, offCheck = -1;
    Commands({kVolumeKeysCommand});
    // The off state is read between the two commands, since the second one overwrites it.
    Then([&] {
        offUp = keys.functions[up];
        offDown = keys.functions[down];
        offCheck = StateOf(Page(), kVolumeKeysCommand).check;
    });
    Commands({kVolumeKeysCommand, IDOK});
    ShowAppGlobSettingDlg(&engine, nullptr);
    EXPECT_EQ(offUp, kFnNone);
    EXPECT_EQ(offDown, kFnNone);
    EXPECT_EQ(offCheck, kCheckSwitchOff);
    EXPECT_TRUE(Settings().PressVolFlip);
    EXPECT_EQ(keys.functions[up], kFnPreviousPage);
    EXPECT_EQ(keys.functions[down], kFnNextPage);
    EXPECT_TRUE(Settings().pictureKeyMap == pictures);
    EXPECT_EQ(Saved(u"TextKeyboard", u"Key_VolUp"), kFnPreviousPage);
}

// One row of the page: its command, the flag it flips as a pointer to member, and the key under
// GlobSetting that stores the flag.
struct SwitchCase {
    int command;
    bool ReadingSettings::*field;
    const char16_t* key;
};

class GeneralPageSwitches : public PageTest, public ::testing::WithParamInterface<SwitchCase> {};

// Works from whatever value the flag starts with. If it starts true, the picture goes from on to
// off and the file holds 0; if it starts false, the reverse happens and the file holds 1.
TEST_P(GeneralPageSwitches, ToggleTheirFlagAndItsPicture) {
    const SwitchCase c = GetParam();
    bool before = Settings().*c.field;
    int shownBefore = -1, shownAfter = -1;
    Play("idle 0\n");
    Then([&] { shownBefore = StateOf(Page(), c.command).check; });
    Commands({c.command});
    Then([&] { shownAfter = StateOf(Page(), c.command).check; });
    Commands({IDOK});
    ShowAppGlobSettingDlg(&engine, nullptr);
    EXPECT_EQ(Settings().*c.field, !before);
    EXPECT_EQ(shownBefore, before ? kCheckSwitchOn : kCheckSwitchOff);
    EXPECT_EQ(shownAfter, before ? kCheckSwitchOff : kCheckSwitchOn);
    EXPECT_EQ(Saved(u"GlobSetting", c.key), before ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, GeneralPageSwitches,
                         ::testing::Values(SwitchCase{kCanSuspendCommand, &ReadingSettings::CanSuspend, u"CanSuspend"},
                                           SwitchCase{992, &ReadingSettings::ShowLastRead, u"ShowLastRead"},
                                           SwitchCase{993, &ReadingSettings::StartupIsFullScreen,
                                                      u"StartupIsFullScreen"}));

// The hold is taken and asserted first, so that the null pointer at the end can only come from
// letting the hold go. One command turns CanSuspend on.
TEST_F(GeneralPage, AllowingSleepLetsTheBacklightGoAtOnce) {
    engine.HoldBacklight();
    ASSERT_NE(engine.GetBacklightHold(), nullptr);
    Commands({kCanSuspendCommand, IDOK});
    ShowAppGlobSettingDlg(&engine, nullptr);
    EXPECT_TRUE(Settings().CanSuspend);
    EXPECT_EQ(engine.GetBacklightHold(), nullptr);
}

class StylePage : public PageTest {};

// There are seven readings: one at the start and one after each key. From style 2, three presses
// left give 1, 0, 0 and three right give 1, 2, 2, so the third press each way shows that the row
// stops and does not wrap.
TEST_F(StylePage, TheArrowsStepThroughTheThreeStylesAndStopAtTheEnds) {
    std::vector<int> types;
    std::vector<std::u16string> names;
    auto note = [&] {
        types.push_back(GetCurrentUIStyleType());
        names.push_back(dynamic_cast<CArrowChoiceItem*>(Page()->RowItem(0))->GetText());
    };
    Play("idle 0\n");
    Then(note);
    for (const char* key : {"LEFT", "LEFT", "LEFT", "RIGHT", "RIGHT", "RIGHT"}) {
        Play(std::string("key ") + key + "\nidle 0\n");
        Then(note);
    }
    Commands({IDOK});
    ShowAppStyleSettingDlg(&engine, nullptr);
    EXPECT_EQ(types, (std::vector<int>{2, 1, 0, 0, 1, 2, 2}));
    // Index 1 is the reading after the first LEFT, style 1; index 2 is style 0, and index 6 is
    // style 2 after the last RIGHT.
    EXPECT_EQ(names[1], u"经典界面风格");
    EXPECT_EQ(names[2], u"外部自定义界面风格");
    EXPECT_EQ(names[6], u"现代界面风格");
    EXPECT_EQ(Saved(u"GlobSetting", u"RenderStyleType"), 2);
}

// The load command opens the file dialog over the style page, so the class name is read while that
// dialog is in front. Command 2000 makes the choice there, and the next reading finds the style
// page again with its first row already renamed.
TEST_F(StylePage, ASkinChosenInTheSkinsFolderBecomesTheStyleAndIsStored) {
    folder.Write("Skins/Skin.qms", "");
    std::string shown;
    Commands({kLoadSkinCommand});
    Then([&] { shown = ActiveClass(); });
    Commands({2000});
    std::u16string name;
    Then([&] { name = dynamic_cast<CArrowChoiceItem*>(Page()->RowItem(0))->GetText(); });
    Commands({IDOK});
    ShowAppStyleSettingDlg(&engine, nullptr);
    EXPECT_EQ(shown, "CQMFCFileDlg");
    EXPECT_EQ(GetCurrentUIStyleType(), kUIStyleSkinFile);
    EXPECT_EQ(name, u"外部自定义界面风格");
    CIniFile file = SavedFile();
    std::u16string path;
    file.GetString(u"GlobSetting", u"RenderStylePath", path);
    // The stored path is the full device path of the chosen file, not just its name.
    EXPECT_EQ(path, folder.Device("Skins/Skin.qms"));
}

class WorkAreaPage : public PageTest {};

// The same edits run twice. Escape drops them, leaving the margin at 2 and the info line on; IDOK
// hands them to the engine and the settings file.
TEST_F(WorkAreaPage, ChangesReachTheEngineOnlyByBack) {
    // Setting a slider's value is not enough: the row's command has to follow before the page
    // takes the value. Command 1002 flips ShowFullScreenInfo.
    auto edit = [&] {
        Then([&] { Page()->SliderRowOf(1049)->SetValue(80); });
        Commands({1049, 1002});
        Then([&] { Page()->SliderRowOf(1053)->SetValue(40); });
        Commands({1053});
    };
    edit();
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowAppWorkAreaSettingDlg(&engine, nullptr), IDCANCEL);
    EXPECT_EQ(Settings().viewLayout.PageVGap1, 2);
    EXPECT_TRUE(Settings().ShowFullScreenInfo);

    edit();
    Commands({IDOK});
    EXPECT_EQ(ShowAppWorkAreaSettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(Settings().viewLayout.PageVGap1, 80);
    EXPECT_FALSE(Settings().ShowFullScreenInfo);
    EXPECT_EQ(Settings().statusInfo.FontSize, 40);
    CIniFile file = SavedFile();
    EXPECT_EQ(file.GetIntValue(u"WorkArea", u"PageVGap1"), 80);
    EXPECT_EQ(file.GetIntValue(u"InfoArea", u"FontSize"), 40);
}

// The margin of 95 lies past the slider's end at 80. The row still shows 95, and sending another
// row, 1049, leaves it alone. Only when row 1050 itself sends does the slider's 80 replace it.
TEST_F(WorkAreaPage, AStoredMarginOutsideTheTrackShowsItsNumberUntilItsRowSends) {
    Settings().viewLayout.PageHGap1 = 95;
    RowState shown;
    int stored = 0;
    Play("idle 0\n");
    Then([&] { shown = StateOf(Page(), 1050); });
    Commands({1049});
    // Reads the page's working record. The engine's own record would still say 95 at this point
    // whatever the page had done, because changes reach it only on leaving with IDOK.
    Then([&] { stored = Page()->Settings()->viewLayout.PageHGap1; });
    Commands({1050, IDOK});
    ShowAppWorkAreaSettingDlg(&engine, nullptr);
    EXPECT_EQ(shown.value, u"95");
    EXPECT_EQ(shown.check, 80);  // the slider, drawn clamped
    EXPECT_EQ(stored, 95);
    EXPECT_EQ(Settings().viewLayout.PageHGap1, 80);
}

}  // namespace
