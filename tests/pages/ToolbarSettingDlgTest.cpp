// The toolbar editor: adding before the last function, the limit of seven, removing by a
// tap on the preview, the two fixed functions, defaults, clearing, the save question,
// and a toolbar stored empty.

#include <gtest/gtest.h>

#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "platform/win/InputRouter.h"
#include "pages/KeyboardSettingDlg.h"
#include "pages/PageLaunchers.h"
#include "pages/PagesTestSupport.h"
#include "pages/ToolbarSettingDlg.h"

namespace {

using qmtest::ReaderPageTest;

class ToolbarEditor : public ReaderPageTest {
protected:
    // A reference to the engine's own list, so assigning to it before the run sets what the editor
    // opens with, and reading it afterwards shows what was kept.
    ToolbarList& TextBar() { return engine.GetSettings().textToolbar; }
    // Selects the list entry of a function and activates it.
    void Add(int function) {
        // The lambda runs later, when the dialog is open, so it keeps its own copy of the function
        // number.
        With<CToolbarSettingDlg>([function](CToolbarSettingDlg& page) {
            CListBoxItem& list = page.GetList();
            // Clears the selection first, so a function missing from the list leaves nothing
            // selected instead of activating an old choice.
            list.SetSelection(-1);
            for (int i = 0; i < list.GetCount(); ++i)
                if (int(list.GetEntry(i)->data) == function) list.SetSelection(i);
        });
        Post(kToolbarListCommand);
    }
    // Queues a check that the page's working list and the preview agree. The expected list is
    // copied because callers pass temporaries that are gone by the time the check runs.
    void ExpectWorking(const ToolbarList& expected) {
        With<CToolbarSettingDlg>([expected](CToolbarSettingDlg& page) {
            EXPECT_EQ(page.GetWorkingList(), expected);
            EXPECT_EQ(page.GetPreview().GetItems(), expected) << "the preview shows the working list";
        });
    }
    // Queues the answer to the save question and notes whether the box carried that question. The
    // flag is written during the run, so it has to outlive the launcher's call.
    void AnswerQuestion(int button, bool* asked) {
        With<CMsgBoxWnd>([button, asked](CMsgBoxWnd& box) {
            *asked = box.GetText() == kToolbarChangedQuestion;
            box.EndDialog(button);
        });
        Play("idle 0\n");
    }
};

// Adding to main menu, search, exit puts chapters third, just before exit. A function taken off
// goes back to the end of the list of offers. Yes to the question stores the result.
TEST_F(ToolbarEditor, AddedFunctionsGoBeforeTheLastAndRemovedOnesBackToTheEndOfTheList) {
    TextBar() = {kFnMainMenu, kFnSearch, kFnExit};
    Add(kFnChapters);
    ExpectWorking({kFnMainMenu, kFnSearch, kFnChapters, kFnExit});
    ShotStep("toolbar-editor-480x640");
    Post(kFnSearch);  // a tap on its preview icon
    ExpectWorking({kFnMainMenu, kFnChapters, kFnExit});
    With<CToolbarSettingDlg>([](CToolbarSettingDlg& page) {
        CListBoxItem& list = page.GetList();
        EXPECT_EQ(int(list.GetEntry(list.GetCount() - 1)->data), kFnSearch);
        EXPECT_EQ(list.GetEntry(list.GetCount() - 1)->text, u"   全  文  查  找");
    });
    // The main menu and exit are fixed: sending their commands, which takes other functions off,
    // changes nothing.
    Post(kFnMainMenu);
    Post(kFnExit);
    ExpectWorking({kFnMainMenu, kFnChapters, kFnExit});
    bool asked = false;
    Post(kToolbarBackCommand);
    AnswerQuestion(IDYES, &asked);
    ShowToolbarSettingDlg(&engine, kKeyModeText, nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(TextBar(), (ToolbarList{kFnMainMenu, kFnChapters, kFnExit}));
}

TEST_F(ToolbarEditor, ATapOnAPreviewIconTakesItsFunctionOff) {
    TextBar() = {kFnMainMenu, kFnSearch, kFnAutoPlay, kFnExit};
    Play("idle 0\n");
    With<CToolbarSettingDlg>([](CToolbarSettingDlg& page) {
        // The item's rectangle is relative to the preview, while the pen works in screen
        // coordinates, so the preview's corner is added to the item's centre. Item 1 is the search
        // icon.
        RECT item = page.GetPreview().GetItemRect(1), bar;
        page.GetPreview().GetWindowRect(&bar);
        POINT at{bar.left + (item.left + item.right) / 2, bar.top + (item.top + item.bottom) / 2};
        InputRouter::PenDown(at.x, at.y);
        InputRouter::PenUp(at.x, at.y);
    });
    Play("idle 0\n");
    ExpectWorking({kFnMainMenu, kFnAutoPlay, kFnExit});
    // IDCANCEL leaves without keeping the working list, so the stored toolbar still has all four
    // functions.
    Post(IDCANCEL);
    ShowToolbarSettingDlg(&engine, kKeyModeText, nullptr);
    EXPECT_EQ(TextBar(), (ToolbarList{kFnMainMenu, kFnSearch, kFnAutoPlay, kFnExit})) << "cancelled: kept";
}

// With seven functions in place an eighth is refused. The working list stays the same, and the
// list of offers keeps its length, so the refused function is still on offer.
TEST_F(ToolbarEditor, SevenFunctionsFillTheToolbar) {
    TextBar() = {kFnMainMenu, 114, 115, 117, 118, 119, kFnExit};
    int entries = 0;
    With<CToolbarSettingDlg>([&](CToolbarSettingDlg& page) { entries = page.GetList().GetCount(); });
    Add(kFnChapters);
    ExpectWorking({kFnMainMenu, 114, 115, 117, 118, 119, kFnExit});
    With<CToolbarSettingDlg>([&](CToolbarSettingDlg& page) { EXPECT_EQ(page.GetList().GetCount(), entries); });
    bool asked = false;
    Post(kToolbarBackCommand);  // nothing changed: no question
    EXPECT_EQ(ShowToolbarSettingDlg(&engine, kKeyModeText, nullptr), IDOK);
    EXPECT_FALSE(asked);
}

// Clearing changes the working list only. Answering no leaves the stored picture toolbar with its
// zoom function, although the editor had already taken it off.
TEST_F(ToolbarEditor, ClearingLeavesTheTwoFixedFunctionsAndOffersEveryOther) {
    engine.GetSettings().pictureToolbar = {kFnMainMenu, kFnZoomIn, kFnExit};
    Post(kToolbarClearCommand);
    ExpectWorking({kFnMainMenu, kFnExit});
    With<CToolbarSettingDlg>([](CToolbarSettingDlg& page) {
        CListBoxItem& list = page.GetList();
        std::vector<int> offered;
        for (int i = 0; i < list.GetCount(); ++i) offered.push_back(int(list.GetEntry(i)->data));
        EXPECT_EQ(offered, (std::vector<int>{117, 119, 120, 122, 123, 124, 125, 127, 137, 138, 139, 140, 141, 142}));
    });
    ShotStep("toolbar-editor-pictures-cleared-480x640");
    bool asked = false;
    Post(kToolbarBackCommand);
    AnswerQuestion(IDNO, &asked);
    ShowToolbarSettingDlg(&engine, kKeyModePicture, nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(engine.GetSettings().pictureToolbar, (ToolbarList{kFnMainMenu, kFnZoomIn, kFnExit})) << "no: kept";
}

// Loading the defaults counts as a change even when the result equals the stored list, so the
// question still comes.
TEST_F(ToolbarEditor, DefaultsAskOnLeavingEvenWhenTheyEqualTheStoredList) {
    TextBar() = CreateDefaultTextToolbar();
    Post(kMoreMenuCommand);
    With<CPopMenuWnd>([](CPopMenuWnd& menu) {
        EXPECT_EQ(menu.GetSelected(), 1) << "the second row preselected";
        EXPECT_EQ(menu.GetItems()[1].text, u"清空工具栏");
    });
    // The menu opens on row 1, the clearing row, so one step up reaches the defaults in row 0
    // before RETURN picks it.
    Play("key UP\nkey RETURN\nidle 0\n");  // 默认设置
    ExpectWorking(CreateDefaultTextToolbar());
    bool asked = false;
    Post(kToolbarBackCommand);
    AnswerQuestion(IDYES, &asked);
    ShowToolbarSettingDlg(&engine, kKeyModeText, nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(TextBar(), CreateDefaultTextToolbar());
}

// The first function goes in alone, as there is no last one to go before. The second then goes
// before it, which gives search, bookmarks. The fixed functions are not added by themselves.
TEST_F(ToolbarEditor, AToolbarStoredEmptyTakesItsFirstFunction) {
    TextBar().clear();
    Add(kFnBookmarks);
    Add(kFnSearch);
    ExpectWorking({kFnSearch, kFnBookmarks});
    Post(IDCANCEL);
    ShowToolbarSettingDlg(&engine, kKeyModeText, nullptr);
}

// Each launcher uses up one queued back command. Nothing is edited in either run, yet the listener
// hears of each, which makes two. It lives on the stack and must be removed before the test
// returns.
TEST_F(ToolbarEditor, FromAHubTheReadingToolbarIsToldToReloadItsItems) {
    struct ToolbarListener : CEngineListener {
        void OnToolbarChanged(int) override { ++changes; }
        int changes = 0;
    } listener;
    engine.AddListener(&listener);
    Post(kToolbarBackCommand);
    ShowTextToolbarSettingDlg(&engine, nullptr);
    Post(kToolbarBackCommand);
    ShowPictureToolbarSettingDlg(&engine, nullptr);
    engine.RemoveListener(&listener);
    EXPECT_EQ(listener.changes, 2);
}

// Needs no open page, as IsOffered is static. The first group is refused in both modes, the second
// in text mode and the third in picture mode.
TEST(ToolbarOffers, EachModeOffersItsOwnFunctions) {
    for (int f : {116, 121, 128, 129, 130, 131, 133, 134, 143}) {
        EXPECT_FALSE(CToolbarSettingDlg::IsOffered(kKeyModeText, f)) << f;
        EXPECT_FALSE(CToolbarSettingDlg::IsOffered(kKeyModePicture, f)) << f;
    }
    for (int f : {139, 140, 141, 142}) EXPECT_FALSE(CToolbarSettingDlg::IsOffered(kKeyModeText, f)) << f;
    for (int f : {114, 115, 118, 126, 132, 135, 136}) EXPECT_FALSE(CToolbarSettingDlg::IsOffered(kKeyModePicture, f)) << f;
    EXPECT_TRUE(CToolbarSettingDlg::IsOffered(kKeyModeText, 126));
    EXPECT_TRUE(CToolbarSettingDlg::IsOffered(kKeyModePicture, 142));
}

}  // namespace
