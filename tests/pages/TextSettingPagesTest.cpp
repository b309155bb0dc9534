// The reading, auto-save, auto-scroll, typesetting and gesture pages: each row's command
// against the settings record, the rows and the settings file.

#include <gtest/gtest.h>

#include "books/TextCodec.h"
#include "controls/ListBoxItem.h"
#include "engine/document/TextDocument.h"
#include "pages/AutoSaveDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/ReadSettingDlg.h"

namespace {

using qmtest::PageTest;
using qmtest::RowState;
using qmtest::StateOf;

class AutoSavePage : public PageTest {
protected:
    // Looks the list up at each call, because the page exists only while the dialog runs.
    static CListBoxItem* List() { return Page()->ListRowOf(2000); }
};

// The stored number is also the row index: 4 selects row 4, "4分钟", and 0 is the row for off. So
// the field counts minutes here, and the last choice, row 9, is stored as 9.
TEST_F(AutoSavePage, ListsOffAndOneToNineMinutesAndStoresTheChoice) {
    Settings().AutoSaveSeconds = 4;
    std::vector<std::u16string> texts;
    int selected = -1;
    Play("idle 0\n");
    Then([&] {
        for (int i = 0; i < List()->GetCount(); ++i) texts.push_back(List()->GetEntry(i)->text);
        selected = List()->GetSelection();
        // Each new selection is followed by command 2000, which makes the page take it. Of the
        // choices 7, 0 and 9 the last one stands.
        List()->SetSelection(7);
    });
    Commands({2000});
    Then([&] { List()->SetSelection(0); });
    Commands({2000});
    Then([&] { List()->SetSelection(9); });
    Commands({2000, IDOK});
    EXPECT_EQ(ShowAutoSaveDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"关闭", u"1分钟", u"2分钟", u"3分钟", u"4分钟", u"5分钟", u"6分钟",
                                                  u"7分钟", u"8分钟", u"9分钟"}));
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(Settings().AutoSaveSeconds, 9);
    EXPECT_EQ(Saved(u"GlobSetting", u"AutoSaveSeconds"), 9);
}

// The rows cover 0 to 9, so 12 has no row and the list reports -1. Sending the list's command with
// nothing selected must leave the 12 as it was.
TEST_F(AutoSavePage, StoredMinutesOutsideTheListSelectNothing) {
    Settings().AutoSaveSeconds = 12;
    // Starts at 0 so that the expected -1 has to come from the list.
    int selected = 0;
    Play("idle 0\n");
    Then([&] { selected = List()->GetSelection(); });
    Commands({2000, IDOK});
    ShowAutoSaveDlg(&engine, nullptr);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(Settings().AutoSaveSeconds, 12);
}

class ReadPage : public PageTest {};

// Command 994 opens the auto-save page on top of this one. The first IDOK closes only that page,
// after which Page() is the reading page again and its row must already show the new minutes; the
// second IDOK closes the reading page.
TEST_F(ReadPage, ShowsTheMinutesChosenOnTheAutoSavePageWhenItCloses) {
    std::u16string before, after;
    Play("idle 0\n");
    Then([&] { before = StateOf(Page(), 994).value; });
    Commands({994});
    Then([] { dynamic_cast<CSettingsPage*>(Page())->ListRowOf(2000)->SetSelection(3); });
    Commands({2000, IDOK});
    Then([&] { after = StateOf(Page(), 994).value; });
    Commands({IDOK});
    ShowReadSettingDlg(&engine, nullptr);
    EXPECT_EQ(before, u"关闭");
    EXPECT_EQ(after, u"3分钟");
}

// 1252 is neither of the two choices, yet the row shows the BIG5 text for it. The first command
// therefore goes to 936, and later ones swap between 950 and 936.
TEST_F(ReadPage, TheCodePageTogglesBetweenGbkAndBig5) {
    MultiByteCodePage = 1252;
    std::vector<std::u16string> texts;
    std::vector<UINT> pages;
    auto note = [&] {
        texts.push_back(StateOf(Page(), kCodePageCommand).value);
        pages.push_back(MultiByteCodePage);
    };
    Play("idle 0\n");
    Then(note);
    for (int i = 0; i < 3; ++i) {
        Commands({kCodePageCommand});
        Then(note);
    }
    Commands({IDOK});
    ShowReadSettingDlg(&engine, nullptr);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"繁体BIG5", u"简体GBK", u"繁体BIG5", u"简体GBK"}));
    EXPECT_EQ(pages, (std::vector<UINT>{1252, 936, 950, 936}));
    // The first run ends on 936, so one more command in a second run gives 950, which is the value
    // looked for in the file.
    Commands({kCodePageCommand, IDOK});
    ShowReadSettingDlg(&engine, nullptr);
    EXPECT_EQ(Saved(u"TxtSetting", u"CodePage"), 950);
}

// Changing the code page must decode the open book anew without losing the reader's place. Both
// encodings take two bytes for each of these characters, so a position means the same place before
// and after.
TEST_F(ReadPage, ANewCodePageOpensTheBookAgainAtTheSamePlace) {
    // The same bytes read as one character in GBK and as another in BIG5.
    std::string line = "\xA4\xA4\xA4\xE5";  // BIG5 "中文"
    std::string text;
    // Makes 2400 bytes, or 1600 characters in either encoding, so position 600 lies well inside
    // the book.
    for (int i = 0; i < 400; ++i) text += line + "\r\n";
    folder.Write("book.txt", text);
    std::u16string path = folder.Device("book.txt");
    BookEntry at;
    at.position = 600;
    ASSERT_TRUE(engine.OpenBookAt(path.c_str(), &at));
    // Takes the position the engine really opened at, which need not be the 600 asked for.
    int before = engine.GetDocument()->GetPosition();
    Commands({kCodePageCommand, IDOK});
    ShowReadSettingDlg(&engine, nullptr);
    ASSERT_EQ(MultiByteCodePage, 950u);
    ASSERT_NE(engine.GetTextDocument(), nullptr);
    EXPECT_EQ(engine.GetDocument()->GetBookPath(), path);
    EXPECT_EQ(engine.GetDocument()->GetPosition(), before);
    // The global code page alone would not prove that the book was opened again; the codec of the
    // book now open does.
    auto* codec = dynamic_cast<CMultiByteCodec*>(engine.GetTextDocument()->GetBook()->GetCodec());
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->CodePage(), 950u);
}

// SaveLastLine is a number, not a flag. A stored 7 shows as on and switches to 0, while the other
// two rows go from off to on.
TEST_F(ReadPage, SwitchesToggleAndAnyStoredLastLineCountsAsOn) {
    Settings().SaveLastLine = 7;
    RowState lastLine;
    Play("idle 0\n");
    Then([&] { lastLine = StateOf(Page(), 1000); });
    Commands({1000, 1007, 995, IDOK});
    ShowReadSettingDlg(&engine, nullptr);
    EXPECT_EQ(lastLine.check, kCheckSwitchOn);
    EXPECT_EQ(Settings().SaveLastLine, 0);
    EXPECT_TRUE(Settings().SearchFromBegin);
    EXPECT_TRUE(Settings().AutoNextFile);
    CIniFile file = SavedFile();
    EXPECT_EQ(file.GetIntValue(u"TxtSetting", u"SaveLastLine"), 0);
    EXPECT_EQ(file.GetIntValue(u"TxtSetting", u"SearchFromBegin"), 1);
    EXPECT_EQ(file.GetIntValue(u"TxtSetting", u"AutoNextFile"), 1);
}

class AutoScrollPage : public PageTest {};

// Choosing a mode resets the interval, its slider's range and the speed. For page and line mode
// one interval step is 50 ms: 200 reads as 10.000 seconds and 30 as 1.500.
TEST_F(AutoScrollPage, AModeStartsFromItsIntervalAndSpeed) {
    struct Seen {
        int mode, interval, speed, min, max;
        std::u16string text;
        bool speedShown;
        int checkOfMode;
    };
    std::vector<Seen> seen;
    // Copies everything at once, because the next mode command changes the same record and the
    // same sliders.
    auto note = [&] {
        CSettingsPage* page = Page();
        const AutoScrollMode& s = Settings().autoScroll;
        CCaptionSliderItem* interval = page->SliderRowOf(1008);
        seen.push_back({s.mode, s.interval, s.speed, interval->GetMin(), interval->GetMax(),
                        interval->GetValueText(), page->SliderRowOf(1009)->IsVisible(),
                        StateOf(page, s.mode).check});
    };
    // The mode constants serve as row commands too, which is why a mode can be sent here and its
    // row looked up by s.mode.
    for (int mode : {kScrollPage, kScrollLine, kScrollEndless, kScrollPixel}) {
        Commands({mode});
        Then(note);
    }
    // Command 6 closes this page, and the launcher then returns IDOK.
    Commands({6});
    EXPECT_EQ(ShowAutoScrollSettingDlg(&engine, nullptr), IDOK);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].interval, 200);
    EXPECT_EQ(seen[0].max, 600);
    EXPECT_EQ(seen[0].text, u"10.000秒");
    EXPECT_FALSE(seen[0].speedShown);
    EXPECT_EQ(seen[1].mode, kScrollLine);
    EXPECT_EQ(seen[1].interval, 30);
    EXPECT_EQ(seen[1].speed, 0);
    EXPECT_EQ(seen[1].text, u"1.500秒");
    EXPECT_EQ(seen[1].min, 1);
    EXPECT_EQ(seen[1].max, 60);
    EXPECT_EQ(seen[2].speed, 1);
    EXPECT_TRUE(seen[2].speedShown);
    EXPECT_EQ(seen[2].max, 20);
    EXPECT_EQ(seen[3].text, u"0.025秒");
    for (const Seen& s : seen) EXPECT_EQ(s.checkOfMode, kCheckChoice);
    EXPECT_EQ(Saved(u"TxtSetting", u"ScrollMode"), kScrollPixel);
}

// Asks for 600, the top of the range in page mode, and gets 20, the top in pixel mode. Pixel mode
// also has its own time scale: 20 reads as 0.120 seconds, not the 1.000 that 50 ms steps would
// give.
TEST_F(AutoScrollPage, SlidersStoreTheirValueAndThePixelIntervalTopsAtAFifthOfASecond) {
    std::u16string longest;
    Commands({kScrollPixel});
    Then([&] { Page()->SliderRowOf(1008)->SetValue(600); });
    Commands({1008});
    Then([&] { Page()->SliderRowOf(1009)->SetValue(5); });
    Commands({1009});
    Then([&] { longest = StateOf(Page(), 1008).value; });
    // Row 1016 turns on the font's anti-flicker flag, which is stored under SysLayout and not with
    // the scroll values.
    Commands({1016, 6});
    ShowAutoScrollSettingDlg(&engine, nullptr);
    EXPECT_EQ(longest, u"0.120秒");
    EXPECT_EQ(Settings().autoScroll.interval, 20);
    EXPECT_EQ(Settings().autoScroll.speed, 5);
    EXPECT_TRUE(Settings().textStyle.font.antiFlicker);
    CIniFile file = SavedFile();
    EXPECT_EQ(file.GetIntValue(u"TxtSetting", u"ScrollWaitTime"), 20);
    EXPECT_EQ(file.GetIntValue(u"TxtSetting", u"ScrollSpeed"), 5);
    EXPECT_EQ(file.GetIntValue(u"SysLayout", u"Font_AntiFlicker"), 1);
}

// Escape returns IDOK on this page, unlike the reading-area page, where it returns IDCANCEL. The
// mode and its interval of 100 must come through untouched.
TEST_F(AutoScrollPage, BackLeavesThePageWithoutChangingTheMode) {
    Settings().autoScroll.SetPage(100);
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowAutoScrollSettingDlg(&engine, nullptr), IDOK);
    EXPECT_EQ(Settings().autoScroll.mode, kScrollPage);
    EXPECT_EQ(Settings().autoScroll.interval, 100);
}

// One row of either page. The launcher is held as a function pointer, so a single test body can
// open the typesetting page or the gesture page.
struct ToggleCase {
    int (*show)(CReaderEngine*, CWnd*);
    int command;
    bool ReadingSettings::*field;
    const char16_t* section;
    const char16_t* key;
    const char16_t* onText = nullptr;  // null: a switch picture
    const char16_t* offText = nullptr;
};

class TextPageToggles : public PageTest, public ::testing::WithParamInterface<ToggleCase> {};

// Reads the row before and after its command, so both looks of the row are checked whatever value
// the field starts with.
TEST_P(TextPageToggles, FlipTheirFieldAndShowIt) {
    const ToggleCase c = GetParam();
    bool before = Settings().*c.field;
    RowState shown[2];
    Play("idle 0\n");
    Then([&] { shown[0] = StateOf(Page(), c.command); });
    Commands({c.command});
    Then([&] { shown[1] = StateOf(Page(), c.command); });
    Commands({IDOK});
    c.show(&engine, nullptr);
    EXPECT_EQ(Settings().*c.field, !before);
    for (int i = 0; i < 2; ++i) {
        // Reading 0 was taken before the command and shows the old value; reading 1 shows its
        // opposite.
        bool on = i == 0 ? before : !before;
        if (c.onText)
            EXPECT_EQ(shown[i].value, on ? c.onText : c.offText);
        else
            EXPECT_EQ(shown[i].check, on ? kCheckSwitchOn : kCheckSwitchOff);
    }
    EXPECT_EQ(Saved(c.section, c.key), before ? 0 : 1);
}

// The typesetting rows leave the texts null and are checked by their picture. The two gesture rows
// name a text for each state and are checked by that.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextPageToggles,
    ::testing::Values(
        ToggleCase{ShowTypesetSettingDlg, 991, &ReadingSettings::FirstLineIndent, u"TxtTypeset", u"FirstLineIndent"},
        ToggleCase{ShowTypesetSettingDlg, 997, &ReadingSettings::SkipBlankLine, u"TxtTypeset", u"SkipBlankLine"},
        ToggleCase{ShowTypesetSettingDlg, 992, &ReadingSettings::IsSmartEnter, u"TxtTypeset", u"IsSmartEnter"},
        ToggleCase{ShowTypesetSettingDlg, 996, &ReadingSettings::IsWordBreak, u"TxtTypeset", u"IsWordBreak"},
        ToggleCase{ShowTxtGestureSettingDlg, 22782, &ReadingSettings::GTL2RIsNavigation, u"TxtSetting",
                   u"GTL2RIsNavigation", u"页面导航", u"前后翻页"},
        ToggleCase{ShowTxtGestureSettingDlg, 22783, &ReadingSettings::GTT2BIsAniScroll, u"TxtSetting",
                   u"GTT2BIsAniScroll", u"阻尼滑动效果", u"关闭"}));

}  // namespace
