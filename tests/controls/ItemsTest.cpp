// What the item controls do with pen, keys and values, without drawing: hit tests,
// ranges and their steps, choices, check states, button bars and list rows.

#include <gtest/gtest.h>

#include "controls/ButtonBarItem.h"
#include "controls/CaptionItem.h"
#include "controls/ControlsTestSupport.h"
#include "controls/ListBoxItem.h"
#include "controls/PreviewItem.h"
#include "controls/RangeItems.h"
#include "controls/TextItem.h"

using qmtest::RecordingHost;

namespace {

// 480 x 640: ScaleX(10) = 20, list rows 76 and 80 high.
using Items = qmtest::ControlsTest;

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(Items, HitTestsAreHalfOpenAndSkipDisabledItemsWhichStillTakeTheFocus) {
    CTextItem row;
    row.SetBounds(0, 100, 480, 76);
    EXPECT_TRUE(row.HitTest(POINT{0, 100}));
    EXPECT_TRUE(row.HitTest(POINT{479, 175}));
    EXPECT_FALSE(row.HitTest(POINT{480, 120}));
    EXPECT_FALSE(row.HitTest(POINT{10, 176}));
    row.SetEnabled(false);
    EXPECT_FALSE(row.HitTest(POINT{10, 120}));
    EXPECT_TRUE(row.CanFocus());
    row.SetVisible(false);
    EXPECT_FALSE(row.CanFocus());
    row.SetWidth(200);
    RECT r;
    row.GetRect(&r);
    EXPECT_TRUE(Same(r, RECT{0, 100, 200, 176}));
    row.Invalidate(true);  // without a host: nothing

    CCaptionItem title;
    CPreviewItem preview;
    EXPECT_FALSE(title.CanFocus());
    EXPECT_FALSE(preview.CanFocus());
}

TEST_F(Items, RangeValuesStayInTheirRangeAndKeysStepThemUntilTheEnds) {
    RecordingHost host;
    CSliderItem slider;
    slider.SetHost(&host);
    slider.SetCommand(1028);
    slider.SetBounds(0, 0, 480, 76);
    slider.SetRange(10, 20);
    slider.SetValue(25);
    EXPECT_EQ(slider.GetValue(), 20);
    slider.SetValue(3);
    EXPECT_EQ(slider.GetValue(), 10);
    // At the minimum Left is consumed and sends nothing.
    EXPECT_TRUE(slider.OnKeyDown(VK_LEFT));
    EXPECT_TRUE(host.commands.empty());
    slider.SetStep(4);
    EXPECT_TRUE(slider.OnKeyDown(VK_RIGHT));
    EXPECT_TRUE(slider.OnKeyDown(VK_RIGHT));
    EXPECT_EQ(slider.GetValue(), 18);
    EXPECT_TRUE(slider.OnKeyDown(VK_RIGHT));
    EXPECT_EQ(slider.GetValue(), 20);  // the last step stops at the maximum
    EXPECT_TRUE(slider.OnKeyDown(VK_RIGHT));
    EXPECT_EQ(host.commands, (std::vector<int>{1028, 1028, 1028}));
    EXPECT_TRUE(slider.OnKeyUp(VK_LEFT));
    EXPECT_FALSE(slider.OnKeyDown(VK_UP));
    EXPECT_FALSE(slider.OnKeyUp(VK_RETURN));
    // A narrower range leaves a stored value outside until it is read.
    slider.SetRange(0, 5);
    EXPECT_EQ(slider.GetValue(), 5);
}

TEST_F(Items, TheSliderPenSetsTheValueAlongItsTrackAndTheArrowsStepIt) {
    RecordingHost host;
    CSliderItem slider;
    slider.SetHost(&host);
    slider.SetCommand(7);
    slider.SetBounds(0, 0, 480, 76);
    RECT track;
    slider.GetTrackRect(&track);
    // Arrows 22 pixels (76 x 0.3), 20 from the edges; the track 3 margins in.
    EXPECT_TRUE(Same(track, RECT{82, 27, 398, 49}));
    POINT left[4];
    EXPECT_EQ(slider.GetArrowPolygon(left, true), 22);
    EXPECT_EQ(left[0].x, 42);
    EXPECT_EQ(left[2].x, 20);
    EXPECT_EQ(left[2].y, 38);
    EXPECT_EQ(left[3].y, left[0].y);

    struct Case {
        int x;
        int value;
    } cases[] = {{240, 50}, {398, 100}, {82, 0}, {300, 68}, {70, 0}, {410, 100}};
    slider.SetValue(30);
    for (const Case& c : cases) {
        slider.OnMouseMove(POINT{c.x, 40});
        EXPECT_EQ(slider.GetValue(), c.value) << c.x;
    }
    size_t sent = host.commands.size();
    slider.OnMouseUp(POINT{410, 40});  // the same value again: nothing sent
    EXPECT_EQ(host.commands.size(), sent);
    slider.OnMouseDown(POINT{240, 80});  // below the row
    EXPECT_EQ(slider.GetValue(), 100);

    slider.SetValue(50);
    slider.OnMouseDown(POINT{10, 40});   // the left arrow
    slider.OnMouseDown(POINT{61, 40});   // its margin
    slider.OnMouseDown(POINT{470, 40});  // the right arrow
    EXPECT_EQ(slider.GetValue(), 49);
    slider.OnMouseUp(POINT{10, 40});  // releasing on an arrow is the track rule: outside it
    EXPECT_EQ(slider.GetValue(), 49);
}

TEST_F(Items, AnEmptyRangeOrATracklessItemLeavesTheValueAlone) {
    RecordingHost host;
    CSliderItem slider;
    slider.SetHost(&host);
    slider.SetBounds(0, 0, 480, 76);
    slider.SetRange(5, 5);
    slider.SetValue(9);
    slider.OnMouseMove(POINT{300, 40});
    EXPECT_EQ(slider.GetValue(), 5);
    EXPECT_TRUE(host.commands.empty());
    // Too narrow for a track: 3 margins and an arrow on each side do not fit.
    CSliderItem narrow;
    narrow.SetHost(&host);
    narrow.SetBounds(0, 0, 100, 76);
    narrow.SetValue(40);
    narrow.OnMouseMove(POINT{50, 40});
    EXPECT_EQ(narrow.GetValue(), 40);
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(Items, AnArrowChoiceStepsOnReleaseByTheHalfTapped) {
    RecordingHost host;
    CArrowChoiceItem choice;
    choice.SetHost(&host);
    choice.SetCommand(990);
    choice.SetBounds(0, 0, 480, 76);
    choice.SetRange(0, 2);
    choice.SetValue(1);
    choice.OnMouseDown(POINT{10, 40});
    choice.OnMouseMove(POINT{10, 40});
    EXPECT_EQ(choice.GetValue(), 1);
    choice.OnMouseUp(POINT{239, 40});
    EXPECT_EQ(choice.GetValue(), 0);
    choice.OnMouseUp(POINT{240, 40});
    choice.OnMouseUp(POINT{470, 40});
    choice.OnMouseUp(POINT{470, 40});
    EXPECT_EQ(choice.GetValue(), 2);
    EXPECT_EQ(host.commands, (std::vector<int>{990, 990, 990}));
}

TEST_F(Items, TheCaptionSliderTrackSitsBetweenCaptionAndValue) {
    CCaptionSliderItem row;
    row.SetBounds(0, 76, 480, 76);
    RECT track;
    row.GetTrackRect(&track);
    // A quarter of the inner width is 110: 1.1 of it left of the track, 0.9 right.
    EXPECT_TRUE(Same(track, RECT{141, 103, 361, 125}));
}

TEST_F(Items, TextRowsShowAValueOrAPictureAndSendTheirCommandOnEnter) {
    RecordingHost host;
    CTextItem row;
    row.SetHost(&host);
    row.SetCommand(1040);
    row.SetValueText(u"开启");
    row.SetCheckState(kCheckChoice);
    EXPECT_EQ(row.GetCheckState(), kCheckChoice);
    row.SetValueText(u"关闭");
    EXPECT_EQ(row.GetCheckState(), kCheckNone);
    EXPECT_FALSE(row.OnKeyUp(VK_LEFT));
    EXPECT_FALSE(row.OnKeyDown(VK_RETURN));
    EXPECT_TRUE(row.OnKeyUp(VK_RETURN));
    EXPECT_EQ(host.commands, std::vector<int>{1040});
    row.SetFocus();
    row.OnMouseUp(POINT{5, 5});
    EXPECT_FALSE(row.HasFocus());
    row.SetChecked(true);
    EXPECT_TRUE(row.IsChecked());
}

TEST_F(Items, AButtonBarAnswersOnlyWhereItHasButtons) {
    CButtonBarItem bar;
    EXPECT_EQ(bar.HitButton(0, 0), -1);  // no buttons, no width
    bar.SetBounds(0, 590, 480, 50);
    bar.SetButton(3, u"x", 9);
    bar.SetButton(-1, u"x", 9);
    EXPECT_EQ(bar.HitButton(10, 600), -1);
    EXPECT_EQ(bar.GetButtonCommand(3), 0);
    bar.SetButton(1, u"确 定", 1);
    // Drawn across the whole bar, but only the middle third answers.
    EXPECT_EQ(bar.HitButton(10, 600), -1);
    EXPECT_EQ(bar.HitButton(160, 600), 1);
    EXPECT_EQ(bar.HitButton(319, 639), 1);
    EXPECT_EQ(bar.HitButton(320, 600), -1);
    EXPECT_EQ(bar.HitButton(200, 589), -1);
    bar.SetButton(0, u"返 回", 2);
    bar.SetButton(2, u"操 作", 32774);
    EXPECT_EQ(bar.HitButton(0, 600), 0);
    EXPECT_EQ(bar.HitButton(479, 600), 2);
    EXPECT_EQ(bar.GetButtonCommand(2), 32774);
    bar.EnableButton(2, false);
    EXPECT_FALSE(bar.IsButtonEnabled(2));
    EXPECT_EQ(bar.HitButton(479, 600), 2);  // the bar still knows where it is
}

class ListRows : public Items {
protected:
    void SetUp() override {
        list.SetHost(&host);
        list.SetCommand(2000);
        list.SetBounds(0, 0, 480, 200);
        list.AddEntry(u"第一章", u"", 10, -1);
        list.AddEntry(u"第二章", u"第 12 页", 20, kElementTxtIcon);
        list.AddEntry(u"第三章", u"", 30, -1);
        list.InsertEntryFirst(u"序", u"", 0, -1);
    }
    RecordingHost host;
    CListBoxItem list;
};

TEST_F(ListRows, RowsStackWithAPixelBetweenAndTheListReachesItsLastRow) {
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetEntry(0)->text, u"序");
    EXPECT_EQ(list.GetEntry(2)->data, 20u);
    EXPECT_EQ(list.GetEntry(4), nullptr);
    RECT r;
    ASSERT_TRUE(list.GetEntryRect(2, &r));
    EXPECT_TRUE(Same(r, RECT{0, 154, 480, 234}));  // two rows of 76, then one of 80
    EXPECT_FALSE(list.GetEntryRect(4, &r));
    EXPECT_FALSE(list.GetEntryRect(-1, &r));
    EXPECT_EQ(list.EntryFromPoint(10, 76), -1);  // the gap
    EXPECT_EQ(list.EntryFromPoint(10, 77), 1);
    EXPECT_EQ(list.EntryFromPoint(10, 310), 3);
    EXPECT_EQ(list.EntryFromPoint(10, 311), -1);
    EXPECT_EQ(list.EntryFromPoint(480, 10), -1);
    list.GetRect(&r);
    EXPECT_EQ(r.bottom, 312);
    list.SetEnabled(false);
    EXPECT_TRUE(list.HitTest(POINT{10, 300}));  // beyond its own rectangle, disabled or not
}

TEST_F(ListRows, PenAndKeysMoveTheSelectionAndEnterSendsIt) {
    list.OnMouseDown(POINT{10, 100});
    EXPECT_EQ(list.GetSelection(), 1);
    list.OnMouseUp(POINT{10, 76});
    EXPECT_EQ(list.GetSelection(), -1);
    EXPECT_TRUE(list.OnKeyUp(VK_RETURN));
    EXPECT_TRUE(host.commands.empty());

    // Without a selection Down picks the first row in view and takes the focus.
    EXPECT_TRUE(list.OnKeyDown(VK_DOWN));
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_TRUE(list.HasFocus());
    EXPECT_EQ(host.immediate, 1);
    EXPECT_TRUE(list.OnKeyDown(VK_UP));
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_TRUE(list.OnKeyDown(VK_DOWN));
    EXPECT_TRUE(list.OnKeyDown(VK_DOWN));
    EXPECT_EQ(list.GetSelection(), 2);
    // Row 2 ends below the list's 200 pixels: the host scrolls so that its bottom shows.
    EXPECT_EQ(host.scrolls, std::vector<int>{34});
    EXPECT_TRUE(list.OnKeyUp(VK_RETURN));
    EXPECT_EQ(host.commands, std::vector<int>{2000});
    EXPECT_FALSE(list.OnKeyDown(VK_LEFT));
    EXPECT_FALSE(list.OnKeyUp(VK_LEFT));
}

TEST_F(ListRows, RowsAboveTheViewScrollToTheirTop) {
    // As painted at offset 160: rows from 160 to 360 are in view.
    qmtest::TestSurface surface(480, 200);
    list.Draw(surface.dc(), nullptr, 160);
    list.SetSelection(3);
    list.EnsureVisible(3);
    EXPECT_EQ(host.scrolls, std::vector<int>{});
    EXPECT_EQ(host.immediate, 1);
    list.SetSelection(2);
    list.EnsureVisible(2);
    EXPECT_EQ(host.scrolls, std::vector<int>{154});
}

TEST_F(ListRows, RemovingRowsKeepsTheSelectionOnARow) {
    list.SetSelection(3);
    list.RemoveEntry(0);
    EXPECT_EQ(list.GetSelection(), -1);
    list.SetSelection(1);
    list.RemoveEntry(9);
    list.RemoveEntry(0);
    EXPECT_EQ(list.GetSelection(), 1);
    list.SetSelection(7);
    EXPECT_EQ(list.GetSelection(), -1);
    list.SetSelection(0);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelection(), -1);
    EXPECT_TRUE(list.OnKeyDown(VK_DOWN));
    EXPECT_EQ(list.GetSelection(), -1);
}

}  // namespace
