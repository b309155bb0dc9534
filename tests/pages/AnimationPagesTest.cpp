// The transitions page and the effect editor: effect defaults, the sliders' ranges,
// discarding and defaults on the page, the preview, and the value texts.

#include <gtest/gtest.h>

#include "controls/PopMenuWnd.h"
#include "graphics/LargeScreen.h"
#include "pages/AniFXSettingDlg.h"
#include "pages/AppAniSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "platform/win/Clock.h"

namespace {

using qmtest::ReaderPageTest;

class AnimationPages : public ReaderPageTest {
protected:
    // This is a reference into the engine's live settings, so what a test writes here is what the
    // page edits, and the page's changes can be read back without reopening anything.
    AnimationSettings& Animation() { return engine.GetSettings().animation; }
};

// The posts and callbacks are queued first and run in order once ShowAniFXSettingDlg opens the
// editor, so each callback sees the effect of the posts above it. The record is checked only after
// the editor has closed.
TEST_F(AnimationPages, ChoosingAnEffectTakesItsDefaultsAndTheSlidersThenKeepTheEffect) {
    FXRecord record(kTransitionNone, true);
    With<CAniFXSettingDlg>([](CAniFXSettingDlg& page) {
        EXPECT_EQ(page.GetTypeRow(kTransitionNone).GetCheckState(), kCheckChoice);
    });
    // A type's command is the first type command plus the type's number, so the same sum works for
    // any row of the list.
    Post(kFxFirstTypeCommand + kTransitionCurlIn);
    With<CAniFXSettingDlg>([](CAniFXSettingDlg& page) {
        EXPECT_EQ(page.record.type, kTransitionCurlIn);
        EXPECT_EQ(page.record.frames, kCurlFxFrames);
        EXPECT_EQ(page.GetTypeRow(kTransitionCurlIn).GetCheckState(), kCheckChoice);
        EXPECT_EQ(page.GetTypeRow(kTransitionNone).GetCheckState(), kCheckNone);
        // Setting the slider's value does not by itself change the record; the speed command
        // posted next makes the page take the value over.
        page.GetSpeedRow().SetValue(33);
    });
    Post(kFxSpeedCommand);
    With<CAniFXSettingDlg>([](CAniFXSettingDlg& page) { page.GetFramesRow().SetValue(44); });
    Post(kFxFramesCommand);
    Shot("effect-editor-480x640");
    Post(IDCANCEL);  // only refreshes
    With<CAniFXSettingDlg>([](CAniFXSettingDlg& page) {
        EXPECT_EQ(page.GetSpeedText(), u"33 ms");
        EXPECT_EQ(page.GetFramesText(), u"44 帧");
    });
    Post(IDOK);
    ShowAniFXSettingDlg(&engine, &record, nullptr);
    EXPECT_EQ(record.type, kTransitionCurlIn);
    EXPECT_EQ(record.speed, 33);
    EXPECT_EQ(record.frames, 44);
}

TEST_F(AnimationPages, DefaultSpeedBringsBackTheTypesDefaults) {
    FXRecord record(kTransitionScrollLeft, true);
    // The copy is taken while the record still has the values its constructor gave it, so it
    // serves as the expected result once speed and frames are overwritten below.
    FXRecord expected = record;
    record.speed = 39;
    record.frames = 11;
    Post(kFxDefaultSpeedCommand);
    Post(IDOK);
    ShowAniFXSettingDlg(&engine, &record, nullptr);
    EXPECT_EQ(record.speed, expected.speed);
    EXPECT_EQ(record.frames, expected.frames);
    EXPECT_EQ(record.type, kTransitionScrollLeft);
}

// The sliders run from 10 frames up and to 40 ms at most, so a stored 99 ms shows as 40 and 3
// frames show as 10. Showing a clamped value must not write it back, or merely opening the editor
// would alter stored settings.
TEST_F(AnimationPages, StoredValuesOutsideTheSlidersShowClampedAndStayUntilASliderMoves) {
    FXRecord record(kTransitionScrollUp, true);
    record.speed = 99;
    record.frames = 3;
    With<CAniFXSettingDlg>([](CAniFXSettingDlg& page) {
        EXPECT_EQ(page.GetSpeedText(), u"40 ms");
        EXPECT_EQ(page.GetFramesText(), u"10 帧");
    });
    Post(IDOK);
    ShowAniFXSettingDlg(&engine, &record, nullptr);
    EXPECT_EQ(record.speed, 99);
    EXPECT_EQ(record.frames, 3);
    // Only the speed command is sent in this second run, so speed becomes the clamped 40 while
    // frames keep the stored 3. Each slider's command writes its own value and leaves the other
    // alone.
    Post(kFxSpeedCommand);
    Post(IDOK);
    ShowAniFXSettingDlg(&engine, &record, nullptr);
    EXPECT_EQ(record.speed, 40);
    EXPECT_EQ(record.frames, 3);
}

TEST_F(AnimationPages, ThePreviewPlaysTheEditedTransitionOverTheScreen) {
    OpenTextBook();
    FXRecord record(kTransitionScrollDown, true);
    uint64_t ms = 0;
    With<CAniFXSettingDlg>([&](CAniFXSettingDlg& page) {
        // SendMessage returns only when the page has handled the command, so the measured time
        // covers the whole preview. A posted message would return at once and measure nothing.
        ms = qmtest::ElapsedMs([&] { page.SendMessage(WM_COMMAND, kFxPreviewCommand, 0); });
    });
    Post(IDOK);
    ShowAniFXSettingDlg(&engine, &record, nullptr);
    // This is a lower bound only: 10 frames of 30 ms would have to take at least 300 ms, and a
    // slow machine may take longer.
    EXPECT_GE(ms, uint64_t(record.frames) * record.speed) << "every frame at least its shortest time";
    EXPECT_EQ(record.type, kTransitionScrollDown);
}

TEST_F(AnimationPages, DiscardingRestoresEveryRecordAndTheSoundAlsoEditsMadeInTheEditor) {
    Animation().UseSound = false;
    // This is a copy by value, taken after the sound is switched off, so later edits through
    // Animation() cannot reach it.
    const AnimationSettings before = Animation();
    With<CAppAniSettingDlg>([](CAppAniSettingDlg& page) {
        EXPECT_EQ(page.TextRowOf(kPageSoundCommand)->GetCheckState(), kCheckSwitchOff);
    });
    Shot("transitions-page-480x640");
    // The command opens the editor on top of the page, so the next two posts go to the editor: one
    // picks the type, and IDOK closes it and returns to the page.
    Post(kFirstAnimationCommand + kFxTxtNextPage);
    Post(kFxFirstTypeCommand + kTransitionPaperForward);
    Post(IDOK);
    Post(kFirstAnimationCommand + kFxWinEnter);
    Post(kFxFirstTypeCommand + kTransitionTurn);
    Post(IDOK);
    Post(kPageSoundCommand);
    // The edits are already in the engine's settings while the page is still open. Discarding
    // therefore has to put old values back; it is not enough to drop a pending copy.
    With<CAppAniSettingDlg>([&](CAppAniSettingDlg& page) {
        EXPECT_EQ(Animation().records[kFxTxtNextPage].type, kTransitionPaperForward);
        EXPECT_EQ(Animation().records[kFxWinEnter].type, kTransitionTurn);
        EXPECT_TRUE(Animation().UseSound);
        EXPECT_EQ(page.TextRowOf(kPageSoundCommand)->GetCheckState(), kCheckSwitchOn);
        EXPECT_EQ(page.TextRowOf(kFirstAnimationCommand + kFxTxtNextPage)->GetValueText(), GetEffectName(kTransitionPaperForward));
    });
    Post(kMoreMenuCommand);
    With<CPopMenuWnd>([](CPopMenuWnd& menu) {
        ASSERT_EQ(menu.GetItems().size(), 3u);
        EXPECT_EQ(menu.GetItems()[0].text, u"放弃修改");
    });
    Play("key RETURN\nidle 0\n");  // the first row, 放弃修改
    // The page is left with IDOK, so the restored values come from the menu row and not from
    // cancelling.
    Post(IDOK);
    EXPECT_EQ(ShowAppAniSettingDlg(&engine, nullptr), IDOK);
    for (int i = 0; i < kAnimationCount; ++i) {
        EXPECT_EQ(Animation().records[i].type, before.records[i].type) << i;
        EXPECT_EQ(Animation().records[i].frames, before.records[i].frames) << i;
    }
    EXPECT_FALSE(Animation().UseSound);
}

TEST_F(AnimationPages, DefaultsOnALargeScreenGiveTheLargeFrameCounts) {
    // The expected values below are those for a large screen, so the test stops here if the run
    // has another size.
    ASSERT_TRUE(IsLargeScreen());
    // Each record first gets the same made-up values, so a record that the defaults skipped would
    // show up in the comparison.
    for (FXRecord& record : Animation().records) record.Set(kTransitionScrollLeft, 7, 49);
    Post(kAnimationDefaults);
    Post(IDOK);
    ShowAppAniSettingDlg(&engine, nullptr);
    // The expected set is built apart from the engine, with true asking for the large-screen
    // defaults, and is compared record by record.
    AnimationSettings large;
    large.SetDefaults(true);
    for (int i = 0; i < kAnimationCount; ++i) {
        EXPECT_EQ(Animation().records[i].type, large.records[i].type) << i;
        EXPECT_EQ(Animation().records[i].frames, large.records[i].frames) << i;
    }
}

TEST(AnimationTexts, NumbersAndUnitsAreBuiltWithoutFormats) {
    EXPECT_EQ(FrameMillisecondsText(5), u"5 ms");
    EXPECT_EQ(FrameMillisecondsText(40), u"40 ms");
    EXPECT_EQ(FrameCountText(16), u"16 帧");
}

}  // namespace
