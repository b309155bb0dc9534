/*
 * Saves page styles as themes and reads them back, checking the files on disk in between.
 * SaveTheme makes a folder under Themes, copies the background picture into it when one is in use,
 * and writes Theme.qmt; ReadThemeFile lays the values of such a file over a style the caller
 * passes in, so keys it lacks leave that style alone. The code under test gets device paths, while
 * the checks look at the same files through host paths.
 */
#include "engine/Themes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "books/FileSystem.h"
#include "books/IniFile.h"
#include "engine/ProgramFolder.h"
#include "engine/SettingsIniSerializer.h"

namespace {

namespace fs = std::filesystem;

class Themes : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder.Host("Themes")); }
    // Returns the device path under which the code under test finds a file of card. A folder in
    // the name keeps its forward slash, as in \Storage Card\other/dark.jpg, so the theme code must
    // split off the file name there too.
    std::u16string Picture(const std::string& name, const std::string& bytes) {
        card.Write(name, bytes);
        return u"\\Storage Card\\" + Utf8ToUtf16(name);
    }
    std::u16string ThemeFile(const std::string& name) { return folder.Device("Themes/" + name + "/Theme.qmt"); }

    qmtest::ProgramFolder folder;
    qmtest::TempDir card;
    // Built from card.Path(), so card has to stay declared above it: members are constructed in
    // the order of declaration. The variable maps \Storage Card to that folder.
    qmtest::ScopedEnv cardFolder{"QUILLMERE_CARD", card.Path()};
    CFileSystem fileSystem;
    SettingsIniSerializer store;
};

TEST_F(Themes, SavedWithItsPictureAndLoadedBack) {
    LayoutStyle style;
    style.font.size = 22;
    style.font.face = u"文泉驿微米黑";
    style.font.colour = {200, 200, 200, 0};
    style.background.SetImage(Picture("图片/dark.jpg", "JPEG bytes"));
    ASSERT_TRUE(SaveTheme(fileSystem, store, style, u"Night"));
    EXPECT_EQ(folder.Read("Themes/Night/dark.jpg"), "JPEG bytes");

    CIniFile ini;
    ASSERT_TRUE(ini.Load(ThemeFile("Night").c_str()));
    std::u16string image;
    ASSERT_TRUE(ini.GetString(u"SysLayout", u"Bkg_Image", image));
    // The picture is stored relative to the theme file and turned into a full device path only on
    // reading, so a theme does not depend on where its picture came from.
    EXPECT_EQ(image, u".\\dark.jpg");
    // One section with ten keys: a theme holds the style and none of the other settings.
    EXPECT_EQ(ini.Sections().size(), 1u);
    EXPECT_EQ(ini.Sections().begin()->second.size(), 10u);

    LayoutStyle loaded;
    ASSERT_TRUE(store.ReadThemeFile(ThemeFile("Night").c_str(), loaded));
    EXPECT_EQ(loaded.background.image, folder.Device("Themes/Night/dark.jpg"));
    EXPECT_TRUE(loaded.background.useImage);
    EXPECT_EQ(loaded.font.size, 22);
    EXPECT_EQ(loaded.font.face, style.font.face);
    EXPECT_TRUE(loaded.font.colour == style.font.colour);

    // Saving the loaded theme again copies its picture onto itself and rewrites the file.
    loaded.font.size = 30;
    ASSERT_TRUE(SaveTheme(fileSystem, store, loaded, u"Night"));
    EXPECT_EQ(folder.Read("Themes/Night/dark.jpg"), "JPEG bytes");
    LayoutStyle again;
    store.ReadThemeFile(ThemeFile("Night").c_str(), again);
    EXPECT_EQ(again.font.size, 30);

    // Over an existing theme the picture copy is replaced.
    style.background.SetImage(Picture("other/dark.jpg", "new picture"));
    ASSERT_TRUE(SaveTheme(fileSystem, store, style, u"Night"));
    EXPECT_EQ(folder.Read("Themes/Night/dark.jpg"), "new picture");
}

TEST_F(Themes, WithoutAPictureThePathIsKeptAsItWas) {
    LayoutStyle style;
    style.background.image = u"\\somewhere\\unused.png";
    ASSERT_TRUE(SaveTheme(fileSystem, store, style, u"Plain"));
    LayoutStyle loaded;
    // Starts switched on, so that the expected false can only come from the file.
    loaded.background.useImage = true;
    store.ReadThemeFile(ThemeFile("Plain").c_str(), loaded);
    EXPECT_FALSE(loaded.background.useImage);
    EXPECT_TRUE(loaded.background.image.empty());  // not read while unused
    CIniFile ini;
    ini.Load(ThemeFile("Plain").c_str());
    std::u16string image;
    ini.GetString(u"SysLayout", u"Bkg_Image", image);
    EXPECT_EQ(image, u"\\somewhere\\unused.png");
}

TEST_F(Themes, AThemeHoldingOnlyASizeChangesOnlyTheSize) {
    folder.WriteUtf16("Themes/Big/Theme.qmt", u"\r\n[SysLayout]\r\nFont_Size=20\r\n");
    LayoutStyle style;
    style.font.face = u"Face";
    style.font.gap = 9;
    style.background.SetImage(u"\\keep.jpg");
    LayoutStyle before = style;
    ASSERT_TRUE(store.ReadThemeFile(ThemeFile("Big").c_str(), style));
    EXPECT_EQ(style.font.size, 20);
    style.font.size = before.font.size;
    EXPECT_EQ(style.font.face, before.font.face);
    EXPECT_EQ(style.font.gap, before.font.gap);
    EXPECT_EQ(style.background.image, before.background.image);

    // Unlike a missing settings file, a missing theme file is reported as a failure.
    EXPECT_FALSE(store.ReadThemeFile(ThemeFile("Missing").c_str(), style));
}

TEST_F(Themes, ThemeValuesAreHeldToRangeToo) {
    folder.WriteUtf16("Themes/Bad/Theme.qmt", u"\r\n[SysLayout]\r\nFont_Size=0\r\nFont_Gap=1000\r\nFont_ClearType=9\r\n");
    LayoutStyle style;
    ASSERT_TRUE(store.ReadThemeFile(ThemeFile("Bad").c_str(), style));
    EXPECT_EQ(style.font.size, 8);
    EXPECT_EQ(style.font.gap, 30);
    EXPECT_EQ(style.font.quality, 1);

    // Whatever a damaged file holds, the style keeps to the same ranges.
    for (const std::string& bytes : {std::string(), std::string("\xFF\xFE\x00", 3), std::string(4000, '\x5B')}) {
        folder.Write("Themes/Bad/Theme.qmt", bytes);
        LayoutStyle damaged;
        EXPECT_TRUE(store.ReadThemeFile(ThemeFile("Bad").c_str(), damaged));
        // No Font_Size could be read, so the size is the default of 16; a damaged file still reads
        // as true, unlike a missing one.
        EXPECT_EQ(damaged.font.size, 16);
    }
}

TEST_F(Themes, NamesThatAreNoSingleFolderAreRefused) {
    const char16_t* refused[] = {u"", u".", u"..", u"a\\b", u"a/b", u"..\\x", u"c:", u"*", u"a?", u"\"q\"",
                                 u"<", u">", u"a|b", u"tab\there", u"line\nbreak", u"\x7f"};
    LayoutStyle style;
    for (auto name : refused) {
        EXPECT_FALSE(IsValidThemeName(name)) << Utf16ToUtf8(name);
        EXPECT_FALSE(SaveTheme(fileSystem, store, style, name)) << Utf16ToUtf8(name);
    }
    EXPECT_FALSE(IsValidThemeName(nullptr));
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, nullptr));
    // Nothing was made anywhere: only the empty "\Themes".
    EXPECT_TRUE(fs::is_empty(folder.Host("Themes")));
    EXPECT_FALSE(fs::exists(folder.Host("x")));

    // Only the exact names . and .. are refused for their dots; three dots, inner dots, spaces and
    // non-ASCII letters pass.
    for (auto name : {u"夜间 模式", u"a.b", u"...", u"-", u"Theme 1"}) {
        EXPECT_TRUE(SaveTheme(fileSystem, store, style, name)) << Utf16ToUtf8(name);
    }
}

TEST_F(Themes, NamesThatMakeThePathsTooLongAreRefused) {
    std::u16string themes = folder.Device("Themes");
    // The longest name that fits: the limit less the Themes path, one separator and the 10
    // characters of \Theme.qmt. A name of this length makes a path of exactly kMaxThemePathChars,
    // and one more is refused.
    size_t room = kMaxThemePathChars - themes.size() - 1 - std::u16string(u"\\Theme.qmt").size();
    LayoutStyle style;
    std::u16string longest(room, u'n');
    EXPECT_TRUE(SaveTheme(fileSystem, store, style, longest.c_str()));
    std::u16string tooLong(room + 1, u'n');
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, tooLong.c_str()));
    std::u16string path;
    EXPECT_FALSE(GetThemeFolderPath(fileSystem, path, tooLong.c_str()));
    EXPECT_TRUE(path.empty());

    // A picture whose copy would not fit beside the theme file.
    style.background.SetImage(Picture("a-rather-long-picture-name.jpg", "x"));
    // Theme.qmt now has 10 characters to spare, but the picture's name is 30 characters against
    // its 9, so the copy's path would run 11 over the limit.
    std::u16string name(room - 10, u'n');
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, name.c_str()));
}

TEST_F(Themes, FailuresAreReported) {
    LayoutStyle style;
    style.background.SetImage(u"\\Storage Card\\");  // no file name
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, u"NoName"));
    // No theme file is left when the picture cannot be copied, so no theme points at a picture it
    // lacks.
    EXPECT_FALSE(fs::exists(folder.Host("Themes/NoName/Theme.qmt")));

    style.background.SetImage(u"\\Storage Card\\missing.jpg");
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, u"NoPicture"));
    EXPECT_FALSE(fs::exists(folder.Host("Themes/NoPicture/Theme.qmt")));

    // Takes the picture out of play, so that the failures below come from the folder or file in
    // the way.
    style.background.useImage = false;
    fs::create_directories(folder.Host("Themes/Blocked/Theme.qmt"));  // a folder in the file's place
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, u"Blocked"));

    folder.Write("Themes/IsAFile", "");
    EXPECT_FALSE(SaveTheme(fileSystem, store, style, u"IsAFile"));
    std::u16string path;
    EXPECT_FALSE(GetThemeFolderPath(fileSystem, path, u"IsAFile"));
    // The path is filled in although the call fails; for a name that is too long it stays empty.
    EXPECT_EQ(path, folder.Device("Themes") + u"\\IsAFile");
}

TEST_F(Themes, MissingThemesFolderIsCreated) {
    fs::remove_all(folder.Host("Themes"));
    LayoutStyle style;
    EXPECT_TRUE(SaveTheme(fileSystem, store, style, u"First"));
    EXPECT_TRUE(fs::exists(folder.Host("Themes/First/Theme.qmt")));
}

TEST_F(Themes, QuotesInAThemeSurvive) {
    LayoutStyle style;
    // The value begins and ends with a quote. A reader that strips one outer pair, as the Windows
    // profile functions do, would lose both.
    style.font.face = u"\"Odd\" \"Face\"";
    ASSERT_TRUE(SaveTheme(fileSystem, store, style, u"Quoted"));
    LayoutStyle loaded;
    store.ReadThemeFile(ThemeFile("Quoted").c_str(), loaded);
    EXPECT_EQ(loaded.font.face, style.font.face);
}

}  // namespace
