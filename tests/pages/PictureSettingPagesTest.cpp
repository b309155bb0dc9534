// The picture and slide-show pages: fit and alignment with their two presets, and the
// slide show's seconds.

#include <gtest/gtest.h>

#include "pages/AniFXSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/PicNormalSettingDlg.h"

namespace {

using qmtest::PageTest;
using qmtest::RowState;
using qmtest::StateOf;

// Rows 126, 127 and 128 go with ZoomMode 1, 2 and 3, as the preset cases below pair them.
const int kZoomRows[] = {126, 127, 128, 129};
const int kAlignRows[] = {122, 123, 124};  // align 1, 3, 2

class PicturePage : public PageTest {
protected:
    struct Seen {
        // 0 means that no row of the group carries the choice picture.
        int zoomChecked = 0, alignChecked = 0;  // the command of the row with the choice picture
        bool alignEnabled = false;
    };
    // Reads the page on the screen, so it has to be called from a script step while the page runs.
    static Seen Look() {
        Seen s;
        for (int row : kZoomRows) {
            if (StateOf(Page(), row).check == kCheckChoice) s.zoomChecked = row;
        }
        for (int row : kAlignRows) {
            RowState state = StateOf(Page(), row);
            if (state.check == kCheckChoice) s.alignChecked = row;
            // Overwritten on each pass, so the value kept is that of the last row, 124.
            s.alignEnabled = state.enabled;
        }
        return s;
    }
};

TEST_F(PicturePage, AlignmentIsOfferedOnlyWhenThePictureIsNotFittedWholeOrByWidth) {
    std::vector<Seen> seen;
    // Each command is followed by a look, so seen[i] is the page after the i-th row: 128 and 129
    // leave alignment enabled, 126 and 127 disable it. Row 124 comes last, while alignment is
    // disabled, and AlignMode is still expected to end at its value, 2.
    for (int row : {128, 122, 126, 129, 123, 127, 124}) {
        Commands({row});
        Then([&] { seen.push_back(Look()); });
    }
    Commands({IDOK});
    ShowPicNormalSettingDlg(&engine, nullptr);
    // Stops here if a step did not run, as the checks below index up to 5.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_TRUE(seen[0].alignEnabled);
    EXPECT_EQ(seen[1].alignChecked, 122);
    EXPECT_FALSE(seen[2].alignEnabled);
    EXPECT_TRUE(seen[3].alignEnabled);
    EXPECT_EQ(seen[4].alignChecked, 123);
    EXPECT_EQ(seen[5].zoomChecked, 127);
    EXPECT_FALSE(seen[5].alignEnabled);
    EXPECT_EQ(Settings().ZoomMode, 2);
    EXPECT_EQ(Settings().AlignMode, 2);
    // Saved writes the settings file and reads it back, so this checks the stored value and not
    // just the one in memory.
    EXPECT_EQ(Saved(u"PicNormalSetting", u"ZoomMode"), 2);
    EXPECT_EQ(Saved(u"PicNormalSetting", u"AlignMode"), 2);
}

struct PresetCase {
    // Played with the pop-up open: RETURN takes the first preset, each DOWN before it moves one
    // further, and ESCAPE takes none.
    const char* keys;  // chosen in the pop-up
    int zoom, align;
    int zoomRow, alignRow;
};

class PicturePresets : public PicturePage, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PicturePresets, ThePopupSetsBothAtOnce) {
    const PresetCase c = GetParam();
    // The ESCAPE case expects exactly these values back, with rows 128 and 122 checked. The second
    // preset, for one, must turn them into 2 and 3, with rows 127 and 123.
    Settings().ZoomMode = 3;
    Settings().AlignMode = 1;
    Seen seen;
    Play("command 32774\nidle 0\n" + std::string(c.keys) + "idle 0\n");
    Then([&] { seen = Look(); });
    Commands({IDOK});
    ShowPicNormalSettingDlg(&engine, nullptr);
    EXPECT_EQ(Settings().ZoomMode, c.zoom);
    EXPECT_EQ(Settings().AlignMode, c.align);
    EXPECT_EQ(seen.zoomChecked, c.zoomRow);
    EXPECT_EQ(seen.alignChecked, c.alignRow);
}

INSTANTIATE_TEST_SUITE_P(Rows, PicturePresets,
                         ::testing::Values(PresetCase{"key RETURN\n", 1, 2, 126, 124},
                                           PresetCase{"key DOWN\nkey RETURN\n", 2, 3, 127, 123},
                                           PresetCase{"key DOWN\nkey DOWN\nkey RETURN\n", 3, 1, 128, 122},
                                           PresetCase{"key ESCAPE\n", 3, 1, 128, 122}));

class SlideShowPage : public PageTest {};

TEST_F(SlideShowPage, SecondsShowTheirOwnNumberUntilTheSliderSends) {
    // More than the slider can show: the text must read 45 seconds while the slider itself stands
    // at 30.
    Settings().WaitTime = 45;
    RowState before, after;
    std::u16string effect;
    Play("idle 0\n");
    Then([&] {
        before = StateOf(Page(), 1008);
        effect = StateOf(Page(), 1009).value;
        // Moves the slider without telling the page; command 1008, sent next, is what makes the
        // page take the 12.
        Page()->SliderRowOf(1008)->SetValue(12);
    });
    Commands({1008});
    Then([&] { after = StateOf(Page(), 1008); });
    // Closes the page with IDOK.
    Commands({6});
    EXPECT_EQ(ShowSlidePlaySettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(before.value, u"45秒");
    EXPECT_EQ(before.check, 30);
    EXPECT_EQ(after.value, u"12秒");
    EXPECT_EQ(effect, GetEffectName(Settings().animation.records[kFxSlidePlay].type));
    EXPECT_FALSE(effect.empty());
    EXPECT_EQ(Saved(u"PicSlideSetting", u"WaitTime"), 12);
}

TEST_F(SlideShowPage, TheEffectRowEditsTheSlideTransitionOfTheSettings) {
    std::string editor;
    std::u16string shown;
    Commands({1009});
    Then([&] { editor = ActiveClass(); });
    // A type's command is the first type command plus the type's value. IDOK then closes the
    // editor, so the next step sees the slide-show page again.
    Commands({kFxFirstTypeCommand + kTransitionTurn, IDOK});
    Then([&] { shown = StateOf(Page(), 1009).value; });
    Commands({6});
    ShowSlidePlaySettingDlg(&engine, nullptr);
    EXPECT_EQ(editor, "CAniFXSettingDlg");
    EXPECT_EQ(Settings().animation.records[kFxSlidePlay].type, kTransitionTurn);
    EXPECT_EQ(shown, GetEffectName(kTransitionTurn));
    // The transition is stored with the other settings in MMSetting, not in PicSlideSetting beside
    // the seconds.
    EXPECT_EQ(Saved(u"MMSetting", u"SlidePlayFX_Type"), kTransitionTurn);
}

}  // namespace
