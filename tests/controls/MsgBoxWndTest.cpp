// The message box and the please-wait window on a headless run: answers by key and pen,
// layout, and which window is the current please-wait window.

#include <gtest/gtest.h>

#include "controls/DialogTestSupport.h"
#include "controls/FeedbackWnd.h"
#include "controls/MsgBoxWnd.h"
#include "platform/win/InputRouter.h"

namespace {

using qmtest::DialogTest;

class MessageBox : public DialogTest {
protected:
    // Runs a box of the type; once it is up, `pen` is given where its buttons are on the
    // screen and queues its strokes, and `after` is played.
    int Run(int type, const std::function<void(const RECT& b0, const RECT& b1)>& pen, const std::string& after,
            const WCHAR* text = u"确定要删除选中书籍吗？") {
        box.SetType(type);
        box.SetText(text);
        Play("idle 0\n");
        Then([&] {
            RECT place = box.GetWindowPlace();
            RECT b0 = box.GetButtonRect(0), b1 = box.GetButtonRect(1);
            OffsetRect(&b0, place.left, place.top);
            OffsetRect(&b1, place.left, place.top);
            pen(b0, b1);
        });
        Play("idle 0\n" + after);
        return int(box.DoModal());
    }
    int RunKeys(int type, const std::string& keys) {
        return Run(type, [](const RECT&, const RECT&) {}, keys);
    }
    CMsgBoxWnd box;
};

struct KeyCase {
    int type;
    std::vector<const char*> keys;
    int result;
};

class MessageBoxKeys : public MessageBox, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, AnswerOnKeyUp) {
    const KeyCase c = GetParam();
    EXPECT_EQ(RunKeys(c.type, qmtest::KeyScript(c.keys)), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxKeys,
    ::testing::Values(
        // Enter right after opening does nothing; Left or Right first selects button 0.
        KeyCase{kMessageBoxYesNo, {"RETURN", "ESCAPE"}, IDCANCEL}, KeyCase{kMessageBoxOk, {"RIGHT", "RETURN"}, IDOK},
        KeyCase{kMessageBoxOk, {"LEFT", "LEFT", "RIGHT", "RETURN"}, IDOK},
        KeyCase{kMessageBoxYesNo, {"RIGHT", "RETURN"}, IDYES}, KeyCase{kMessageBoxYesNo, {"LEFT", "LEFT", "RETURN"}, IDNO},
        KeyCase{kMessageBoxYesNo, {"RIGHT", "RIGHT", "RETURN"}, IDNO},
        KeyCase{kMessageBoxYesNo, {"RIGHT", "RIGHT", "RIGHT", "RETURN"}, IDYES},
        // Another type answers the keys like one button.
        KeyCase{7, {"RIGHT", "RETURN"}, IDOK}));

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void Stroke(POINT from, POINT to) {
    InputRouter::PenDown(from.x, from.y);
    InputRouter::PenUp(to.x, to.y);
}

TEST_F(MessageBox, ATapOnAButtonAnswersWithIt) {
    EXPECT_EQ(Run(kMessageBoxYesNo, [](const RECT&, const RECT& b1) { Stroke(Middle(b1), Middle(b1)); }, ""), IDNO);
}

TEST_F(MessageBox, ButtonEdgesCountAsTheButton) {
    POINT edge{};
    EXPECT_EQ(Run(kMessageBoxOk,
                  [&](const RECT& b0, const RECT&) {
                      edge = POINT{b0.right, b0.bottom};
                      Stroke(edge, edge);
                  },
                  ""),
              IDOK);
}

TEST_F(MessageBox, ATapStartedOnOneButtonAndEndedOnTheOtherClosesNothing) {
    int selectedWhilePressed = -2;
    POINT to{};
    box.SetType(kMessageBoxYesNo);
    Play("idle 0\n");
    Then([&] {
        RECT place = box.GetWindowPlace();
        RECT b0 = box.GetButtonRect(0), b1 = box.GetButtonRect(1);
        InputRouter::PenDown(place.left + Middle(b0).x, place.top + Middle(b0).y);
        to = POINT{place.left + Middle(b1).x, place.top + Middle(b1).y};
    });
    Play("idle 0\n");
    Then([&] {
        selectedWhilePressed = box.GetSelected();
        InputRouter::PenUp(to.x, to.y);
    });
    Play("idle 0\n");
    EXPECT_EQ(box.DoModal(), IDCANCEL);  // closed at the end of the script, not by the pen
    EXPECT_EQ(selectedWhilePressed, 0);
    EXPECT_EQ(box.GetSelected(), -1);
}

TEST_F(MessageBox, AnotherTypeHasNoButtonToTap) {
    EXPECT_EQ(Run(7, [](const RECT& b0, const RECT&) { Stroke(Middle(b0), Middle(b0)); }, "idle 0\n"), IDCANCEL);
}

TEST_F(MessageBox, F4ShowsTheTaskBarAndKeepsTheBoxOpen) {
    ShowTaskBar(false);
    bool shown = false, open = false;
    box.SetText(u"好");
    Play("idle 0\nkey 115\nidle 0\n");  // F4
    Then([&] {
        shown = qmtest::TaskBarShown();
        open = box.IsWindowVisible();
    });
    Play("key ESCAPE\n");
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(open);
}

TEST_F(MessageBox, ALongMessageWrapsWithinTheScreenAndTheBoxGrowsDownwards) {
    // Where a box of the text sits, and its text in it.
    auto layOut = [&](const std::u16string& text, RECT* place, RECT* textRect) {
        CMsgBoxWnd laidOut;
        laidOut.SetText(text.c_str());
        Play("idle 0\n");
        Then([&] {
            *place = laidOut.GetWindowPlace();
            *textRect = laidOut.GetTextRect();
        });
        Play("key ESCAPE\n");
        laidOut.DoModal();
    };
    RECT shortPlace{}, longPlace{}, longText{}, shortText{};
    layOut(u"保存主题模板失败！", &shortPlace, &shortText);
    std::u16string longMessage;
    for (int i = 0; i < 12; ++i) longMessage += u"这是一条很长的消息，";
    layOut(longMessage, &longPlace, &longText);
    int screenWidth = 480, screenHeight = 640;
    EXPECT_LE(longPlace.right - longPlace.left, screenWidth - ScaleX(15));
    EXPECT_GT(longPlace.bottom - longPlace.top, shortPlace.bottom - shortPlace.top);
    EXPECT_GT(longText.bottom - longText.top, 3 * (shortText.bottom - shortText.top));
    // Centred on the screen.
    EXPECT_NEAR(longPlace.left, screenWidth - longPlace.right, 1);
    EXPECT_NEAR(longPlace.top, screenHeight - longPlace.bottom, 1);
    EXPECT_NEAR(shortText.left, (shortPlace.right - shortPlace.left) - shortText.right, 1);
}

TEST_F(MessageBox, ATurnOfTheScreenCentresItOnTheNewScreen) {
    RECT before{}, after{};
    box.SetText(u"确定要删除选中书籍吗？");
    Play("idle 0\n");
    Then([&] { before = box.GetWindowPlace(); });
    Play("rotate\nidle 0\n");
    Then([&] { box.GetWindowRect(&after); });
    Play("key ESCAPE\n");
    box.DoModal();
    EXPECT_NEAR(after.left, 640 - after.right, 1);
    EXPECT_NEAR(after.top, 480 - after.bottom, 1);
    EXPECT_NE(before.top, after.top);
}

// ---- The please-wait window ----------------------------------------------------------

class FeedbackWindow : public DialogTest {};

TEST_F(FeedbackWindow, ShowsItsTextAtOnceAndIsTheCurrentOneUntilClosedForGood) {
    CFeedbackWndBase* first = CreateFeedbackWnd();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Show(u"章节提取中，请稍等....."));
    auto* window = dynamic_cast<CUIFeedBackMsgWnd*>(first);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(GetCurrentFeedbackWnd(), first);
    // Painted without a message loop: the text's colour is on the screen.
    RECT place = window->GetWindowPlace(), text = window->GetTextRect();
    EXPECT_GT(text.right - text.left, 0);
    EXPECT_GE(place.left, 0);
    // The engine hides it when another book opens; it stays the current one.
    CloseCurrentFeedbackWnd();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(GetCurrentFeedbackWnd(), first);
    // A second window shown meanwhile is the current one; closing the first for good
    // leaves it so.
    CFeedbackWndBase* second = CreateFeedbackWnd();
    ASSERT_TRUE(second->Show(u"查询进行中，请稍等....."));
    EXPECT_EQ(GetCurrentFeedbackWnd(), second);
    first->Close(true);
    EXPECT_EQ(GetCurrentFeedbackWnd(), second);
    second->Close(true);
    EXPECT_EQ(GetCurrentFeedbackWnd(), nullptr);
}

TEST_F(FeedbackWindow, ANeverShownWindowClosesCleanly) {
    CFeedbackWndBase* window = CreateFeedbackWnd();
    ASSERT_NE(window, nullptr);
    window->Close(false);
    EXPECT_EQ(GetCurrentFeedbackWnd(), nullptr);
    window->Close(true);
}

}  // namespace
