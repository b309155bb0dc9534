// The pop-up menu on a headless run: geometry, keys and pen, what each way of ending it
// returns, the rows of the reader's own menus for each kind of open book, its slide in
// and out, and a skin whose menu background lets the page show through.

#include <gtest/gtest.h>

#include "controls/DialogTestSupport.h"
#include "controls/MsgBoxWnd.h"
#include "controls/PopMenuWnd.h"
#include "platform/win/InputRouter.h"
#include "engine/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using qmtest::DialogTest;

// The tests tell rows apart by command: 1035, 1034 and 32797 for rows 0, 1 and 2. The cancel row
// has a command of its own, so choosing it can be told from Escape, which gives IDCANCEL.
const std::vector<PopupMenuItem> kThreeRows{
    {u"加载书签", kMenuRowNormal, 1035}, {u"删除书签", kMenuRowNormal, 1034}, {u"放弃返回", kMenuRowCancel, 32797}};

// Showing a menu blocks until it ends, so each test queues its input with Play and its look at the
// live menu with Then before making the call. A script that does not end the menu would leave the
// call waiting.
class PopupMenu : public DialogTest {
protected:
    // The menu on the screen now, while it runs.
    static CPopMenuWnd* Current() {
        // Gives null when the active window is no pop-up menu; the test of Enter without a
        // selection relies on that to see whether the menu is still open.
        return dynamic_cast<CPopMenuWnd*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    }
    // Points of a row of the menu on the screen.
    static POINT RowPoint(int row) {
        CPopMenuWnd* menu = Current();
        // GetRowRect counts from the window's corner while the pen works in screen points, so the
        // window's origin is added to the middle of the row.
        RECT r = menu->GetRowRect(row), window;
        menu->GetWindowRect(&window);
        return POINT{window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2};
    }
    // Presses at one point and releases at another with no move between, so a slip from row to row
    // is seen only at the release.
    static void Stroke(POINT from, POINT to) {
        InputRouter::PenDown(from.x, from.y);
        InputRouter::PenUp(to.x, to.y);
    }
};

struct GeometryCase {
    int width, height, rows;
};

class PopupMenuGeometry : public PopupMenu, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(PopupMenuGeometry, FullWidthAtTheBottomWithRowsThreeQuartersWide) {
    const GeometryCase g = GetParam();
    qmtest::UseScreenAndStyle(g.width, g.height);
    std::vector<PopupMenuItem> rows(size_t(g.rows), PopupMenuItem{u"行", kMenuRowNormal, 1});
    // Filled while the menu runs, since its window is no longer there to ask once ShowPopupMenu
    // has returned.
    RECT window{}, first{}, last{};
    Play("idle 0\n");
    Then([&] {
        Current()->GetWindowRect(&window);
        first = Current()->GetRowRect(0);
        last = Current()->GetRowRect(g.rows - 1);
    });
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowPopupMenu(rows, 0, nullptr, nullptr), IDCANCEL);
    int h = GetStdHeight(kStdHeightMenuRow);
    // A gap of h / 3 lies above each row and one more below the last. With h = 48 and five rows
    // that is 16 + 5 * (48 + 16) = 336. The division truncates, so the sum has to be built from
    // the same h / 3 pieces to match to the pixel.
    int height = h / 3 + g.rows * (h + h / 3);
    EXPECT_EQ(qmtest::RectText(window), qmtest::RectText({0, g.height - height, g.width, g.height}));
    // On a 480 wide screen w is 360, so a row runs from 60 to 420; on 240 it is 180, from 30 to
    // 210.
    int w = g.width * 3 / 4;
    EXPECT_EQ(qmtest::RectText(first), qmtest::RectText({(g.width - w) / 2, h / 3, (g.width - w) / 2 + w, h / 3 + h}));
    EXPECT_EQ(last.bottom, height - h / 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopupMenuGeometry,
                         ::testing::Values(GeometryCase{480, 640, 1}, GeometryCase{480, 640, 5},
                                           GeometryCase{240, 320, 1}, GeometryCase{240, 320, 3}));

struct KeyCase {
    int defaultRow;
    std::vector<const char*> keys;
    int selected;
};

class PopupMenuKeys : public PopupMenu, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PopupMenuKeys, UpAndDownWrapAround) {
    const KeyCase k = GetParam();
    // The menu reports -1 for no selection, so -2 remains only if the callback never ran, and the
    // check then fails.
    int selected = -2;
    Play(qmtest::KeyScript(k.keys));
    Then([&] { selected = Current()->GetSelected(); });
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, k.defaultRow, nullptr, nullptr), IDCANCEL);
    EXPECT_EQ(selected, k.selected);
}

// A default of -1 means no selection, and then both Up and Down go to row 0. From row 1 three Ups
// pass 0 and 2 and end on 1 again. Left and Space change nothing, and a default of 7, beyond the
// three rows, counts as no selection.
INSTANTIATE_TEST_SUITE_P(Cases, PopupMenuKeys,
                         ::testing::Values(KeyCase{-1, {"UP"}, 0}, KeyCase{-1, {"DOWN"}, 0}, KeyCase{0, {"UP"}, 2},
                                           KeyCase{2, {"DOWN"}, 0}, KeyCase{0, {"DOWN", "DOWN"}, 2},
                                           KeyCase{1, {"UP", "UP", "UP"}, 1}, KeyCase{1, {"LEFT", "SPACE"}, 1},
                                           KeyCase{7, {}, -1}, KeyCase{7, {"UP"}, 0}));

TEST_F(PopupMenu, EnterRightAwayChoosesTheDefaultRow) {
    Play("key RETURN\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, 1, nullptr, nullptr), 1034);
}

TEST_F(PopupMenu, EnterWithoutASelectionKeepsTheMenuOpen) {
    bool open = false;
    // The first Enter has nothing to choose. The look that follows must find the menu still up,
    // then two Downs go from no selection to row 0 and row 1, whose command is 1034.
    Play("key RETURN\nidle 0\n");
    Then([&] { open = Current() != nullptr; });
    Play("key DOWN\nkey DOWN\nkey RETURN\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, -1, nullptr, nullptr), 1034);
    EXPECT_TRUE(open);
}

TEST_F(PopupMenu, ATapChoosesItsRowAndATapFromOneRowToAnotherChoosesNothing) {
    int selectedAfterSlip = -2;
    Play("idle 0\n");
    // Pressed on row 0 and released on row 1: neither is chosen, the menu stays open and the
    // default selection is gone, so -1 is read before the second tap ends the menu with row 2.
    Then([&] { Stroke(RowPoint(0), RowPoint(1)); });
    Play("idle 0\n");
    Then([&] {
        selectedAfterSlip = Current()->GetSelected();
        Stroke(RowPoint(2), RowPoint(2));
    });
    EXPECT_EQ(ShowPopupMenu(kThreeRows, 0, nullptr, nullptr), 32797);
    EXPECT_EQ(selectedAfterSlip, -1);
}

TEST_F(PopupMenu, ATapOutsideTheRowsClearsTheSelection) {
    int selected = -2;
    Play("idle 0\n");
    Then([&] {
        RECT window;
        Current()->GetWindowRect(&window);
        // Two pixels in from the corner is above the first row, which starts h / 3 down, and left
        // of it, as rows leave an eighth of the width free on each side.
        POINT margin{window.left + 2, window.top + 2};
        Stroke(margin, margin);
    });
    Play("idle 0\n");
    Then([&] { selected = Current()->GetSelected(); });
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, 0, nullptr, nullptr), IDCANCEL);
    EXPECT_EQ(selected, -1);
}

TEST_F(PopupMenu, WithAParentTheCommandIsPostedToItAndTheResultIsOne) {
    qmtest::CCommandPage parent;
    ASSERT_TRUE(parent.Make(480, 640));
    // Two Downs from row 0 reach the cancel row. Chosen with Enter it is posted like any other
    // row, unlike the Escape further down.
    Play("key DOWN\nkey DOWN\nkey RETURN\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, 0, nullptr, &parent), IDOK);
    // The command is posted, not sent, so the parent has it only after its messages are pumped.
    qmtest::Pump();
    EXPECT_EQ(parent.commands, (std::vector<int>{32797}));
    EXPECT_EQ(parent.lParams, (std::vector<LPARAM>{0}));
    // Cancelled: nothing is posted.
    Play("key ESCAPE\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, 0, nullptr, &parent), IDCANCEL);
    qmtest::Pump();
    EXPECT_EQ(parent.commands.size(), 1u);
}

TEST_F(PopupMenu, AnOkCommandFromOutsideDoesNotEndIt) {
    // Command 1 is IDOK. Had it closed the menu, the call would not return 1034, which only the
    // later Enter on row 1 can give.
    Play("command 1\nidle 0\nkey RETURN\n");
    EXPECT_EQ(ShowPopupMenu(kThreeRows, 1, nullptr, nullptr), 1034);
}

struct DayNightCase {
    const char* keys;
    int result;
};

class DayNightMenu : public PopupMenu, public ::testing::WithParamInterface<DayNightCase> {};

TEST_P(DayNightMenu, AnswersWithTheChosenRowAndCancelIsTheCancelRow) {
    Play(GetParam().keys);
    EXPECT_EQ(ShowDayNightMenu(nullptr), GetParam().result);
}

// The default row answers 2, the row below it 1, and the row that Up reaches 0. Escape and Back
// have to be turned into 0, because a cancelled menu otherwise gives IDCANCEL, which is also 2.
INSTANTIATE_TEST_SUITE_P(Rows, DayNightMenu,
                         ::testing::Values(DayNightCase{"key RETURN\n", 2}, DayNightCase{"key DOWN\nkey RETURN\n", 1},
                                           DayNightCase{"key UP\nkey RETURN\n", 0},
                                           // The dialog's cancel path: not 2, which would mean day.
                                           DayNightCase{"key ESCAPE\n", 0}, DayNightCase{"key BACK\n", 0}));

TEST_F(PopupMenu, ItSlidesInAndOutWhileAMessageBoxDoesNot) {
    Play("key RETURN\n");
    uint64_t ms = qmtest::ElapsedMs([] { ShowPopupMenu(kThreeRows, 0, nullptr, nullptr); });
    // Frames times speed is the length of one slide, so the two together are the least time the
    // call may take on the clock. The message box must take none at all.
    FXRecord in(kTransitionSlideIn, true), out(kTransitionSlideOut, true);
    EXPECT_GE(ms, uint64_t(in.frames * in.speed + out.frames * out.speed));
    Play("key ESCAPE\n");
    EXPECT_EQ(qmtest::ElapsedMs([] { ShowMessageBox(nullptr, u"好", kMessageBoxOk); }), 0u);
}

// ---- The reader's menus --------------------------------------------------------------

struct ReaderMenuCase {
    const char* book;  // "", "txt", "zip", "chm"
    std::vector<int> navigation;
    int navigationDefault;
    std::vector<int> endOfBook;
    int endOfBookDefault;
};

class ReaderMenus : public PopupMenu, public ::testing::WithParamInterface<ReaderMenuCase> {
protected:
    // Registers a made-up book under its path before opening it, as the engine looks the path up
    // in its fakes. With an empty kind nothing is opened, which is the case of no book.
    void OpenBook(const std::string& kind) {
        if (kind.empty()) return;
        qmtest::FakeBookSpec spec;
        if (kind == "txt") {
            spec.entries = {{u"", u"正文。", {}}};
        } else {
            // Two entries give the book a further chapter to go to; the plain text book has a
            // single unnamed one, and its menus lack row 135.
            spec.entries = {{u"a.txt", u"甲。", {}}, {u"b.txt", u"乙。", {}}};
            spec.typeName = kind == "chm" ? u"CHM" : u"ZIP";
        }
        std::u16string path = folder.Device("book." + kind);
        engine.fakes[path] = spec;
        ASSERT_TRUE(engine.OpenAtSavedPosition(path.c_str()));
    }
    // The rows' commands and the default row of the menu the call shows; Enter chooses
    // the default row, which the call must return.
    void Expect(int (*show)(CReaderEngine*), const std::vector<int>& commands, int defaultRow) {
        std::vector<int> shown;
        int selected = -2;
        Play("idle 0\n");
        Then([&] {
            // Rows and selection are copied while the menu is up and compared after the call, when
            // Current() no longer finds it.
            for (const PopupMenuItem& row : Current()->GetItems()) shown.push_back(row.command);
            selected = Current()->GetSelected();
        });
        Play("key RETURN\n");
        int result = show(&engine);
        EXPECT_EQ(shown, commands);
        EXPECT_EQ(selected, defaultRow);
        // Stops before the index below, where a negative row cast to size_t would become a huge
        // one.
        ASSERT_GE(defaultRow, 0);
        EXPECT_EQ(result, commands[size_t(defaultRow)]);
        // Cancelling answers the cancel row's 2.
        Play("key ESCAPE\n");
        EXPECT_EQ(show(&engine), IDCANCEL);
    }
    qmtest::ProgramFolder folder;
    qmtest::TestEngine engine;
};

TEST_P(ReaderMenus, RowsFollowTheOpenBook) {
    const ReaderMenuCase c = GetParam();
    OpenBook(c.book);
    Expect(ShowBookNavigationMenu, c.navigation, c.navigationDefault);
    Expect(ShowEndOfBookMenu, c.endOfBook, c.endOfBookDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Books, ReaderMenus,
    ::testing::Values(ReaderMenuCase{"", {123, 120, 2}, 0, {123, 120, 2}, 1},
                      ReaderMenuCase{"txt", {123, 120, 125, 2}, 0, {123, 120, 2}, 1},
                      ReaderMenuCase{"zip", {123, 120, 135, 113, 125, 2}, 0, {123, 120, 135, 113, 2}, 2},
                      ReaderMenuCase{"chm", {123, 120, 135, 125, 2}, 3, {123, 120, 135, 125, 2}, 2}),
    [](const ::testing::TestParamInfo<ReaderMenuCase>& info) {
        // A test name may not be empty, so the case without a book is called "none".
        return std::string(*info.param.book ? info.param.book : "none");
    });

TEST_F(PopupMenu, RowTextsOfAChmBook) {
    qmtest::ProgramFolder folder;
    qmtest::TestEngine engine;
    std::u16string path = folder.Device("help.chm");
    engine.fakes[path] = qmtest::FakeBookSpec{{{u"a.htm", u"甲。", {}}, {u"b.htm", u"乙。", {}}}, u"CHM"};
    ASSERT_TRUE(engine.OpenAtSavedPosition(path.c_str()));
    std::vector<std::u16string> texts;
    Play("idle 0\n");
    Then([&] {
        for (const PopupMenuItem& row : Current()->GetItems()) texts.push_back(row.text);
    });
    Play("key ESCAPE\n");
    ShowBookNavigationMenu(&engine);
    // In the order of the "chm" case above: 123 opens the book list, 120 loads the next book, 135
    // the next chapter, 125 shows the chapter list and 2 is the way back.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"打开书籍列表", u"加载下一书籍", u"加载下一章节", u"显示章节列表",
                                                  u"放弃返回"}));
}

// ---- A menu background that lets the page through ------------------------------------

// A 32-bit picture with alpha, transparent but for its top-right pixel (a picture
// without any alpha counts as opaque).
std::string ClearBmp(int w, int h) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        // Lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out += char(v);
        out += char(v >> 8);
    };
    constexpr uint32_t kHeader = 108;
    out += "BM";
    // The whole file size: for 16 x 16 it is 14 + 108 + 1024 = 1146 bytes, with the pixels
    // starting at 122.
    u32(14 + kHeader + uint32_t(w * h * 4));
    u32(0);
    u32(14 + kHeader);
    u32(kHeader);
    u32(uint32_t(w));
    u32(uint32_t(h));
    u16(1);
    u16(32);
    u32(3);  // bit fields
    for (int i = 0; i < 5; ++i) u32(0);
    // The masks for red, green, blue and alpha. The last one is what makes the fourth byte of each
    // pixel count as alpha.
    u32(0x00FF0000);
    u32(0x0000FF00);
    u32(0x000000FF);
    u32(0xFF000000);
    while (out.size() < 14 + kHeader) out += '\0';
    out.append(size_t(w * h * 4), '\0');
    out.replace(out.size() - 4, 4, "\xFF\xFF\xFF\xFF");  // rows run upwards: the last is the top
    return out;
}

TEST_F(PopupMenu, ATransparentBackgroundShowsThePageBehindInTheSlideAndInLaterPaints) {
    qmtest::TempDir dir;
    std::u16string clear = HostPathToDevice(dir.Write("clear.bmp", ClearBmp(16, 16)));
    CUIStyle* style = GetCurrentUIStyle();
    style->BuildDefaults();
    style->elements[kElementPopupMenu].SetFile(clear, true, kSkinDrawStretch, -1, nullptr);
    style->elements[kElementPopupMenuHead].SetFile(clear, true, kSkinDrawStretch, -1, nullptr);
    constexpr uint32_t kPage = 0x3366AA;
    ScreenBuffer& screen = ScreenBuffer::Instance();
    // Painted straight into the screen buffer, with no window to draw it again, so the menu can
    // only show this colour by keeping what was on the screen before it.
    std::fill(screen.Pixels(), screen.Pixels() + 480 * 640, kPage);
    uint32_t afterSlide = 0, afterPaint = 0;
    Play("idle 0\n");
    Then([&] {
        // The bottom line, third pixel from the left: inside the menu, but below its last row and
        // left of all rows, so only the background is drawn there. The picture's one opaque pixel
        // is stretched into the far top corner.
        afterSlide = screen.Row(639)[2] & 0xFFFFFF;
        // Forces a second paint at once. By now the menu itself is on the screen, so the page can
        // no longer simply be read from there.
        Current()->Invalidate(FALSE);
        Current()->UpdateWindow();
        afterPaint = screen.Row(639)[2] & 0xFFFFFF;
    });
    Play("key ESCAPE\n");
    ShowPopupMenu(kThreeRows, 0, nullptr, nullptr);
    EXPECT_EQ(afterSlide, kPage);
    EXPECT_EQ(afterPaint, kPage);
}

}  // namespace
