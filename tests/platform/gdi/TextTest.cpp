/*
 * Checks text drawing, measuring, DrawTextW layout and font listing by comparing measured sizes
 * with the pixels painted. Most tests pass a font from MakeFont to a TextSurface, which keeps it
 * selected for its lifetime, then measure, draw and look at the ink. Many expected numbers follow
 * from full-width characters being one em wide, so two of them at height -16 measure 32. The check
 * for a missing Chinese font runs in a child process, because font setup happens once per process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/WinFiles.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/WinGdi.h"
#include "support/TempDir.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
const char16_t kChinese[] = u"阅读器中文测试";

// The caller owns the returned font. A negative height sets the em size and a positive one the
// cell height; the escapement counts tenths of a degree.
HFONT MakeFont(const char16_t* face, LONG height, BYTE quality = ANTIALIASED_QUALITY, LONG escapement = 0,
               LONG weight = FW_NORMAL) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    lf.lfEscapement = escapement;
    std::u16string f(face);
    // Only the characters are copied. The zeroed structure supplies the terminator, so a face name
    // must be shorter than LF_FACESIZE.
    std::copy(f.begin(), f.end(), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

// Gives the face actually selected, which differs from the requested one when the font mapper
// falls back.
std::u16string Face(HDC dc) {
    WCHAR name[LF_FACESIZE];
    GetTextFaceW(dc, LF_FACESIZE, name);
    return std::u16string(name);
}

// A white surface with black transparent text in the given font.
struct TextSurface : TestSurface {
    // Takes ownership of the font, so a call can pass MakeFont's result directly. The previously
    // selected object is kept for the destructor.
    TextSurface(int w, int h, HFONT font) : TestSurface(w, h), font_(font) {
        Fill(kWhite);
        old_ = SelectObject(dc(), font);
        SetBkMode(dc(), TRANSPARENT);
        SetTextColor(dc(), RGB(0, 0, 0));
    }
    ~TextSurface() {
        // The font is deselected before it is deleted. This body runs before the base destructor,
        // so the DC still exists here.
        SelectObject(dc(), old_);
        DeleteObject(font_);
    }
    HFONT font_;
    HGDIOBJ old_;
};

TEST(Text, UnknownFacesFallBackToTheChineseFontAndChineseAlwaysShows) {
    TextSurface s(200, 40, MakeFont(u"No Such Font Anywhere", -16));
    EXPECT_EQ(Face(s.dc()), u"WenQuanYi Micro Hei");
    ASSERT_TRUE(ExtTextOutW(s.dc(), 2, 2, 0, nullptr, reinterpret_cast<LPCWSTR>(kChinese), 7, nullptr));
    EXPECT_GT(s.CountNot(kWhite), 100);
    // A Latin face without Chinese characters still shows them through the fallback.
    TextSurface latin(200, 40, MakeFont(u"DejaVu Sans", -16));
    EXPECT_EQ(Face(latin.dc()), u"DejaVu Sans");
    ExtTextOutW(latin.dc(), 2, 2, 0, nullptr, reinterpret_cast<LPCWSTR>(kChinese), 7, nullptr);
    EXPECT_GT(latin.CountNot(kWhite), 100);
}

// In a process with a font configuration that knows only a folder of Latin fonts:
// Latin text draws, and the missing Chinese font is said once. 0 when all holds.
int DrawWithoutTheChineseFont() {
    qmtest::TempDir dir;
    std::string conf = dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>"
                                               "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
                                                   dir.Path() + "/cache</cachedir></fontconfig>\n");
    // This must come before the first font is used in the process, since a configuration set later
    // would not be read.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);  // the process is this check's alone
    testing::internal::CaptureStderr();
    bool drawn = true;
    int inked = 0;
    // Two heights make two separate fonts, so a message given per font instead of per run would
    // show up twice.
    for (LONG height : {-16, -24}) {  // fonts are realized when they first draw
        TextSurface s(64, 32, MakeFont(u"SimSun", height));
        drawn = drawn && ExtTextOutW(s.dc(), 2, 2, 0, nullptr, u"Ab", 2, nullptr);
        // This keeps the count of the last height only, while drawn stays true only if both calls
        // succeeded.
        inked = s.CountNot(kWhite);
    }
    std::string said = testing::internal::GetCapturedStderr();
    // The capture swallowed the message, so it is written out again for EXPECT_EXIT in the parent
    // to match.
    std::fputs(said.c_str(), stderr);
    size_t first = said.find("fonts-wqy-microhei");
    // The first and the last occurrence are at the same place only when there is exactly one.
    bool once = first != std::string::npos && first == said.rfind("fonts-wqy-microhei");
    if (!once) std::fputs("not said exactly once\n", stderr);
    if (!drawn || inked <= 10) std::fputs("Latin text did not show in a font that is there\n", stderr);
    return once && drawn && inked > 10 ? 0 : 1;
}

// Fonts are set up once in a run and the message is said once in a run, so this looks
// at a fresh process of its own rather than at this one.
TEST(Text, AMissingChineseFontIsSaidOnceAndTextStillDraws) {
    std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style starts the test program anew for the child instead of only forking it,
    // so fonts already set up by earlier tests are not inherited. The flag is global, hence the
    // old value is put back at the end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit turns the result into the exit code at once, without running exit handlers or static
    // destructors.
    EXPECT_EXIT(std::_Exit(DrawWithoutTheChineseFont()), testing::ExitedWithCode(0), "fonts-wqy-microhei");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(Text, MeasuredExtentMatchesWhatIsPainted) {
    for (BYTE quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY}) {
        TextSurface s(300, 60, MakeFont(u"", -16, quality));
        const char16_t text[] = u"中文Text阅读";
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32W(s.dc(), reinterpret_cast<LPCWSTR>(text), 8, &size));
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(s.dc(), &tm));
        EXPECT_EQ(size.cy, tm.tmHeight);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // Height -16 asks for an em of 16, which is the cell height without its internal leading.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
        ExtTextOutW(s.dc(), 10, 10, 0, nullptr, reinterpret_cast<LPCWSTR>(text), 8, nullptr);
        RECT ink = s.InkBounds(kWhite);
        EXPECT_GE(ink.left, 10) << int(quality);
        EXPECT_LE(ink.right, 10 + size.cx) << int(quality);
        // The last glyph may stop up to three pixels short of its advance, but the check before
        // this one keeps it from running past the extent.
        EXPECT_GE(ink.right, 10 + size.cx - 3) << int(quality);
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.bottom, 10 + size.cy);
        // Full-width characters take one em.
        SIZE one;
        GetTextExtentPoint32W(s.dc(), reinterpret_cast<LPCWSTR>(u"赢"), 1, &one);
        EXPECT_EQ(one.cx, 16);
    }
}

TEST(Text, FitCountAndPartialExtents) {
    TextSurface s(10, 10, MakeFont(u"", -16));
    const char16_t text[] = u"中文中文";
    int fit = -1, partial[4];
    SIZE size;
    // The characters end at 16, 32, 48 and 64, so two fit into 40. The partial extents and the
    // size still cover all four.
    ASSERT_TRUE(GetTextExtentExPointW(s.dc(), reinterpret_cast<LPCWSTR>(text), 4, 40, &fit, partial, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(partial[0], 16);
    EXPECT_EQ(partial[3], 64);
    EXPECT_EQ(size.cx, 64);
    // A text exactly as wide as the limit fits whole, and the outputs that are not wanted may be
    // null.
    ASSERT_TRUE(GetTextExtentExPointW(s.dc(), reinterpret_cast<LPCWSTR>(text), 4, 64, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 4);
    int widths[2];
    // Both ends of the range are included, so 0x4E2D to 0x4E2E fills two widths.
    ASSERT_TRUE(GetCharWidth32W(s.dc(), 0x4E2D, 0x4E2E, widths));
    EXPECT_EQ(widths[0], 16);
    // A null text with a count above zero is refused, and so is a null DC.
    EXPECT_FALSE(GetTextExtentExPointW(s.dc(), nullptr, 3, 0, nullptr, nullptr, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, reinterpret_cast<LPCWSTR>(text), 1, &size));
}

TEST(Text, HeightsInBothSignsAndSyntheticBold) {
    TextSurface cell(10, 10, MakeFont(u"", 19));
    TEXTMETRICW tm{};
    GetTextMetricsW(cell.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 19);  // a positive height is the cell
    TextSurface bold(10, 10, MakeFont(u"", -16, ANTIALIASED_QUALITY, 0, FW_BOLD));
    SIZE size;
    GetTextExtentPoint32W(bold.dc(), reinterpret_cast<LPCWSTR>(u"中"), 1, &size);
    EXPECT_EQ(size.cx, 17);  // the face has no bold of its own: one pixel wider
    GetTextMetricsW(bold.dc(), &tm);
    // The metrics report the weight that was asked for, although the bold is made from the regular
    // face.
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST(Text, QualitiesRenderMonochromeGreyOrSubPixels) {
    // Paints the text at one quality and returns how many different colours appear. Black on white
    // blends to greys with equal channels, so a pixel whose red and blue differ marks sub-pixel
    // rendering.
    auto colours = [](BYTE quality, bool* fringes) {
        TextSurface s(120, 30, MakeFont(u"", -16, quality));
        ExtTextOutW(s.dc(), 2, 2, 0, nullptr, reinterpret_cast<LPCWSTR>(u"阅读文字"), 4, nullptr);
        std::set<uint32_t> seen;
        *fringes = false;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                uint32_t c = s.At(x, y);
                seen.insert(c);
                if (((c >> 16) & 0xFF) != (c & 0xFF)) *fringes = true;
            }
        return seen.size();
    };
    bool fringes;
    // Without smoothing only pure black and pure white appear.
    EXPECT_EQ(colours(NONANTIALIASED_QUALITY, &fringes), 2u);
    EXPECT_FALSE(fringes);
    EXPECT_GT(colours(ANTIALIASED_QUALITY, &fringes), 8u);
    EXPECT_FALSE(fringes);
    colours(CLEARTYPE_QUALITY, &fringes);
    EXPECT_TRUE(fringes);
}

TEST(Text, TurnedTextRunsDownwardsLeftOfItsReferencePoint) {
    // 2700 tenths are 270 degrees counter-clockwise, which points the baseline straight down.
    TextSurface s(60, 120, MakeFont(u"", -16, ANTIALIASED_QUALITY, 2700));
    const char16_t text[] = u"中文阅读";
    SIZE size;
    GetTextExtentPoint32W(s.dc(), reinterpret_cast<LPCWSTR>(text), 4, &size);
    // The extent is measured along the baseline, so turning the text leaves it at 4 * 16 = 64.
    EXPECT_EQ(size.cx, 64);
    ExtTextOutW(s.dc(), 40, 10, 0, nullptr, reinterpret_cast<LPCWSTR>(text), 4, nullptr);
    RECT ink = s.InkBounds(kWhite);
    EXPECT_LE(ink.right, 40);
    // The cell's height now extends to the left of x = 40, and its length goes down from y = 10 to
    // at most 74.
    EXPECT_GE(ink.left, 40 - size.cy);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + 64);
    EXPECT_GT(ink.bottom - ink.top, 50);  // it runs down, not across
    EXPECT_LT(ink.right - ink.left, 20);
}

TEST(Text, OpaqueBackgroundsClippingAndTheOpaqueRectangle) {
    TextSurface s(100, 30, MakeFont(u"", -16));
    SetBkMode(s.dc(), OPAQUE);
    SetBkColor(s.dc(), RGB(255, 0, 0));
    SIZE size;
    GetTextExtentPoint32W(s.dc(), reinterpret_cast<LPCWSTR>(u"中文"), 2, &size);
    ExtTextOutW(s.dc(), 0, 0, 0, nullptr, reinterpret_cast<LPCWSTR>(u"中文"), 2, nullptr);
    EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0));
    // The background covers exactly the measured cell: its last column is size.cx - 1, and the
    // next one stays white.
    EXPECT_EQ(s.At(size.cx - 1, size.cy - 1), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(size.cx, 0), kWhite);
    // ETO_CLIPPED keeps the glyphs inside the rectangle; ETO_OPAQUE fills it.
    s.Fill(kWhite);
    SetBkMode(s.dc(), TRANSPARENT);
    RECT r{0, 0, 8, 30};
    ExtTextOutW(s.dc(), 0, 0, ETO_CLIPPED | ETO_OPAQUE, &r, reinterpret_cast<LPCWSTR>(u"中文"), 2, nullptr);
    // The background mode is transparent now, so red here can only come from ETO_OPAQUE.
    EXPECT_EQ(s.At(7, 25), Rgb(255, 0, 0));
    // Unclipped, the two characters would reach towards x = 32.
    EXPECT_EQ(s.InkBounds(kWhite).right, 8);
    // Per-character advances place each character.
    s.Fill(kWhite);
    const INT dx[2] = {40, 16};
    ExtTextOutW(s.dc(), 0, 0, 0, nullptr, reinterpret_cast<LPCWSTR>(u"中文"), 2, dx);
    // The second character starts at 40 instead of 16. With the font's own advances the ink would
    // end by 32.
    EXPECT_GE(s.InkBounds(kWhite).right, 50);
    EXPECT_FALSE(ExtTextOutW(nullptr, 0, 0, 0, nullptr, reinterpret_cast<LPCWSTR>(u"中"), 1, nullptr));
}

TEST(DrawText, WrappingAndEllipsisAgreeWithTheCalculatedRectangle) {
    TextSurface s(200, 200, MakeFont(u"", -16));
    const char16_t text[] = u"这是一段需要换行的中文文字，用来测试自动换行与省略号。";
    RECT calc{10, 10, 110, 10};
    // The rectangle starts with no height and the call sets its bottom. A width of 100 holds six
    // full-width characters (6 * 16 = 96), so the 27 in the text need more than three lines.
    int height = DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(text), -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    TEXTMETRICW tm;
    GetTextMetricsW(s.dc(), &tm);
    EXPECT_EQ(height % tm.tmHeight, 0);
    EXPECT_GT(height / tm.tmHeight, 3);
    EXPECT_EQ(calc.bottom - calc.top, height);
    EXPECT_LE(calc.right, 110);
    EXPECT_EQ(s.CountNot(kWhite), 0);  // calculating draws nothing
    RECT draw = calc;
    // The text fits the calculated rectangle exactly, so the ellipsis flag must not shorten it and
    // the height stays the same.
    EXPECT_EQ(DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(text), -1, &draw, DT_WORDBREAK | DT_END_ELLIPSIS), height);
    RECT ink = s.InkBounds(kWhite);
    EXPECT_GE(ink.left, calc.left);
    EXPECT_LE(ink.right, calc.right);
    EXPECT_GT(ink.bottom, calc.bottom - tm.tmHeight);  // the last line is drawn
    EXPECT_LE(ink.bottom, calc.bottom);
    // Two lines' room: the text stops at the second line, which ends in the ellipsis.
    s.Fill(kWhite);
    RECT twoLines{10, 10, 110, 10 + 2 * tm.tmHeight};
    EXPECT_EQ(DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(text), -1, &twoLines, DT_WORDBREAK | DT_END_ELLIPSIS),
              2 * tm.tmHeight);
    EXPECT_LE(s.InkBounds(kWhite).bottom, twoLines.bottom);
}

TEST(DrawText, SingleLinesAlignAndCutWithAnEllipsis) {
    TextSurface s(200, 40, MakeFont(u"", -16));
    RECT r{0, 0, 200, 40};
    SIZE size;
    GetTextExtentPoint32W(s.dc(), reinterpret_cast<LPCWSTR>(u"中文"), 2, &size);
    DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(u"中文"), 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT ink = s.InkBounds(kWhite);
    // With an extent of 32 the text lies between x = 84 and x = 116.
    EXPECT_GE(ink.left, (200 - size.cx) / 2);
    EXPECT_LE(ink.right, (200 + size.cx) / 2);
    EXPECT_GE(ink.top, (40 - size.cy) / 2);
    s.Fill(kWhite);
    DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(u"中文"), 2, &r, DT_RIGHT | DT_SINGLELINE);
    EXPECT_LE(s.InkBounds(kWhite).right, 200);
    EXPECT_GE(s.InkBounds(kWhite).left, 200 - size.cx);
    // Too long for the rectangle: cut, with the ellipsis inside it.
    RECT narrow{0, 0, 70, 20};
    const char16_t longText[] = u"很长很长的一行文字";
    // DT_CALCRECT rewrites its rectangle, so a copy is measured and narrow keeps its 70 for the
    // drawing. Nine characters would need 144.
    RECT calc = narrow;
    DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(longText), -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(calc.right, 70);
    s.Fill(kWhite);
    DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(longText), -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(s.InkBounds(kWhite).right, 70);
    // Prefixes: "&&" is one ampersand, "&x" underlines x; DT_NOPREFIX shows them as written.
    RECT a{0, 0, 200, 40}, b{0, 0, 200, 40};
    DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(u"A&&B"), -1, &a, DT_SINGLELINE | DT_CALCRECT);
    DrawTextW(s.dc(), reinterpret_cast<LPCWSTR>(u"A&&B"), -1, &b, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // As a prefix the pair takes the width of one ampersand, with DT_NOPREFIX that of two.
    EXPECT_LT(a.right, b.right);
    EXPECT_EQ(DrawTextW(s.dc(), nullptr, 2, &r, 0), 0);
}

TEST(Fonts, EnumerationListsInstalledFamiliesAndFontsAddedForTheRun) {
    HDC dc = GetDC(nullptr);
    std::vector<std::u16string> names;
    // The lambda captures nothing, so it converts to the plain callback pointer, and the vector
    // travels through the LPARAM. Returning 1 asks for the next font.
    auto collect = [](const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) -> int {
        reinterpret_cast<std::vector<std::u16string>*>(param)->push_back(lf->lfFaceName);
        return 1;
    };
    EXPECT_TRUE(EnumFontFamiliesW(dc, nullptr, collect, reinterpret_cast<LPARAM>(&names)));
    EXPECT_NE(std::find(names.begin(), names.end(), u"WenQuanYi Micro Hei"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"DejaVu Sans"), names.end());
    // Stopping early: the callback's 0 ends the enumeration.
    int calls = 0;
    auto stop = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) -> int {
        ++*reinterpret_cast<int*>(param);
        return 0;
    };
    // The result is the callback's last return value, so 0 here means stopped, not failed.
    EXPECT_EQ(EnumFontFamiliesW(dc, nullptr, stop, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);

    // A font file added for the run under a family no installed font has.
    qmtest::TempDir dir;
    std::string path = dir.File("Extra.ttf");
    std::filesystem::copy_file(QM_TEST_DATA_DIR "/fonts/QuillTest.ttf", path);
    // The font calls take device paths in UTF-16, so the host path is converted first.
    std::u16string wide = HostPathToDevice(path);
    EXPECT_EQ(AddFontResourceW(reinterpret_cast<LPCWSTR>(wide.c_str())), 1);
    names.clear();
    EnumFontFamiliesW(dc, nullptr, collect, reinterpret_cast<LPARAM>(&names));
    EXPECT_NE(std::find(names.begin(), names.end(), u"Quill Test"), names.end());
    {
        // The lower-case request shows that matching ignores case and that the family's own
        // spelling comes back. The block ends the use of the font before its file is removed.
        TextSurface s(10, 10, MakeFont(u"quill test", -16));
        EXPECT_EQ(Face(s.dc()), u"Quill Test");
    }
    EXPECT_TRUE(RemoveFontResourceW(reinterpret_cast<LPCWSTR>(wide.c_str())));
    // One removal balances the one addition, so a second finds nothing to remove.
    EXPECT_FALSE(RemoveFontResourceW(reinterpret_cast<LPCWSTR>(wide.c_str())));
    {
        TextSurface s(10, 10, MakeFont(u"Quill Test", -16));
        // With the file gone the name is unknown again and falls back like any other.
        EXPECT_EQ(Face(s.dc()), u"WenQuanYi Micro Hei");
    }
    EXPECT_EQ(AddFontResourceW(reinterpret_cast<LPCWSTR>(u"/no/such/font.ttf")), 0);
    EXPECT_EQ(AddFontResourceW(nullptr), 0);
    ReleaseDC(nullptr, dc);
}

}  // namespace
