/*
 * Tests the edit control inside a hosted dialog: typing, caret and selection, pen input,
 * notifications, length limits, scrolling, caret blinking, colours and calls without a window. A
 * test binds its CEdit objects to the dialog's controls, queues keys and checks on the script, and
 * then starts the modal loop, which plays them in the order they were queued. Steps share one
 * control, so a check depends on what earlier steps left there. The dialog's event list is read
 * after or during the run to count what the control told its parent.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/AfxWin.h"
#include "platform/afx/ControlHost.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/shell/Shell.h"
#include "platform/win/InputRouter.h"

using namespace qmtest;

namespace {

constexpr UINT kEditFrame = 941;
constexpr UINT kTwoEditsFrame = 942;
constexpr UINT kFirst = 1046;
constexpr UINT kSecond = 1042;

// Only the first edit scrolls sideways. The second one in the two-edit frame leaves ES_AUTOHSCROLL
// out and is 60 wide, so that its text can run into the edge.
constexpr DWORD kEditStyle = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
const DialogControl kOneEdit[] = {{WC_EDIT, kFirst, kEditStyle, 10, 10, 220, 30}};
const DialogControl kTwoEdits[] = {{WC_EDIT, kFirst, kEditStyle, 10, 10, 220, 30},
                                   {WC_EDIT, kSecond, WS_VISIBLE | WS_TABSTOP, 10, 60, 60, 30}};
// The last number in a frame is the length of its control array and has to change with it.
const DialogFrame kFrames[] = {
    {kEditFrame, WS_POPUP, 0, 0, 0, 240, 320, u"Edit", kOneEdit, 1},
    {kTwoEditsFrame, WS_POPUP, 0, 0, 0, 240, 320, u"Edits", kTwoEdits, 2},
};

class EditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        AfxRegisterDialogFrames(kFrames, 2);
    }

    // The dialog's edit, bound to `edit` while the dialog runs.
    void Bind(CControlHostDlg& dlg, CEdit& edit, UINT id = kFirst) {
        // Wraps the hook already set instead of replacing it, so binding twice attaches both
        // edits, in the order of the calls. Bind has to come before the dialog runs, and the CEdit
        // has to outlive the run because it is captured by reference.
        auto previous = dlg.onInit;
        dlg.onInit = [&edit, id, previous](CControlHostDlg* self) {
            if (previous) previous(self);
            ASSERT_TRUE(edit.Attach(::GetDlgItem(self->m_hWnd, static_cast<int>(id))));
        };
    }
};

std::u16string TextOf(const CEdit& edit) {
    CString text;
    edit.GetWindowText(text);
    return text.Str();
}

std::pair<int, int> SelOf(const CEdit& edit) {
    // Starting at -1 makes a GetSel that fills in nothing differ from a caret at 0.
    int a = -1, b = -1;
    edit.GetSel(a, b);
    return {a, b};
}

}  // namespace

TEST_F(EditTest, TypedChineseGoesInAtTheCaretAndTellsTheParentEachTime) {
    CControlHostDlg dlg(kEditFrame);
    CEdit edit;
    Bind(dlg, edit);
    // Three characters put the caret at 3, two steps left bring it to 1, and the inserted
    // character moves it to 2.
    ASSERT_TRUE(Script().Play("text 第一章\nkey LEFT\nkey LEFT\ntext 十\n"));
    Script().Then([&] {
        EXPECT_EQ(GetFocus(), edit.m_hWnd);  // the dialog's first tab stop
        EXPECT_EQ(TextOf(edit), u"第十一章");
        EXPECT_EQ(SelOf(edit), std::make_pair(2, 2));
    });
    // A character outside the basic plane arrives as two units and goes in whole; the
    // caret and Back step over it as one.
    ASSERT_TRUE(Script().Play("key 35\ntext 𠀀\n"));
    Script().Then([&] {
        EXPECT_EQ(TextOf(edit), u"第十一章𠀀");
        // End puts the caret at 4 and the pair adds two units, hence 6. The keys below then go
        // from 6 to 4, back to 6, and Back removes both units at once.
        EXPECT_EQ(SelOf(edit), std::make_pair(6, 6));
    });
    Run(dlg, "key LEFT\nkey RIGHT\nkey BACK\n", [&] {
        EXPECT_EQ(TextOf(edit), u"第十一章");
        EXPECT_EQ(edit.GetModify(), TRUE);
    });
    // Focus first; then one update and one change for every character that went in or out.
    EXPECT_EQ(dlg.events.front(), "setfocus");
    // Four single characters, one pair and one Back make six changes; the pair counts once
    // although it is two units.
    EXPECT_EQ(dlg.Only({"change"}).size(), 6u);
    EXPECT_EQ(dlg.Only({"update"}).size(), 6u);
}

TEST_F(EditTest, KeysMoveTheCaretDeleteAndLeaveEnterToTheDialog) {
    // Text and selection expected after each script. The steps build on one another, so moving or
    // removing one changes what the later ones start from.
    struct Step {
        const char* script;
        const char16_t* text;
        int start, end;
    } steps[] = {
        {"text abcdef\n", u"abcdef", 6, 6},
        {"key 36\n", u"abcdef", 0, 0},           // Home
        {"key RIGHT\nkey RIGHT\n", u"abcdef", 2, 2},
        {"key 46\n", u"abdef", 2, 2},            // Delete takes the character after the caret
        {"key 35\nkey BACK\n", u"abde", 4, 4},   // End, Back
        {"key LEFT\nkey 46\nkey 46\n", u"abd", 3, 3},  // Delete at the end does nothing
        {"key UP\nkey DOWN\n", u"abd", 3, 3},  // not the edit's keys
    };
    CControlHostDlg dlg(kEditFrame);
    CEdit edit;
    Bind(dlg, edit);
    for (const Step& s : steps) {
        ASSERT_TRUE(Script().Play(s.script));
        // The step is captured by value since the check runs later, inside DoModal, when the loop
        // variable is gone.
        Script().Then([&edit, s] {
            SCOPED_TRACE(s.script);
            EXPECT_EQ(TextOf(edit), s.text);
            EXPECT_EQ(SelOf(edit), std::make_pair(s.start, s.end));
        });
    }
    // A selection collapses to its start on Left and to its end on Right.
    Script().Then([&] { edit.SetSel(0, 2); });
    ASSERT_TRUE(Script().Play("key LEFT\n"));
    Script().Then([&] {
        EXPECT_EQ(SelOf(edit), std::make_pair(0, 0));
        edit.SetSel(2, 0);
    });
    ASSERT_TRUE(Script().Play("key RIGHT\nkey RETURN\n"));
    // Called directly and not through Run, because the Return key at the end of the script closes
    // the dialog itself.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Enter went to the dialog and did not become text.
    EXPECT_EQ(dlg.Only({"ok", "cancel"}), std::vector<std::string>{"ok"});
    // Six characters typed, then one Delete, one Back and one more Delete that found a character:
    // nine. The Delete at the end of the text sends nothing.
    EXPECT_EQ(dlg.Only({"change"}).size(), 9u);
}

TEST_F(EditTest, ThePenPlacesTheCaretAndSelectsByDragging) {
    CControlHostDlg dlg(kEditFrame);
    CEdit edit;
    Bind(dlg, edit);
    // Keeps the hook that Bind set and calls it first: the text can be set only once the edit is
    // attached to its window.
    dlg.onInit = [&, bind = dlg.onInit](CControlHostDlg* self) {
        bind(self);
        edit.SetWindowText(u"一二三四五");
    };
    // Filled by the first step and read by the later ones, so they live outside the steps.
    // Positions can be asked for only while the window exists.
    POINT c1{}, c3{}, c4{};
    Script().Then([&] {
        c1 = edit.PosFromChar(1);
        c3 = edit.PosFromChar(3);
        c4 = edit.PosFromChar(4);
        EXPECT_LT(c1.x, c3.x);
        // Just right of the boundary before the second character, then a stroke from
        // the fourth character's boundary back to the second's.
        RECT r;
        edit.GetWindowRect(&r);
        InputRouter::PenDown(r.left + c1.x + 2, r.top + c1.y + 5);
        InputRouter::PenUp(r.left + c1.x + 2, r.top + c1.y + 5);
    });
    Script().Then([&] {
        EXPECT_EQ(SelOf(edit), std::make_pair(1, 1));
        RECT r;
        edit.GetWindowRect(&r);
        // The stroke starts at boundary 4 and ends at boundary 1. The selection is still reported
        // with the smaller end first, as 1 and 4.
        InputRouter::PenDown(r.left + c4.x - 1, r.top + c4.y + 5);
        InputRouter::PenMove(r.left + c3.x, r.top + c4.y + 5);
        InputRouter::PenMove(r.left + c1.x, r.top + c4.y + 5);
        InputRouter::PenUp(r.left + c1.x, r.top + c4.y + 5);
    });
    Run(dlg, "", [&] {
        EXPECT_EQ(SelOf(edit), std::make_pair(1, 4));
        // The selection shows in the highlight colour while the edit has the focus.
        EXPECT_EQ(PixelAt(edit.m_hWnd, (c1.x + c3.x) / 2, 2 + c1.y), Rgb(0, 0, 128));
        // Lifting the pen has to release the capture, or later pen input would still go to this
        // edit.
        EXPECT_EQ(GetCapture(), nullptr);
    });
    EXPECT_EQ(dlg.Only({"change"}).size(), 1u);  // only the window text set at the start
}

TEST_F(EditTest, FocusSelectionAndTextNotificationsComeAsThePlatformSendsThem) {
    CControlHostDlg dlg(kTwoEditsFrame);
    CEdit first, second;
    Bind(dlg, first, kFirst);
    Bind(dlg, second, kSecond);
    // The shell's input panel follows the focus, as the search bar and the theme-name
    // page ask for it.
    ShellStartup();
    HWND sip = FindWindowW(SIP_WINDOW_CLASS, nullptr);
    // Raises the panel when an edit gains the focus and drops it when one loses it. When the focus
    // moves between edits, killfocus comes before setfocus, so the panel ends up raised.
    dlg.onCommand = [&](UINT code) {
        if (code == EN_SETFOCUS) SHSipPreference(dlg.m_hWnd, SIP_UP);
        if (code == EN_KILLFOCUS) SHSipPreference(dlg.m_hWnd, SIP_FORCEDOWN);
    };
    Script().Then([&] {
        EXPECT_TRUE(IsWindowVisible(sip));
        // Removes the events of the dialog's opening, so the list compared below starts with the
        // calls in this step.
        dlg.events.clear();
        first.SetSel(0, -1);  // no notification
        first.SetWindowText(u"书名");
        first.ReplaceSel(u"：");
        first.SetModify(FALSE);
        second.SetFocus();
    });
    Run(dlg, "", [&] {
        // Setting the text and replacing the selection each give update and change, SetSel and
        // SetModify give nothing, and the move to the other edit gives the last two.
        EXPECT_EQ(dlg.events, (std::vector<std::string>{"update", "change", "update", "change", "killfocus",
                                                         "setfocus"}));
        EXPECT_EQ(TextOf(first), u"：书名");  // the window text leaves the caret at the start
        EXPECT_EQ(first.GetModify(), FALSE);
        EXPECT_TRUE(IsWindowVisible(sip));
        ::SetFocus(nullptr);
        // With the focus going nowhere there is a killfocus but no setfocus to raise the panel
        // again.
        EXPECT_FALSE(IsWindowVisible(sip));
    });
}

TEST_F(EditTest, TheLimitCutsTypingButNotTheWindowText) {
    CControlHostDlg dlg(kEditFrame);
    CEdit edit;
    Bind(dlg, edit);
    dlg.onInit = [&, bind = dlg.onInit](CControlHostDlg* self) {
        bind(self);
        EXPECT_EQ(edit.GetLimitText(), 30000u);
        edit.LimitText(4);
    };
    ASSERT_TRUE(Script().Play("text 一二三四五\n"));
    Script().Then([&] {
        EXPECT_EQ(TextOf(edit), u"一二三四");
        // The fifth character meets the limit of 4 and is dropped with one notice.
        EXPECT_EQ(dlg.Only({"maxtext"}).size(), 1u);
        // Six characters go in past the limit of 4. With five of them selected, typing one leaves
        // two, which fits.
        edit.SetWindowText(u"123456");
        edit.SetSel(0, 5);
    });
    // A replaced selection makes room; a pair that does not fit whole stays out.
    ASSERT_TRUE(Script().Play("text x\n"));
    Script().Then([&] {
        EXPECT_EQ(TextOf(edit), u"x6");
        edit.LimitText(3);
    });
    ASSERT_TRUE(Script().Play("text 𠀀\n"));
    Run(dlg, "", [&] {
        // Two units are there and the limit is 3. The one free place cannot take a pair of two, so
        // neither half goes in, and the refusal counts as one notice, the second in all.
        EXPECT_EQ(TextOf(edit), u"x6");
        EXPECT_EQ(dlg.Only({"maxtext"}).size(), 2u);
        // A limit of 0 stands for the largest possible length, not for an edit that takes nothing.
        edit.LimitText(0);
        EXPECT_EQ(edit.GetLimitText(), 0x7FFFFFFEu);
    });
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheEdgeWithItTheCaretStaysInView) {
    CControlHostDlg dlg(kTwoEditsFrame);
    CEdit scrolling, fixed;
    Bind(dlg, scrolling, kFirst);
    Bind(dlg, fixed, kSecond);
    const std::string line = "text 很长的一行文字会一直写下去直到写满为止还要再写很多很多字\n";
    // The same line is typed twice: first into the scrolling edit, which has the focus from the
    // start, then into the fixed one after the focus has moved.
    ASSERT_TRUE(Script().Play(line));
    Script().Then([&] { fixed.SetFocus(); });
    ASSERT_TRUE(Script().Play(line));
    Run(dlg, "", [&] {
        std::u16string all = u"很长的一行文字会一直写下去直到写满为止还要再写很多很多字";
        EXPECT_EQ(TextOf(scrolling), all);
        RECT client;
        scrolling.GetClientRect(&client);
        int last = static_cast<int>(all.size()) - 1;
        CPoint end = scrolling.PosFromChar(static_cast<UINT>(last));
        EXPECT_GT(end.x, client.right / 2);  // scrolled: the end shows, not the start
        EXPECT_LT(end.x, client.right);
        EXPECT_LT(scrolling.PosFromChar(0).x, 0);

        std::u16string kept = TextOf(fixed);
        EXPECT_GT(kept.size(), 0u);
        EXPECT_LT(kept.size(), all.size());
        // What was kept is a beginning of the line: once a character does not fit, none of the
        // later ones get in.
        EXPECT_EQ(kept, all.substr(0, kept.size()));
        // One notice for each character refused by the fixed edit. The scrolling one adds none, so
        // the two numbers match exactly.
        EXPECT_EQ(dlg.Only({"maxtext"}).size(), all.size() - kept.size());
    });
}

TEST_F(EditTest, TheCaretBlinksOnlyWhileTheEditHasTheFocus) {
    CControlHostDlg dlg(kTwoEditsFrame);
    CEdit edit, other;
    Bind(dlg, edit, kFirst);
    Bind(dlg, other, kSecond);
    POINT caret{};
    // Looks for black at the caret's left edge, a little below its top. Home puts the caret before
    // the first letter, clear of the text.
    auto lit = [&] { return PixelAt(edit.m_hWnd, caret.x, caret.y + 5) == Rgb(0, 0, 0); };
    // The first check comes 250 ms after the last key, and the next ones at 750 and 1250 ms. They
    // fall between the changes of the blink and not on them.
    ASSERT_TRUE(Script().Play("text ab\nkey 36\nwait 250\n"));
    Script().Then([&] {
        caret = edit.PosFromChar(0);
        EXPECT_TRUE(lit());
    });
    ASSERT_TRUE(Script().Play("wait 500\n"));
    Script().Then([&] { EXPECT_FALSE(lit()); });
    ASSERT_TRUE(Script().Play("wait 500\n"));
    Script().Then([&] {
        EXPECT_TRUE(lit());
        other.SetFocus();
    });
    // Two checks 500 ms apart: a caret that was still blinking would be lit at one of them.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Script().Play("wait 500\n"));
        Script().Then([&] { EXPECT_FALSE(lit()); });
    }
    Run(dlg, "", nullptr);
}

TEST_F(EditTest, ReadOnlyTakesNoTypingAndAsksForStaticColours) {
    CControlHostDlg dlg(kEditFrame);
    CEdit edit;
    Bind(dlg, edit);
    std::vector<UINT> asked;
    // Belongs to the test, which deletes it after the dialog has gone, since the edit may paint
    // with it until then.
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    dlg.onCtlColor = [&](UINT message, HDC) -> LRESULT {
        asked.push_back(message);
        return message == WM_CTLCOLORSTATIC ? reinterpret_cast<LRESULT>(red) : 0;
    };
    dlg.onInit = [&, bind = dlg.onInit](CControlHostDlg* self) {
        bind(self);
        edit.SetWindowText(u"只读");
        EXPECT_TRUE(edit.SetReadOnly(TRUE));
    };
    // Typing, Back, Home and Delete in turn; none of them may change a read-only text.
    ASSERT_TRUE(Script().Play("text 写\nkey BACK\nkey 36\nkey 46\n"));
    Script().Then([&] {
        EXPECT_EQ(TextOf(edit), u"只读");
        EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
        EXPECT_EQ(PixelAt(edit.m_hWnd, 1, 1), Rgb(200, 0, 0));
        EXPECT_EQ(asked.back(), static_cast<UINT>(WM_CTLCOLORSTATIC));
        edit.SetReadOnly(FALSE);
    });
    Run(dlg, "text 写\n", [&] {
        // The caret stood at the start, so the character goes in before the old text now that the
        // edit takes typing again.
        EXPECT_EQ(TextOf(edit), u"写只读");
        EXPECT_EQ(asked.back(), static_cast<UINT>(WM_CTLCOLOREDIT));
        EXPECT_EQ(PixelAt(edit.m_hWnd, 1, 1), Rgb(255, 255, 255));  // no answer: the window colour
    });
    DeleteObject(red);
}

TEST_F(EditTest, ACreatedEditWorksAndAMissingWindowFailsQuietly) {
    CEdit loose;
    // Without a window the calls answer 0 or do nothing, so a caller need not test for one first.
    EXPECT_EQ(loose.GetSel(), 0u);
    EXPECT_EQ(loose.GetLimitText(), 0u);
    EXPECT_EQ(loose.CharFromPos(CPoint(1, 1)), 0);
    loose.ReplaceSel(u"x");

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 100, 30), &parent, 7));
    // The object already has a window; the second creation fails and leaves the first, with its id
    // 7, in place.
    EXPECT_FALSE(edit.Create(WS_VISIBLE, CRect(5, 5, 100, 30), &parent, 8));
    EXPECT_EQ(edit.GetDlgCtrlID(), 7);
    edit.SetWindowText(u"abc");
    WCHAR buffer[3];
    // Room for three units means two characters and the closing zero; the result does not count
    // the zero.
    EXPECT_EQ(::GetWindowTextW(edit.m_hWnd, buffer, 3), 2);  // cut to the buffer
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(::SendMessageW(edit.m_hWnd, EM_GETSEL, 0, 0), MAKELRESULT(0, 0));
    ::SendMessageW(edit.m_hWnd, EM_SETSEL, 1, 99);
    // The end 99 is cut to the text length of 3. The start sits in the low word and the end in the
    // high word.
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(1, 3)));
    // Points left and right of the text give its first and last positions, 0 and 3, not an error.
    EXPECT_EQ(edit.CharFromPos(CPoint(-50, 5)), 0);
    EXPECT_EQ(edit.CharFromPos(CPoint(500, 5)), 3);

    // A frame whose control cannot be made gives no dialog.
    const DialogControl unknown[] = {{u"NoSuchControl", 5, WS_VISIBLE, 0, 0, 10, 10}};
    const DialogFrame broken[] = {{943, WS_POPUP, 0, 0, 0, 240, 320, u"", unknown, 1}};
    AfxRegisterDialogFrames(broken, 1);
    CControlHostDlg dlg(943);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);

    // Saved beforehand because destroying the window clears the handle in the object. Messages to
    // the dead handle are answered with 0.
    HWND gone = edit.m_hWnd;
    edit.DestroyWindow();
    EXPECT_EQ(::SendMessageW(gone, EM_GETLIMITTEXT, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(gone, WM_CHAR, 'x', 0), 0);
}
