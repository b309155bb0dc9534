// Mock screens for the contact sheets: pages laid out with the standard heights of the
// design (title rows, settings rows, button bars, list rows, the reading screen's bars,
// the pop-up menu, the message box, the search bar and the picture preview) and drawn
// with the built-in pictures in their modes, so that the art is judged where it is used.

#include <algorithm>
#include <cstdio>

#include "graphics/ContactSheet.h"

namespace sheet {

using art::Art;
using art::Look;
using art::PictureSpec;

namespace {

// The colours of the styles' colour table.
const COLORREF kSettingsBack = RGB(239, 239, 239);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kArrow = RGB(148, 162, 173);
const COLORREF kDescription = RGB(148, 162, 173);
// The two lines of a separator, the darker above the lighter, which together look engraved.
const COLORREF kSeparator1 = RGB(202, 202, 202), kSeparator2 = RGB(253, 253, 253);
const COLORREF kBarText = RGB(255, 255, 255), kBarTextPressed = RGB(0, 0, 0);
const COLORREF kTaskText = RGB(233, 233, 233), kTaskPressed = RGB(88, 88, 98);
const COLORREF kMenuText = RGB(233, 233, 233), kMessageText = RGB(255, 255, 255);
const COLORREF kPage = RGB(232, 232, 232), kPageText = RGB(64, 64, 64);

// One mock screen on the board. While it lives, the board's context has its origin at the screen's
// corner and is clipped to W by H, so pages draw from (0, 0) and may run over the edge. Both
// settings belong to the shared context, so two Screens must not overlap in time.
class Screen {
public:
    Screen(Board& board, Elements& elements, Look look, bool large, int x, int y)
        : b(board), e(elements), look(look), large(large), k(Unit(large)), W(240 * k), H(320 * k) {
        SetViewportOrgEx(b.dc(), x, y, nullptr);
        // Clip regions are in device coordinates, which the viewport origin does not shift, so x
        // and y are added again here.
        HRGN clip = CreateRectRgn(x, y, x + W, y + H);
        SelectClipRgn(b.dc(), clip);
        // SelectClipRgn works with a copy of the region, so the handle can be deleted at once.
        DeleteObject(clip);
    }
    // Gives the board its own coordinates and full area back; otherwise the next screen's caption
    // would be shifted and clipped away.
    ~Screen() {
        SelectClipRgn(b.dc(), nullptr);
        SetViewportOrgEx(b.dc(), 0, 0, nullptr);
    }

    // Null when the catalogue has no such picture for this look and set. Draw passes that on and
    // nothing is painted, but code that reads the width or height needs the picture to exist.
    const PictureSpec* P(Art a) const { return art::PictureFor(a, look, large); }
    void Draw(Art a, const RECT& r) { e.Draw(b.dc(), P(a), r); }
    // 14 pixels on small screens; on large ones the doubled 28 is capped at 27.
    int Font() const { return std::min(14 * k, 27); }
    void Text(const RECT& r, const std::u16string& t, COLORREF c, UINT flags) {
        b.Text(r, t, Font(), c, flags | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    // Paints the pixel rows bottom - 1 and bottom, so the caller decides whether the lighter line
    // falls inside its row or just below it.
    void Separator(int left, int right, int bottom) {
        b.Line(left, bottom - 1, right, bottom - 1, kSeparator1);
        b.Line(left, bottom, right, bottom, kSeparator2);
    }
    // A natural-size picture right-aligned at x, centred in the row; returns its left edge.
    int NaturalRight(Art a, int x, int top, int height) {
        const PictureSpec* p = P(a);
        // A picture taller than the row starts at the row's top instead of above it.
        int y = top + std::max(0, (height - p->height) / 2);
        Draw(a, RECT{x - p->width, y, x, y + p->height});
        return x - p->width;
    }

    void Title(const std::u16string& text, int top = 0) {
        RECT r{0, top, W, top + 22 * k};
        Draw(Art::CaptionBar, r);
        Text(r, text, kBlack, DT_CENTER);
    }

    enum class Value { None, On, Off, Choice, Slider };
    // A settings row; returns its bottom.
    int Row(int top, const std::u16string& caption, Value v, const std::u16string& value = u"", bool arrow = false,
            bool focused = false) {
        // x is the right edge of the space still free. The arrow and then the switch each move it
        // left by their width and a margin, and the caption gets what remains.
        int h = 38 * k, m = 10 * k, x = W - m;
        RECT r{0, top, W, top + h};
        if (focused) Draw(Art::ListHighlight, r);
        if (arrow) {
            // The arrow is built from eighths of the row height: at 38 pixels p is 4.75, so the
            // triangle is 9.5 wide and runs from 14.25 to 23.75 below the top, with its tip at 19.
            // The corners are cut to whole pixels.
            float p = h * 0.125f;
            POINT tri[3] = {{static_cast<LONG>(x - 2 * p), static_cast<LONG>(top + 3 * p)},
                            {static_cast<LONG>(x - 2 * p), static_cast<LONG>(top + 5 * p)},
                            {static_cast<LONG>(x), static_cast<LONG>(top + 4 * p)}};
            HBRUSH brush = CreateSolidBrush(kArrow);
            // The null pen leaves the triangle without an outline. The old objects go back before
            // the brush is deleted, since a selected brush must not be deleted.
            HGDIOBJ oldBrush = SelectObject(b.dc(), brush), oldPen = SelectObject(b.dc(), GetStockObject(NULL_PEN));
            Polygon(b.dc(), tri, 3);
            SelectObject(b.dc(), oldBrush);
            SelectObject(b.dc(), oldPen);
            DeleteObject(brush);
            x = static_cast<int>(x - 2 * p) - m;
        }
        if (v == Value::On || v == Value::Off || v == Value::Choice) {
            x = NaturalRight(v == Value::On ? Art::SwitchOn : v == Value::Off ? Art::SwitchOff : Art::OptionButton, x, top, h) - m;
        } else if (v == Value::Slider) {
            // The track is set out in quarters of the inner width. On a small screen q is 55 and
            // the track runs from 70 to 180, leaving the caption on its left and the value between
            // it and the right margin.
            int q = (W - 2 * m) / 4;
            RECT track{static_cast<LONG>(q * 1.1 + m), 0, static_cast<LONG>(W - q * 0.9 - m), 0};
            int th = static_cast<int>(h * 0.3f);
            track.top = top + (h - th) / 2;
            track.bottom = track.top + th;
            Draw(Art::ProgressBack, track);
            RECT front = track;
            // The front always fills two fifths of the track, 44 of 110 pixels, whatever value is
            // written beside it.
            front.right = track.left + (track.right - track.left) * 2 / 5;
            Draw(Art::ProgressFront, front);
            Text(RECT{track.left, top, W - m, top + h}, value, focused ? kBlack : kDescription, DT_RIGHT);
            Text(RECT{m, top, track.left, top + h}, caption, kBlack, DT_LEFT);
            Separator(0, W, top + h - 1);
            // The slider has placed its own caption and separator, so it leaves before the common
            // ones are drawn.
            return top + h;
        } else if (!value.empty()) {
            Text(RECT{0, top, x, top + h}, value, kDescription, DT_RIGHT);
            // With a value text the caption is held to the left half of the row, and a longer one
            // ends in dots.
            x = W / 2;
        }
        Text(RECT{m, top, x, top + h}, caption, kBlack, DT_LEFT);
        Separator(0, W, top + h - 1);
        return top + h;
    }

    // The bottom button bar with up to three texts; pressed is the pressed button or -1.
    void ButtonBar(const std::u16string& left, const std::u16string& middle, const std::u16string& right, int pressed) {
        int h = 25 * k, top = H - h, w = W / 3, m = 10 * k;
        Draw(Art::TextToolbar, RECT{0, top, W, H});
        const std::u16string* texts[3] = {&left, &middle, &right};
        for (int i = 0; i < 3; ++i) {
            // An empty text leaves its third of the bar bare, even when that button is the pressed
            // one.
            if (texts[i]->empty()) continue;
            RECT cell{i * w, top, (i + 1) * w, H};
            if (i == pressed) Draw(Art::TextToolbarHighlight, cell);
            RECT text = cell;
            if (i == 0) text.left += m;
            if (i == 2) text.right -= m;
            Text(text, *texts[i], i == pressed ? kBarTextPressed : kBarText, i == 0 ? DT_LEFT : i == 1 ? DT_CENTER : DT_RIGHT);
        }
    }

    // A file-list row with its icon; returns its bottom.
    int ListRow(int top, Art icon, const std::u16string& name, bool selected) {
        int h = 38 * k, inset = 5 * k;
        RECT r{0, top, W, top + h};
        if (selected) Draw(Art::ListHighlight, r);
        const PictureSpec* p = P(icon);
        int s = p->height, y = top + (h - s) / 2;
        Draw(icon, RECT{inset, y, inset + s, y + s});
        Text(RECT{inset + s + 5 * k, top, W - inset, top + h}, name, kBlack, DT_LEFT);
        // Here the lighter line lies on top + h, just below the row, so the next row starts one
        // pixel later than in the settings rows, or its background would cover the line.
        Separator(inset, W - inset, top + h);
        return top + h + 1;
    }

    void Page(int top, int bottom) {
        b.Fill(RECT{0, top, W, bottom}, kPage);
        static const char16_t* const kLines[] = {
            u"第一回　宴桃园豪杰三结义", u"　　话说天下大势，分久必合，合久必分。",
            u"周末七国分争，并入于秦。及秦灭之后，", u"楚、汉分争，又并入于汉。汉朝自高祖斩",
            u"白蛇而起义，一统天下。后来光武中兴，", u"传至献帝，遂分为三国。推其致乱之由，",
            u"殆始于桓、灵二帝。桓帝禁锢善类，崇信", u"宦官。及桓帝崩，灵帝即位，大将军窦武、",
            u"太傅陈蕃，共相辅佐。时有宦官曹节等弄", u"权，窦武、陈蕃谋诛之，机事不密，反为",
            u"所害，中涓自此愈横。", u"　　建宁二年四月望日，帝御温德殿。方升",
            u"座，殿角狂风骤起。只见一条大青蛇，从", u"梁上飞将下来，蟠于椅上。"};
        // The pitch is 19 pixels on small screens (14 + 3 + 2) and 34 on large ones (26 + 6 + 2).
        int size = large ? 26 : 14, pitch = size + 6 * k / 2 + 2, y = top + 4 * k;
        for (const char16_t* line : kLines) {
            // Stops before a line that would be cut by the bar below. On a small reading page the
            // 14 lines run from 23 to 289, just inside the bottom at 291.
            if (y + pitch > bottom) break;
            b.Text(RECT{4 * k, y, W - 2 * k, y + pitch}, line, size, kPageText, DT_LEFT | DT_SINGLELINE);
            y += pitch;
        }
    }

    // The reading screen's caption bar (the progress only with a book open); pressedZone
    // 0..2 or -1.
    void CaptionBar(const std::u16string& title, int pressedZone, bool book = true) {
        int h = 19 * k, q = W / 4, c = 5 * k;
        Draw(Art::TaskBar, RECT{0, 0, W, h});
        if (pressedZone >= 0) {
            // Zones 0, 1 and 2 are the left quarter, the middle half and the right quarter: 60,
            // 120 and 60 pixels on a small screen.
            RECT zone{pressedZone == 0 ? 0 : pressedZone == 1 ? q : 3 * q, 0, pressedZone == 0 ? q : pressedZone == 1 ? 3 * q : W, h};
            Draw(Art::TaskBarHighlight, zone);
        }
        if (book) Text(RECT{c, 0, q, h}, u"  12.3%", pressedZone == 0 ? kTaskPressed : kTaskText, DT_LEFT);
        Text(RECT{c + q, 0, W - c - q, h}, title, pressedZone == 1 ? kTaskPressed : kTaskText, DT_CENTER);
        Text(RECT{W - q, 0, W - c, h}, u"09:05  ", pressedZone == 2 ? kTaskPressed : kTaskText, DT_RIGHT);
    }

    // The reading toolbar with its icons spread as the toolbar spreads them.
    void Toolbar(const std::vector<int>& items, int hot) {
        // items are function numbers; hot is a position in items, not a function number, and -1
        // means none is pressed.
        int h = 29 * k, top = H - h;
        Draw(Art::ReaderToolbar, RECT{0, top, W, H});
        const PictureSpec* strip = P(Art::ToolbarIcons);
        const PictureSpec* pressed = P(Art::ToolbarPressedIcons);
        const PictureSpec* pictures = P(Art::PictureToolbarIcons);
        const PictureSpec* picturesPressed = P(Art::PictureToolbarPressedIcons);
        int s = strip->height, n = static_cast<int>(items.size());
        // The spare width is shared equally: five squares of 24 on 240 pixels leave a gap of 24
        // and a step of 48. A single icon, or icons that fill the width, get no gap and start at
        // the left edge.
        float gap = n == 1 || n * s >= W ? 0 : static_cast<float>(W - n * s) / n, step = s + gap;
        const PictureSpec* separator = P(Art::ToolbarSeparator);
        for (int i = 0; i < n; ++i) {
            // Each edge is cut from the fractional step anew, so rounding does not add up from
            // icon to icon.
            int x0 = static_cast<int>(i * step), x1 = static_cast<int>((i + 1) * step);
            // Functions from 139 up have their squares in the picture toolbar's strip, the others
            // in the reader's, so one toolbar can mix both. The function must be in the chosen
            // list, because the search otherwise yields an index past the last square.
            const std::vector<int>& order = items[i] >= 139 ? art::PictureToolbarSquares() : art::ToolbarSquares();
            int index = static_cast<int>(std::find(order.begin(), order.end(), items[i]) - order.begin());
            const PictureSpec* from = items[i] >= 139 ? (i == hot ? picturesPressed : pictures) : (i == hot ? pressed : strip);
            e.DrawSquare(b.dc(), from, index, (x0 + x1 - s) / 2, top + (h - s) / 2);
            // Separators stand on the joints between icons and are dropped from six icons up,
            // after the last icon, and where the look has no such picture.
            if (separator && n < 6 && i < n - 1)
                Draw(Art::ToolbarSeparator, RECT{x1 - separator->width / 2, top, x1 - separator->width / 2 + separator->width, H});
        }
    }

    Board& b;
    Elements& e;
    Look look;
    bool large;
    // k is declared before W and H because members are initialised in this order and both sizes
    // are computed from k.
    int k, W, H;
};

void SettingsPage(Screen& s) {
    s.b.Fill(RECT{0, 0, s.W, s.H}, kSettingsBack);
    s.Title(u"系统设置");
    int y = 22 * s.k;
    y = s.Row(y, u"全屏启动", Screen::Value::On);
    y = s.Row(y, u"保持背光", Screen::Value::Off, u"", false, true);
    y = s.Row(y, u"界面风格", Screen::Value::None, u"现代界面风格", true);
    y = s.Row(y, u"字体大小", Screen::Value::Slider, u"16");
    y = s.Row(y, u"记住最后阅读", Screen::Value::On);
    y = s.Row(y, u"翻页音效", Screen::Value::Choice);
    y = s.Row(y, u"动画设置", Screen::Value::None, u"", true);
    s.ButtonBar(u"返 回", u"", u"操 作", 0);
}

void FileBrowser(Screen& s) {
    s.b.Fill(RECT{0, 0, s.W, s.H}, kSettingsBack);
    s.Title(u"\\Storage Card\\小说");
    int y = 22 * s.k;
    y = s.ListRow(y, Art::ParentFolderIcon, u"..", false);
    y = s.ListRow(y, Art::FolderIcon, u"武侠", false);
    y = s.ListRow(y, Art::TxtIcon, u"三国演义.txt", true);
    y = s.ListRow(y, Art::UmdIcon, u"红楼梦.umd", false);
    y = s.ListRow(y, Art::ChmIcon, u"使用手册.chm", false);
    y = s.ListRow(y, Art::HtmlIcon, u"水浒传.htm", false);
    y = s.ListRow(y, Art::ZipIcon, u"西游记.zip", false);
    y = s.ListRow(y, Art::PictureIcon, u"封面.jpg", false);
    // The bar is drawn last because the list runs on beneath it: on a small screen the eighth row
    // starts at 22 + 7 * 39 = 295, which is the bar's top.
    s.ButtonBar(u"返 回", u"打 开", u"操 作", -1);
}

void MainMenu(Screen& s, const BannerFrames& banner) {
    s.b.Fill(RECT{0, 0, s.W, s.H}, kSettingsBack);
    // Keeps the banner's proportions at full screen width; the title and the rows below all start
    // from this height. The frame drawn is the last one, where frames count from 0.
    int bh = static_cast<int>(static_cast<float>(banner.Height()) / banner.Width() * s.W);
    banner.Draw(s.b.dc(), banner.Count() - 1, 0, 0, s.W, bh);
    s.Title(u"电子书", bh);
    int y = bh + 22 * s.k;
    y = s.Row(y, u"打开书籍", Screen::Value::None, u"", true, true);
    y = s.Row(y, u"阅读历史", Screen::Value::None, u"", true);
    s.Title(u"设    置", y);
    y += 22 * s.k;
    y = s.Row(y, u"系统设置", Screen::Value::None, u"", true);
    y = s.Row(y, u"小说设置", Screen::Value::None, u"", true);
    y = s.Row(y, u"图片设置", Screen::Value::None, u"", true);
    s.ButtonBar(u"返 回", u"退 出", u"操 作", -1);
}

void Reading(Screen& s, int pressedZone, int hot) {
    // The text area lies exactly between the caption bar's 19 units and the toolbar's 29, so a
    // change to either bar's height must be made here too.
    s.Page(19 * s.k, s.H - 29 * s.k);
    s.CaptionBar(u"三国演义.txt", pressedZone);
    s.Toolbar({121, 122, 115, 117, 116}, hot);
}

void NoBook(Screen& s) {
    s.Draw(Art::Welcome, RECT{0, 0, s.W, s.H});
    s.CaptionBar(u"Quillmere", -1, false);
    // Functions 141 and 142 come from the picture toolbar's strip and the other three from the
    // reader's.
    s.Toolbar({121, 122, 141, 142, 116}, -1);
}

void PopupMenu(Screen& s) {
    Reading(s, -1, -1);
    int h = 32 * s.k;
    const std::u16string rows[] = {u"打开书籍列表", u"加载下一书籍", u"显示章节列表", u"放弃返回"};
    // Gaps are a third of a button, above each button and below the last. On a small screen that
    // is 10 + 4 * 42 = 178, so the menu starts at 142 and its buttons at 152, 194, 236 and 278.
    int n = 4, height = h / 3 + n * (h + h / 3), top = s.H - height;
    const PictureSpec* head = s.P(Art::PopupMenuHead);
    s.Draw(Art::PopupMenuHead, RECT{0, top, s.W, top + head->height});
    // The head keeps its natural height, and the body fills the rest of the screen from where the
    // head ends.
    s.Draw(Art::PopupMenu, RECT{0, top + head->height, s.W, s.H});
    int w = s.W * 3 / 4, left = (s.W - w) / 2;
    for (int i = 0; i < n; ++i) {
        int rowTop = top + h / 3 + i * (h + h / 3);
        RECT r{left, rowTop, left + w, rowTop + h};
        s.Draw(i == 1 ? Art::PopupBlueButton : i == n - 1 ? Art::PopupGreenButton : Art::PopupBlackButton, r);
        s.Text(r, rows[i], kMenuText, DT_CENTER);
    }
}

void MessageBox(Screen& s) {
    // The page is drawn first and stays visible around the box.
    SettingsPage(s);
    const PictureSpec* p = s.P(Art::MessageBox);
    int borders = p->width - 117, k = s.k;
    std::u16string text = u"工具栏发生变化，是否保存?";
    // The box must hold the wider of the text and the two buttons. On a small screen the buttons
    // and their gap take 2 * 85 + 10 = 180, and the whole box is held to 225 pixels.
    int textWidth = std::min(s.W - 20 * k - borders, 170 * k), textHeight = s.Font() + 4;
    int bw = 85 * k, bh = 30 * k, gap = 10 * k, area = 2 * bw + gap;
    int width = std::min(s.W - 15 * k, std::max(textWidth, area) + 15 * k + borders);
    // The 2.5 spaces of 20 units are one above the text, one between text and buttons, and a half
    // below the buttons.
    int height = static_cast<int>((p->height - 131) + 2.5 * 20 * k + bh + textHeight + 16);
    int x = (s.W - width) / 2, y = (s.H - height) / 2;
    s.Draw(Art::MessageBox, RECT{x, y, x + width, y + height});
    int textTop = y + 16 + 20 * k;
    s.b.Text(RECT{x, textTop, x + width, textTop + textHeight}, text, s.Font(), kMessageText, DT_CENTER | DT_SINGLELINE);
    int bx = x + (width - area) / 2, by = textTop + textHeight + 20 * k;
    RECT yes{bx, by, bx + bw, by + bh}, no{bx + bw + gap, by, bx + 2 * bw + gap, by + bh};
    s.Draw(Art::PopupBlueButton, yes);
    s.Draw(Art::PopupBlackButton, no);
    s.Text(yes, u"确 定", kMessageText, DT_CENTER);
    s.Text(no, u"放 弃", kMessageText, DT_CENTER);
}

void SearchBar(Screen& s) {
    Reading(s, -1, -1);
    int k = s.k, h = 29 * k, top = s.H - h;
    // A fresh toolbar background covers the reading icons before the search bar's own are placed.
    s.Draw(Art::ReaderToolbar, RECT{0, top, s.W, s.H});
    const PictureSpec* strip = s.P(Art::ToolbarIcons);
    int size = strip->height, x = s.W - 5 * k;
    // Listed from right to left: x starts at the right margin and moves left by a square and a gap
    // each time. What is left of x after the loop goes to the edit box.
    const int zones[] = {116, 138, 137, 115};
    for (int function : zones) {
        x -= size;
        const std::vector<int>& order = art::ToolbarSquares();
        int index = static_cast<int>(std::find(order.begin(), order.end(), function) - order.begin());
        s.e.DrawSquare(s.b.dc(), function == 115 ? s.P(Art::ToolbarPressedIcons) : strip, index, x, top + (h - size) / 2);
        x -= 5 * k;
    }
    // The box is 15 units plus 10 fixed pixels for a border of 5 on each side, and the white fill
    // below is inset by the same 5. On a small screen y0 is (29 - 25) / 2 = 2.
    int m = 3 * k, boxHeight = 15 * k, y0 = (h - boxHeight - 10) / 2;
    RECT frame{m, top + y0, x - m, top + y0 + boxHeight + 10};
    s.Draw(Art::EditBox, frame);
    s.b.Fill(RECT{frame.left + 5, frame.top + 5, frame.right - 5, frame.bottom - 5}, RGB(255, 255, 255));
    s.b.Text(RECT{frame.left + 8, frame.top + 5, frame.right - 5, frame.bottom - 5}, u"曹操", s.Font(), kBlack,
             DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

void Preview(Screen& s) {
    Reading(s, -1, -1);
    const PictureSpec* f = s.P(Art::PreviewFrame);
    // The left and top borders are 12 and 11 pixels, and the picture is placed at that offset
    // below. The two values must change together.
    int bordersX = 12 + f->width - 191, bordersY = 11 + f->height - 189;
    int dw = 150 * s.k, dh = 110 * s.k, w = bordersX + dw, h = bordersY + dh;
    int x = (s.W - w) / 2, y = (s.H - h) / 2;
    // Painted before the frame so that it shows wherever the frame picture is transparent.
    s.b.Fill(RECT{x, y, x + w, y + h}, RGB(216, 233, 236));
    s.Draw(Art::PreviewFrame, RECT{x, y, x + w, y + h});
    // The sample picture is the classic welcome screen in both looks, drawn last so that it lies
    // over the frame's centre.
    s.e.Draw(s.b.dc(), art::PictureFor(Art::Welcome, Look::Classic, s.large), RECT{x + 12, y + 11, x + 12 + dw, y + 11 + dh});
}

}  // namespace

void DrawScreens(Elements& elements, const BannerFrames& banner, Look look, bool large, const std::string& path) {
    int k = Unit(large), W = 240 * k, H = 320 * k, gap = 24, label = 30;
    const char* names[] = {"settings page, first button pressed", "file browser", "main menu", "reading",
                           "caption zone and toolbar icon pressed", "pop-up menu", "message box", "search bar",
                           "picture preview", "no book open"};
    // count must match the names above and the cases below; the tenth page is reached through
    // default.
    int count = 10, cols = 5, rows = 2;
    // Each cell is a screen with its caption above it. Small screens need 5 * 264 + 24 = 1344 by 2
    // * 374 + 64 = 812 pixels.
    Board b(cols * (W + gap) + gap, rows * (H + gap + label) + gap + 40, RGB(250, 250, 250));
    b.Text(RECT{gap, 8, 1600, 40},
           std::u16string(look == Look::Modern ? u"Modern" : u"Classic") + (large ? u" style, 480x640" : u" style, 240x320"), 22,
           RGB(60, 60, 60), DT_LEFT | DT_SINGLELINE, true);
    for (int i = 0; i < count; ++i) {
        int x = gap + (i % cols) * (W + gap), y = 40 + (i / cols) * (H + gap + label);
        std::string n = names[i];
        b.Text(RECT{x, y, x + W + gap, y + label}, std::u16string(n.begin(), n.end()), 13, RGB(60, 60, 60),
               DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // Made after the caption, which is in board coordinates and lies outside the clip. It ends
        // with each pass of the loop, which resets the context for the next caption.
        Screen s(b, elements, look, large, x, y + label);
        switch (i) {
        case 0: SettingsPage(s); break;
        case 1: FileBrowser(s); break;
        case 2: MainMenu(s, banner); break;
        case 3: Reading(s, -1, -1); break;
        case 4: Reading(s, 0, 1); break;
        case 5: PopupMenu(s); break;
        case 6: MessageBox(s); break;
        case 7: SearchBar(s); break;
        case 8: Preview(s); break;
        default: NoBook(s); break;
        }
    }
    b.Save(path);
}

}  // namespace sheet
