// Every transition type played at 480 x 640 between two pages, frame by frame, with the
// built-in welcome picture as the turn's side bars and the built-in paper tint, laid
// out as a contact sheet (one row a type, its frames left to right) in the build folder's
// contact-sheets/transitions-480x640.png, to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ReadingSettings.h"
#include "graphics/ImageObject.h"
#include "graphics/MemoryDC.h"
#include "graphics/PictureBytes.h"
#include "graphics/Transition.h"
#include "graphics/TransitionFrames.h"
#include "platform/backend/Script.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Module.h"
#include "platform/win/WindowTestSupport.h"
#include "platform/win/WideString.h"
#include "resources/Pictures.h"

using qmtest::Frame;
using qmtest::FrameRecorder;

namespace {

constexpr int kWidth = 480, kHeight = 640;
constexpr int kThumbWidth = 96, kThumbHeight = 128, kGap = 6;
constexpr int kLabelWidth = 170, kMaxFrames = 18;
constexpr int kRowHeight = kThumbHeight + 2 * kGap;

void Text(HDC dc, RECT r, const std::u16string& text, int height, COLORREF colour, UINT flags) {
    LOGFONTW lf{};
    lf.lfHeight = -height;
    lf.lfQuality = ANTIALIASED_QUALITY;
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
}

// A page of a book as the reader shows it: paper, a chapter title, lines of text and a
// page number.
HBITMAP DrawPage(const RGBColour& paper, const std::u16string& title, const std::u16string& line, int number) {
    CMemoryDC page(nullptr, kWidth, kHeight, true);
    page.Fill(paper, RECT{0, 0, kWidth, kHeight});
    Text(page.dc, RECT{30, 40, kWidth - 30, 110}, title, 40, RGB(40, 40, 40), DT_CENTER | DT_SINGLELINE);
    for (int i = 0; i < 14; ++i)
        Text(page.dc, RECT{30, 140 + i * 32, kWidth - 30, 170 + i * 32}, line, 22, RGB(64, 64, 64), DT_LEFT | DT_SINGLELINE);
    Text(page.dc, RECT{0, kHeight - 50, kWidth, kHeight - 20}, Utf8ToUtf16("- " + std::to_string(number) + " -"), 20,
         RGB(120, 120, 120), DT_CENTER | DT_SINGLELINE);
    return page.DetachBitmap();
}

// A built-in picture drawn 1:1 into a surface of its own size.
void DrawBuiltIn(int id, CMemoryDC* out) {
    CImageObject picture;
    ASSERT_TRUE(picture.LoadResource(GetModuleHandleW(nullptr), id, false, true)) << id;
    ASSERT_TRUE(out->Create(nullptr, picture.width, picture.height, true));
    picture.DrawWhole(out->dc, RECT{0, 0, picture.width, picture.height}, false);
}

TEST(TransitionSheet, EveryTypeFrameByFrame) {
    static const bool registered = (RegisterPictureResources(), true);
    (void)registered;
    qmtest::ComScope com;
    qmtest::ScopedScreen keepScreen;
    ScreenBuffer& screen = ScreenBuffer::Instance();
    screen.Resize(kWidth, kHeight);

    HBITMAP oldPage = DrawPage(RGBColour{250, 246, 235, 0}, u"第一章  雨夜", u"窗外的雨一直下着，灯下的书页微微发黄。", 12);
    HBITMAP newPage = DrawPage(RGBColour{232, 242, 250, 0}, u"第二章  晴晨", u"清晨的阳光照进书房，新的一页就此展开。", 13);
    CMemoryDC bars, tint;
    DrawBuiltIn(129, &bars);  // the large screens' welcome picture
    DrawBuiltIn(90, &tint);
    CMemoryDC reference;
    reference.Attach(nullptr, newPage);
    Frame expectedEnd;
    {
        HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        BitBlt(display, 0, 0, kWidth, kHeight, reference.dc, 0, 0, SRCCOPY);
        expectedEnd = FrameRecorder(display, RECT{0, 0, kWidth, kHeight}).Now();
        DeleteDC(display);
    }
    reference.Release();

    int sheetWidth = kLabelWidth + kMaxFrames * (kThumbWidth + kGap) + kGap;
    int sheetHeight = kGap + (kTransitionTypeCount - 1) * kRowHeight;
    CMemoryDC sheet(nullptr, sheetWidth, sheetHeight, true);
    sheet.Fill(RGBColour{48, 48, 52, 0}, RECT{0, 0, sheetWidth, sheetHeight});
    SetStretchBltMode(sheet.dc, HALFTONE);

    for (int type = kTransitionScrollLeft; type < kTransitionTypeCount; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        int top = kGap + (type - 1) * kRowHeight;
        int column = 0;
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        auto thumbnail = [&](const Frame& f) {
            if (column >= kMaxFrames) return;
            int left = kLabelWidth + column++ * (kThumbWidth + kGap);
            StretchDIBits(sheet.dc, left, top + kGap, kThumbWidth, kThumbHeight, 0, 0, kWidth, kHeight, f.pixels.data(),
                          &info, DIB_RGB_COLORS, SRCCOPY);
        };
        // Each run starts from the old page on the screen, as after a capture; the tint
        // lands on a copy, so that every paper turn starts from the same old page.
        HBITMAP oldCopy = CopyBitmapRect(oldPage, RECT{0, 0, kWidth, kHeight});
        HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        {
            CMemoryDC start(display, oldCopy);
            BitBlt(display, 0, 0, kWidth, kHeight, start.dc, 0, 0, SRCCOPY);
        }
        FXRecord fx(type, true);
        CMemoryDC* frameImage = type == kTransitionTurn ? &bars : type >= kTransitionPaperBack ? &tint : nullptr;
        FrameRecorder recorder(display, RECT{0, 0, kWidth, kHeight}, true, thumbnail);
        PlayTransitionFX(oldCopy, newPage, display, RECT{0, 0, kWidth, kHeight}, fx, frameImage);
        recorder.Capture();
        EXPECT_GE(recorder.kept(), 8);
        EXPECT_TRUE(recorder.frames().back() == expectedEnd);
        DeleteDC(display);
        DeleteObject(oldCopy);

        std::u16string label = Utf8ToUtf16(std::to_string(type) + "  ") + GetEffectName(type);
        Text(sheet.dc, RECT{kGap, top + kGap, kLabelWidth - kGap, top + kGap + 30}, label, 18, RGB(235, 235, 235),
             DT_LEFT | DT_SINGLELINE);
        std::u16string count = Utf8ToUtf16("frames: " + std::to_string(recorder.kept()));
        Text(sheet.dc, RECT{kGap, top + kGap + 34, kLabelWidth - kGap, top + kGap + 60}, count, 14, RGB(170, 170, 170),
             DT_LEFT | DT_SINGLELINE);
    }

    std::string folder = std::string(QM_BINARY_DIR) + "/contact-sheets";
    std::filesystem::create_directories(folder);
    screen.Resize(sheetWidth, sheetHeight);
    HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    BitBlt(display, 0, 0, sheetWidth, sheetHeight, sheet.dc, 0, 0, SRCCOPY);
    DeleteDC(display);
    EXPECT_TRUE(SaveScreenshot(folder + "/transitions-480x640.png"));

    DeleteObject(oldPage);
    DeleteObject(newPage);
}

}  // namespace
