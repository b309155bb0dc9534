/*
 * Checks how a skin file changes a CExternalUIStyle. Most tests write a small INI text into a
 * temporary program folder, load it, and compare the elements and colours with the built-in
 * defaults, which come from a plain CModernUIStyle. A section that is accepted replaces its
 * element or colour, and one that is refused must leave the default whole. The section readers are
 * also called directly on a CIniFile, to show what they do to the caller's variable.
 */
#include <gtest/gtest.h>

#include "books/IniFile.h"
#include "engine/ProgramFolder.h"
#include "graphics/SkinFile.h"
#include "graphics/StyleTestSupport.h"
#include "platform/gdi/GdiTestSupport.h"

using qmtest::MakeBmp;
using qmtest::Rgb;

namespace {

// Compares the descriptions only, not the loaded pictures, so an element of a loaded style can
// equal one of a style that has loaded nothing.
bool SameDescription(const SkinElementDesc& a, const SkinElementDesc& b) {
    return a.drawMode == b.drawMode && a.transparent == b.transparent && a.resourceId == b.resourceId &&
           a.path == b.path && a.iconIndex == b.iconIndex && a.centre.left == b.centre.left &&
           a.centre.top == b.centre.top && a.centre.right == b.centre.right && a.centre.bottom == b.centre.bottom;
}

class SkinFile : public ::testing::Test {
protected:
    SkinFile() {
        // The size matters to the tests below: a nine-grid centre has to fit into 20 x 10.
        folder.Write("skin/red.bmp", MakeBmp(20, 10, [](int, int) { return Rgb(255, 0, 0); }));
        folder.Write("skin/bad.png", "\x89PNG but not really");
    }
    // The skin file "skin/Skin.qms", loaded into a fresh external style.
    CExternalUIStyle& Load(const std::u16string& text) {
        // The style is fresh only because each test has its own fixture. A second call in one test
        // would load over the first result, so tests with many cases declare a style for each
        // case.
        folder.WriteUtf16("skin/Skin.qms", text);
        loaded = style.LoadSkinFile(folder.Device("skin/Skin.qms").c_str());
        return style;
    }
    // The element as an untouched modern style describes it.
    SkinElementDesc Default(int id) {
        CModernUIStyle modern;
        // Returned by value, because the style and its elements are gone when the function ends.
        return *modern.GetElementById(id);
    }
    std::u16string Red() { return folder.Device("skin/red.bmp"); }

    // Members are destroyed in reverse order, so the style releases its pictures before the folder
    // and the COM scope go.
    qmtest::ComScope com;
    qmtest::ProgramFolder folder;
    CExternalUIStyle style;
    bool loaded = false;
};

TEST_F(SkinFile, OneSectionChangesOneElement) {
    CExternalUIStyle& s = Load(u"\r\n[标题栏背景]\r\n图片路径=.\\red.bmp\r\n");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(s.GetSkinFilePath(), folder.Device("skin/Skin.qms"));
    CSkinElement* caption = s.GetCaptionBarImage();
    EXPECT_EQ(caption->path, Red());
    // The default caption picture is resource 102; taking a path has to clear that id, or the
    // element would still count as a built-in picture.
    EXPECT_EQ(caption->resourceId, 0);
    EXPECT_EQ(caption->drawMode, kSkinDrawStretch);
    EXPECT_FALSE(caption->transparent);
    EXPECT_TRUE(caption->IsLoaded());  // the skin's pictures load with the skin
    EXPECT_TRUE(caption->image.cached);
    // Walks all the other elements to catch a section that spills over onto a neighbour.
    for (int id = 0; id < kUIElementCount; ++id) {
        if (id != kElementCaptionBar) {
            EXPECT_TRUE(SameDescription(*s.GetElementById(id), Default(id))) << id;
        }
    }
    CModernUIStyle modern;
    modern.BuildDefaults();
    for (int i = 0; i < kUIColourCount; ++i) EXPECT_EQ(s.colours[i], modern.colours[i]) << i;
    qmtest::TestSurface surface(5, 5);
    EXPECT_TRUE(caption->Draw(surface.dc(), RECT{0, 0, 5, 5}));
    EXPECT_EQ(surface.At(2, 2), Rgb(255, 0, 0));
}

TEST_F(SkinFile, ImageSections) {
    // With taken false the whole section must be refused, and mode is not looked at. A nine-grid
    // section needs a centre of four numbers separated by blanks, ordered and inside the picture:
    // "3 2 17 11" fails because 11 exceeds the height of 10, while a fifth number is ignored.
    struct Case {
        const char* what;
        std::u16string section;  // of the TXT icon, element 87
        bool taken;
        int mode;
    } cases[] = {
        {"transparent, tiled", u"图片路径=.\\red.bmp\r\n是否透明=1\r\n绘制方式=1\r\n", true, kSkinDrawTile},
        {"mode above 4 is stretched", u"图片路径=.\\red.bmp\r\n绘制方式=7\r\n", true, kSkinDrawStretch},
        {"a mode that is no number is 0", u"图片路径=.\\red.bmp\r\n绘制方式=x\r\n", true, kSkinDrawStretch},
        {"negative mode kept", u"图片路径=.\\red.bmp\r\n绘制方式=-2\r\n", true, -2},
        {"nine-grid with a centre", u"图片路径=.\\red.bmp\r\n绘制方式=4\r\n图片中心区域=3 2 17 8\r\n", true, 4},
        {"centre with spaces and more", u"图片路径=.\\red.bmp\r\n绘制方式=2\r\n图片中心区域=  3  2 17\t8 9\r\n", true, 2},
        {"nine-grid without a centre", u"图片路径=.\\red.bmp\r\n绘制方式=4\r\n", false, 0},
        {"empty centre", u"图片路径=.\\red.bmp\r\n绘制方式=3\r\n图片中心区域=\r\n", false, 0},
        {"three numbers", u"图片路径=.\\red.bmp\r\n绘制方式=3\r\n图片中心区域=3 2 17\r\n", false, 0},
        {"commas", u"图片路径=.\\red.bmp\r\n绘制方式=3\r\n图片中心区域=3,2,17,8\r\n", false, 0},
        {"inverted centre", u"图片路径=.\\red.bmp\r\n绘制方式=4\r\n图片中心区域=17 2 3 8\r\n", false, 0},
        {"centre outside the picture", u"图片路径=.\\red.bmp\r\n绘制方式=4\r\n图片中心区域=3 2 17 11\r\n", false, 0},
        {"negative centre", u"图片路径=.\\red.bmp\r\n绘制方式=4\r\n图片中心区域=-1 2 17 8\r\n", false, 0},
        {"no picture", u"是否透明=1\r\n", false, 0},
        {"picture that does not decode", u"图片路径=.\\bad.png\r\n", false, 0},
        {"picture that is not there", u"图片路径=.\\none.bmp\r\n", false, 0},
    };
    for (const Case& c : cases) {
        // Section names match whatever their letter case.
        CExternalUIStyle fresh;
        folder.WriteUtf16("skin/Skin.qms", u"\r\n[txt格式图标]\r\n" + c.section);
        // The result speaks for the file, not for its sections: it is true even where the only
        // section is refused.
        ASSERT_TRUE(fresh.LoadSkinFile(folder.Device("skin/Skin.qms").c_str())) << c.what;
        CSkinElement* icon = fresh.GetFileTypeIcon(u"TXT");
        if (!c.taken) {
            // Kept, and still drawable: the default was not lost to a bad picture.
            EXPECT_TRUE(SameDescription(*icon, Default(kElementTxtIcon))) << c.what;
            continue;
        }
        EXPECT_EQ(icon->path, Red()) << c.what;
        EXPECT_EQ(icon->drawMode, c.mode) << c.what;
        EXPECT_TRUE(icon->IsLoaded()) << c.what;
    }
}

TEST_F(SkinFile, NineGridCentreIsTaken) {
    // The four numbers are left, top, right and bottom, in that order.
    CExternalUIStyle& s = Load(u"\r\n[消息提示框背景]\r\n图片路径=.\\red.bmp\r\n绘制方式=2\r\n图片中心区域=3 2 17 8\r\n");
    const RECT& c = s.GetMessageBoxImage()->centre;
    EXPECT_EQ(c.left, 3);
    EXPECT_EQ(c.top, 2);
    EXPECT_EQ(c.right, 17);
    EXPECT_EQ(c.bottom, 8);
    qmtest::TestSurface surface(40, 30);
    EXPECT_TRUE(s.GetMessageBoxImage()->Draw(surface.dc(), RECT{0, 0, 40, 30}));
    // The last pixel of the 40 x 30 target, reached only if the 20 x 10 picture is enlarged to
    // fill it.
    EXPECT_EQ(surface.At(39, 29), Rgb(255, 0, 0));
}

TEST_F(SkinFile, ColourSections) {
    // Three leading numbers are enough and what follows them is ignored; with fewer the default
    // colour stays.
    struct Case {
        std::u16string value;
        bool taken;
        RGBColour colour;
    } cases[] = {
        {u"255 0 0", true, {255, 0, 0, 0}},
        {u"256 0 0", true, {0, 0, 0, 0}},      // each value keeps its low eight bits
        {u"-1 1 2", true, {255, 1, 2, 0}},
        {u" 10\t20 30 x", true, {10, 20, 30, 0}},
        {u"255 0", false, {}},
        {u"", false, {}},
        {u"red", false, {}},
    };
    for (const Case& c : cases) {
        CExternalUIStyle fresh;
        // Sections count from 1 and GetSeparatorColour from 0, so the section ending in 2 sets
        // index 1. Index 0 is checked as well, to show that it keeps its own default.
        folder.WriteUtf16("skin/Skin.qms", u"\r\n[设置窗口分隔栏颜色2]\r\nRGB=" + c.value + u"\r\n");
        ASSERT_TRUE(fresh.LoadSkinFile(folder.Device("skin/Skin.qms").c_str()));
        RGBColour expected = c.taken ? c.colour : RGBColour{253, 253, 253, 0};
        EXPECT_EQ(fresh.GetSeparatorColour(1), expected) << std::string(c.value.begin(), c.value.end());
        EXPECT_EQ(fresh.GetSeparatorColour(0), (RGBColour{202, 202, 202, 0}));
    }
    CIniFile ini;
    RGBColour untouched{1, 2, 3, 4};
    // The section is missing from the empty file, so the colour must come back as it went in, down
    // to its fourth byte.
    EXPECT_FALSE(ReadSkinColour(ini, u"弹出菜单文字颜色", untouched));
    EXPECT_EQ(untouched, (RGBColour{1, 2, 3, 4}));
}

TEST_F(SkinFile, PathsAbsoluteAndRelative) {
    std::u16string absolute = Red();
    CExternalUIStyle& s = Load(u"\r\n[书签图标]\r\n图片路径=" + absolute + u"\r\n\r\n[字体图标]\r\n图片路径=.\\..\\skin\\red.bmp\r\n");
    EXPECT_EQ(s.GetBookmarkIcon()->path, absolute);
    EXPECT_TRUE(s.GetBookmarkIcon()->IsLoaded());
    // Only the leading dot is replaced, by the skin file's folder; the ".." after it stays in the
    // stored path and is left for the file system to resolve.
    EXPECT_EQ(s.GetFontIcon()->path, folder.Device("skin") + u"\\..\\skin\\red.bmp");
    EXPECT_TRUE(s.GetFontIcon()->IsLoaded());
}

TEST_F(SkinFile, FilesThatDoNotLoadLeaveTheDefaults) {
    // The cast gives nullptr the pointer type of the literals; without it the braced list would
    // have no single element type.
    for (const WCHAR* path : {static_cast<const WCHAR*>(nullptr), u"", u"\\no\\such\\Skin.qms"}) {
        CExternalUIStyle s;
        EXPECT_FALSE(s.LoadSkinFile(path));
        EXPECT_TRUE(s.GetSkinFilePath().empty());
        // The caption still has its built-in picture, so a failed load has not emptied the
        // elements.
        EXPECT_EQ(s.GetCaptionBarImage()->resourceId, 102);
    }
    // A folder is there but does not load as a file.
    CExternalUIStyle s;
    EXPECT_FALSE(s.LoadSkinFile(folder.Device("skin").c_str()));
    // Unknown sections and an empty file are read without effect.
    CExternalUIStyle& empty = Load(u"\r\n[不认识的区]\r\n图片路径=.\\red.bmp\r\n");
    EXPECT_TRUE(loaded);
    for (int id = 0; id < kUIElementCount; ++id)
        EXPECT_TRUE(SameDescription(*empty.GetElementById(id), Default(id))) << id;
}

TEST_F(SkinFile, ReadImageElementResetsTheDescription) {
    folder.WriteUtf16("x.ini", u"\r\n[a]\r\n图片路径=.\\p.bmp\r\n\r\n[b]\r\n是否透明=1\r\n");
    CIniFile ini;
    ASSERT_TRUE(ini.Load(folder.Device("x.ini").c_str()));
    SkinElementDesc d;
    // Values that differ from the defaults, so that the checks below can tell a reset field from
    // one never touched.
    d.resourceId = 5;
    d.iconIndex = 3;
    d.drawMode = 2;
    // Nothing here creates p.bmp, yet the call succeeds: it reads the description and does not
    // look for the picture.
    EXPECT_TRUE(ReadSkinImageElement(ini, u"a", d, u"\\Skins\\Blue"));
    EXPECT_EQ(d.path, u"\\Skins\\Blue\\p.bmp");
    EXPECT_EQ(d.resourceId, 0);
    EXPECT_EQ(d.iconIndex, -1);
    EXPECT_EQ(d.drawMode, kSkinDrawStretch);
    // Section b has no path, so the call fails, but d has already been changed: the path from
    // section a is gone and the transparency is read. A caller that must keep its old description
    // on failure has to pass a copy.
    EXPECT_FALSE(ReadSkinImageElement(ini, u"b", d, u"\\Skins\\Blue"));
    EXPECT_TRUE(d.transparent);
    EXPECT_TRUE(d.path.empty());
}

}  // namespace
