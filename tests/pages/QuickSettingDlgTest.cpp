// Quick settings over an open book: the category shown on opening, live changes and
// undoing them, browsing the categories, the theme list, Enter, and the texts it builds.

#include <gtest/gtest.h>

#include "engine/SettingsStore.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/QuickSettingDlg.h"
#include "support/FontCopies.h"

namespace {

using qmtest::ReaderPageTest;

// Drives the panel from a script: With, Post, StepRow and ShowCategory queue their steps first,
// and these run once ShowQuickSettingDlg has the panel up. A test therefore stores a category and
// some font values, queues reads and commands, queues the command that ends the panel, and calls
// the launcher last. Values that hold only while the panel is open are copied into locals inside
// With and compared after the launcher returns. Font() and the stored category index belong to the
// engine the panel edits, so changes show up there at once.
class QuickSettings : public ReaderPageTest {
protected:
    void SetUp() override { OpenTextBook(); }
    FontStyle& Font() { return engine.GetSettings().textStyle.font; }
    // Steps the row of the shown category and sends its command, as a key press does.
    void StepRow(int category, int value) {
        // Category and value are captured by copy because the lambda runs after StepRow has
        // returned.
        With<CQuickSettingDlg>([category, value](CQuickSettingDlg& page) { page.GetRow(category)->SetValue(value); });
        // The command id is the base plus the category, so stepping row 3 posts
        // kQuickRowCommandBase + 3.
        Post(kQuickRowCommandBase + category);
    }
    void ShowCategory(int category) {
        // Setting the carousel value is paired with its command below; the panel switches rows
        // when it handles that command.
        With<CQuickSettingDlg>([category](CQuickSettingDlg& page) { page.GetCarousel().SetValue(category); });
        Post(kQuickCarouselCommand);
    }
};

TEST_F(QuickSettings, OpensOnTheStoredCategoryWithItsRowAndValue) {
    engine.GetSettings().QuickSettingIndex = 3;
    Font().gap = 7;
    With<CQuickSettingDlg>([](CQuickSettingDlg& page) {
        EXPECT_EQ(page.GetCategory(), 3);
        EXPECT_EQ(page.GetTitleText(), u"设 置 类 别 3 / 5");
        EXPECT_EQ(page.GetValueCaption(), u"7 像素");
        // The title counts five categories but six rows exist, so the loop also proves that the
        // sixth row stays hidden.
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(page.GetRow(c)->IsVisible(), c == 3) << c;
        EXPECT_EQ(page.GetRow(3)->GetValue(), 7);
        RECT window;
        page.GetWindowRect(&window);
        EXPECT_EQ(window.bottom, 640) << "a panel along the bottom of the screen";
        EXPECT_GT(window.top, 0);
    });
    ShotStep("quick-settings-gap-480x640");
    Post(IDOK);
    EXPECT_EQ(ShowQuickSettingDlg(&engine, nullptr), IDOK);
}

TEST_F(QuickSettings, SizeChangesApplyAtOnceAndDiscardingRestoresThem) {
    engine.GetSettings().QuickSettingIndex = 2;
    Font().size = 20;
    StepRow(kQuickFontSize, 28);
    // Filled while the panel is up, because after IDCANCEL the font size is back at 20 and the
    // live value of 28 can no longer be seen.
    int sizeWhileOpen = 0;
    With<CQuickSettingDlg>([&](CQuickSettingDlg& page) {
        EXPECT_EQ(page.GetValueCaption(), u"28 像素");
        sizeWhileOpen = Font().size;
    });
    ShotStep("quick-settings-size-480x640");
    Post(IDCANCEL);  // 放弃修改
    EXPECT_EQ(ShowQuickSettingDlg(&engine, nullptr), IDCANCEL);
    EXPECT_EQ(sizeWhileOpen, 28);
    EXPECT_EQ(Font().size, 20);
    EXPECT_EQ(engine.GetSettings().QuickSettingIndex, 2);
}

TEST_F(QuickSettings, BrowsingTheCategoriesChangesNoSetting) {
    // If showing the font row applied its selected family, this made-up face would be overwritten.
    Font().face = u"No Such Family";
    Font().size = 18;
    engine.GetSettings().QuickSettingIndex = 1;
    // Ends on 1, so the font row is entered again after the other rows, and the stored index must
    // come out as 1.
    for (int category : {2, 3, 4, 5, 1}) {
        ShowCategory(category);
        With<CQuickSettingDlg>([category](CQuickSettingDlg& page) {
            EXPECT_EQ(page.GetCategory(), category);
            EXPECT_TRUE(page.GetRow(category)->IsVisible());
        });
    }
    Post(IDOK);
    ShowQuickSettingDlg(&engine, nullptr);
    EXPECT_EQ(Font().face, u"No Such Family") << "browsing onto the font row keeps the font";
    EXPECT_EQ(Font().size, 18);
    EXPECT_EQ(engine.GetSettings().QuickSettingIndex, 1);
}

TEST_F(QuickSettings, TheFontRowOffersTheFamiliesButNotTheVerticalOnes) {
    folder.Write("Fonts/Upright.ttf", qmtest::RenamedTestFont("Quill Up12"));
    folder.Write("Fonts/Vertical.ttf", qmtest::RenamedTestFont("@Quill Tes"));
    // AddFontResourceW returns the number of fonts added, so 0 means failure and the test stops
    // before any step is queued.
    ASSERT_GT(AddFontResourceW(folder.Device("Fonts/Upright.ttf").c_str()), 0);
    ASSERT_GT(AddFontResourceW(folder.Device("Fonts/Vertical.ttf").c_str()), 0);
    Font().face = u"quill up12";
    engine.GetSettings().QuickSettingIndex = 1;
    // Starts at -1 so that a lambda that never ran cannot be mistaken for a count of zero.
    int offered = -1;
    With<CQuickSettingDlg>([&](CQuickSettingDlg& page) {
        const auto& names = page.GetFontNames();
        // Exactly one is expected below, so both a missing and a doubled family fail.
        offered = static_cast<int>(std::count(names.begin(), names.end(), u"Quill Up12"));
        for (const auto& name : names) EXPECT_NE(name.front(), u'@') << "vertical family offered";
        EXPECT_EQ(names[page.GetRow(kQuickFontName)->GetValue()], u"Quill Up12") << "found ignoring case";
    });
    StepRow(kQuickFontName, 0);
    Post(IDOK);
    ShowQuickSettingDlg(&engine, nullptr);
    // Registered fonts outlive the panel, so they are removed before the checks, once nothing
    // needs the list.
    RemoveFontResourceW(folder.Device("Fonts/Upright.ttf").c_str());
    RemoveFontResourceW(folder.Device("Fonts/Vertical.ttf").c_str());
    EXPECT_EQ(offered, 1);
    EXPECT_NE(Font().face, u"quill up12") << "choosing the first family applied it";
}

TEST_F(QuickSettings, ThemesAreTheFoldersWithAThemeFileAndChoosingOneLoadsIt) {
    // A copy of the current settings, so each theme differs from them in font size alone: 33 for
    // Blue, then 12 for Green.
    ReadingSettings themed = engine.GetSettings();
    themed.textStyle.font.size = 33;
    // Writing this empty file creates the folder that the theme file goes into.
    folder.Write("Themes/Blue/.keep", "");
    ASSERT_TRUE(engine.GetStore()->WriteThemeFile(folder.Device("Themes/Blue/Theme.qmt").c_str(), themed.textStyle));
    // A folder without Theme.qmt, which must be missing from the list.
    folder.Write("Themes/Empty/readme.txt", "no theme here");
    themed.textStyle.font.size = 12;
    folder.Write("Themes/Green/.keep", "");
    ASSERT_TRUE(engine.GetStore()->WriteThemeFile(folder.Device("Themes/Green/Theme.qmt").c_str(), themed.textStyle));
    Font().size = 20;
    engine.GetSettings().QuickSettingIndex = 5;
    std::vector<std::u16string> names;
    With<CQuickSettingDlg>([&](CQuickSettingDlg& page) {
        for (const FileEntry& theme : page.GetThemes()) names.push_back(theme.name);
    });
    // Entry 0 is the current theme, so 1 is Blue, and the font size should become 33 while the
    // panel is open.
    StepRow(kQuickTheme, 1);
    int loaded = 0;
    With<CQuickSettingDlg>([&](CQuickSettingDlg& page) {
        loaded = Font().size;
        EXPECT_EQ(page.GetValueCaption(), u"Blue");
    });
    StepRow(kQuickTheme, 0);  // 当前主题: as it was when the panel opened
    Post(IDOK);
    ShowQuickSettingDlg(&engine, nullptr);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"当前主题", u"Blue", u"Green"}));
    EXPECT_EQ(loaded, 33);
    EXPECT_EQ(Font().size, 20);
}

TEST_F(QuickSettings, EnterClosesLikeBackAndTurnsTheScreenToTheChosenRotation) {
    engine.GetSettings().QuickSettingIndex = 4;
    StepRow(kQuickRotation, 3);
    With<CQuickSettingDlg>([](CQuickSettingDlg& page) { EXPECT_EQ(page.GetValueCaption(), u"向右旋转90度"); });
    Play("key RETURN\n");
    EXPECT_EQ(ShowQuickSettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(engine.GetSettings().orientation, 3);
    engine.RotateDisplay(2);
}

TEST_F(QuickSettings, ATurnedScreenKeepsThePanelAlongItsBottom) {
    // The height measured upright is reused for the turned screen: a panel 120 high must run from
    // 480 - 120 = 360 to 480, now 640 wide.
    RECT before{}, after{};
    With<CQuickSettingDlg>([&](CQuickSettingDlg& page) { page.GetWindowRect(&before); });
    Play("rotate\nidle 0\n");
    With<CQuickSettingDlg>([&](CQuickSettingDlg& page) { page.GetWindowRect(&after); });
    ShotStep("quick-settings-turned-640x480");
    Post(IDCANCEL);
    ShowQuickSettingDlg(&engine, nullptr);
    // With the one turn made while the panel was up, these three complete four, so the screen ends
    // as it began.
    Play("rotate\nrotate\nrotate\nidle 0\n");
    EXPECT_EQ(qmtest::RectText(after), qmtest::RectText({0, 480 - (before.bottom - before.top), 640, 480}));
}

TEST_F(QuickSettings, NeedsAnOpenBook) {
    engine.CloseDocument(false);
    // No closing step is queued, so the launcher has to return by itself when there is no
    // document.
    EXPECT_EQ(ShowQuickSettingDlg(&engine, nullptr), IDCANCEL);
    EXPECT_EQ(PixelsText(8), u"8 像素");
    EXPECT_EQ(PixelsText(60), u"60 像素");
}

}  // namespace
