// The dialog base on a headless run: a standard page built by the program's recipe,
// keys routed to its scroll panel and then its button bar, the transitions it plays,
// the engine let go while another program has the foreground, relayout on rotation,
// and pages and menus opened inside one another.

#include <gtest/gtest.h>

#include "controls/DialogTestSupport.h"
#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "engine/EngineFixture.h"
#include "graphics/LargeScreen.h"
#include "graphics/TransitionType.h"
#include "platform/gdi/ScreenBuffer.h"

namespace {

using qmtest::CTestPage;
using qmtest::DialogTest;

class BaseDialog : public DialogTest {};

RECT WindowRectOf(const CWnd& w) {
    RECT r;
    w.GetWindowRect(&r);
    return r;
}

uint32_t ScreenPixel(int x, int y) { return ScreenBuffer::Instance().Row(y)[x] & 0xFFFFFF; }

void FillScreen(uint32_t colour) {
    ScreenBuffer& screen = ScreenBuffer::Instance();
    std::fill(screen.Pixels(), screen.Pixels() + size_t(screen.Width()) * screen.Height(), colour);
}

TEST_F(BaseDialog, AStandardPageRoutesKeysToItsRowsFirstAndThenToItsButtons) {
    CTestPage page;
    // Down to the size slider, past the disabled row: Right moves the slider and never
    // reaches the buttons. Back up on a text row: Enter is the row's, Right and Left
    // press the outer buttons; the left one ends the page.
    Play("key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey RIGHT\nkey UP\nkey UP\nkey UP\nkey UP\nkey RETURN\n"
         "key RIGHT\nwait 10\n");
    RECT scroll{}, bar{};
    IUIItem* focus = nullptr;
    Then([&] {
        scroll = WindowRectOf(page.scroll);
        bar = WindowRectOf(page.buttons);
        focus = page.scroll.GetFocusItem();
    });
    Play("key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(page.commands, (std::vector<int>{qmtest::kRowSize, qmtest::kRowFont, 32774, IDOK}));
    EXPECT_EQ(page.size.GetValue(), 25);
    EXPECT_EQ(focus, &page.font);
    int c = GetStdHeight(kStdHeightButtonBar);
    EXPECT_EQ(qmtest::RectText(scroll), qmtest::RectText({0, 0, 480, 640 - c}));
    EXPECT_EQ(qmtest::RectText(bar), qmtest::RectText({0, 640 - c, 480, 640}));
    EXPECT_EQ(page.leaves, 1);
}

TEST_F(BaseDialog, EnterAndRoutedKeysPassTheDialogsOwnHandling) {
    // Enter's key-down never ends the page, even with no panel taking it; its key-up
    // still reaches the hook. Escape's key-down is the dialog's cancel.
    struct CBare : public CBaseDialog {
        CBare() : CBaseDialog(qmtest::kTestPageTemplate, nullptr) {}
        HBITMAP CreateSnapshot() override { return nullptr; }
        bool OnKeyUpHook(UINT vk) override {
            keyUps.push_back(vk);
            return CBaseDialog::OnKeyUpHook(vk);
        }
        std::vector<UINT> keyUps;
    } bare;
    Play("key RETURN\nkey RETURN\nkey ESCAPE\n");
    EXPECT_EQ(bare.DoModal(), IDCANCEL);
    EXPECT_EQ(bare.keyUps, (std::vector<UINT>{VK_RETURN, VK_RETURN}));
}

struct TransitionCase {
    int enterType, leaveType;
};

class BaseDialogTransitions : public DialogTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(BaseDialogTransitions, PlayFromTheScreenIntoTheSnapshotAndBack) {
    const TransitionCase t = GetParam();
    constexpr uint32_t kBehind = 0x123456;
    ShowTaskBar(false);
    FillScreen(kBehind);
    CTestPage page;
    page.enterFX = FXRecord(t.enterType, IsLargeScreen());
    page.leaveFX = FXRecord(t.leaveType, IsLargeScreen());
    uint32_t shown = 0;
    Play("wait 10\n");
    Then([&] { shown = ScreenPixel(240, 320); });
    Play("key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    // The capture is taken and the snapshot rendered even without an animation.
    EXPECT_TRUE(page.hadBackground);
    EXPECT_EQ(page.snapshots, 1);
    EXPECT_EQ(page.leaves, 1);
    EXPECT_EQ(page.enterMs > 0, IsAnimatedTransition(t.enterType));
    EXPECT_EQ(page.leaveMs > 0, IsAnimatedTransition(t.leaveType));
    EXPECT_NE(shown, kBehind);
    // The leave ends on the screen as it was before the page came up.
    EXPECT_EQ(ScreenPixel(240, 320), kBehind);
    EXPECT_EQ(ScreenPixel(5, 5), kBehind);
}

INSTANTIATE_TEST_SUITE_P(Types, BaseDialogTransitions,
                         ::testing::Values(TransitionCase{kTransitionNone, kTransitionNone},
                                           TransitionCase{kTransitionScrollLeft, kTransitionScrollRight},
                                           TransitionCase{kTransitionZoomFadeIn, kTransitionShrinkFadeOut},
                                           TransitionCase{kTransitionCurlIn, kTransitionNone}));

TEST_F(BaseDialog, AfterTheLeaveEffectAndReleaseNothingIsLeftToDelete) {
    CTestPage page;
    bool before = false, after = true;
    Play("wait 10\n");
    Then([&] {
        before = page.HasSavedBackground();
        page.PlayLeaveEffectAndRelease();
        after = page.HasSavedBackground();
    });
    Play("key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    // With nothing saved the page's own leave has nothing to play into.
    EXPECT_EQ(page.leaveMs, 0u);
}

// ---- Activation ----------------------------------------------------------------------

// The page runs over a main window, as in the program, so that closing it gives the
// activation back to the program and not away.
class BaseDialogActivation : public BaseDialog {
protected:
    BaseDialogActivation() { main.Make(480, 640); }
    qmtest::ProgramFolder folder;
    qmtest::TestEngine engine;
    qmtest::CCommandPage main;
};

TEST_F(BaseDialogActivation, AnotherProgramTakingTheForegroundLetsTheEngineGoUntilItReturns) {
    std::u16string book = folder.Device("a.fake");
    engine.fakes[book] = qmtest::FakeBookSpec{{{u"", u"第一章 开始。", {}}}};
    ASSERT_TRUE(engine.OpenAtSavedPosition(book.c_str()));
    engine.HoldBacklight();
    CTestPage page(&main);
    page.SetOwnerView(&engine);
    bool lost = false, barWhileAway = false, heldWhileAway = true, barBack = true, lostBack = true;
    size_t history = 0;
    Play("wait 10\nfocus out\n");
    Then([&] {
        lost = page.LostForeground();
        barWhileAway = qmtest::TaskBarShown();
        heldWhileAway = engine.GetBacklightHold() != nullptr;
        history = engine.GetHistory().size();
    });
    Play("focus in\nwait 10\n");
    Then([&] {
        lostBack = page.LostForeground();
        barBack = qmtest::TaskBarShown();
    });
    Play("key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_TRUE(lost);
    EXPECT_TRUE(barWhileAway);
    EXPECT_FALSE(heldWhileAway);
    EXPECT_EQ(history, 1u);  // the position was saved
    EXPECT_FALSE(lostBack);
    EXPECT_FALSE(barBack);
    EXPECT_NE(engine.GetBacklightHold(), nullptr);
}

TEST_F(BaseDialogActivation, ItsOwnMessageBoxTakingActivationIsNoLoss) {
    engine.HoldBacklight();
    CTestPage page(&main);
    page.SetOwnerView(&engine);
    int answer = 0;
    bool lostUnderBox = true;
    page.onCommand = [&](int id) {
        if (id != 5000) return false;
        answer = ShowMessageBox(&engine, u"确认吗？", kMessageBoxOk);
        return true;
    };
    Play("command 5000\nidle 0\n");
    Then([&] { lostUnderBox = page.LostForeground(); });
    Play("key RIGHT\nkey RETURN\nidle 0\nkey LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(lostUnderBox);
    EXPECT_FALSE(qmtest::TaskBarShown());
    EXPECT_NE(engine.GetBacklightHold(), nullptr);
}

// ---- Rotation ------------------------------------------------------------------------

TEST_F(BaseDialog, ATurnOfTheScreenLaysThePageOutOnceForTheNewScreen) {
    CTestPage page;
    int relayoutsBefore = -1, relayoutsAfterSip = -1;
    Play("wait 10\n");
    Then([&] {
        relayoutsBefore = page.relayouts;
        // The input panel moving is no turn of the screen.
        ShowInputPanel(true);
        ShowInputPanel(false);
    });
    Play("wait 10\n");
    Then([&] { relayoutsAfterSip = page.relayouts; });
    Play("rotate\nwait 10\n");
    RECT scroll{}, bar{}, row{};
    bool background = true;
    Then([&] {
        scroll = WindowRectOf(page.scroll);
        bar = WindowRectOf(page.buttons);
        page.font.GetRect(&row);
        background = page.HasSavedBackground();
    });
    Play("key LEFT\n");
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(relayoutsBefore, 0);
    EXPECT_EQ(relayoutsAfterSip, 0);
    EXPECT_EQ(page.relayouts, 1);
    int c = GetStdHeight(kStdHeightButtonBar);  // measured on the turned screen
    EXPECT_EQ(qmtest::RectText(scroll), qmtest::RectText({0, 0, 640, 480 - c}));
    EXPECT_EQ(qmtest::RectText(bar), qmtest::RectText({0, 480 - c, 640, 480}));
    EXPECT_EQ(row.right - row.left, 640);
    // The capture from before the turn is no picture to leave into.
    EXPECT_FALSE(background);
    EXPECT_EQ(page.leaveMs, 0u);
}

// ---- Pages inside pages --------------------------------------------------------------

TEST_F(BaseDialog, PagesAndMenusOpenedInsideOneAnotherLeaveNoWindowBehind) {
    CTestPage outer;
    int menuResult = 0, innerResult = 0;
    bool outerEnabled = false, outerActive = false;
    std::vector<int> innerCommands;
    outer.onCommand = [&](int id) {
        if (id != 5001) return false;
        CTestPage inner(&outer);
        inner.onCommand = [&](int innerId) {
            if (innerId != 5002) return false;
            menuResult = ShowPopupMenu({{u"甲", kMenuRowNormal, 7001}, {u"放弃返回", kMenuRowCancel, 32797}}, 0,
                                       nullptr, &inner);
            return true;
        };
        innerResult = int(inner.DoModal());
        innerCommands = inner.commands;
        // The page under comes back as soon as the one over it is gone.
        outerEnabled = outer.IsWindowEnabled();
        outerActive = ::GetActiveWindow() == outer.m_hWnd;
        return true;
    };
    Play("command 5001\nidle 0\ncommand 5002\nidle 0\nkey RETURN\nidle 0\nkey LEFT\nidle 0\nkey LEFT\n");
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(menuResult, IDOK);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_EQ(innerCommands, (std::vector<int>{5002, 7001, IDOK}));
    EXPECT_TRUE(outerEnabled);
    EXPECT_TRUE(outerActive);
    EXPECT_EQ(FindWindowW(nullptr, u"测试"), nullptr);
}

TEST_F(BaseDialog, AMenuWhoseOwnerGoesAwayEndsCancelledWithoutAWindowLeft) {
    // The menu over a page whose window is destroyed from outside (as when the main
    // window ends under them): every modal run returns, nothing stays on the screen.
    CTestPage page;
    int menuResult = 0;
    page.onCommand = [&](int id) {
        if (id != 5003) return false;
        menuResult = ShowPopupMenu({{u"甲", kMenuRowNormal, 7001}}, 0, nullptr, &page);
        return true;
    };
    Play("command 5003\nwait 10\n");
    Then([&] { ::DestroyWindow(page.m_hWnd); });
    EXPECT_EQ(page.DoModal(), -1);
    EXPECT_EQ(menuResult, IDCANCEL);
    EXPECT_EQ(FindWindowW(nullptr, u"测试"), nullptr);
}

TEST_F(BaseDialog, AMenuClosedAfterATurnOfTheScreenDoesNotPaintTheOldScreen) {
    // The turn arrives while the menu slides in (the transition pumps nothing); the
    // menu then sits at the new bottom over the new width, and leaving does not paint
    // the capture of the unturned screen.
    CPopMenuWnd menu(nullptr);
    menu.SetItems({{u"白天模式", kMenuRowNormal, 2}, {u"夜间模式", kMenuRowNormal, 1}}, 0);
    menu.enterFX = FXRecord(kTransitionSlideIn, true);
    menu.leaveFX = FXRecord(kTransitionSlideOut, true);
    Play("rotate\nwait 10\n");
    RECT window{}, layout{};
    Then([&] {
        window = WindowRectOf(menu);
        layout = menu.GetLayout();
        FillScreen(0xABCDEF);
    });
    Play("key RETURN\n");
    uint64_t ms = qmtest::ElapsedMs([&] { EXPECT_EQ(menu.DoModal(), 2); });
    EXPECT_EQ(qmtest::RectText(window), qmtest::RectText({0, 480 - layout.bottom, 640, 480}));
    EXPECT_EQ(layout.right, 640);
    EXPECT_GT(ms, 0u);  // the enter transition played before the turn
    // Nothing was played over the turned screen when leaving.
    EXPECT_EQ(ScreenPixel(20, 470), 0xABCDEFu);
}

}  // namespace

namespace {

TEST(SetDialogOwner, GivesThePageItsEngineAndTheEnginesWindowTransitions) {
    qmtest::TestEngine engine;
    AnimationSettings& animation = engine.GetSettings().animation;
    animation.records[kFxWinEnter].Set(3, 7, 9);
    animation.records[kFxWinLeave].Set(5, 2, 4);
    CTestPage page;
    SetDialogOwner(&page, &engine);
    EXPECT_EQ(page.GetOwnerView(), &engine);
    EXPECT_EQ((std::vector<int>{page.enterFX.type, page.enterFX.speed, page.enterFX.frames}), (std::vector<int>{3, 7, 9}));
    EXPECT_EQ((std::vector<int>{page.leaveFX.type, page.leaveFX.speed, page.leaveFX.frames}), (std::vector<int>{5, 2, 4}));
}

}  // namespace
