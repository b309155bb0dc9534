/*
 * Checks the rules of the interface styles: which picture and colour each element gets, how
 * toolbar and file type icons are found, and when pictures, the menu banner and the page sound are
 * read. Most tests make a style directly and look at its public fields, comparing pointers to
 * prove that an accessor gives the very element meant. Files that a style reads are written into
 * the fixture's program folder first, and are then changed or damaged to show whether the style
 * reads them again. The current style, the device log and the registered resources outlive a
 * single style object, so the tests that use them take care of that state themselves.
 */
#include <gtest/gtest.h>

#include "engine/ProgramFolder.h"
#include "graphics/GifBuilder.h"
#include "graphics/StyleTestSupport.h"
#include "graphics/UIStyleTables.h"
#include "platform/device/DeviceLog.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/win/Resource.h"

using qmtest::MakeBmp;
using qmtest::Rgb;
using qmtest::ScreenSize;

namespace {

// Made anew for each test. Styles are local to the test bodies, so they are gone before these
// members are destroyed.
class UIStyle : public ::testing::Test {
protected:
    qmtest::ComScope com;
    qmtest::ProgramFolder folder;
};

// RECT is a plain Windows struct without an equality operator.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(UIStyle, DefaultsFollowTheScreenSetAndTheStyle) {
    // The caption bar is the element whose classic picture depends on the screen in both number
    // and mode: 1102 stretched on large screens, but the modern 102 tiled on small ones.
    struct Case {
        int width, height;
        int modernCaption, modernMode, classicCaption, classicMode;
    } cases[] = {
        {480, 800, 102, kSkinDrawTile, 1102, kSkinDrawStretch},
        {640, 480, 102, kSkinDrawTile, 1102, kSkinDrawStretch},
        {240, 320, 102, kSkinDrawTile, 102, kSkinDrawTile},
    };
    for (const Case& c : cases) {
        // Set before the styles are made, as their defaults depend on the screen size.
        ScreenSize screen(c.width, c.height);
        CModernUIStyle modern;
        CClassicUIStyle classic;
        EXPECT_EQ(modern.GetCaptionBarImage()->resourceId, c.modernCaption);
        EXPECT_EQ(modern.GetCaptionBarImage()->drawMode, c.modernMode);
        EXPECT_EQ(classic.GetCaptionBarImage()->resourceId, c.classicCaption);
        EXPECT_EQ(classic.GetCaptionBarImage()->drawMode, c.classicMode);
        // One long side is enough for the large set: 480 x 800 passes by its height and 640 x 480
        // by its width, while 240 x 320 has neither.
        bool large = c.width >= 640 || c.height >= 640;
        EXPECT_EQ(modern.GetSwitchOnImage()->resourceId, large ? 100 : 200);
        EXPECT_EQ(classic.GetSwitchOnImage()->resourceId, large ? 1100 : 1200);
        EXPECT_TRUE(Same(modern.GetProgressBackImage()->centre, large ? RECT{9, 9, 14, 11} : RECT{4, 4, 9, 6}));
        EXPECT_TRUE(modern.GetProgressBackImage()->transparent);
        EXPECT_FALSE(classic.GetTaskBarImage()->transparent);
        EXPECT_TRUE(Same(classic.GetPopupBlueButtonImage()->centre, RECT{12, 12, 17, 55}));
        EXPECT_TRUE(classic.GetToolbarSeparatorImage()->IsEmpty());
        // The same rule for a picture number used outside the styles: unchanged on a large screen,
        // 100 higher on a small one.
        EXPECT_EQ(ScreenResId(152), large ? 152 : 252);
    }
}

// A typo in the table shows as a pair that breaks the rule of the screen sets: the
// small-screen picture is the large one + 100, or the same picture.
TEST_F(UIStyle, SmallScreenPicturesAreTheLargeOnesPlus100) {
    for (const UIElementDefaults& row : kUIElementDefaults) {
        for (const SkinPictureSet* set : {&row.modern, &row.classic}) {
            int large = set->large.resourceId, small = set->small.resourceId;
            // The one exception to the rule: its pictures are 1102 and 102, and its drawing modes
            // differ as well.
            bool classicCaption = set == &row.classic && row.element == kElementCaptionBar;
            if (!classicCaption) {
                EXPECT_TRUE(small == large || small == large + 100) << row.element;
            }
            // Works in both directions: the two modes must be equal for every other row and must
            // differ for the classic caption bar.
            EXPECT_EQ(set->large.drawMode == set->small.drawMode, !classicCaption) << row.element;
        }
        // Compares addresses, so an element listed twice fails as well: the search can give only
        // one of the two rows.
        EXPECT_EQ(FindElementDefaults(row.element), &row);
    }
    // Single toolbar icons are squares of a strip and have no row of their own in the table.
    EXPECT_EQ(FindElementDefaults(kElementFirstToolbarIcon), nullptr);
    EXPECT_EQ(FindElementDefaults(kElementNone), nullptr);
}

TEST_F(UIStyle, AccessorsGiveTheirElementsAndColours) {
    CModernUIStyle s;
    using Element = CSkinElement* (CUIStyle::*)();
    // The numbers are indexes into the style's elements. They are written out rather than taken
    // from the constants, so a renumbered constant shows up here.
    const std::pair<Element, int> elements[] = {
        {&CUIStyle::GetSwitchOnImage, 0},          {&CUIStyle::GetSwitchOffImage, 1},
        {&CUIStyle::GetCaptionBarImage, 2},        {&CUIStyle::GetProgressBackImage, 3},
        {&CUIStyle::GetProgressFrontImage, 4},     {&CUIStyle::GetTextToolbarImage, 5},
        {&CUIStyle::GetTextToolbarHighlightImage, 6}, {&CUIStyle::GetOptionButtonImage, 7},
        {&CUIStyle::GetListHighlightImage, 8},     {&CUIStyle::GetEditBoxImage, 9},
        {&CUIStyle::GetMessageBoxImage, 10},       {&CUIStyle::GetPreviewFrameImage, 11},
        {&CUIStyle::GetPopupMenuImage, 12},        {&CUIStyle::GetPopupMenuHeadImage, 13},
        {&CUIStyle::GetPopupBlueButtonImage, 14},  {&CUIStyle::GetPopupBlackButtonImage, 15},
        {&CUIStyle::GetPopupGreenButtonImage, 16}, {&CUIStyle::GetWelcomeImage, 17},
        {&CUIStyle::GetTaskBarImage, 18},          {&CUIStyle::GetTaskBarHighlightImage, 19},
        {&CUIStyle::GetReaderToolbarImage, 20},    {&CUIStyle::GetToolbarSeparatorImage, 21},
        {&CUIStyle::GetToolbarIconStrip, 22},      {&CUIStyle::GetToolbarPressedIconStrip, 23},
        {&CUIStyle::GetPictureToolbarIconStrip, 24}, {&CUIStyle::GetThemeIcon, 99},
        {&CUIStyle::GetFontIcon, 100},             {&CUIStyle::GetBookmarkIcon, 101},
    };
    // Equal addresses are needed, since two different elements could hold the same picture.
    for (auto [get, id] : elements) EXPECT_EQ((s.*get)(), &s.elements[id]) << id;
    EXPECT_TRUE(s.defaultsBuilt);

    using Colour = RGBColour (CUIStyle::*)();
    const std::pair<Colour, int> colours[] = {
        {&CUIStyle::GetSettingsBackColour, 0},          {&CUIStyle::GetCaptionTextColour, 1},
        {&CUIStyle::GetSettingsArrowColour, 2},         {&CUIStyle::GetPopupMenuTextColour, 3},
        {&CUIStyle::GetSettingsHighlightTextColour, 6}, {&CUIStyle::GetSettingsTextColour, 7},
        {&CUIStyle::GetSettingsDisabledTextColour, 8},  {&CUIStyle::GetSettingsDescriptionTextColour, 9},
        {&CUIStyle::GetTextToolbarTextColour, 10},      {&CUIStyle::GetTextToolbarDisabledTextColour, 11},
        {&CUIStyle::GetTextToolbarHighlightTextColour, 12}, {&CUIStyle::GetTaskBarHighlightTextColour, 13},
        {&CUIStyle::GetTaskBarPercentTextColour, 14},   {&CUIStyle::GetTaskBarTitleTextColour, 15},
        {&CUIStyle::GetTaskBarTimeTextColour, 16},      {&CUIStyle::GetMessageBoxTextColour, 17},
        {&CUIStyle::GetMessageBoxButtonTextColour, 18},
    };
    // Gives every colour its own value, because defaults may repeat and would hide an accessor
    // that reads the wrong one. Colour 7, for example, becomes 7, 14, 21.
    for (int i = 0; i < kUIColourCount; ++i) s.colours[i] = RGBColour{BYTE(i), BYTE(2 * i), BYTE(3 * i), 0};
    for (auto [get, id] : colours) EXPECT_EQ((s.*get)(), s.colours[id]) << id;
    // The separator has two colours chosen by an argument, so its accessor does not fit the table
    // above; 0 gives colour 4 and 1 gives colour 5.
    EXPECT_EQ(s.GetSeparatorColour(0), s.colours[4]);
    EXPECT_EQ(s.GetSeparatorColour(1), s.colours[5]);
}

TEST_F(UIStyle, ColourDefaultsAreTheSameInBothStyles) {
    CModernUIStyle modern;
    CClassicUIStyle classic;
    for (CUIStyle* s : std::initializer_list<CUIStyle*>{&modern, &classic}) {
        EXPECT_EQ(s->GetSeparatorColour(0), (RGBColour{202, 202, 202, 0}));
        EXPECT_EQ(s->GetSeparatorColour(1), (RGBColour{253, 253, 253, 0}));
        EXPECT_EQ(s->GetSettingsBackColour(), (RGBColour{239, 239, 239, 0}));
        EXPECT_EQ(s->GetTaskBarHighlightTextColour(), (RGBColour{88, 88, 98, 0}));
    }
    // The values above pin down a few colours; this loop compares all the others between the two
    // styles.
    for (int i = 0; i < kUIColourCount; ++i) EXPECT_EQ(modern.colours[i], classic.colours[i]);
}

TEST_F(UIStyle, ToolbarIconsAreSquaresOfTheStrips) {
    CModernUIStyle s;
    // Squares do not simply follow the command numbers. Command 122 has square 8, but 132 takes
    // square 9 and 123 comes after it with 10; 135 follows 127 because the commands between have
    // no square there. From 139 on the count starts again at 0 in the picture toolbar's strips.
    struct Case {
        int command, square;
        CSkinElement* strip;
        CSkinElement* pressedStrip;
    } cases[] = {
        {114, 0, &s.elements[22], &s.elements[23]},  {122, 8, &s.elements[22], &s.elements[23]},
        {132, 9, &s.elements[22], &s.elements[23]},  {123, 10, &s.elements[22], &s.elements[23]},
        {127, 14, &s.elements[22], &s.elements[23]}, {135, 15, &s.elements[22], &s.elements[23]},
        {138, 18, &s.elements[22], &s.elements[23]}, {139, 0, &s.elements[24], &s.elements[25]},
        {142, 3, &s.elements[24], &s.elements[25]},
    };
    for (const Case& c : cases) {
        CSkinElement* icon = s.GetToolbarIcon(c.command);
        CSkinElement* pressed = s.GetToolbarPressedIcon(c.command);
        // Icons lie at the command less 88 and pressed icons 30 places further on: command 114 has
        // elements 26 and 56, command 142 has 54 and 84.
        EXPECT_EQ(icon, &s.elements[c.command - 88]);
        EXPECT_EQ(pressed, &s.elements[c.command - 58]);
        EXPECT_EQ(icon->iconIndex, c.square) << c.command;
        EXPECT_EQ(pressed->iconIndex, c.square) << c.command;
        // The icon refers to the image inside the strip's element and holds no copy, so a strip
        // replaced by a skin reaches all its icons.
        EXPECT_EQ(icon->strip, &c.strip->image) << c.command;
        EXPECT_EQ(pressed->strip, &c.pressedStrip->image) << c.command;
    }
    // These numbers lie within the toolbar's range but have no square, so their elements are
    // neither an icon nor a picture.
    for (int command : {128, 129, 130, 131, 133, 134, 143}) {
        EXPECT_FALSE(s.GetToolbarIcon(command)->IsIcon()) << command;
        EXPECT_TRUE(s.GetToolbarIcon(command)->IsEmpty()) << command;
    }
    // Numbers just outside the range, and a negative one, give the shared empty element. Callers
    // get a pointer they can use in every case.
    for (int command : {113, 144, -1}) {
        EXPECT_EQ(s.GetToolbarIcon(command), &s.elements[kElementNone]);
        EXPECT_EQ(s.GetToolbarPressedIcon(command), &s.elements[kElementNone]);
    }
}

TEST_F(UIStyle, IconsDrawTheirSquareOfTheStrip) {
    // Six squares of 4 x 4, square i in grey 40 i; a skin puts it in for the built-in strip.
    std::u16string strip = folder.Device("strip.bmp");
    // Whole-number division gives the square: x = 21 is in square 21 / 4 = 5, which has grey 200.
    folder.Write("strip.bmp", MakeBmp(24, 4, [](int x, int) { return Rgb(40 * (x / 4), 40 * (x / 4), 40 * (x / 4)); }));
    folder.WriteUtf16("Skin.qms", u"\r\n[阅读界面工具栏图标]\r\n图片路径=.\\strip.bmp\r\n是否透明=1\r\n");
    CExternalUIStyle s;
    ASSERT_TRUE(s.LoadSkinFile(folder.Device("Skin.qms").c_str()));
    qmtest::TestSurface surface(8, 8);
    for (auto [command, square] : {std::pair{114, 0}, {119, 5}}) {
        // Square 0 is black, so the surface starts in another colour; otherwise an icon that drew
        // nothing could pass.
        surface.Fill(0x123456);
        ASSERT_TRUE(s.GetToolbarIcon(command)->Draw(surface.dc(), RECT{0, 0, 8, 8})) << command;
        EXPECT_EQ(surface.At(4, 4), Rgb(40 * square, 40 * square, 40 * square)) << command;
    }
    // Squares past the strip's end draw nothing visible.
    surface.Fill(0x123456);
    // Command 132 is square 9, which would start at x = 36 in a strip only 24 wide. The result of
    // Draw is left unchecked; what counts is that the surface keeps its colour.
    s.GetToolbarIcon(132)->Draw(surface.dc(), RECT{0, 0, 8, 8});
    EXPECT_EQ(surface.At(4, 4), 0x123456u);
}

TEST_F(UIStyle, FileTypeIcons) {
    CModernUIStyle s;
    // Upper and lower case count as the same, but the whole text has to match: "TX" and "TXT "
    // with a space both get 102, the icon for unknown types, as does an empty extension.
    const std::pair<const WCHAR*, int> cases[] = {
        {u"DIR_UP", 98}, {u"dir", 86}, {u"TXT", 87}, {u"fb2", 95}, {u"UMD", 88}, {u"chm", 89},
        {u"htm", 90},    {u"XML", 90}, {u"xhtml", 90}, {u"HTML", 90}, {u"EPUB", 96}, {u"zip", 91},
        {u"RAR", 97},    {u"pdf", 92}, {u"PDB", 93}, {u"jpg", 94}, {u"cbr", 94}, {u"QMA", 94},
        {u"pic", 94},    {u"qmt", 99}, {u"TTF", 100}, {u"bm", 101}, {u"DOC", 102}, {u"", 102},
        {u"TX", 102},    {u"TXT ", 102},
    };
    for (auto [extension, element] : cases) {
        EXPECT_EQ(CUIStyle::GetFileTypeIconId(extension), element) << element;
        EXPECT_EQ(s.GetFileTypeIcon(extension), &s.elements[element]) << element;
    }
    // A null extension is not an unknown type: it gives no element at all, where an empty one
    // gives 102.
    EXPECT_EQ(CUIStyle::GetFileTypeIconId(nullptr), kElementNone);
    EXPECT_EQ(s.GetFileTypeIcon(nullptr), &s.elements[kElementNone]);
}

TEST_F(UIStyle, ElementsLoadOnFirstUseAndByNumber) {
    // Static, so the picture's bytes and its entry last as long as the program and not just for
    // this test.
    static const std::string picture = MakeBmp(6, 3, [](int, int) { return Rgb(10, 200, 30); });
    static const ResourceEntry entry{u"GIF", 9001, picture.data(), picture.size()};
    // The comma expression makes the registration part of a static's initial value, so it runs
    // once even when the test is repeated in the same process.
    static bool registered = (RegisterResources(&entry, 1), true);
    (void)registered;
    CModernUIStyle s;
    SkinElementDesc d;
    d.resourceId = 9001;
    CSkinElement* e = s.SetElement(&s.elements[kElementWelcome], d);
    EXPECT_TRUE(e->IsLoaded());
    EXPECT_TRUE(e->image.cached);  // opaque: pre-rendered
    EXPECT_EQ(s.GetElementById(kElementWelcome), e);
    // The number for no element, a negative one and one past the end all lead to the same empty
    // element, never outside the array.
    EXPECT_EQ(s.GetElementById(kElementNone), &s.elements[kElementNone]);
    EXPECT_EQ(s.GetElementById(-1), &s.elements[kElementNone]);
    EXPECT_EQ(s.GetElementById(500), &s.elements[kElementNone]);
    // A missing built-in picture leaves the element unloaded; it draws nothing.
    d.resourceId = 9002;
    e = s.SetElement(e, d);
    EXPECT_FALSE(e->IsLoaded());
    qmtest::TestSurface surface(4, 4);
    EXPECT_FALSE(e->Draw(surface.dc(), RECT{0, 0, 4, 4}));
    // The shared empty element must stay empty after all this, since every failed lookup hands it
    // out.
    EXPECT_TRUE(s.elements[kElementNone].IsEmpty());
}

TEST_F(UIStyle, CreateUIStyleReplacesTheCurrentStyle) {
    // The current style belongs to the whole program, so a change left behind here would reach the
    // tests that follow. Declared first, this object is the last to go.
    qmtest::CurrentStyleScope restore;
    CreateUIStyle(kUIStyleModern, nullptr);
    CUIStyle* modern = GetCurrentUIStyle();
    CreateUIStyle(kUIStyleModern, nullptr);
    EXPECT_EQ(GetCurrentUIStyle(), modern);  // the same built-in type changes nothing
    CreateUIStyle(kUIStyleClassic, nullptr);
    EXPECT_EQ(GetCurrentUIStyleType(), kUIStyleClassic);
    // Compares the names byte by byte as narrow strings. That covers the whole name only because
    // none of these characters contains a zero byte; a Latin letter would end the comparison
    // early.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetCurrentUIStyle()->GetStyleName()),
                 reinterpret_cast<const char*>(u"经典界面风格"));
    // Unknown types are ignored and the classic style set above stays current.
    for (int unknown : {3, -1}) {
        CreateUIStyle(unknown, nullptr);
        EXPECT_EQ(GetCurrentUIStyleType(), kUIStyleClassic);
    }
    // An external style is made anew each time: choosing the file again reads it again.
    folder.WriteUtf16("Skin.qms", u"\r\n[标题栏文字颜色]\r\nRGB=1 2 3\r\n");
    std::u16string skin = folder.Device("Skin.qms");
    CreateUIStyle(kUIStyleSkinFile, skin.c_str());
    EXPECT_EQ(GetCurrentUIStyleType(), kUIStyleSkinFile);
    EXPECT_EQ(GetCurrentUIStyle()->GetSkinFilePath(), skin);
    EXPECT_EQ(GetCurrentUIStyle()->GetCaptionTextColour(), (RGBColour{1, 2, 3, 0}));
    folder.WriteUtf16("Skin.qms", u"\r\n[标题栏文字颜色]\r\nRGB=4 5 6\r\n");
    // Same type and same path as before, so only a new reading of the file can turn the colour
    // from 1 2 3 into 4 5 6.
    CreateUIStyle(kUIStyleSkinFile, skin.c_str());
    EXPECT_EQ(GetCurrentUIStyle()->GetCaptionTextColour(), (RGBColour{4, 5, 6, 0}));
    // A skin that fails keeps the modern defaults, without a path.
    CreateUIStyle(kUIStyleSkinFile, u"\\no\\such\\Skin.qms");
    // The type still says skin file although nothing was loaded; the empty path is what tells the
    // failure apart.
    EXPECT_EQ(GetCurrentUIStyleType(), kUIStyleSkinFile);
    EXPECT_TRUE(GetCurrentUIStyle()->GetSkinFilePath().empty());
    EXPECT_EQ(GetCurrentUIStyle()->GetCaptionTextColour(), (RGBColour{0, 0, 0, 0}));
    EXPECT_EQ(GetCurrentUIStyle()->GetCaptionBarImage()->resourceId, 102);
    // A null path ends the same way as a file that cannot be found.
    CreateUIStyle(kUIStyleSkinFile, nullptr);
    EXPECT_TRUE(GetCurrentUIStyle()->GetSkinFilePath().empty());
}

TEST_F(UIStyle, MenuBannerLoadsFromTheProgramFolderUntilItHasFrames) {
    CModernUIStyle s;
    EXPECT_EQ(s.GetMenuAnimation()->frameCount, 0);  // no file yet: tried again next time
    qmtest::GifFrameSpec f;
    f.width = f.height = 1;
    f.pixels = {1};
    // Two equal frames of one pixel are enough, as only the number of frames is checked.
    folder.Write("Pagewright.dat", qmtest::GifBuilder(1, 1, {0, 0, 0, 9, 9, 9}).Frame(f).Frame(f).Build());
    EXPECT_EQ(s.GetMenuAnimation(), &s.menuBanner);
    EXPECT_EQ(s.menuBanner.frameCount, 2);
    // A second reading of this file could not give two frames, so the count proves that the loaded
    // banner is kept.
    folder.Write("Pagewright.dat", "damaged");
    EXPECT_EQ(s.GetMenuAnimation()->frameCount, 2);  // loaded once, kept
}

// A WAV image of n silent 16-bit mono samples at 8 kHz.
std::string Wav(uint32_t samples) {
    std::string w;
    auto u32 = [&](uint32_t v) {
        // Writes the lowest byte first, the order WAV files use, whatever the machine's own order
        // is.
        for (int i = 0; i < 4; ++i) w += char(v >> (8 * i));
    };
    w += "RIFF";
    // Counts all that follows this field: 36 bytes of header and two for each sample. For 100
    // samples that is 236, and the whole file has 244 bytes.
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    // Two 16-bit fields written as one number: the low half is 1 for plain PCM, the high half 1
    // for one channel.
    u32(1 | 1 << 16);
    u32(8000);
    // Bytes per second: 8000 samples of 2 bytes each.
    u32(16000);
    // Again two fields in one: 2 bytes for each sample frame, and 16 bits per sample in the high
    // half.
    u32(2 | 16 << 16);
    w += "data";
    u32(samples * 2);
    return w + std::string(samples * 2, '\0');
}

TEST_F(UIStyle, PageSoundIsReadOnceAndPlayedFromMemory) {
    // The log is shared by the whole program, and the counts below need to start from zero.
    DeviceLog::Clear();
    {
        CModernUIStyle silent;
        silent.PlayPageSound();
        EXPECT_TRUE(silent.pageSoundFailed);
        // The file appears only after the first attempt has failed. The second call must leave the
        // buffer empty, which shows that the failure is remembered.
        folder.Write("Sound/Page.wav", Wav(100));
        silent.PlayPageSound();  // a missing file is not looked for again
        EXPECT_EQ(silent.pageSound, nullptr);
    }
    // Damaged files stay silent: the player would read as far as the header says.
    for (const std::string& damaged : {std::string("RIFF"), Wav(100).substr(0, 150), std::string("RIFX") + Wav(1).substr(4)}) {
        // Each file breaks in its own way: the first ends after the signature, the second keeps
        // 150 of 244 bytes while its header still promises 200 bytes of samples, and the third is
        // complete but has the wrong signature.
        folder.Write("Sound/Page.wav", damaged);
        CModernUIStyle s;
        s.PlayPageSound();
        EXPECT_TRUE(s.pageSoundFailed);
    }
    // Covers the destructors too: a style that never loaded a sound must not call the player when
    // it goes, or it would cut off a sound that is not its own.
    EXPECT_EQ(DeviceLog::CountOf("PlaySoundW"), 0u);
    folder.Write("Sound/Page.wav", Wav(100));
    {
        // Lives in a block of its own so that its destructor has run before the last count below.
        CModernUIStyle s;
        s.PlayPageSound();
        ASSERT_NE(s.pageSound, nullptr);
        s.PlayPageSound();
        ASSERT_EQ(DeviceLog::CountOf("PlaySoundW"), 2u);
        // Flags 5 are SND_ASYNC (1) and SND_MEMORY (4): the call returns at once and the player
        // reads from the style's buffer. The 244 bytes are the header's 44 and 100 samples of 2.
        EXPECT_EQ(DeviceLog::Entries().back().arguments, "flags=0x5 bytes=244");
    }
    // The style that goes stops the sound that may still be playing from its buffer.
    ASSERT_EQ(DeviceLog::CountOf("PlaySoundW"), 3u);
    // A call without sound data is how PlaySound is told to stop. It has to come before the buffer
    // is freed, as the player may still be reading from it.
    EXPECT_EQ(DeviceLog::Entries().back().arguments, "flags=0x0 bytes=0");
}

}  // namespace
