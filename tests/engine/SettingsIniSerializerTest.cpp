/*
 * Drives the settings store through real files and checks both the ReadingSettings record it fills
 * and the ini it writes back. A typical test puts text in the program folder, loads it with one
 * store, saves with another, and compares fields, parsed sections or raw bytes. The store needs
 * its calls in order: LoadSettings makes it the writer, SaveSettings moves the record into its
 * ini, FlushIniFiles puts that on disk. Two things travel outside the record: the code page is the
 * global MultiByteCodePage, and the style choice stays with the store or its selector.
 */
#include "engine/SettingsIniSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/IniFile.h"
#include "books/TextCodec.h"
#include "engine/ProgramFolder.h"
#include "support/ScopedCodePage.h"

namespace {

const char kSettingsName[] = "PagewrightSet.ini";

// Returns the raw bytes of an expected file, so a comparison against it also covers the mark, the
// line ends and the order of keys.
std::string Golden(const std::string& name) {
    return qmtest::TempDir::Read(std::string(QM_TEST_DATA_DIR) + "/settings/" + name);
}

class SettingsFile : public ::testing::Test {
protected:
    // Loads the settings from a file holding this text (UTF-16 with its mark).
    ReadingSettings LoadText(const std::u16string& text) {
        folder.WriteUtf16(kSettingsName, text);
        return Load();
    }
    // Uses a new store each time, so the values come from the file and not from the memory of a
    // store that saved them. Keys absent from the file leave the defaults the record was built
    // with.
    ReadingSettings Load() {
        SettingsIniSerializer store;
        ReadingSettings s;
        // EXPECT and not ASSERT, as a fatal assertion compiles only in a void function. Missing
        // and damaged files must load as true as well.
        EXPECT_TRUE(store.LoadSettings(s));
        return s;
    }
    // Writes the record with a new store. The load before the save goes into a throwaway record
    // and has two effects: it makes the store the writer, without which the flush returns false,
    // and it brings in what ReadingSettings does not hold, such as a stored style choice, so that
    // this is written back too.
    void Save(const ReadingSettings& s) {
        SettingsIniSerializer store;
        ReadingSettings ignored;
        store.LoadSettings(ignored);
        store.SaveSettings(s);
        ASSERT_TRUE(store.FlushIniFiles());
    }
    // Parses the file with CIniFile alone, so a test sees the stored text of a key before the
    // serializer has applied ranges or defaults.
    CIniFile Reload() {
        CIniFile ini;
        EXPECT_TRUE(ini.Load(folder.Device(kSettingsName).c_str()));
        return ini;
    }

    qmtest::ProgramFolder folder;
    qmtest::ScopedCodePage codePage;  // loading a file sets it
};

// Every value differs from its default and lies inside the range a page allows.
ReadingSettings Changed() {
    ReadingSettings s;
    s.ScreenMode = 3;
    s.BackLight = 77;
    s.CanSuspend = true;
    s.ShowLastRead = false;
    s.StartupIsFullScreen = true;
    s.AutoSaveSeconds = 5;
    s.ShowFullScreenInfo = false;
    s.ShowM8Caption = true;
    s.EnableMP = false;
    s.PressMExit = false;
    s.PressVolFlip = false;
    s.QuickSettingIndex = 4;
    // Each index gets its own type and frame count, so records stored under each other's keys
    // would show. For i = 9 this gives type 13 - 9 = 4 and 11 + 18 = 29 frames, the numbers the
    // round trip test expects at kFxSlidePlay.
    for (int i = 0; i < kAnimationCount; ++i) s.animation.records[i].Set(13 - i, 5 + i, 11 + 2 * i);
    s.animation.UseSound = true;
    s.viewLayout.PageVGap1 = 11;
    s.viewLayout.PageVGap2 = 12;
    s.viewLayout.PageHGap1 = 13;
    s.viewLayout.PageHGap2 = 80;
    s.statusInfo.FontSize = 40;
    // The setter also moves the mode away from pixel scrolling. With the default mode kept,
    // reading would cut 550 down to 20; for pages the limit is 600.
    s.autoScroll.SetPage(550);
    s.SearchFromBegin = true;
    s.SaveLastLine = 0;
    s.AutoNextFile = true;
    s.FirstLineIndent = false;
    s.SkipBlankLine = false;
    s.IsWordBreak = false;
    s.IsSmartEnter = true;
    s.textToolbar = {121, 114, 126, 138, 137, 135, 116};
    for (int i = 0; i < kKeyMapSize; ++i) s.textKeyMap.functions[i] = 143 - i;
    s.GTL2RIsNavigation = false;
    s.GTT2BIsAniScroll = false;
    s.textStyle.font.colour = {1, 2, 3, 0};
    s.textStyle.font.size = 60;
    s.textStyle.font.face = u"文泉驿微米黑";
    s.textStyle.font.gap = 30;
    s.textStyle.font.bold = true;
    s.textStyle.font.antiFlicker = true;
    s.textStyle.font.quality = 2;
    s.textStyle.background.SetColour(250, 251, 230, 0);
    // SetImage also turns useImage on; with it off the path would be written but not read back.
    // The path holds a space, non-ASCII characters and inner quotes, which the ini has to carry
    // unchanged.
    s.textStyle.background.SetImage(u"\\Storage Card\\图片\\\"暗\" \"夜\".jpg");
    s.AlignMode = 3;
    s.ZoomMode = 4;
    s.WaitTime = 30;
    s.pictureToolbar = {121, 139};
    s.pictureKeyMap.functions[3] = 0;
    s.pictureKeyMap.functions[18] = 112;
    return s;
}

TEST_F(SettingsFile, DefaultsAreWrittenAsTheGoldenFile) {
    Save(ReadingSettings());
    std::string actual = folder.Read(kSettingsName);
    std::string expected = Golden("Defaults.ini");
    if (actual != expected) {
        std::ofstream(std::string(QM_BINARY_DIR) + "/Defaults.actual.ini", std::ios::binary) << actual;
    }
    EXPECT_TRUE(actual == expected) << "written file differs; see Defaults.actual.ini in the build folder";

    CIniFile ini = Reload();
    std::u16string value;
    // Colours are stored as one decimal number with a byte for each component: 4210752 is
    // 0x404040, a grey of 64, 64, 64, and 15263976 is 0xE8E8E8, or 232, 232, 232.
    ASSERT_TRUE(ini.GetString(u"SysLayout", u"Font_Color", value));
    EXPECT_EQ(value, u"4210752");
    ASSERT_TRUE(ini.GetString(u"SysLayout", u"Bkg_Color", value));
    EXPECT_EQ(value, u"15263976");
}

// Two generations are compared: the first file comes from the changed record, the second from the
// record read back out of the first. A field that is written but not read returns to its default
// and makes the second file differ.
TEST_F(SettingsFile, EverySectionSurvivesARoundTrip) {
    ReadingSettings changed = Changed();
    Save(changed);
    CIniFile first = Reload();
    ReadingSettings loaded = Load();
    Save(loaded);
    CIniFile second = Reload();
    EXPECT_TRUE(first.Sections() == second.Sections());

    // A few fields by name, so that a store reading nothing cannot pass.
    EXPECT_EQ(loaded.ScreenMode, 3);
    EXPECT_EQ(loaded.animation.records[kFxSlidePlay].type, 4);
    EXPECT_EQ(loaded.animation.records[kFxSlidePlay].frames, 29);
    EXPECT_EQ(loaded.autoScroll.interval, 550);
    EXPECT_EQ(loaded.textToolbar, changed.textToolbar);
    EXPECT_TRUE(loaded.textKeyMap == changed.textKeyMap);
    EXPECT_TRUE(loaded.pictureKeyMap == changed.pictureKeyMap);
    EXPECT_EQ(loaded.textStyle.font.face, changed.textStyle.font.face);
    EXPECT_EQ(loaded.textStyle.background.image, changed.textStyle.background.image);
    EXPECT_TRUE(loaded.textStyle.background.colour == changed.textStyle.background.colour);
    EXPECT_EQ(loaded.pictureToolbar, changed.pictureToolbar);
    EXPECT_EQ(loaded.WaitTime, 30);
    // Not stored: the running values and the picture style.
    EXPECT_EQ(loaded.orientation, 2);
    EXPECT_EQ(loaded.animation.records[0].sleep, 5);
}

TEST_F(SettingsFile, MissingFileGivesDefaultsAndTheFirstFlushWritesEveryKey) {
    ReadingSettings s = Load();
    EXPECT_EQ(s.ScreenMode, 2);
    EXPECT_EQ(s.textToolbar, CreateDefaultTextToolbar());
    Save(s);
    EXPECT_EQ(folder.Read(kSettingsName), Golden("Defaults.ini"));
}

// Compares whole files to prove that nothing else moved: the record read from a file with a single
// key must be written exactly like a default record with only ScreenMode set to 3.
TEST_F(SettingsFile, OneKeyChangesOneField) {
    ReadingSettings s = LoadText(u"\r\n[GlobSetting]\r\nScreenMode=3\r\n");
    EXPECT_EQ(s.ScreenMode, 3);
    ReadingSettings defaults;
    defaults.ScreenMode = 3;
    Save(s);
    std::string withMode = folder.Read(kSettingsName);
    Save(defaults);
    EXPECT_EQ(folder.Read(kSettingsName), withMode);
}

TEST_F(SettingsFile, ShortToolbarReplacesOnlyWhatIsThere) {
    ReadingSettings s = LoadText(u"\r\n[TextToolbar]\r\nCount=3\r\nToolbarItem0=122\r\n");
    // Count fixes the length and missing items come from the same place in the default: item 0 is
    // the stored 122, items 1 and 2 are the default's 122 and 115.
    EXPECT_EQ(s.textToolbar, (ToolbarList{122, 122, 115}));
    s = LoadText(u"\r\n[TextToolbar]\r\nCount=0\r\nToolbarItem0=122\r\n");
    EXPECT_EQ(s.textToolbar, CreateDefaultTextToolbar());
    s = LoadText(u"\r\n[PicToolbar]\r\nCount=6\r\nToolbarItem5=139\r\n");
    EXPECT_EQ(s.pictureToolbar, (ToolbarList{121, 122, 141, 142, 116, 139}));
}

TEST_F(SettingsFile, BackgroundImageIsReadOnlyWhenUsed) {
    ReadingSettings s = LoadText(u"\r\n[SysLayout]\r\nBkg_UseImage=0\r\nBkg_Image=\\a.jpg\r\n");
    EXPECT_FALSE(s.textStyle.background.useImage);
    EXPECT_TRUE(s.textStyle.background.image.empty());
    // A flag of 7 counts as on, since non-zero is enough. Colour -1 has all 32 bits set and so
    // gives 255 in each of the four components, the last one included.
    s = LoadText(u"\r\n[SysLayout]\r\nBkg_UseImage=7\r\nBkg_Image=\\a.jpg\r\nBkg_Color=-1\r\n");
    EXPECT_TRUE(s.textStyle.background.useImage);
    EXPECT_EQ(s.textStyle.background.image, u"\\a.jpg");
    EXPECT_TRUE(s.textStyle.background.colour == (RGBColour{255, 255, 255, 255}));
}

// Works in one direction: every key of the handmade file must come back with the same text, while
// keys the save adds are not looked at. Handmade.ini may therefore hold only values that pass the
// range checks and are spelled as the store writes them.
TEST_F(SettingsFile, LoadingAndSavingWithoutChangesKeepsEveryValue) {
    folder.Write(kSettingsName, Golden("Handmade.ini"));
    CIniFile before = Reload();
    Save(Load());
    CIniFile after = Reload();
    for (const auto& [section, keys] : before.Sections()) {
        for (const auto& [key, value] : keys) {
            std::u16string now;
            EXPECT_TRUE(after.GetString(section, key, now)) << Utf16ToUtf8(section + u" " + key);
            EXPECT_EQ(now, value) << Utf16ToUtf8(section + u" " + key);
        }
    }
}

// Values a settings page could never produce are held to its range, or not taken
// where they name no choice; in-range values pass unchanged.
TEST_F(SettingsFile, OutOfRangeValuesAreHeldToWhatThePagesAllow) {
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        int (*field)(const ReadingSettings&);
        int expected;
    };
#define FIELD(expr) [](const ReadingSettings& s) -> int { return s.expr; }
    // Two rules are at work. A quantity is held to the nearest end of its range: Font_Size 0
    // becomes 8 and 300 becomes 60. A value that names a choice has no nearest neighbour, so an
    // unknown one gives the default: ScreenMode 9 becomes 2, and key function 144 leaves Key_Up at
    // 131. Toolbar counts mix both: -5 leaves the default five items, while a huge count, even one
    // too long for an integer, is cut to seven.
    const Case cases[] = {
        {u"SysLayout", u"Font_Size", u"0", FIELD(textStyle.font.size), 8},
        {u"SysLayout", u"Font_Size", u"300", FIELD(textStyle.font.size), 60},
        {u"SysLayout", u"Font_Size", u"59", FIELD(textStyle.font.size), 59},
        {u"SysLayout", u"Font_Gap", u"-4", FIELD(textStyle.font.gap), 1},
        {u"SysLayout", u"Font_Gap", u"99", FIELD(textStyle.font.gap), 30},
        {u"SysLayout", u"Font_ClearType", u"3", FIELD(textStyle.font.quality), 1},
        {u"SysLayout", u"Font_ClearType", u"0", FIELD(textStyle.font.quality), 0},
        {u"GlobSetting", u"ScreenMode", u"9", FIELD(ScreenMode), 2},
        {u"GlobSetting", u"ScreenMode", u"1", FIELD(ScreenMode), 1},
        {u"GlobSetting", u"BackLight", u"0", FIELD(BackLight), 1},
        {u"GlobSetting", u"BackLight", u"1000", FIELD(BackLight), 255},
        {u"GlobSetting", u"AutoSaveSeconds", u"-1", FIELD(AutoSaveSeconds), 0},
        {u"GlobSetting", u"AutoSaveSeconds", u"60", FIELD(AutoSaveSeconds), 9},
        {u"GlobSetting", u"QuickSettingIndex", u"6", FIELD(QuickSettingIndex), 5},
        {u"MMSetting", u"TxtNextPageFX_Type", u"14", FIELD(animation.records[kFxTxtNextPage].type), 5},
        {u"MMSetting", u"TxtNextPageFX_Type", u"-1", FIELD(animation.records[kFxTxtNextPage].type), 5},
        {u"MMSetting", u"TxtNextPageFX_Speed", u"0", FIELD(animation.records[kFxTxtNextPage].speed), 5},
        {u"MMSetting", u"TxtNextPageFX_Frames", u"0", FIELD(animation.records[kFxTxtNextPage].frames), 10},
        {u"MMSetting", u"WinEnterFX_Frames", u"100000", FIELD(animation.records[kFxWinEnter].frames), 50},
        {u"WorkArea", u"PageVGap1", u"0", FIELD(viewLayout.PageVGap1), 1},
        {u"WorkArea", u"PageHGap2", u"500", FIELD(viewLayout.PageHGap2), 80},
        {u"InfoArea", u"FontSize", u"2", FIELD(statusInfo.FontSize), 8},
        {u"InfoArea", u"FontSize", u"41", FIELD(statusInfo.FontSize), 40},
        {u"TxtSetting", u"ScrollMode", u"5", FIELD(autoScroll.mode), 1},
        {u"TxtSetting", u"ScrollMode", u"0", FIELD(autoScroll.mode), 1},
        {u"TxtSetting", u"ScrollWaitTime", u"0", FIELD(autoScroll.interval), 1},
        {u"TxtSetting", u"ScrollWaitTime", u"100", FIELD(autoScroll.interval), 20},  // pixel mode
        {u"TxtSetting", u"ScrollSpeed", u"0", FIELD(autoScroll.speed), 1},
        {u"TxtSetting", u"ScrollSpeed", u"9", FIELD(autoScroll.speed), 9},
        {u"TxtSetting", u"ScrollSpeed", u"61", FIELD(autoScroll.speed), 60},
        {u"TxtSetting", u"SaveLastLine", u"7", FIELD(SaveLastLine), 1},
        {u"TxtSetting", u"SaveLastLine", u"-7", FIELD(SaveLastLine), 1},  // non-zero is on
        {u"TxtSetting", u"SaveLastLine", u"0", FIELD(SaveLastLine), 0},
        {u"PicSlideSetting", u"WaitTime", u"0", FIELD(WaitTime), 1},
        {u"PicSlideSetting", u"WaitTime", u"31", FIELD(WaitTime), 30},
        {u"PicNormalSetting", u"AlignMode", u"4", FIELD(AlignMode), 2},
        {u"PicNormalSetting", u"ZoomMode", u"0", FIELD(ZoomMode), 1},
        {u"PicNormalSetting", u"ZoomMode", u"4", FIELD(ZoomMode), 4},
        {u"TextKeyboard", u"Key_Up", u"144", FIELD(textKeyMap.functions[0]), 131},
        {u"TextKeyboard", u"Key_Up", u"111", FIELD(textKeyMap.functions[0]), 131},
        {u"TextKeyboard", u"Key_Up", u"0", FIELD(textKeyMap.functions[0]), 0},
        {u"PicKeyboard", u"Key_9", u"112", FIELD(pictureKeyMap.functions[17]), 112},
        {u"TextToolbar", u"Count", u"-5", FIELD(textToolbar.size()), 5},
        {u"TextToolbar", u"Count", u"2147483647", FIELD(textToolbar.size()), 7},
        {u"PicToolbar", u"Count", u"99999999999999999999", FIELD(pictureToolbar.size()), 7},
    };
#undef FIELD
    // Each file holds one key only, so the rest of the record is at its defaults. That matters for
    // ScrollWaitTime, whose limit depends on the mode: 100 becomes 20 because the default mode
    // scrolls by pixels.
    for (const Case& c : cases) {
        std::u16string text = u"\r\n[" + std::u16string(c.section) + u"]\r\n" + c.key + u"=" + c.value + u"\r\n";
        EXPECT_EQ(c.field(LoadText(text)), c.expected) << Utf16ToUtf8(text);
    }
}

// Records at the ends of what the pages, the reader functions and the defaults can set:
// each is written, read and written again, and the two files must be equal, so no
// value the program wrote itself was held to a narrower range on reading.
TEST_F(SettingsFile, EveryValueTheProgramSetsComesBack) {
    struct Case {
        const char* name;
        void (*set)(ReadingSettings&);
    };
    const Case cases[] = {
        {"defaults", [](ReadingSettings&) {}},
        {"lowest",
         [](ReadingSettings& s) {
             s.BackLight = 1;
             s.AutoSaveSeconds = 0;
             s.QuickSettingIndex = 1;
             for (FXRecord& r : s.animation.records) r.Set(kTransitionNone, 5, 10);
             s.viewLayout.PageVGap1 = s.viewLayout.PageVGap2 = s.viewLayout.PageHGap1 = s.viewLayout.PageHGap2 = 1;
             s.statusInfo.FontSize = 8;
             s.autoScroll.SetLine(1);
             s.SaveLastLine = 0;
             s.textStyle.font.size = 8;
             s.textStyle.font.gap = 1;
             s.textStyle.font.quality = kQualityDefault;
             s.textToolbar = {kFnMainMenu, kFnExit};  // what "清空工具栏" leaves
             for (int& f : s.textKeyMap.functions) f = kFnNone;
             s.WaitTime = 1;
             s.AlignMode = 1;
             s.ZoomMode = 1;
         }},
        {"highest",
         [](ReadingSettings& s) {
             s.ScreenMode = kScreenModeVertical;
             s.BackLight = 255;
             s.AutoSaveSeconds = 9;
             s.QuickSettingIndex = 5;
             for (FXRecord& r : s.animation.records) r.Set(kTransitionPaperForward, 40, 50);
             s.viewLayout.PageVGap1 = s.viewLayout.PageVGap2 = s.viewLayout.PageHGap1 = s.viewLayout.PageHGap2 = 80;
             s.statusInfo.FontSize = 40;
             s.textStyle.font.size = 60;  // the font page's largest
             s.textStyle.font.gap = 30;
             s.textStyle.font.quality = kQualityClearType;
             s.autoScroll.SetEndless(20, 60);  // the speed keys go up to the font size
             s.textToolbar = {kFnMainMenu, kFnBookmarks,      kFnSearch, kFnQuickSettings,
                              kFnAutoPlay, kFnPreviousChapter, kFnExit};  // seven, the editor's most
             for (int i = 0; i < kKeyMapSize; ++i) s.pictureKeyMap.functions[i] = kLastReaderFunction - i;
             s.WaitTime = 30;
             s.AlignMode = 3;
             s.ZoomMode = 4;
         }},
        // The speed keys in pixel mode at the default font size.
        {"pixel scroll, speed 8", [](ReadingSettings& s) { s.autoScroll.SetPixel(20, 8); }},
        {"pixel scroll, speed 16", [](ReadingSettings& s) { s.autoScroll.SetPixel(1, 16); }},
        {"line scroll", [](ReadingSettings& s) { s.autoScroll.SetLine(60); }},
        {"page scroll", [](ReadingSettings& s) { s.autoScroll.SetPage(600); }},
        {"page scroll, default", [](ReadingSettings& s) { s.autoScroll.SetPage(200); }},
        {"large-screen transitions", [](ReadingSettings& s) { s.animation.SetDefaults(true); }},
        {"curl transition",
         [](ReadingSettings& s) { s.animation.records[kFxTxtNextPage].SetDefaults(kTransitionCurlIn, true); }},
        {"stored gravity mode", [](ReadingSettings& s) { s.ScreenMode = kScreenModeGravity; }},
        {"middle choices",
         [](ReadingSettings& s) {
             s.textStyle.font.quality = kQualityAntialiased;
             s.AlignMode = 2;
             s.ZoomMode = 3;
         }},
    };
    for (const Case& c : cases) {
        ReadingSettings written;
        c.set(written);
        Save(written);
        std::string first = folder.Read(kSettingsName);
        Save(Load());
        EXPECT_EQ(folder.Read(kSettingsName), first) << c.name;
    }
}

// The largest interval depends on the mode: 60 for mode 2, 600 for mode 3 and 20 for modes 1 and
// 4. So 61 becomes 60 in mode 2, while 599 passes in mode 3.
TEST_F(SettingsFile, ScrollIntervalFollowsTheMode) {
    struct {
        int mode, stored, expected;
    } cases[] = {{2, 61, 60}, {2, 60, 60}, {3, 601, 600}, {3, 599, 599}, {4, 21, 20}, {1, 20, 20}};
    for (auto& c : cases) {
        std::u16string text = u"\r\n[TxtSetting]\r\nScrollMode=" + LongToWide(c.mode) +
                              u"\r\nScrollWaitTime=" + LongToWide(c.stored) + u"\r\nScrollSpeed=0\r\n";
        ReadingSettings s = LoadText(text);
        EXPECT_EQ(s.autoScroll.interval, c.expected) << c.mode << " " << c.stored;
        // The stored speed of 0 is lifted to 1 only in the modes that step by pixels; elsewhere 0
        // is kept as a valid value.
        EXPECT_EQ(s.autoScroll.speed, s.autoScroll.IsPixelStep() ? 1 : 0) << c.mode;
    }
}

TEST_F(SettingsFile, OverlongTextsAreNotTaken) {
    // 32 characters for the face and 260 for the path, the backslash included, are each one too
    // many. The limits equal the Windows sizes LF_FACESIZE and MAX_PATH, which count the closing
    // zero. A text over the limit is dropped whole, not shortened.
    std::u16string face(32, u'F');
    std::u16string image = u"\\" + std::u16string(259, u'i');
    ReadingSettings s = LoadText(u"\r\n[SysLayout]\r\nFont_Name=" + face + u"\r\nBkg_UseImage=1\r\nBkg_Image=" + image +
                                 u"\r\n");
    EXPECT_TRUE(s.textStyle.font.face.empty());
    EXPECT_TRUE(s.textStyle.background.image.empty());
    face.pop_back();
    image.pop_back();
    s = LoadText(u"\r\n[SysLayout]\r\nFont_Name=" + face + u"\r\nBkg_UseImage=1\r\nBkg_Image=" + image + u"\r\n");
    EXPECT_EQ(s.textStyle.font.face, face);
    EXPECT_EQ(s.textStyle.background.image, image);
}

// Load expects true for each of these, so damage costs only the values that cannot be read and not
// the whole load. 301 bytes, for instance, are 150 UTF-16 units and one byte over.
TEST_F(SettingsFile, DamagedFilesLoadWhatTheyCan) {
    std::string handmade = Golden("Handmade.ini");
    struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"one byte", "\xFF"},
        {"odd length", handmade.substr(0, 301)},
        {"cut in half", handmade.substr(0, handmade.size() / 2)},
        {"garbage", std::string("\xFF\xFE\x00\xD8[\x00G\x00", 8) + std::string(500, '\x5B')},
        {"no mark", "[GlobSetting]\r\nScreenMode=3\r\n"},
        {"lf only", "\xFF\xFE\n\0[\0T\0x\0]\0\n\0"},
    };
    for (auto& f : files) {
        folder.Write(kSettingsName, f.bytes);
        ReadingSettings s = Load();
        EXPECT_GE(s.textStyle.font.size, 8) << f.name;
        Save(s);  // and it writes a whole file again
        EXPECT_EQ(folder.Read(kSettingsName).substr(0, 2), "\xFF\xFE") << f.name;
    }
    folder.Write(kSettingsName, "[GlobSetting]\r\nScreenMode=3\r\n");
    EXPECT_EQ(Load().ScreenMode, 3);
}

// The code page is no field of the record: loading sets the global MultiByteCodePage as a side
// effect. That is why saving a default record below still stores 950.
TEST_F(SettingsFile, CodePageIsStoredAndApplied) {
    EXPECT_EQ(MultiByteCodePage, 936u);
    LoadText(u"\r\n[TxtSetting]\r\nCodePage=950\r\n");
    EXPECT_EQ(MultiByteCodePage, 950u);
    Save(ReadingSettings());
    std::u16string value;
    Reload().GetString(u"TxtSetting", u"CodePage", value);
    EXPECT_EQ(value, u"950");
    // A refused value leaves the code page as it was, 950 here, and does not put 936 back.
    for (const char16_t* other : {u"1252", u"0", u"-950", u"x"}) {
        LoadText(u"\r\n[TxtSetting]\r\nCodePage=" + std::u16string(other) + u"\r\n");
        EXPECT_EQ(MultiByteCodePage, 950u) << Utf16ToUtf8(other);  // no code page the reader knows
    }
    LoadText(u"\r\n[TxtSetting]\r\nCodePage=936\r\n");
    EXPECT_EQ(MultiByteCodePage, 936u);
}

// With no selector set, the store itself keeps the type and path it read and hands them on at the
// next save; ReadingSettings does not carry them.
TEST_F(SettingsFile, StoredStyleChoiceIsKeptWithoutAStyleSystem) {
    ReadingSettings s = LoadText(u"\r\n[GlobSetting]\r\nRenderStyleType=0\r\nRenderStylePath=\\Skins\\Blue\\Skin.qms\r\n");
    Save(s);  // a new store: the choice comes from the file again
    SettingsIniSerializer store;
    ReadingSettings loaded;
    store.LoadSettings(loaded);
    store.SaveSettings(loaded);
    std::u16string value;
    ASSERT_TRUE(store.GetSettingsIni()->GetString(u"GlobSetting", u"RenderStylePath", value));
    EXPECT_EQ(value, u"\\Skins\\Blue\\Skin.qms");
    ASSERT_TRUE(store.GetSettingsIni()->GetString(u"GlobSetting", u"RenderStyleType", value));
    EXPECT_EQ(value, u"0");

    folder.WriteUtf16(kSettingsName, u"\r\n[GlobSetting]\r\nRenderStyleType=7\r\n");
    SettingsIniSerializer fresh;  // an unknown type keeps the modern style the program starts with
    fresh.LoadSettings(loaded);
    fresh.SaveSettings(loaded);
    ASSERT_TRUE(fresh.GetSettingsIni()->GetString(u"GlobSetting", u"RenderStyleType", value));
    EXPECT_EQ(value, u"2");
}

// Stands in for the style system. It records what the store selects but leaves current alone, so
// the test alone decides what GetCurrentStyle reports and can check loading and saving apart. A
// selected value of -1 means SelectStyle has not been called.
struct RecordingSelector : CUIStyleSelector {
    UIStyleChoice current{kUIStyleClassic, u""};
    int selected = -1;
    std::u16string path;
    UIStyleChoice GetCurrentStyle() override { return current; }
    void SelectStyle(int type, const WCHAR* skinPath) override {
        selected = type;
        path = skinPath;
    }
};

TEST_F(SettingsFile, StyleChoiceGoesThroughTheStyleSystem) {
    RecordingSelector selector;
    folder.WriteUtf16(kSettingsName, u"\r\n[GlobSetting]\r\nRenderStylePath=\\x.qms\r\n");
    SettingsIniSerializer store;
    // Must be set before LoadSettings, which is where the store calls SelectStyle. The selector is
    // declared ahead of the store and so outlives the pointer handed over.
    store.SetStyleSelector(&selector);
    ReadingSettings s;
    store.LoadSettings(s);
    EXPECT_EQ(selector.selected, kUIStyleClassic);  // a missing type means the current one
    EXPECT_EQ(selector.path, u"\\x.qms");

    // Saving asks the selector again: the file's \x.qms from the load gives way to the path that
    // is current now.
    selector.current = {kUIStyleSkinFile, u"\\y.qms"};
    store.SaveSettings(s);
    std::u16string value;
    store.GetSettingsIni()->GetString(u"GlobSetting", u"RenderStylePath", value);
    EXPECT_EQ(value, u"\\y.qms");

    folder.WriteUtf16(kSettingsName, u"\r\n[GlobSetting]\r\nRenderStyleType=3\r\n");
    SettingsIniSerializer other;
    other.SetStyleSelector(&selector);
    other.LoadSettings(s);
    EXPECT_EQ(selector.selected, kUIStyleSkinFile);  // an unknown type keeps the current style
}

// A store that has not loaded the settings may be filled like any other, but its flush returns
// false and creates neither ini file.
TEST_F(SettingsFile, OnlyTheStoreThatLoadedTheSettingsWritesTheFiles) {
    SettingsIniSerializer privateStore;
    ReadingSettings s;
    privateStore.SaveSettings(s);
    privateStore.SetBookPosition(u"\\a.txt", BookEntry{});
    EXPECT_FALSE(privateStore.IsWriter());
    EXPECT_FALSE(privateStore.FlushIniFiles());
    EXPECT_FALSE(std::ifstream(folder.Host(kSettingsName)).good());
    EXPECT_FALSE(std::ifstream(folder.Host("PagewrightHis.ini")).good());

    SettingsIniSerializer mainStore;
    mainStore.LoadSettings(s);
    EXPECT_TRUE(mainStore.IsWriter());
    EXPECT_TRUE(mainStore.FlushIniFiles());
    EXPECT_TRUE(std::ifstream(folder.Host(kSettingsName)).good());
    EXPECT_TRUE(std::ifstream(folder.Host("PagewrightHis.ini")).good());
}

// After a failed flush the store must still treat its settings as unwritten. The same record is
// saved again unchanged, so the second flush cannot rely on a new value to notice that there is
// work.
TEST_F(SettingsFile, AFileThatCannotBeWrittenIsWrittenAtTheNextFlush) {
    SettingsIniSerializer store;
    ReadingSettings s;
    store.LoadSettings(s);
    // The slash makes PagewrightSet.ini a folder. It is created after LoadSettings, so that the
    // load still met a missing file.
    folder.Write("PagewrightSet.ini/blocker", "");  // a folder where the file should be
    EXPECT_FALSE(store.FlushIniFiles());
    std::filesystem::remove_all(folder.Host(kSettingsName));
    store.SaveSettings(s);
    EXPECT_TRUE(store.FlushIniFiles());
    EXPECT_EQ(folder.Read(kSettingsName), Golden("Defaults.ini"));
}

}  // namespace
