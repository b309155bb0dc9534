// Every value a row of a settings page can set is one the settings file gives back
// unchanged: each slider at both ends of its range (in each auto-scroll mode for the
// interval), each choice's value and each switch both ways, saved and loaded again.

#include <gtest/gtest.h>

#include "engine/ProgramFolder.h"
#include "engine/SettingsIniSerializer.h"
#include "pages/AppGlobSettingDlg.h"
#include "pages/AppWorkAreaSettingDlg.h"
#include "pages/AutoScrollSettingDlg.h"
#include "pages/PicNormalSettingDlg.h"
#include "pages/ReadSettingDlg.h"
#include "pages/SlidePlaySettingDlg.h"
#include "pages/TxtGestureSettingDlg.h"
#include "pages/TypesetSettingDlg.h"
#include "support/ScopedCodePage.h"

namespace {

// Walks the rows of the pages that edit fields of the settings record, without opening any page.
// For each row a fresh record gets one value, is written through a serializer, and is read back by
// a second one and compared through the same row. The row's kind decides which values are tried.
// The second test covers the screen mode and the code page, which it sets directly instead of
// through rows. A new page with fields has to be added to this list to be covered.
const SettingsPageLayout* const kPagesWithFields[] = {
    &CAppGlobSettingDlg::PageLayout(),  &CAppWorkAreaSettingDlg::PageLayout(),
    &CAutoScrollSettingDlg::PageLayout(), &CReadSettingDlg::PageLayout(),
    &CTypesetSettingDlg::PageLayout(),  &CTxtGestureSettingDlg::PageLayout(),
    &CPicNormalSettingDlg::PageLayout(), &CSlidePlaySettingDlg::PageLayout(),
};

class SettingsRowsRoundTrip : public ::testing::Test {
protected:
    // The record as the settings file gives it back.
    ReadingSettings SavedAndLoaded(const ReadingSettings& settings) {
        ReadingSettings ignored, back;
        {
            // The writer lives in its own block and is gone before the reader starts, so the
            // values can reach the reader only through the saved file.
            SettingsIniSerializer writer;
            // Loaded into a throwaway record, so the settings under test are not overwritten
            // before they are saved.
            writer.LoadSettings(ignored);
            writer.SaveSettings(settings);
            EXPECT_TRUE(writer.FlushIniFiles());
        }
        SettingsIniSerializer reader;
        reader.LoadSettings(back);
        return back;
    }
    // The record is taken by value, so a value tried here does not leak into the caller's next
    // one.
    void ExpectNumberKept(const SettingsRow& row, ReadingSettings settings, int value) {
        row.number(settings) = value;
        ReadingSettings back = SavedAndLoaded(settings);
        EXPECT_EQ(row.number(back), value) << "row " << row.command;
    }

    // Declared before the folder, so it is set first and restored last.
    qmtest::ScopedCodePage codePage{936};
    qmtest::ProgramFolder folder;
};

TEST_F(SettingsRowsRoundTrip, EveryValueARowSetsComesBackFromTheFile) {
    int checked = 0;
    for (const SettingsPageLayout* page : kPagesWithFields) {
        for (const SettingsRow& row : page->rows) {
            // New for each row, so a failure points to that row and not to a value left by
            // another.
            ReadingSettings settings;
            if (row.kind == kRowSlider) {
                // A range can depend on the scroll mode, so the mode is set before the range is
                // asked for.
                for (int mode : {kScrollPixel, kScrollLine, kScrollPage, kScrollEndless}) {
                    settings.autoScroll.mode = mode;
                    const IntRange& range = row.GetRange(settings);
                    ExpectNumberKept(row, settings, range.min);
                    ExpectNumberKept(row, settings, range.max);
                    ++checked;
                    // Without rangeOf the range is the same in each mode, so one round is enough.
                    if (!row.rangeOf) break;
                }
            } else if (row.kind == kRowChoice) {
                ExpectNumberKept(row, settings, row.value);
                ++checked;
            } else if (row.kind == kRowSwitch) {
                for (bool on : {true, false}) {
                    // A switch is kept either in a bool or in a number holding 1 or 0; rows
                    // without a flag use the number.
                    if (row.flag)
                        row.flag(settings) = on;
                    else
                        row.number(settings) = on ? 1 : 0;
                    ReadingSettings back = SavedAndLoaded(settings);
                    EXPECT_EQ(row.IsOn(back), on) << "row " << row.command;
                }
                ++checked;
            }
        }
    }
    // Guards against layouts that come back empty, with which the loops would pass without
    // checking anything.
    EXPECT_GT(checked, 30);
}

TEST_F(SettingsRowsRoundTrip, TheScreenModesAndCodePagesThePagesSetComeBack) {
    for (int mode : {kScreenModeUpright, kScreenModeVertical}) {
        ReadingSettings settings;
        settings.ScreenMode = mode;
        EXPECT_EQ(SavedAndLoaded(settings).ScreenMode, mode);
    }
    // Two rounds, so the toggle is saved from both sides.
    for (int i = 0; i < 2; ++i) {
        ReadingSettings settings;
        UINT set = 0;
        {
            SettingsIniSerializer writer;
            // Has to come before the toggle, because loading sets the global code page and would
            // undo it.
            writer.LoadSettings(settings);
            ToggleCodePage(nullptr);
            set = MultiByteCodePage;
            writer.SaveSettings(settings);
            ASSERT_TRUE(writer.FlushIniFiles());
        }
        // Spoils the global code page, so a match below can come only from the reader.
        MultiByteCodePage = 1252;
        SettingsIniSerializer reader;
        reader.LoadSettings(settings);
        EXPECT_EQ(MultiByteCodePage, set);
    }
}

}  // namespace
