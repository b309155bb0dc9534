// The font page and its sub-pages: confirming and cancelling the copy, the bold warning,
// the quality steps, the colour editor's templates, the font list, saving, loading and
// resetting themes, and the theme-name page's checks.

#include <gtest/gtest.h>

#include <array>

#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/SettingsStore.h"
#include "pages/FontDemoDlg.h"
#include "pages/FontNameListDlg.h"
#include "pages/FontSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/SaveThemeDlg.h"
#include "support/FontCopies.h"

namespace {

using qmtest::ReaderPageTest;

// Post, Play, With and Then queue steps that run once a page is opened, so they stand before the
// call that shows it. The font page edits its own copy of the settings, reached by GetCopy, while
// Font() and Background() below refer to the engine's live settings. Comparing the two shows when
// an edit is handed over.
class FontPages : public ReaderPageTest {
protected:
    FontStyle& Font() { return engine.GetSettings().textStyle.font; }
    BackgroundStyle& Background() { return engine.GetSettings().textStyle.background; }
    // Answers the message box that shows now, keeping its text.
    void Answer(int button, std::u16string* text = nullptr) {
        // Ends the box directly with the wanted button, so the same helper serves Yes, No and OK.
        // The text pointer is used when the step runs and must stay valid until the page has
        // closed.
        With<CMsgBoxWnd>([button, text](CMsgBoxWnd& box) {
            if (text) *text = box.GetText();
            box.EndDialog(button);
        });
        // Lets the code that asked the question carry on before the next step.
        Play("idle 0\n");
    }
};

TEST_F(FontPages, BackHandsTheCopyToTheEngineAndCancelDiscardsIt) {
    Font().size = 16;
    // The edit goes to the copy, so after the cancel below the engine must still have 16.
    With<CFontSettingDlg>([](CFontSettingDlg& page) { page.GetCopy().textStyle.font.size = 24; });
    ShotStep("font-setting-480x640");
    Post(IDCANCEL);
    EXPECT_EQ(ShowFontSettingDlg(&engine, nullptr), IDCANCEL);
    EXPECT_EQ(Font().size, 16);
    With<CFontSettingDlg>([](CFontSettingDlg& page) { page.GetCopy().textStyle.font.gap = 9; });
    Post(IDOK);
    EXPECT_EQ(ShowFontSettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(Font().gap, 9);
}

struct BoldCase {
    const char* name;
    // 0 is speed first, 1 balanced and 2 quality first; stepping past 2 goes back to 0.
    int quality;
    bool bold;
    int command;
    int answer;  // 0: no question expected
    bool boldAfter;
    int qualityAfter;
};

class FontPagesBold : public FontPages, public ::testing::WithParamInterface<BoldCase> {};

TEST_P(FontPagesBold, BoldInQualityFirstModeAsksFirst) {
    const BoldCase c = GetParam();
    Font().quality = c.quality;
    Font().bold = c.bold;
    std::u16string asked;
    Post(c.command);
    // An answer is queued only where a question is expected, as the step needs a message box to
    // work on.
    if (c.answer) Answer(c.answer, &asked);
    Post(IDOK);
    ShowFontSettingDlg(&engine, nullptr);
    EXPECT_EQ(asked, c.answer ? kBoldSlowWarning : u"");
    EXPECT_EQ(Font().bold, c.boldAfter);
    EXPECT_EQ(Font().quality, c.qualityAfter);
}

// The question comes when bold and quality first would meet, from either side. Stepping from 1 to
// 2 while bold asks, and No gives up bold but keeps quality 2. Stepping from 2 wraps to 0, where
// bold may stay without a question.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontPagesBold,
    ::testing::Values(BoldCase{"BoldOnQualityFirstNo", 2, false, kFontBoldCommand, IDNO, false, 2},
                      BoldCase{"BoldOnQualityFirstYes", 2, false, kFontBoldCommand, IDYES, true, 2},
                      BoldCase{"BoldOnBalancedNoQuestion", 1, false, kFontBoldCommand, 0, true, 1},
                      BoldCase{"QualityStepsToQualityFirstWhileBold", 1, true, kFontQualityCommand, IDNO, false, 2},
                      BoldCase{"QualityWrapsToSpeedFirst", 2, true, kFontQualityCommand, 0, true, 0}),
    [](const ::testing::TestParamInfo<BoldCase>& info) { return info.param.name; });

TEST_F(FontPages, OptimiseSetsQualityFirstWithoutBoldAndAsksNothing) {
    Font().bold = true;
    Font().quality = 0;
    // No answer is queued: bold is cleared together with the step to quality first, so the pair
    // that needs a warning does not arise.
    With<CFontSettingDlg>([](CFontSettingDlg& page) { page.RunMoreCommand(kOptimiseFontCommand); });
    Post(IDOK);
    ShowFontSettingDlg(&engine, nullptr);
    EXPECT_FALSE(Font().bold);
    EXPECT_EQ(Font().quality, 2);
    EXPECT_EQ(GetFontQualityName(0), std::u16string(u"速度优先"));
    EXPECT_EQ(GetFontQualityName(1), std::u16string(u"均衡"));
    EXPECT_EQ(GetFontQualityName(2), std::u16string(u"质量优先"));
    // A number past the last quality gives an empty name.
    EXPECT_EQ(GetFontQualityName(3), std::u16string(u""));
}

TEST_F(FontPages, TheTemplateCycleVisitsThirteenTemplatesAndReturnsToTheColourAtOpening) {
    ReadingSettings copy;
    copy.textStyle.background.SetColour(10, 20, 30, 0);
    // Set so that the last check can tell that editing a background colour turns the picture off,
    // even when the colour ends where it began.
    copy.textStyle.background.SetImage(u"\\Storage Card\\paper.png");
    std::vector<std::u16string> names;
    std::vector<std::array<int, 3>> values;
    // This loop only queues steps; they run in DoModal below. The step therefore captures the two
    // vectors, which live that long, and does not use i.
    for (int i = 0; i < kColourTemplateCount; ++i) {
        // Moves on to the next template. The first press is expected to land on index 0, so twelve
        // presses go through the fixed colours and the thirteenth reaches the custom entry, which
        // holds the colour at opening, 10, 20, 30.
        Post(98);
        With<CFontDemoDlg>([&](CFontDemoDlg& page) {
            names.push_back(kColourTemplates[page.GetTemplateIndex()].name);
            values.push_back({page.GetChannel(0).GetValue(), page.GetChannel(1).GetValue(), page.GetChannel(2).GetValue()});
        });
        if (i == 0) ShotStep("colour-editor-background-480x640");
    }
    Post(IDOK);
    // The editor is run without a launcher, so its settings, mode and owner must be set by hand
    // before DoModal.
    CFontDemoDlg editor(nullptr);
    editor.settings = &copy;
    editor.mode = kEditBackgroundColour;
    SetDialogOwner(&editor, &engine);
    editor.DoModal();
    // Stops the test here if the count is wrong, since the checks below index up to 12.
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[0], u"豆沙绿");
    EXPECT_EQ(values[0], (std::array<int, 3>{204, 232, 207}));
    EXPECT_EQ(names[9], u"天  蓝");
    EXPECT_EQ(values[11], (std::array<int, 3>{234, 234, 239}));
    EXPECT_EQ(names[12], u"自定义");
    EXPECT_EQ(values[12], (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(copy.textStyle.background.colour, (RGBColour{10, 20, 30, 0}));
    EXPECT_FALSE(copy.textStyle.background.useImage) << "a background colour switches the picture off";
}

TEST_F(FontPages, TheFontColourSlidersWriteTheCopysFontColour) {
    Font().colour = RGBColour{1, 2, 3, 0};
    With<CFontSettingDlg>([](CFontSettingDlg&) {});
    Post(kFontColourCommand);
    With<CFontDemoDlg>([](CFontDemoDlg& page) {
        EXPECT_EQ(page.mode, kEditFontColour);
        // Only the first channel moves, so 1, 2, 3 must become 200, 2, 3; the other two show that
        // the sliders started from the font's colour.
        page.GetChannel(0).SetValue(200);
    });
    Post(1030);
    ShotStep("colour-editor-font-480x640");
    Post(IDOK);
    // Confirming the editor changes the font page's copy. The engine's colour would follow only if
    // the font page were confirmed too.
    With<CFontSettingDlg>([](CFontSettingDlg& page) {
        EXPECT_EQ(page.GetCopy().textStyle.font.colour, (RGBColour{200, 2, 3, 0}));
    });
    Post(IDCANCEL);
    ShowFontSettingDlg(&engine, nullptr);
    EXPECT_EQ(Font().colour, (RGBColour{1, 2, 3, 0})) << "cancelled: the engine keeps its colour";
}

TEST_F(FontPages, TheFontListSelectsTheCurrentFamilyAndAnActivatedEntryBecomesTheFont) {
    folder.Write("Fonts/A.ttf", qmtest::RenamedTestFont("Quill Alfa"));
    // A leading @ marks the vertical variant of a font family, which the list is expected to leave
    // out.
    folder.Write("Fonts/B.ttf", qmtest::RenamedTestFont("@Quill Alf"));
    ASSERT_GT(AddFontResourceW(folder.Device("Fonts/A.ttf").c_str()), 0);
    ASSERT_GT(AddFontResourceW(folder.Device("Fonts/B.ttf").c_str()), 0);
    // Written in capitals to show that the current family is found in the list regardless of case.
    Font().face = u"QUILL ALFA";
    std::u16string selected;
    bool vertical = false;
    Post(kFontNameCommand);
    With<CFontNameListDlg>([&](CFontNameListDlg& list) {
        // Without a selected entry the text stays empty, and the comparison at the end fails.
        const ListEntry* entry = list.GetList().GetEntry(list.GetList().GetSelection());
        selected = entry ? entry->text : u"";
        for (int i = 0; i < list.GetList().GetCount(); ++i) vertical |= list.GetList().GetEntry(i)->text[0] == u'@';
        // Selecting alone does not choose a font; the list command posted below activates the
        // selected entry.
        list.GetList().SetSelection(0);
    });
    ShotStep("font-list-480x640");
    Post(CFontNameListDlg::kListCommand);
    std::u16string first;
    With<CFontNameListDlg>([&](CFontNameListDlg& list) { first = list.GetList().GetEntry(0)->text; });
    // The first OK closes the list, the second the font page, which hands the chosen face to the
    // engine.
    Post(IDOK);
    Post(IDOK);
    ShowFontSettingDlg(&engine, nullptr);
    // Registered fonts outlast the page, so they are removed before the checks to keep them away
    // from later tests.
    RemoveFontResourceW(folder.Device("Fonts/A.ttf").c_str());
    RemoveFontResourceW(folder.Device("Fonts/B.ttf").c_str());
    EXPECT_EQ(selected, u"Quill Alfa");
    EXPECT_FALSE(vertical);
    EXPECT_EQ(Font().face, first);
}

TEST_F(FontPages, SavingATypedNameWritesTheThemeWithThePagesEdits) {
    With<CFontSettingDlg>([](CFontSettingDlg& page) {
        page.GetCopy().textStyle.font.size = 31;
        page.RunMoreCommand(kSaveThemeCommand);
    });
    Play("idle 0\n");
    ShotStep("theme-name-480x640");
    Play("text 我的主题  \nidle 0\n");
    // OK goes to the name page and saves the theme. The cancel after it goes to the font page and
    // cannot undo the edit, which the engine already has.
    Post(IDOK);
    Post(IDCANCEL);
    ShowFontSettingDlg(&engine, nullptr);
    std::string file = folder.Read("Themes/我的主题/Theme.qmt");
    EXPECT_FALSE(file.empty()) << "trailing blanks are dropped from the name";
    ReadingSettings loaded;
    // Reading the file back through the store shows that it is a usable theme and not merely a
    // file in the right place.
    ASSERT_TRUE(engine.GetStore()->ReadThemeFile(folder.Device("Themes/我的主题/Theme.qmt").c_str(), loaded.textStyle));
    EXPECT_EQ(loaded.textStyle.font.size, 31);
    EXPECT_EQ(Font().size, 31) << "the copy was applied before the name was asked for";
}

TEST_F(FontPages, SavingAThemeThatCannotBeWrittenSaysSo) {
    // With a plain file of that name in the way, no theme folder can be created beneath it.
    folder.Write("Themes", "a file where the themes folder should be");
    Play("idle 0\ntext 夜读\nidle 0\n");
    Post(IDOK);
    std::u16string message;
    Then([&] {
        auto* box = Current<CMsgBoxWnd>();
        // A failed ASSERT leaves just this step, not the test; the message then stays empty and
        // the check at the end fails too.
        ASSERT_NE(box, nullptr) << "no message";
        message = box->GetText();
        box->EndDialog(IDOK);
    });
    SaveThemeAs(&engine, nullptr);
    EXPECT_EQ(message, u"保存主题模板失败！");
}

struct BadNameCase {
    const char* typed;
};

class ThemeNames : public FontPages, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(ThemeNames, RefusedNamesGetAMessageAndThePageStaysOpen) {
    std::u16string message;
    bool stillOpen = false;
    Play(std::string("text ") + GetParam().typed + "\nidle 0\n");
    Post(IDOK);
    Answer(IDOK, &message);
    // This step needs the name page to be current again once the message is closed, which shows
    // that the refused OK did not end it.
    With<CSaveThemeDlg>([&](CSaveThemeDlg&) { stillOpen = true; });
    Post(IDCANCEL);
    // A starting value that no case types, so that writing to the name despite the refusal would
    // show.
    std::u16string name = u"unchanged";
    EXPECT_EQ(ShowSaveThemeDlg(&name, &engine, nullptr), 0);
    EXPECT_EQ(message, kBadThemeNameMessage);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(name, u"unchanged");
}

// Blanks alone shrink to an empty name, one or two dots mean a folder itself or its parent, and
// the others hold characters that Windows file names may not contain. The last is 24 * 10 = 240
// harmless characters and is refused for its length. The cases are numbered, as such texts make no
// valid test names.
INSTANTIATE_TEST_SUITE_P(Names, ThemeNames,
                         ::testing::Values(BadNameCase{"   "}, BadNameCase{"."}, BadNameCase{".."},
                                           BadNameCase{"..\\\\..\\\\evil"}, BadNameCase{"a/b"}, BadNameCase{"c:d"},
                                           BadNameCase{"what?"}, BadNameCase{"<x>"}, BadNameCase{"a|b"},
                                           BadNameCase{"star*"}, BadNameCase{"q\"uote"},
                                           BadNameCase{"x123456789x123456789x123456789x123456789x123456789x123456789"
                                                       "x123456789x123456789x123456789x123456789x123456789x123456789"
                                                       "x123456789x123456789x123456789x123456789x123456789x123456789"
                                                       "x123456789x123456789x123456789x123456789x123456789x123456789"}));

TEST_F(FontPages, ATypedNameComesBackWithoutItsTrailingBlanks) {
    Play("text 夜读 1 \nidle 0\n");
    Post(IDOK);
    std::u16string name;
    EXPECT_EQ(ShowSaveThemeDlg(&name, &engine, nullptr), 1);
    EXPECT_EQ(name, u"夜读 1");
    // Blanks and tabs go from the end only; the leading blank stays.
    EXPECT_EQ(TrimTrailingSpace(u" a \t "), u" a");
}

TEST_F(FontPages, LoadingAThemeReplacesThePagesEdits) {
    LayoutStyle theme = engine.GetSettings().textStyle;
    theme.font.size = 40;
    // Writing an empty file first creates the Themes/Big folder for the theme file.
    folder.Write("Themes/Big/.keep", "");
    ASSERT_TRUE(engine.GetStore()->WriteThemeFile(folder.Device("Themes/Big/Theme.qmt").c_str(), theme));
    std::u16string offeredFolder, offeredName;
    // The replacement below captures nothing, so the path reaches it through a static variable.
    static std::u16string chosen;
    chosen = folder.Device("Themes/Big/Theme.qmt");
    // Stands in for the file chooser and returns at once with a choice made, so the loaded size
    // can be read in the same step that runs the command.
    services->BrowseForThemeFile = [](const WCHAR*, const WCHAR*, std::u16string* out, CReaderEngine*) {
        *out = chosen;
        return 1;
    };
    int sizeShown = 0;
    With<CFontSettingDlg>([&](CFontSettingDlg& page) {
        page.GetCopy().textStyle.font.gap = 13;
        page.RunMoreCommand(kLoadThemeCommand);
        sizeShown = page.GetCopy().textStyle.font.size;
        // The whole copy is replaced, so the unsaved gap of 13 is lost as well.
        EXPECT_NE(page.GetCopy().textStyle.font.gap, 13);
    });
    Post(IDCANCEL);
    ShowFontSettingDlg(&engine, nullptr);
    EXPECT_EQ(sizeShown, 40);
    EXPECT_EQ(Font().size, 40) << "a loaded theme is the engine's at once";
}

TEST_F(FontPages, TheBackgroundPictureIsChosenFromTheFolderOfTheOneInUse) {
    // Both pictures lie in one folder and paper sorts before stone. With paper preselected as the
    // picture in use, one Down reaches stone.
    std::u16string paper = OnCard("pics/paper.bmp", qmtest::MakeBmp(8, 8, [](int, int) { return 0xE0D0B0u; }));
    std::u16string stone = OnCard("pics/stone.bmp", qmtest::MakeBmp(8, 8, [](int, int) { return 0x808080u; }));
    Background().SetImage(paper);
    Post(kBackgroundImageCommand);
    Play("key DOWN\nidle 0\nkey RETURN\nidle 0\n");  // the file after the one preselected
    std::u16string chosen;
    With<CFontSettingDlg>([&](CFontSettingDlg& page) {
        chosen = page.GetCopy().textStyle.background.image;
        EXPECT_TRUE(page.GetCopy().textStyle.background.useImage);
        // The two rows exclude each other: while a picture is in use, the colour row shows that no
        // colour is.
        EXPECT_EQ(page.TextRowOf(kBackgroundImageCommand)->GetValueText(), u"启用");
        EXPECT_EQ(page.TextRowOf(kBackgroundColourCommand)->GetValueText(), u"无");
    });
    Post(IDOK);
    ShowFontSettingDlg(&engine, nullptr);
    EXPECT_EQ(chosen, stone);
    EXPECT_EQ(Background().image, stone);
}

TEST_F(FontPages, RestoringTheDefaultThemeWorksOnTheEngineAtOnce) {
    Font().size = 44;
    Background().SetColour(1, 1, 1, 0);
    engine.GetSettings().textStyle.night = true;
    With<CFontSettingDlg>([](CFontSettingDlg& page) {
        page.RunMoreCommand(kDefaultThemeCommand);
        // The expected values come from default-constructed styles, so the test follows if a
        // default changes.
        EXPECT_EQ(page.GetCopy().textStyle.font.size, FontStyle().size);
    });
    // Cancelling must not bring back size 44, the old colour or night mode, because the restore
    // has already gone to the engine.
    Post(IDCANCEL);
    ShowFontSettingDlg(&engine, nullptr);
    EXPECT_EQ(Font().size, FontStyle().size);
    EXPECT_EQ(Background().colour, BackgroundStyle().colour);
    EXPECT_FALSE(engine.GetSettings().textStyle.night);
}

}  // namespace
