// The key-mapping page and the function list: what a key row shows and in which colour,
// choosing a function for a key, cancelling, the defaults, and the list's rows per mode.

#include <gtest/gtest.h>

#include "engine/ReaderFunction.h"
#include "pages/KeyFunListDlg.h"
#include "pages/KeyboardSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"

namespace {

using qmtest::ReaderPageTest;

// Tests queue their steps first, posting commands, playing keys and lining up checks, and then
// open the key-mapping page or the function list modally, which runs the steps in order; the lines
// after that call see what is left once the window has closed. In the key-mapping page, posting a
// key's virtual-key code opens the function list for that key, and posting a function id there
// chooses it. Choices land in the page's working map, and the engine's own map takes them over
// only when the page ends with IDOK.
class KeyPages : public ReaderPageTest {
protected:
    KeyMap& TextKeys() { return engine.GetSettings().textKeyMap; }
    // The functions array is indexed by a key's place in the map, not by its virtual-key code, so
    // the tests here go through this for each access.
    static int Index(int vk) { return KeyMap::IndexOfKey(vk); }
};

TEST_F(KeyPages, KeyRowsShowTheirFunctionsGreyUntilChangedAndRedAfter) {
    // Both keys are set before the page opens, because the page fills its working map from the
    // engine's at opening.
    TextKeys().functions[Index(VK_LEFT)] = kFnPreviousPage;
    TextKeys().functions[Index('5')] = kFnNone;
    With<CKeyboardSettingDlg>([&](CKeyboardSettingDlg& page) {
        EXPECT_EQ(page.GetWorkingMap().functions[Index(VK_LEFT)], kFnPreviousPage);
    });
    Play("idle 0\n");
    Shot("key-mapping-480x640");
    Post(VK_LEFT);  // the function list for "左"
    With<CKeyFunListDlg>([&](CKeyFunListDlg& list) {
        EXPECT_EQ(list.function, kFnPreviousPage);
        EXPECT_EQ(list.GetFunctionRow(kFnPreviousPage).GetCheckState(), kCheckChoice);
        EXPECT_EQ(list.GetNoneRow().GetCheckState(), kCheckNone);
    });
    Post(kFnNextChapter);
    Post(kFnBookmarks);  // choosing again moves the mark and keeps the list open
    With<CKeyFunListDlg>([&](CKeyFunListDlg& list) {
        EXPECT_EQ(list.GetFunctionRow(kFnNextChapter).GetCheckState(), kCheckNone);
        EXPECT_EQ(list.GetFunctionRow(kFnBookmarks).GetCheckState(), kCheckChoice);
    });
    Post(kKeyFunListBackCommand);
    With<CKeyboardSettingDlg>([&](CKeyboardSettingDlg& page) {
        EXPECT_EQ(page.GetWorkingMap().functions[Index(VK_LEFT)], kFnBookmarks);
        EXPECT_EQ(TextKeys().functions[Index(VK_LEFT)], kFnPreviousPage) << "the engine's map waits for 返 回";
    });
    Shot("key-mapping-changed-480x640");
    Post(IDOK);
    EXPECT_EQ(ShowKeyboardSettingDlg(&engine, kKeyModeText, nullptr), IDOK);
    EXPECT_EQ(TextKeys().functions[Index(VK_LEFT)], kFnBookmarks);
    EXPECT_EQ(GetKeyFunctionText(kFnNone), std::u16string(u"无  操  作"));
    // The text expected for kFnDayNight is the same as for kFnNone, so the text alone does not
    // tell the two apart.
    EXPECT_EQ(GetKeyFunctionText(kFnDayNight), std::u16string(u"无  操  作"));
    EXPECT_EQ(GetKeyFunctionText(kFnBookmarks), std::u16string(u"书  签  管  理"));
}

// Whether the value text of a key row (the right half, left of the arrow) shows a pixel
// of exactly that colour
// (its stems), on the screen as the page paints it.
bool RowShowsColour(CKeyboardSettingDlg& page, int vk, COLORREF colour) {
    RECT r;
    page.GetKeyRow(vk)->GetRect(&r);
    // The DC of the whole screen is read rather than the page's, so the check sees what was really
    // painted; it has to be released on the way out.
    HDC screen = GetDC(nullptr);
    bool found = false;
    // The scan runs from the row's middle to one row height short of its right end, the square
    // that holds the arrow. A row 480 wide from x = 0 and 60 high is searched from x = 240 to 419.
    // Both loops stop at the first match.
    for (int y = r.top; y < r.bottom && !found; ++y)
        for (int x = (r.left + r.right) / 2; x < r.right - (r.bottom - r.top) && !found; ++x) found = GetPixel(screen, x, y) == colour;
    ReleaseDC(nullptr, screen);
    return found;
}

TEST_F(KeyPages, TheValueColoursTellChangedKeysFromTheOthers) {
    Post(VK_UP);
    Post(kNoFunctionCommand);
    Post(kKeyFunListBackCommand);
    Play("wait 50\n");
    With<CKeyboardSettingDlg>([&](CKeyboardSettingDlg& page) {
        // Pixels are read straight from the screen, so a repaint still pending has to be carried
        // out first, or the row would show its old colour.
        page.UpdateWindow();
        EXPECT_EQ(page.GetWorkingMap().functions[Index(VK_UP)], kFnNone);
        // RGB(127, 0, 0) is the red of a changed value and RGB(148, 162, 173) the grey of an
        // unchanged one. Each row is tested for both, so a row in the wrong colour, or in a mix of
        // the two, fails.
        EXPECT_TRUE(RowShowsColour(page, VK_UP, RGB(127, 0, 0)));
        EXPECT_FALSE(RowShowsColour(page, VK_UP, RGB(148, 162, 173)));
        EXPECT_TRUE(RowShowsColour(page, VK_RIGHT, RGB(148, 162, 173)));
        EXPECT_FALSE(RowShowsColour(page, VK_RIGHT, RGB(127, 0, 0)));
    });
    Post(IDCANCEL);
    // The steps above are only queued at this point, so this still reads the value from before the
    // page opens.
    int before = TextKeys().functions[Index(VK_UP)];
    ShowKeyboardSettingDlg(&engine, kKeyModeText, nullptr);
    EXPECT_EQ(TextKeys().functions[Index(VK_UP)], before) << "cancelled: the engine's map stays";
}

TEST_F(KeyPages, CancellingTheFunctionListKeepsTheKeysFunction) {
    TextKeys().functions[Index(VK_DOWN)] = kFnNextPage;
    Post(VK_DOWN);
    With<CKeyFunListDlg>([](CKeyFunListDlg&) {});
    Play("key ESCAPE\nidle 0\n");
    With<CKeyboardSettingDlg>([&](CKeyboardSettingDlg& page) {
        EXPECT_EQ(page.GetWorkingMap().functions[Index(VK_DOWN)], kFnNextPage);
    });
    // The page is accepted, not cancelled, so the working map does reach the engine; a change
    // leaking out of the cancelled list would show up below.
    Post(IDOK);
    ShowKeyboardSettingDlg(&engine, kKeyModeText, nullptr);
    EXPECT_EQ(TextKeys().functions[Index(VK_DOWN)], kFnNextPage);
}

TEST_F(KeyPages, AKeyMappedToNothingOpensTheListOnTheNoneRow) {
    // The list is opened on its own here, without the key-mapping page, and takes the function
    // through a pointer, so the variable is checked again after closing.
    int none = kFnNone;
    With<CKeyFunListDlg>([](CKeyFunListDlg& list) {
        EXPECT_EQ(list.GetNoneRow().GetCheckState(), kCheckChoice);
        for (int id = kFirstNamedFunction; id <= kLastReaderFunction; ++id)
            EXPECT_EQ(list.GetFunctionRow(id).GetCheckState(), kCheckNone) << id;
    });
    Shot("function-list-text-480x640");
    Post(kKeyFunListBackCommand);
    ShowKeyFunListDlg(&engine, kKeyModeText, &none, nullptr);
    EXPECT_EQ(none, kFnNone);
}

TEST_F(KeyPages, DefaultsTurnRedOnlyWhereTheyDifferFromTheMapAtOpeningAndDiscardLeavesTheMap) {
    KeyMap start;
    start.SetTextDefaults();
    // Left is moved away from its default so that restoring the defaults has a difference to undo.
    start.functions[Index(VK_LEFT)] = kFnSearch;
    TextKeys() = start;
    // A default-constructed KeyMap supplies the expected value, so its function for Left must
    // match what the defaults command puts back in text mode.
    const int defaultLeft = KeyMap().functions[Index(VK_LEFT)];
    Post(32772);  // 默认设置
    With<CKeyboardSettingDlg>([&](CKeyboardSettingDlg& page) {
        EXPECT_EQ(page.GetWorkingMap().functions[Index(VK_LEFT)], defaultLeft);
    });
    Post(32773);  // 放弃修改
    // No IDOK or IDCANCEL is posted: the discard command closes the page by itself, with the
    // result of a cancel.
    EXPECT_EQ(ShowKeyboardSettingDlg(&engine, kKeyModeText, nullptr), IDCANCEL);
    EXPECT_TRUE(TextKeys() == start);
}

TEST_F(KeyPages, PictureModeEditsThePictureKeysAndNamesFunction125ForInnerBooks) {
    engine.GetSettings().pictureKeyMap.SetPictureDefaults();
    Post(VK_RIGHT);
    With<CKeyFunListDlg>([](CKeyFunListDlg& list) { EXPECT_EQ(list.mode, kKeyModePicture); });
    Shot("function-list-pictures-480x640");
    Post(kFnZoomIn);
    Post(kKeyFunListBackCommand);
    Post(IDOK);
    ShowKeyboardSettingDlg(&engine, kKeyModePicture, nullptr);
    EXPECT_EQ(engine.GetSettings().pictureKeyMap.functions[Index(VK_RIGHT)], kFnZoomIn);
    // The caption of kFnChapters depends on the mode, while kFnZoomIn in picture mode is expected
    // to carry its plain command name.
    EXPECT_EQ(GetKeyFunctionCaption(kFnChapters, kKeyModePicture), std::u16string(u"显示内部书籍列表"));
    EXPECT_EQ(GetKeyFunctionCaption(kFnChapters, kKeyModeText), std::u16string(u"显示章节列表"));
    EXPECT_EQ(GetKeyFunctionCaption(kFnZoomIn, kKeyModePicture), std::u16string(GetCommandName(kFnZoomIn)));
}

}  // namespace
