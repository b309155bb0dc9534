// The text painter drawing real pages with the real font into memory surfaces at both
// screen sizes: where the glyphs land, the colours of day, night and anti-flicker,
// links and the search hit, the background colour and picture, the status line,
// vertical text, the endless ring, what a dirty rectangle repaints; and screenshots of a
// page to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "books/ImageLink.h"
#include "engine/EngineFixture.h"
#include "engine/paint/DCRef.h"
#include "engine/paint/PageBackground.h"
#include "engine/typeset/Typesetting.h"
#include "graphics/PictureBytes.h"
#include "platform/backend/Script.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"

using namespace qmtest;

namespace {

// An opening chapter of our own, so that the screenshots read as a real book.
const char16_t kStory[] =
    u"第一章　雨夜来客\r\n"
    u"　　那天晚上，雨下得很大。街上的灯一盏接一盏地亮起来，照着湿漉漉的石板路，像一条长长的河。"
    u"林小满关好书店的门，把最后一摞旧书搬进里屋，正准备熄灯，忽然听见有人轻轻敲了三下玻璃。\r\n"
    u"　　门外站着一位老人，穿着灰色的长衫，手里撑着一把黑伞，伞沿上的水珠一颗颗落下来。"
    u"他看起来已经走了很远的路，鞋上沾满了泥。\r\n"
    u"　　“打扰了，”老人说，“请问这里收旧书吗？”\r\n"
    u"　　小满愣了一下，还是把门打开了。老人走进来，把伞靠在墙角，从怀里取出一个用油纸包着的小包裹，"
    u"小心地放在柜台上。油纸一层层打开，里面是一本很薄的册子，封面已经发黄，边角也磨圆了，"
    u"上面用毛笔写着四个字：山河旧梦。\r\n"
    u"　　“这本书，我带在身边六十年了。”老人的声音很轻，“现在，我想把它交给一个愿意读它的人。”\r\n"
    u"　　小满翻开第一页，纸张发出细微的声响。字迹工整而清秀，每一行都写得密密的，像是怕浪费了一点地方。"
    u"她读了几句，抬起头来，发现老人正静静地看着窗外的雨。\r\n"
    u"　　“您为什么不自己留着呢？”她问。\r\n"
    u"　　老人笑了笑，没有回答。过了一会儿，他才慢慢地说：“有些故事，要换一个人来读，才能接着往下走。”\r\n"
    u"　　雨声渐渐小了。远处传来火车的汽笛，一声长，一声短。小满低下头，继续往下读。书里写的是一个小镇，"
    u"镇上有一条河，河边有一座桥，桥头住着一个会修钟表的年轻人。每天清晨，他都会打开窗户，"
    u"把修好的钟一只只挂在屋檐下，让整条街都听得见滴答滴答的声音。\r\n"
    u"　　她读得入了神，连老人什么时候离开的都没有察觉。等她再抬起头，柜台前已经空无一人，"
    u"只有墙角那把黑伞还在，伞下积了一小滩水，映着昏黄的灯光。\r\n"
    u"　　第二天一早，小满撑着那把伞走遍了整条街，却再也没有找到那位老人。街角卖早点的阿婆说，"
    u"昨夜根本没有人从这里经过；修鞋的老张说，他一直坐在门口避雨，只看见书店的灯亮到很晚。\r\n"
    u"　　小满回到店里，把那本册子放在窗前最亮的地方。阳光照进来，发黄的纸页上，"
    u"那些细小的字仿佛也慢慢地活了过来。她忽然明白，这个故事，现在轮到她来往下讲了。\r\n";

uint32_t Pixel(const RGBColour& c) { return Rgb(c.red, c.green, c.blue); }

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

// The pixel of the area that stands out most from the background: the pure ink colour
// wherever a glyph covers a whole pixel.
uint32_t InkColour(const TestSurface& s, const RECT& area, uint32_t background) {
    uint32_t ink = background;
    for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(s.height(), area.bottom); ++y)
        for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(s.width(), area.right); ++x)
            if (Distance(s.At(x, y), background) > Distance(ink, background)) ink = s.At(x, y);
    return ink;
}

// Whether two surfaces agree on every pixel of an area; the first difference is
// reported.
::testing::AssertionResult SameArea(const TestSurface& a, const TestSurface& b, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.At(x, y) != b.At(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.At(x, y)
                                                     << " against " << b.At(x, y);
    return ::testing::AssertionSuccess();
}

// The same area of two surfaces, the second moved by (dx, dy).
::testing::AssertionResult SameMoved(const TestSurface& a, const RECT& area, const TestSurface& b, int dx, int dy) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (a.At(x, y) != b.At(x + dx, y + dy))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " against " << x + dx << ","
                                                     << y + dy;
    return ::testing::AssertionSuccess();
}

class TextPainterTest : public EngineTest {
protected:
    TextPainterTest() { engine.realFont = true; }

    // The story opened on a width x height screen, the view covering all of it.
    CTextDocument* OpenStory(int width, int height, bool vertical = false, bool fullScreen = false) {
        ScreenBuffer::Instance().Resize(width, height);
        ReadingSettings& s = engine.GetSettings();
        s.viewLayout.SetViewRect(0, 0, width, height);
        s.viewLayout.fullScreen = fullScreen;
        s.viewLayout.SetTextAngle(vertical ? 270 : 0);
        document = Open(GbkBook("story.txt", kStory));
        return document;
    }
    CWinCETextPainter* Painter() { return document->GetTextPainter(); }
    ReadingSettings& Settings() { return engine.GetSettings(); }
    RECT View() { return Settings().viewLayout.view; }
    RECT TextArea() {
        RECT area;
        GetTextAreaRect(Settings(), &area, false);
        return area;
    }
    // What the engine paints: the page of the open document, through its painter.
    void PaintPage(HDC dc, const RECT* dirty = nullptr) {
        CDCRef ref(nullptr, dc, false);
        Painter()->Paint(ref, document, View(), dirty);
    }
    // The page drawn as it stands, or a changed copy of it.
    void DrawPage(TestSurface& s, const TypesetPage& page) { Painter()->DrawPage(s.dc(), View(), Settings(), page); }
    // A picture file in the test folder, by its device path.
    std::u16string Picture(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& rgb) {
        return Book(name, MakeBmp(w, h, rgb));
    }
    // The page painted onto the device screen and saved for a person to look at.
    void Screenshot(const std::string& name) {
        HDC screen = GetDC(nullptr);
        engine.Invalidate(false, nullptr);
        CDCRef ref(nullptr, screen, true);
        engine.Paint(ref, screen);
        std::string folder = std::string(QM_BINARY_DIR) + "/screenshots/painter";
        std::filesystem::create_directories(folder);
        std::string path = folder + "/" + name + ".png";
        ASSERT_TRUE(SaveScreenshot(path)) << path;
        std::printf("page written to %s\n", path.c_str());
    }

    ScopedScreen screen;
    ComScope com;
    CTextDocument* document = nullptr;
};

TEST_F(TextPainterTest, GlyphsLandWhereTheTypesetPageSaysAtBothScreenSizes) {
    struct Case {
        int width, height;
        bool vertical;
    } cases[] = {{480, 640, false}, {240, 320, false}, {480, 640, true}, {240, 320, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.vertical ? " vertical" : " upright"));
        ASSERT_TRUE(OpenStory(c.width, c.height, c.vertical));
        const TypesetPage& page = document->GetPage();
        ASSERT_TRUE(page.IsFull());
        TestSurface painted(c.width, c.height), expected(c.width, c.height);
        PaintPage(painted.dc());

        // Every character on its own at the place its line, the widths before it and the
        // justification gap give; lines top to bottom, or right to left turned by 270
        // degrees.
        expected.Fill(Rgb(232, 232, 232));
        LOGFONTW lf{};
        lf.lfHeight = -16;
        lf.lfQuality = ANTIALIASED_QUALITY;
        lf.lfEscapement = c.vertical ? 2700 : 0;
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(expected.dc(), font);
        SetTextColor(expected.dc(), RGB(64, 64, 64));
        SetBkMode(expected.dc(), TRANSPARENT);
        PagePoint origin = PageOrigin(page);
        int n = 0;
        for (const TypesetLine& line : page.lines) {
            float across = float(c.vertical ? origin.x - n * 20 : origin.y + n * 20), along = float(c.vertical ? origin.y : origin.x);
            ++n;
            for (int i = 0; i < line.count; ++i) {
                int x = int(c.vertical ? across : along), y = int(c.vertical ? along : across);
                if (line.chars[i] > 31) ExtTextOutW(expected.dc(), x, y, 0, nullptr, &line.chars[i], 1, nullptr);
                along += line.widths[i] + line.gap;
            }
        }
        SelectObject(expected.dc(), old);
        DeleteObject(font);
        EXPECT_TRUE(SameArea(painted, expected, RECT{0, 0, c.width, c.height}));

        // The first line is the top one, or the rightmost column.
        RECT first = c.vertical ? RECT{origin.x - 16, origin.y, origin.x, origin.y + page.lineWidth}
                                : RECT{origin.x, origin.y, origin.x + page.lineWidth, origin.y + 16};
        RECT beyond = c.vertical ? RECT{origin.x + 1, 0, c.width, c.height} : RECT{0, 0, c.width, origin.y - 1};
        EXPECT_NE(InkColour(painted, first, Rgb(232, 232, 232)), Rgb(232, 232, 232));
        EXPECT_EQ(InkColour(painted, beyond, Rgb(232, 232, 232)), Rgb(232, 232, 232));
        engine.CloseDocument(false);
    }
}

TEST_F(TextPainterTest, VerticalTextTurnsTheGlyphsAQuarterTurn) {
    ScreenBuffer::Instance().Resize(480, 640);
    Settings().viewLayout.SetViewRect(0, 0, 480, 640);
    for (bool vertical : {false, true}) {
        Settings().viewLayout.SetTextAngle(vertical ? 270 : 0);
        // UTF-8 with its mark: a file of nothing but one GBK character pair could pass
        // for UTF-16.
        document = Open(Book("strokes.txt", "\xEF\xBB\xBF" + IconvEncode("UTF-8", std::u16string(400, u'一'))));
        ASSERT_TRUE(document);
        PagePoint origin = PageOrigin(document->GetPage());
        TestSurface s(480, 640);
        s.Fill(Rgb(232, 232, 232));
        PaintPage(s.dc());
        // The first character's one horizontal stroke stands upright when turned.
        RECT cell = vertical ? RECT{origin.x - 16, origin.y, origin.x, origin.y + 16}
                             : RECT{origin.x, origin.y, origin.x + 16, origin.y + 16};
        RECT ink{cell.right, cell.bottom, cell.left, cell.top};
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (Distance(s.At(x, y), Rgb(232, 232, 232)) > 150) {
                    ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        int wide = ink.right - ink.left, tall = ink.bottom - ink.top;
        EXPECT_GT(vertical ? tall : wide, 3 * (vertical ? wide : tall)) << wide << " x " << tall;
        engine.CloseDocument(false);
    }
}

TEST_F(TextPainterTest, TheLayoutFontFollowsTheStyleAndTheTextDirection) {
    struct Case {
        int quality;
        bool bold, vertical;
        const char16_t* face;
        BYTE lfQuality;
    } cases[] = {
        {0, false, false, u"", DEFAULT_QUALITY},
        {1, true, true, u"", ANTIALIASED_QUALITY},
        {2, false, true, u"Quill Serif", CLEARTYPE_QUALITY},
        {7, false, false, u"", ANTIALIASED_QUALITY},
    };
    TestSurface s(8, 8);
    WCHAR current[LF_FACESIZE] = {};
    GetTextFaceW(s.dc(), LF_FACESIZE, current);
    for (const Case& c : cases) {
        ReadingSettings settings;
        settings.textStyle.font.quality = c.quality;
        settings.textStyle.font.bold = c.bold;
        settings.textStyle.font.size = 22;
        settings.textStyle.font.face = c.face;
        if (c.vertical) settings.viewLayout.SetTextAngle(270);
        LOGFONTW lf;
        CWinCETextPainter::CreateLayoutFont(s.dc(), settings, lf);
        EXPECT_EQ(lf.lfQuality, c.lfQuality);
        EXPECT_EQ(lf.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(lf.lfEscapement, c.vertical ? 2700 : 0);
        EXPECT_EQ(lf.lfHeight, -22);
        EXPECT_EQ(std::u16string(lf.lfFaceName), *c.face ? std::u16string(c.face) : std::u16string(current));
    }
}

TEST_F(TextPainterTest, NightHalvesAndAntiFlickerSoftensTheColours) {
    struct Case {
        const char* name;
        RGBColour text, background;
        bool night, antiFlicker;
        int scroll;
        RGBColour drawnText, drawnBackground;
    } cases[] = {
        {"day", {64, 64, 64, 0}, {232, 232, 232, 0}, false, false, kScrollOff, {64, 64, 64, 0}, {232, 232, 232, 0}},
        {"night", {64, 64, 64, 0}, {232, 232, 232, 0}, true, false, kScrollOff, {32, 32, 32, 0}, {116, 116, 116, 0}},
        {"soft black", {0, 0, 0, 0}, {232, 232, 232, 0}, false, true, kScrollPixel, {40, 40, 40, 0}, {232, 232, 232, 0}},
        {"soft white", {255, 255, 255, 0}, {30, 30, 30, 0}, false, true, kScrollEndless, {215, 215, 215, 0}, {30, 30, 30, 0}},
        {"fling", {0, 0, 0, 0}, {232, 232, 232, 0}, false, true, kScrollFling, {40, 40, 40, 0}, {232, 232, 232, 0}},
        {"mid grey", {128, 90, 90, 0}, {232, 232, 232, 0}, false, true, kScrollPixel, {128, 90, 90, 0}, {232, 232, 232, 0}},
        {"still", {0, 0, 0, 0}, {232, 232, 232, 0}, false, true, kScrollPage, {0, 0, 0, 0}, {232, 232, 232, 0}},
        {"night unsoftened", {0, 0, 0, 0}, {232, 232, 232, 0}, true, true, kScrollPixel, {0, 0, 0, 0}, {116, 116, 116, 0}},
    };
    ASSERT_TRUE(OpenStory(480, 640));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutStyle& style = Settings().textStyle;
        style.font.colour = c.text;
        style.background.colour = c.background;
        style.night = c.night;
        style.font.antiFlicker = c.antiFlicker;
        Settings().runningScroll.mode = c.scroll;
        TestSurface s(480, 640);
        DrawPage(s, document->GetPage());
        EXPECT_EQ(s.At(0, 0), Pixel(c.drawnBackground));
        EXPECT_EQ(InkColour(s, TextArea(), Pixel(c.drawnBackground)), Pixel(c.drawnText));
    }
    Settings().runningScroll.Clear();
}

TEST_F(TextPainterTest, LinksAndTheSearchHitHaveTheirOwnColours) {
    ASSERT_TRUE(OpenStory(480, 640));
    TypesetPage page = document->GetPage();
    const TypesetLine& line = *std::next(page.lines.begin(), 2);  // no indent
    ASSERT_GE(line.count, 12);
    auto link = [&](int from, int to, bool visited, bool picture) {
        LinkRecord r(uint32_t(line.positions[from]), uint32_t(line.positions[to]));
        r.visited = visited;
        static ImageLink image;
        r.image = picture ? &image : nullptr;
        page.links.insert(r);
    };
    link(2, 4, false, false);
    link(4, 6, false, true);
    link(6, 8, true, true);  // visited wins over a picture
    page.highlight = LinkRecord(uint32_t(line.positions[9]), uint32_t(line.positions[11]));
    TestSurface s(480, 640);
    DrawPage(s, page);

    PagePoint origin = PageOrigin(page);
    int y = origin.y + 40;
    auto cell = [&](int i) {
        float x = float(origin.x);
        for (int k = 0; k < i; ++k) x += line.widths[k] + line.gap;
        return RECT{LONG(x), y, LONG(x + line.widths[i]), y + 16};
    };
    const uint32_t paper = Rgb(232, 232, 232);
    EXPECT_EQ(InkColour(s, cell(1), paper), Rgb(64, 64, 64));
    EXPECT_EQ(InkColour(s, cell(3), paper), Rgb(0, 0, 128));
    EXPECT_EQ(InkColour(s, cell(5), paper), Rgb(192, 0, 0));
    EXPECT_EQ(InkColour(s, cell(7), paper), Rgb(128, 0, 128));
    EXPECT_EQ(InkColour(s, cell(8), paper), Rgb(64, 64, 64));
    // The hit: white characters on dark blue cells, and the text colour back after it.
    RECT hit = cell(10);
    EXPECT_EQ(s.At(hit.left, hit.top), Rgb(0, 0, 128));
    EXPECT_EQ(InkColour(s, hit, Rgb(0, 0, 128)), Rgb(255, 255, 255));
    EXPECT_EQ(InkColour(s, cell(11), paper), Rgb(64, 64, 64));
    // The cell reaches half the line gap above the characters, not below them.
    EXPECT_EQ(s.At(hit.left + 1, y - 2), Rgb(0, 0, 128));
    EXPECT_EQ(s.At(hit.left + 1, y - 3), paper);
    EXPECT_EQ(s.At(hit.left + 1, y + 16), paper);
}

TEST_F(TextPainterTest, TheBackgroundPictureIsStretchedOverTheScreenAndDimmedAtNight) {
    ASSERT_TRUE(OpenStory(480, 640));
    // Red on the left half, blue on the right.
    std::u16string halves = Picture("halves.bmp", 8, 8, [](int x, int) { return x < 4 ? 0xC82828u : 0x2828C8u; });
    LayoutStyle& style = Settings().textStyle;
    style.background.SetImage(halves);
    auto painted = [&]() {
        auto s = std::make_unique<TestSurface>(480, 640);
        PaintPage(s->dc());
        return s;
    };
    auto day = painted();
    EXPECT_EQ(day->At(20, 0), Rgb(200, 40, 40));
    EXPECT_EQ(day->At(460, 639), Rgb(40, 40, 200));
    RECT left = TextArea();
    left.right = 180;
    EXPECT_EQ(InkColour(*day, left, Rgb(200, 40, 40)), Rgb(64, 64, 64));

    // The night look without being told to forget the picture.
    style.night = true;
    auto night = painted();
    EXPECT_LE(Distance(night->At(20, 0), Rgb(100, 20, 20)), 3);
    EXPECT_LE(Distance(night->At(460, 639), Rgb(20, 20, 100)), 3);

    // A new picture under the same name shows once the painter forgets the old one.
    style.night = false;
    EXPECT_EQ(painted()->At(20, 0), Rgb(200, 40, 40));
    Picture("halves.bmp", 8, 8, [](int, int) { return 0x30A030u; });
    EXPECT_EQ(painted()->At(20, 0), Rgb(200, 40, 40));
    Painter()->ForgetBackground();
    EXPECT_EQ(painted()->At(20, 0), Rgb(48, 160, 48));

    // No picture to load, or none named: the background colour.
    for (const char16_t* path : {u"\\nowhere\\missing.jpg", u""}) {
        style.background.SetImage(path);
        Painter()->ForgetBackground();
        EXPECT_EQ(painted()->At(20, 0), Rgb(232, 232, 232));
    }
}

TEST_F(TextPainterTest, ADirtyRectangleRepaintsOnlyItselfUnlessAPictureIsShown) {
    ASSERT_TRUE(OpenStory(480, 640));
    std::u16string plain = Picture("plain.bmp", 4, 4, [](int, int) { return 0xE0D0B0u; });
    struct Case {
        bool buffered, picture;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    const RECT dirty{100, 120, 260, 300};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buffered ? "buffered" : "direct") + (c.picture ? " picture" : ""));
        Painter()->SetBuffered(c.buffered);
        if (c.picture)
            Settings().textStyle.background.SetImage(plain);
        else
            Settings().textStyle.background.SetColour(232, 232, 232, 0);
        TestSurface whole(480, 640), part(480, 640);
        PaintPage(whole.dc());
        part.Fill(Rgb(255, 0, 255));
        PaintPage(part.dc(), &dirty);
        RECT inside = dirty;
        EXPECT_TRUE(SameArea(part, whole, inside));
        if (c.picture) {
            EXPECT_TRUE(SameArea(part, whole, RECT{0, 0, 480, 640}));
        } else {
            // Not a pixel outside, not even of a glyph that reaches across the edge.
            EXPECT_EQ(part.CountNot(Rgb(255, 0, 255)), (dirty.right - dirty.left) * (dirty.bottom - dirty.top));
        }
    }
}

TEST_F(TextPainterTest, TheStatusLineShowsProgressClockAndBatteryInFullScreen) {
    struct Case {
        double progress;
        WORD hour, minute, battery;
        const char16_t* text;
    } cases[] = {
        {0.456, 9, 5, 80, u" 45.6% 09:05 [80%] "},
        {0.12345, 23, 59, 255, u" 12.3% 23:59 [255%] "},  // 255: the battery is unknown
    };
    for (int width : {480, 240}) {
        ASSERT_TRUE(OpenStory(width, width * 4 / 3, false, true));
        TypesetPage empty = document->GetPage();
        empty.lines.clear();
        RECT area = TextArea();
        RECT band{area.left, area.bottom, area.right, area.bottom + 14};
        EXPECT_EQ(band.bottom, width * 4 / 3 - 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " " + std::to_string(c.battery));
            StatusInfo& status = Settings().statusInfo;
            status.progress = c.progress, status.hour = c.hour, status.minute = c.minute, status.battery = c.battery;
            TestSurface s(width, width * 4 / 3), expected(width, width * 4 / 3);
            DrawPage(s, empty);
            expected.Fill(Rgb(232, 232, 232));
            LOGFONTW lf{};
            lf.lfHeight = -12;
            lf.lfQuality = ANTIALIASED_QUALITY;
            HFONT font = CreateFontIndirectW(&lf);
            HGDIOBJ old = SelectObject(expected.dc(), font);
            SetTextColor(expected.dc(), RGB(64, 64, 64));
            SetBkMode(expected.dc(), TRANSPARENT);
            DrawTextW(expected.dc(), c.text, -1, &band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            SelectObject(expected.dc(), old);
            DeleteObject(font);
            // Right-aligned and centred in the band under the text area, nothing else.
            EXPECT_TRUE(SameArea(s, expected, RECT{0, 0, s.width(), s.height()}));
        }
        // Out of full screen, or without the status shown, there is none.
        for (bool full : {false, true}) {
            Settings().viewLayout.fullScreen = full;
            Settings().ShowFullScreenInfo = !full;
            TestSurface s(width, width * 4 / 3);
            DrawPage(s, empty);
            EXPECT_EQ(s.CountNot(Rgb(232, 232, 232)), 0);
        }
        Settings().ShowFullScreenInfo = true;
        engine.CloseDocument(false);
    }
}

TEST_F(TextPainterTest, TheVerticalStatusLineRunsDownTheLeftEdge) {
    ASSERT_TRUE(OpenStory(480, 640, true, true));
    StatusInfo& status = Settings().statusInfo;
    status.progress = 0.5, status.hour = 12, status.minute = 30, status.battery = 90;  // 19 characters
    TypesetPage empty = document->GetPage();
    empty.lines.clear();
    TestSurface s(480, 640);
    DrawPage(s, empty);
    RECT ink = s.InkBounds(Rgb(232, 232, 232));
    RECT area = TextArea();
    EXPECT_GE(ink.left, 0);
    EXPECT_LE(ink.right, 13);
    EXPECT_GE(ink.top, area.bottom - 12 * 19 / 2);
    EXPECT_GT(ink.bottom - ink.top, 80);
    EXPECT_LT(ink.right, area.left);
}

TEST_F(TextPainterTest, EndlessScrollingWritesTheTextAreaAsARing) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "upright");
        ASSERT_TRUE(OpenStory(480, 640, vertical));
        TypesetPage page = document->GetPage();
        ASSERT_TRUE(page.IsFull());
        const int rows = page.maxLines, pitch = 20, row = 3, into = 7;
        TestSurface still(480, 640), ring(480, 640);
        DrawPage(still, page);

        // The newest line (a copy of the second) is being written into row 3.
        page.lines.push_back(*std::next(page.lines.begin()));
        Settings().runningScroll.SetEndless(1, 1);
        Settings().scrollCounter = row * pitch + into;
        DrawPage(ring, page);
        Settings().runningScroll.Clear();
        Settings().scrollCounter = 0;

        PagePoint o = PageOrigin(page);
        RECT area = TextArea();
        // Row r of the ring, or of the still page; for vertical text a column from the right.
        auto band = [&](int r, int from, int to) {
            return vertical ? RECT{o.x - r * pitch - to, area.top, o.x - r * pitch - from, area.bottom}
                            : RECT{area.left, o.y + r * pitch + from, area.right, o.y + r * pitch + to};
        };
        auto moved = [&](int fromRow, int toRow, int from, int to) {
            int d = (toRow - fromRow) * pitch, dx = vertical ? d : 0, dy = vertical ? 0 : -d;
            RECT shifted = area, part = band(toRow, from, to);
            OffsetRect(&shifted, -dx, -dy);
            IntersectRect(&part, &part, &area);
            IntersectRect(&part, &part, &shifted);
            return SameMoved(ring, part, still, dx, dy);
        };
        // Lines 1.. follow in the next rows, wrapping round to the first.
        for (int i = 1; i < rows; ++i) EXPECT_TRUE(moved(i, (row + i) % rows, 0, pitch)) << "line " << i;
        // The row being written: the newest line before the write position, the oldest
        // after it, the separator between.
        EXPECT_TRUE(moved(1, row, 0, vertical ? into - 1 : into));
        EXPECT_TRUE(moved(0, row, vertical ? into : into + 2, pitch));
        RECT separator = vertical ? RECT{o.x - row * pitch - into, area.top, o.x - row * pitch - into + 1, area.bottom}
                                  : band(row, into + 1, into + 2);
        for (int y = separator.top; y < separator.bottom; ++y)
            for (int x = separator.left; x < separator.right; ++x) ASSERT_EQ(ring.At(x, y), Rgb(64, 64, 64)) << x << "," << y;
        engine.CloseDocument(false);
    }
}

TEST_F(TextPainterTest, AnEndlessPageWithoutRowsOrAnOffsetOutsideTheRingIsSafe) {
    ASSERT_TRUE(OpenStory(480, 640));
    Settings().runningScroll.SetEndless(1, 1);
    TypesetPage page = document->GetPage();
    TestSurface s(480, 640), wrapped(480, 640), inside(480, 640);
    // No rows (a page never laid out) or no line height: nothing to divide by.
    page.maxLines = 0;
    DrawPage(s, page);
    page.maxLines = document->GetPage().maxLines;
    Settings().textStyle.font.gap = -16;
    DrawPage(s, page);
    EXPECT_EQ(s.CountNot(Rgb(232, 232, 232)), 0);
    // An offset past the ring, or below it, is taken round it.
    Settings().textStyle.font.gap = 4;
    Settings().scrollCounter = 3 * 20 * page.maxLines + 45;
    DrawPage(wrapped, page);
    Settings().scrollCounter = 45;
    DrawPage(inside, page);
    EXPECT_TRUE(SameArea(wrapped, inside, RECT{0, 0, 480, 640}));
    Settings().scrollCounter = 45 - 20 * page.maxLines;
    DrawPage(wrapped, page);
    EXPECT_TRUE(SameArea(wrapped, inside, RECT{0, 0, 480, 640}));
    Settings().runningScroll.Clear();
    Settings().scrollCounter = 0;
}

TEST_F(TextPainterTest, ScreenshotsOfARealPage) {
    // A warm paper with a faint grain and a darker edge, for the picture background.
    std::u16string paper = Picture("paper.bmp", 240, 320, [](int x, int y) {
        double dx = (x - 119.5) / 120, dy = (y - 159.5) / 160;
        double edge = std::max(0.0, std::sqrt(dx * dx + dy * dy) - 0.6) * 60;
        int grain = int((x * 7919 + y * 104729 + x * y * 31) % 9) - 4;
        auto channel = [&](int base) { return uint32_t(std::clamp(int(base - edge) + grain, 0, 255)); };
        return channel(240) << 16 | channel(228) << 8 | channel(200);
    });
    struct Shot {
        const char* name;
        int width;
        bool vertical, night, picture;
    } shots[] = {
        {"day-480x640", 480, false, false, false},   {"night-480x640", 480, false, true, false},
        {"paper-480x640", 480, false, false, true},  {"vertical-480x640", 480, true, false, false},
        {"day-240x320", 240, false, false, false},   {"vertical-night-240x320", 240, true, true, false},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        ASSERT_TRUE(OpenStory(shot.width, shot.width * 4 / 3, shot.vertical, true));
        LayoutStyle& style = Settings().textStyle;
        style.night = shot.night;
        if (shot.picture) {
            style.background.SetImage(paper);
            style.font.colour = RGBColour{70, 50, 30, 0};
        } else {
            style.background.SetColour(232, 232, 232, 0);
            style.font.colour = RGBColour{64, 64, 64, 0};
        }
        StatusInfo& status = Settings().statusInfo;
        status.progress = document->GetProgress(), status.hour = 21, status.minute = 47, status.battery = 76;
        Screenshot(shot.name);
        engine.CloseDocument(false);
        style.night = false;
        Settings().viewLayout.ClearTextAngle();
    }
}

}  // namespace
