/*
 * Follows the current interface style through the settings file and back. A settings file naming a
 * skin is loaded through the provider's store, which must make that skin current; the style is
 * then switched and saved, and the file is read again with a separate reader. At the end the style
 * selector is checked against the same current style.
 */
#include "engine/CurrentUIStyleSelector.h"

#include <gtest/gtest.h>

#include "books/IniFile.h"
#include "engine/LocalFileProvider.h"
#include "engine/ProgramFolder.h"
#include "engine/SettingsStore.h"
#include "graphics/StyleTestSupport.h"

namespace {

// The program's own store: what the settings file says becomes the current style, and
// the current style is what is written back.
TEST(CurrentUIStyleSelector, TheSettingsStoreReadsAndWritesTheCurrentStyle) {
    qmtest::ComScope com;
    qmtest::ProgramFolder folder;
    qmtest::CurrentStyleScope restore;
    folder.WriteUtf16("Skin.qms", u"\r\n[标题栏文字颜色]\r\nRGB=9 8 7\r\n");
    // The settings need the skin's full device path, so the skin is written first.
    std::u16string skin = folder.Device("Skin.qms");
    folder.WriteUtf16("PagewrightSet.ini", u"\r\n[GlobSetting]\r\nRenderStyleType=0\r\nRenderStylePath=" + skin + u"\r\n");
    {
        CLocalFileProvider provider;
        ReadingSettings settings;
        ASSERT_TRUE(provider.GetSettingsStore()->LoadSettings(settings));
        EXPECT_EQ(GetCurrentUIStyleType(), kUIStyleSkinFile);
        // The colour 9, 8, 7 stands in the skin file alone, so this shows the file was really
        // read.
        EXPECT_EQ(GetCurrentUIStyle()->GetCaptionTextColour(), (RGBColour{9, 8, 7, 0}));
        // The settings object is not touched, so the type saved below has to come from the current
        // style.
        CreateUIStyle(kUIStyleClassic, nullptr);  // as the style page does
        ASSERT_TRUE(provider.GetSettingsStore()->SaveSettings(settings));
        ASSERT_TRUE(provider.GetSettingsStore()->FlushIniFiles());
    }
    CIniFile written;
    ASSERT_TRUE(written.Load(folder.Device("PagewrightSet.ini").c_str()));
    std::u16string type, path;
    written.GetString(u"GlobSetting", u"RenderStyleType", type);
    written.GetString(u"GlobSetting", u"RenderStylePath", path);
    // The skin's type was 0 in the file; classic is stored as 1, and the old skin path must be
    // gone.
    EXPECT_EQ(type, u"1");
    EXPECT_EQ(path, u"");

    UIStyleChoice choice = GetCurrentUIStyleSelector()->GetCurrentStyle();
    EXPECT_EQ(choice.type, kUIStyleClassic);
    GetCurrentUIStyleSelector()->SelectStyle(kUIStyleSkinFile, skin.c_str());
    choice = GetCurrentUIStyleSelector()->GetCurrentStyle();
    EXPECT_EQ(choice.type, kUIStyleSkinFile);
    EXPECT_EQ(choice.skinPath, skin);
}

}  // namespace
