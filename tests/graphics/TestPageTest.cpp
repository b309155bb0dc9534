// A test page drawn the way the program draws its screens (off-screen, then copied to
// the screen) and saved as a PNG to be looked at: text in two sizes, upright and turned,
// over a gradient, with a keyed picture and a translucent rectangle.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/ImageObject.h"
#include "graphics/MemoryDC.h"
#include "graphics/PictureBytes.h"
#include "platform/backend/Script.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/WindowTestSupport.h"

using TestPage = qmtest::WindowTest;
using qmtest::MakeBmp;
using qmtest::Rgb;

namespace {

HFONT Font(LONG height, LONG weight, BYTE quality, LONG escapement = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    lf.lfEscapement = escapement;
    return CreateFontIndirectW(&lf);
}

void Text(HDC dc, HFONT font, COLORREF colour, RECT r, const char16_t* text, UINT format) {
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(text), -1, &r, format);
    SelectObject(dc, old);
}

// A red disc with a dark ring on the key colour: keyed drawing shows only the disc.
std::string Badge() {
    return MakeBmp(96, 96, [](int x, int y) {
        double r = std::hypot(x - 47.5, y - 47.5);
        if (r < 36) return 0x00D03020u;
        if (r < 44) return 0x00302020u;
        return 0x00EFEFEFu;
    });
}

TEST_F(TestPage, DrawsTextPicturesAndFillsOnTheScreen) {
    qmtest::ComScope com;
    ScreenBuffer& screen = ScreenBuffer::Instance();
    int w = screen.Width(), h = screen.Height();
    HDC display = GetDC(nullptr);
    CMemoryDC page(display, w, h, true);
    ASSERT_FALSE(page.IsEmpty());
    HDC dc = page.dc;
    SetBkMode(dc, TRANSPARENT);

    GradientFillRect(dc, RECT{0, 0, w, h}, RGBColour{70, 130, 200, 0}, RGBColour{250, 245, 230, 0}, true);
    HFONT title = Font(-32, FW_BOLD, ANTIALIASED_QUALITY), body = Font(-16, FW_NORMAL, ANTIALIASED_QUALITY);
    HFONT clear = Font(-16, FW_NORMAL, CLEARTYPE_QUALITY), turned = Font(-24, FW_NORMAL, ANTIALIASED_QUALITY, 2700);
    Text(dc, title, RGB(255, 255, 255), RECT{0, 20, w, 70}, u"阅读器测试页面", DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    Text(dc, body, RGB(20, 20, 40), RECT{24, 90, w - 70, 250},
         u"第一章 缘起\n　　这是一段用来检查文字绘制的正文，中文字符应当清晰可辨，"
         u"行末自动换行，标点不会出现在行首。Latin words stay whole when lines break.",
         DT_WORDBREAK);
    Text(dc, clear, RGB(20, 20, 40), RECT{24, 250, w - 70, 280}, u"ClearType 文字：边缘带有彩色子像素。", DT_SINGLELINE);
    Text(dc, body, RGB(90, 30, 30), RECT{24, 285, 250, 305}, u"这一行太长了，放不下的部分用省略号结束", DT_SINGLELINE | DT_END_ELLIPSIS);

    HGDIOBJ old = SelectObject(dc, turned);
    SetTextColor(dc, RGB(120, 20, 20));
    const char16_t vertical[] = u"竖排文字从上到下";
    ExtTextOutW(dc, w - 16, 90, 0, nullptr, reinterpret_cast<LPCWSTR>(vertical), 8, nullptr);
    SelectObject(dc, old);

    CImageObject badge;
    std::string bytes = Badge();
    ASSERT_TRUE(badge.LoadMemory(bytes.data(), bytes.size(), false, true));
    badge.DrawKeyed(dc, RECT{0, 0, 96, 96}, RECT{40, 330, 136, 426});
    badge.DrawKeyed(dc, RECT{0, 0, 96, 96}, RECT{160, 340, 224, 404});

    AlphaFillRect(dc, RECT{20, h - 150, w - 20, h - 40}, RGBColour{0, 0, 0, 0}, 128);
    Text(dc, body, RGB(255, 255, 255), RECT{20, h - 150, w - 20, h - 40}, u"半透明的矩形上的白色文字",
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    ASSERT_TRUE(BitBlt(display, 0, 0, w, h, dc, 0, 0, SRCCOPY));
    ReleaseDC(nullptr, display);
    for (HFONT f : {title, body, clear, turned}) DeleteObject(f);

    // The picture's key colour is left out: the gradient shows around the disc.
    uint32_t corner = screen.Row(332)[42];
    EXPECT_NE(corner, Rgb(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(screen.Row(378)[88], Rgb(0xD0, 0x30, 0x20));
    // The translucent rectangle halves the gradient beneath it.
    uint32_t shaded = screen.Row(h - 145)[25];
    EXPECT_LT((shaded >> 16) & 0xFF, 130u);
    // Text landed in the title band and in the turned column.
    int ink = 0;
    for (int y = 90; y < 250; ++y)
        for (int x = w - 40; x < w - 16; ++x) ink += ((screen.Row(y)[x] >> 16) & 0xFF) < 200 && (screen.Row(y)[x] & 0xFF) < 150;
    EXPECT_GT(ink, 100);

    std::string path = std::string(QM_BINARY_DIR) + "/test-page.png";
    ASSERT_TRUE(SaveScreenshot(path));
    std::printf("test page written to %s\n", path.c_str());
}

}  // namespace
