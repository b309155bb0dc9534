// How the item controls draw: highlight, separator, arrows, pictures, tracks and text
// placed where the rows say, in the current style's colours, only where the clip asks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controls/ButtonBarItem.h"
#include "controls/CaptionItem.h"
#include "controls/ControlsTestSupport.h"
#include "controls/ListBoxItem.h"
#include "controls/PreviewItem.h"
#include "controls/RangeItems.h"
#include "controls/ScreenMetrics.h"
#include "controls/TextItem.h"
#include "platform/files/WinFiles.h"
#include "support/TempDir.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

constexpr uint32_t kBack = 0xEFEFEF;  // the settings background
constexpr uint32_t kArrow = 0x94A2AD;  // (148, 162, 173)

// A surface of the settings colour with the user-interface font selected.
class Canvas {
public:
    Canvas(int width, int height) : surface(width, height) {
        surface.Fill(kBack);
        font_ = CreateSizedFont(surface.dc(), GetStdHeight(kStdHeightUIFont));
        old_ = SelectObject(surface.dc(), font_);
    }
    ~Canvas() {
        SelectObject(surface.dc(), old_);
        DeleteObject(font_);
    }
    HDC dc() const { return surface.dc(); }
    uint32_t At(int x, int y) const { return surface.At(x, y); }
    // Pixels in the rectangle that are not the background.
    int Ink(RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) != kBack;
        return n;
    }
    int Differences(const Canvas& other, RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) != other.surface.At(x, y);
        return n;
    }
    // The leftmost column with ink in the band, or -1.
    int FirstInkColumn(int top, int bottom) const {
        for (int x = 0; x < surface.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (surface.At(x, y) != kBack) return x;
        return -1;
    }
    TestSurface surface;

private:
    HFONT font_;
    HGDIOBJ old_;
};

using ItemDrawing = qmtest::ControlsTest;

TEST_F(ItemDrawing, ATextRowDrawsHighlightArrowValueCaptionAndSeparatorAtItsScrolledPlace) {
    CTextItem row;
    row.SetBounds(0, 176, 480, 76);
    row.SetCaption(u"自动翻页");
    row.SetValueText(u"关闭");
    Canvas plain(480, 200), focused(480, 200);
    RECT all{0, 0, 480, 1000};
    row.Draw(plain.dc(), &all, 100);  // lands at y = 76
    row.SetFocus();
    row.Draw(focused.dc(), &all, 100);
    EXPECT_EQ(plain.Ink(RECT{0, 0, 480, 76}), 0);
    // Separator lines on the last row and the one below it.
    EXPECT_EQ(plain.At(200, 151), Rgb(202, 202, 202));
    EXPECT_EQ(plain.At(200, 152), Rgb(253, 253, 253));
    // The arrow: a triangle 2p = 19 wide ending 20 from the right edge, 4p = 38 down.
    EXPECT_EQ(plain.At(455, 76 + 38), kArrow);
    EXPECT_EQ(plain.At(441, 76 + 38), kArrow);
    EXPECT_NE(plain.At(462, 76 + 38), kArrow);
    // The value right-aligned before the arrow, the caption from x = 20.
    EXPECT_GT(plain.Ink(RECT{340, 80, 421, 148}), 0);
    EXPECT_GE(plain.FirstInkColumn(80, 148), 20);
    EXPECT_LT(plain.FirstInkColumn(80, 148), 26);
    // The highlight covers the row.
    EXPECT_GT(focused.Differences(plain, RECT{0, 76, 480, 150}), 480 * 40);
}

TEST_F(ItemDrawing, TheCheckPictureReplacesTheValueAndTakesItsOwnWidth) {
    CTextItem row;
    row.SetBounds(0, 0, 480, 76);
    row.ShowArrow(false);
    row.SetValueText(u"很长的数值文字");
    Canvas withValue(480, 80), withSwitch(480, 80), withChoice(480, 80);
    row.Draw(withValue.dc(), nullptr, 0);
    row.SetCheckState(kCheckSwitchOn);
    row.Draw(withSwitch.dc(), nullptr, 0);
    row.SetCheckState(kCheckChoice);
    row.Draw(withChoice.dc(), nullptr, 0);
    CSkinElement* on = GetCurrentUIStyle()->GetSwitchOnImage();
    ASSERT_TRUE(on->IsLoaded());
    int w = on->GetImage()->width, h = on->GetImage()->height;
    RECT picture{460 - w, (76 - h) / 2, 460, (76 - h) / 2 + h};
    EXPECT_GT(withSwitch.Ink(picture), w * h / 4);
    EXPECT_EQ(withSwitch.Ink(RECT{0, 0, 460 - w, 74}), 0);  // no value text left of it
    EXPECT_GT(withSwitch.Differences(withChoice, picture), 0);
}

TEST_F(ItemDrawing, ItemsOutsideTheClipOrHiddenDrawNothingAndPartlyInsideDrawWhole) {
    CCaptionItem title;
    title.SetBounds(0, 0, 480, 44);
    title.SetTitle(u"系统设置");
    Canvas canvas(480, 60);
    RECT below{0, 44, 480, 100};
    title.Draw(canvas.dc(), &below, 0);
    EXPECT_EQ(canvas.Ink(RECT{0, 0, 480, 60}), 0);
    RECT lastLine{0, 43, 480, 100};
    title.Draw(canvas.dc(), &lastLine, 0);
    EXPECT_GT(canvas.Ink(RECT{0, 0, 480, 20}), 480 * 10);
    Canvas hidden(480, 60);
    title.SetVisible(false);
    title.Draw(hidden.dc(), nullptr, 0);
    EXPECT_EQ(hidden.Ink(RECT{0, 0, 480, 60}), 0);
}

TEST_F(ItemDrawing, TheTrackFillsUpToTheValueAndAnEmptyRangeShowsItEmpty) {
    auto draw = [](int min, int max, int value) {
        auto canvas = std::make_unique<Canvas>(480, 80);
        CSliderItem slider;
        slider.SetBounds(0, 0, 480, 76);
        slider.SetRange(min, max);
        slider.SetValue(value);
        slider.Draw(canvas->dc(), nullptr, 0);
        return canvas;
    };
    auto full = draw(0, 100, 100), empty = draw(0, 100, 0), half = draw(0, 100, 50), flat = draw(5, 5, 5);
    // Track from 82 to 398 at rows 27..49; sample its middle row.
    auto same = [](const Canvas& a, const Canvas& b, int x) { return a.At(x, 38) == b.At(x, 38); };
    EXPECT_FALSE(same(*full, *empty, 150));
    EXPECT_TRUE(same(*half, *full, 150));
    EXPECT_TRUE(same(*half, *empty, 330));
    EXPECT_TRUE(same(*flat, *empty, 150));
    EXPECT_TRUE(same(*flat, *empty, 330));
    // Both arrows.
    EXPECT_EQ(full->At(30, 38), kArrow);
    EXPECT_EQ(full->At(450, 38), kArrow);
}

TEST_F(ItemDrawing, ChoicesAndCaptionSlidersColourTheirTextByState) {
    CArrowChoiceItem choice;
    choice.SetBounds(0, 0, 480, 76);
    choice.SetText(u"现代界面风格");
    Canvas normal(480, 80), disabledFocused(480, 80);
    choice.Draw(normal.dc(), nullptr, 0);
    choice.SetEnabled(false);
    choice.SetFocus();
    choice.Draw(disabledFocused.dc(), nullptr, 0);
    // The text is centred on the track's place; disabled wins over the highlight.
    RECT text{82, 10, 398, 66};
    EXPECT_GT(normal.Ink(text), 50);
    bool grey = false;
    for (int y = 10; y < 66 && !grey; ++y)
        for (int x = 82; x < 398 && !grey; ++x) grey = disabledFocused.At(x, y) == kArrow;  // the disabled colour
    EXPECT_TRUE(grey);
    EXPECT_EQ(normal.Ink(RECT{62, 27, 82, 49}), 0);  // no track is drawn

    CCaptionSliderItem size;
    size.SetBounds(0, 0, 480, 76);
    size.SetCaption(u"大小");
    size.SetValueText(u"24");
    Canvas slider(480, 80);
    size.Draw(slider.dc(), nullptr, 0);
    EXPECT_GT(slider.Ink(RECT{20, 10, 141, 66}), 30);   // the caption left of the track
    EXPECT_GT(slider.Ink(RECT{361, 10, 460, 66}), 30);  // the value right of it
}

TEST_F(ItemDrawing, TheButtonBarHighlightsOnlyAnEnabledPressedButton) {
    CButtonBarItem bar;
    bar.SetBounds(0, 0, 480, 50);
    bar.SetButton(0, u"返 回", 1);
    bar.SetButton(2, u"确 定", 2);
    Canvas rest(480, 50), pressed(480, 50), pressedDisabled(480, 50);
    bar.Draw(rest.dc(), nullptr, 0);
    bar.SetPressedButton(2);
    bar.Draw(pressed.dc(), nullptr, 0);
    bar.EnableButton(2, false);
    bar.Draw(pressedDisabled.dc(), nullptr, 0);
    EXPECT_EQ(pressed.Differences(rest, RECT{0, 0, 320, 50}), 0);
    EXPECT_GT(pressed.Differences(rest, RECT{320, 0, 480, 50}), 160 * 25);
    EXPECT_LT(pressedDisabled.Differences(rest, RECT{320, 0, 480, 50}), 160 * 10);  // only the text colour
    EXPECT_GT(pressedDisabled.Differences(rest, RECT{320, 0, 480, 50}), 0);

    // Drawn into a target rectangle, then back in its own place.
    Canvas moved(480, 100);
    RECT target{0, 50, 480, 100};
    bar.Draw(moved.dc(), &target, 0);
    RECT own;
    bar.GetRect(&own);
    EXPECT_EQ(own.top, 0);
    EXPECT_EQ(moved.Ink(RECT{0, 0, 480, 50}), 0);
    EXPECT_GT(moved.Ink(RECT{0, 50, 480, 100}), 480 * 25);

    // Only a middle text: centred across the whole bar.
    CButtonBarItem middle;
    middle.SetBounds(0, 0, 480, 50);
    middle.SetButton(1, u"返回返回返回返回返回返回返回", 1);
    Canvas wide(480, 50);
    middle.Draw(wide.dc(), nullptr, 0);
    Canvas bare(480, 50);
    middle.SetButton(1, u"", 0);
    middle.Draw(bare.dc(), nullptr, 0);
    EXPECT_GT(wide.Differences(bare, RECT{0, 0, 160, 50}), 0);
}

TEST_F(ItemDrawing, ListRowsIndentForLoadedIconsOnlyAndHighlightTheFocusedSelection) {
    CListBoxItem list;
    list.SetBounds(0, 0, 480, 400);
    list.AddEntry(u"书名", u"", 0, -1);
    list.AddEntry(u"书名", u"", 0, kElementTxtIcon);
    list.AddEntry(u"书名", u"", 0, kElementNone);
    list.AddEntry(u"书名", u"第二行", 0, -1);
    Canvas canvas(480, 400);
    list.Draw(canvas.dc(), nullptr, 0);
    int side = GetCurrentUIStyle()->GetElementById(kElementTxtIcon)->GetImage()->height;
    int plainStart = canvas.FirstInkColumn(10, 70);
    int iconTextStart = canvas.FirstInkColumn(77 + 10, 77 + 66);
    EXPECT_GE(plainStart, ScaleX(5));
    EXPECT_LT(plainStart, ScaleX(5) + 6);
    EXPECT_LT(iconTextStart, ScaleX(5) + 6);  // the icon itself starts at the inner edge
    Canvas noIcon(480, 400);
    list.RemoveEntry(1);
    list.InsertEntryFirst(u"书名", u"", 0, -1);
    list.Draw(noIcon.dc(), nullptr, 0);
    EXPECT_GT(canvas.Differences(noIcon, RECT{ScaleX(5), 77, ScaleX(5) + side, 153}), side * 4);
    // Without a loaded picture no icon and no indent: the same as no icon at all.
    EXPECT_EQ(canvas.Differences(noIcon, RECT{0, 154, 480, 230}), 0);
    // Separators across the inner width under each row.
    EXPECT_EQ(canvas.At(ScaleX(5), 75), Rgb(202, 202, 202));
    EXPECT_EQ(canvas.At(ScaleX(5), 76), Rgb(253, 253, 253));
    EXPECT_EQ(canvas.At(ScaleX(5) - 1, 75), kBack);

    Canvas selected(480, 400), focusedSelection(480, 400);
    list.SetSelection(0);
    list.Draw(selected.dc(), nullptr, 0);
    list.SetFocus();
    list.Draw(focusedSelection.dc(), nullptr, 0);
    EXPECT_EQ(selected.Differences(noIcon, RECT{0, 0, 480, 400}), 0);
    EXPECT_GT(focusedSelection.Differences(noIcon, RECT{0, 0, 480, 70}), 480 * 40);
    EXPECT_EQ(focusedSelection.Differences(noIcon, RECT{0, 77, 480, 400}), 0);
    // Clipped to the last row only.
    Canvas clipped(480, 400);
    RECT last{0, 231, 480, 400};
    list.Draw(clipped.dc(), &last, 0);
    EXPECT_EQ(clipped.Ink(RECT{0, 0, 480, 230}), 0);
    EXPECT_GT(clipped.Ink(RECT{0, 231, 480, 312}), 0);
}

TEST_F(ItemDrawing, APreviewShowsItsPictureOrItsColourWithTheText) {
    CPreviewItem preview;
    preview.SetBounds(0, 0, 200, 100);
    preview.SetText(u"改动效果能实时看到");
    preview.SetBackColor(RGB(10, 20, 30));
    preview.SetTextColor(RGB(250, 250, 0));
    Canvas colour(200, 100);
    preview.Draw(colour.dc(), nullptr, 0);
    EXPECT_EQ(colour.At(2, 2), Rgb(10, 20, 30));
    bool yellow = false;
    for (int x = 0; x < 200 && !yellow; ++x) yellow = colour.At(x, 50) == Rgb(250, 250, 0) || colour.At(x, 48) == Rgb(250, 250, 0);
    EXPECT_TRUE(yellow);

    qmtest::TempDir dir;
    std::string bmp = qmtest::MakeBmp(4, 4, [](int, int) { return 0x00C03010u; });
    std::string path = dir.Write("p.bmp", bmp);
    ASSERT_TRUE(preview.LoadPicture(HostPathToDevice(path)));
    preview.SetHideText(true);
    Canvas picture(200, 100);
    preview.Draw(picture.dc(), nullptr, 0);
    EXPECT_EQ(picture.surface.CountNot(0xC03010), 0);
    EXPECT_FALSE(preview.LoadPicture(u"\\no\\such.bmp"));
    preview.SetBackColor(RGB(1, 2, 3));
    Canvas back(200, 100);
    preview.Draw(back.dc(), nullptr, 0);
    EXPECT_EQ(back.surface.CountNot(0x010203), 0);
}

}  // namespace
