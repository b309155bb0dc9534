// The message box and the please-wait window on a headless run: answers by key and pen,
// layout, and which window is the current please-wait window.

#include <gtest/gtest.h>

#include "controls/DialogTestSupport.h"
#include "controls/FeedbackWnd.h"
#include "controls/MsgBoxWnd.h"

namespace {

using qmtest::DialogTest;

class MessageBox : public DialogTest {
protected:
    // Runs a box of the type; `input` is played once it is up, given where its
    // buttons are on the screen.
    int Run(int type, const std::function<std::string(const RECT& b0, const RECT& b1)>& input,
            const WCHAR* text = u"确定要删除选中书籍吗？") {
        box.SetType(type);
        box.SetText(text);
        Play("idle 0\n");
        Then([&] {
            RECT place = box.GetWindowPlace();
            RECT b0 = box.GetButtonRect(0), b1 = box.GetButtonRect(1);
            OffsetRect(&b0, place.left, place.top);
            OffsetRect(&b1, place.left, place.top);
            Play(input(b0, b1));
        });
        return int(box.DoModal());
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
    std::string keys;
    for (const char* k : c.keys) keys += std::string("key ") + k + "\nidle 0\n";
    EXPECT_EQ(Run(c.type, [&](const RECT&, const RECT&) { return keys; }), c.result);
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

std::string Down(POINT p) { return "down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
std::string Up(POINT p) { return "up " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT Edge(const RECT& r) { return POINT{r.right, r.bottom}; }

TEST_F(MessageBox, ATapOnAButtonAnswersWithIt) {
    EXPECT_EQ(Run(kMessageBoxYesNo, [](const RECT&, const RECT& b1) { return Down(Middle(b1)) + Up(Middle(b1)); }),
              IDNO);
}

TEST_F(MessageBox, ButtonEdgesCountAsTheButton) {
    EXPECT_EQ(Run(kMessageBoxOk, [](const RECT& b0, const RECT&) { return Down(Edge(b0)) + Up(Edge(b0)); }), IDOK);
}

TEST_F(MessageBox, ATapStartedOnOneButtonAndEndedOnTheOtherClosesNothing) {
    int selectedWhilePressed = -1;
    int result = Run(kMessageBoxYesNo, [&](const RECT& b0, const RECT& b1) {
        Play(Down(Middle(b0)) + "idle 0\n");
        Then([&] { selectedWhilePressed = box.GetSelected(); });
        return Up(Middle(b1)) + "idle 0\n";
    });
    EXPECT_EQ(selectedWhilePressed, 0);
    EXPECT_EQ(result, IDCANCEL);  // closed at the end of the script, not by the tap
    EXPECT_EQ(box.GetSelected(), -1);
}

TEST_F(MessageBox, AnotherTypeHasNoButtonToTap) {
    EXPECT_EQ(Run(7, [](const RECT& b0, const RECT&) { return Down(Middle(b0)) + Up(Middle(b0)) + "idle 0\n"; }),
              IDCANCEL);
}

TEST_F(MessageBox, F4ShowsTheTaskBarAndKeepsTheBoxOpen) {
    ShowTaskBar(false);
    bool shown = false, open = false;
    int result = Run(kMessageBoxOk, [&](const RECT&, const RECT&) {
        Play("key 115\nidle 0\n");  // F4
        Then([&] {
            shown = qmtest::TaskBarShown();
            open = box.IsWindowVisible();
        });
        return std::string("key ESCAPE\n");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(open);
}

TEST_F(MessageBox, ALongMessageWrapsWithinTheScreenAndTheBoxGrowsDownwards) {
    RECT shortPlace{}, longPlace{}, longText{}, shortText{};
    {
        CMsgBoxWnd shortBox;
        shortBox.SetText(u"保存主题模板失败！");
        Play("idle 0\n");
        Then([&] {
            shortPlace = shortBox.GetWindowPlace();
            shortText = shortBox.GetTextRect();
        });
        Play("key ESCAPE\n");
        shortBox.DoModal();
    }
    std::u16string longMessage;
    for (int i = 0; i < 12; ++i) longMessage += u"这是一条很长的消息，";
    box.SetText(longMessage.c_str());
    Play("idle 0\n");
    Then([&] {
        longPlace = box.GetWindowPlace();
        longText = box.GetTextRect();
    });
    Play("key ESCAPE\n");
    box.DoModal();
    int screenWidth = 480, screenHeight = 640;
    EXPECT_LE(longPlace.right - longPlace.left, screenWidth - ScaleX(15));
    EXPECT_GT(longPlace.bottom - longPlace.top, shortPlace.bottom - shortPlace.top);
    EXPECT_GT(longText.bottom - longText.top, 3 * (shortText.bottom - shortText.top));
    // Centred on the screen.
    EXPECT_NEAR(longPlace.left, screenWidth - longPlace.right, 1);
    EXPECT_NEAR(longPlace.top, screenHeight - longPlace.bottom, 1);
    EXPECT_NEAR(shortText.left, (shortPlace.right - shortPlace.left) - shortText.right, 1);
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
