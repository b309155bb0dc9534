// The page's own background under the bars: the welcome picture without a book, the
// page colour (dimmed at night), the page's background picture lined up with the page,
// a picture that does not load, and a cache that follows moves and changes.

#include <cstdlib>

#include "app/ReaderFixture.h"
#include "engine/paint/DCRef.h"
#include "engine/paint/PageBackground.h"
#include "graphics/ImageObject.h"

namespace qmtest {
namespace {

// A 24-bit BMP picture of smooth colour ramps (scaling it two ways gives near colours).
std::string RampPicture(int width, int height, int tint) {
    int row = (width * 3 + 3) / 4 * 4;
    std::string bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
    };
    bytes += "BM";
    put(54 + row * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(uint32_t(width), 4);
    put(uint32_t(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(uint32_t(row * height), 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            put(uint32_t(tint), 1);
            put(uint32_t(255 * y / height), 1);
            put(uint32_t(255 * x / width), 1);
        }
        put(0, row - width * 3);
    }
    return bytes;
}

class TransparentBarTest : public ReaderTest {
protected:
    // The page's picture as the page lays it out: stretched over the whole screen.
    void RenderPagePicture(const std::string& name, CMemoryDC& out) {
        CImageObject picture;
        ASSERT_TRUE(picture.LoadFile(folder.Device(name), false, true));
        ASSERT_TRUE(StretchPictureToSurface(out, nullptr, picture, RECT{0, 0, picture.width, picture.height},
                                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false));
    }
    // The page as the engine paints it over the whole screen.
    static void RenderPage(TestMainDlg& dialog, CMemoryDC& out) {
        ASSERT_TRUE(out.Create(nullptr, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), true));
        CWinCEReaderEngine& engine = dialog.GetEngine();
        engine.Invalidate(false, nullptr);
        CDCRef dc(dialog.m_hWnd, out.dc, false);
        engine.Paint(dc, out.dc);
    }
    // What the bar lays under itself, in a surface of its size.
    static void RenderUnder(CTransparentBar& bar, CMemoryDC& out) {
        RECT r;
        bar.GetClientRect(&r);
        ASSERT_TRUE(out.Create(nullptr, r.right, r.bottom, true));
        bar.DrawBackground(out.dc, r);
    }
    // The share of sampled pixels of the bar that match the page at the bar's place
    // within a small difference (the picture is scaled in two ways).
    static double Matching(CTransparentBar& bar, CMemoryDC& under, CMemoryDC& page) {
        RECT place;
        bar.GetWindowRect(&place);
        int near = 0, all = 0;
        for (int y = 0; y < under.height; y += 2)
            for (int x = 0; x < under.width; x += 2) {
                COLORREF a = GetPixel(under.dc, x, y), b = GetPixel(page.dc, place.left + x, place.top + y);
                int d = std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                                  std::abs(GetBValue(a) - GetBValue(b))});
                near += d <= 16;
                ++all;
            }
        return all ? double(near) / all : 0;
    }
    static bool AllOf(CMemoryDC& surface, COLORREF colour) {
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (GetPixel(surface.dc, x, y) != colour) return false;
        return true;
    }
    void UsePicture(TestMainDlg& dialog, const std::string& name) {
        BackgroundStyle& background = dialog.GetEngine().GetSettings().textStyle.background;
        background.useImage = true;
        background.image = folder.Device(name);
    }
};

TEST_F(TransparentBarTest, WithoutABookTheWelcomePictureShowsBehindBothBars) {
    auto dialog = Start(u"");
    CMemoryDC page;
    RenderPage(*dialog, page);
    for (CTransparentBar* bar : {static_cast<CTransparentBar*>(&dialog->GetCaptionBar()),
                                 static_cast<CTransparentBar*>(&dialog->GetToolbar())}) {
        CMemoryDC under;
        RenderUnder(*bar, under);
        EXPECT_GT(Matching(*bar, under, page), 0.97) << bar->GetDlgCtrlID();
    }
}

TEST_F(TransparentBarTest, UnderATextPageTheBarsShowThePageColourHalvedAtNight) {
    auto dialog = Start(WriteBook());
    CCaptionbar& caption = dialog->GetCaptionBar();
    CMemoryDC day, night;
    RenderUnder(caption, day);
    EXPECT_TRUE(AllOf(day, RGB(232, 232, 232)));
    dialog->GetEngine().GetSettings().textStyle.night = true;
    RenderUnder(caption, night);
    EXPECT_TRUE(AllOf(night, RGB(116, 116, 116)));
}

TEST_F(TransparentBarTest, ThePagePictureLinesUpUnderBothBarsAndFollowsAChange) {
    folder.Write("paper.bmp", RampPicture(120, 160, 40));
    folder.Write("other.bmp", RampPicture(90, 200, 200));
    auto dialog = Start(WriteBook());
    UsePicture(*dialog, "paper.bmp");
    CMemoryDC page;
    RenderPagePicture("paper.bmp", page);
    CColorToolbar& toolbar = dialog->GetToolbar();
    for (CTransparentBar* bar : {static_cast<CTransparentBar*>(&dialog->GetCaptionBar()),
                                 static_cast<CTransparentBar*>(&toolbar)}) {
        CMemoryDC under;
        RenderUnder(*bar, under);
        EXPECT_GT(Matching(*bar, under, page), 0.97) << bar->GetDlgCtrlID();
    }
    UsePicture(*dialog, "other.bmp");
    CMemoryDC otherPage, otherUnder;
    RenderPagePicture("other.bmp", otherPage);
    RenderUnder(toolbar, otherUnder);
    EXPECT_GT(Matching(toolbar, otherUnder, otherPage), 0.97) << "a new picture is taken without being told";
}

TEST_F(TransparentBarTest, ABarMovedShowsThePartOfThePictureAtItsNewPlace) {
    folder.Write("paper.bmp", RampPicture(120, 160, 40));
    auto dialog = Start(WriteBook());
    UsePicture(*dialog, "paper.bmp");
    CMemoryDC page, after;
    RenderPagePicture("paper.bmp", page);
    CCaptionbar& caption = dialog->GetCaptionBar();
    RECT r;
    caption.GetWindowRect(&r);
    caption.Move(0, GetSystemMetrics(SM_CYSCREEN) / 2, r.right - r.left, r.bottom - r.top);
    RenderUnder(caption, after);
    EXPECT_GT(Matching(caption, after, page), 0.97);
}

TEST_F(TransparentBarTest, APictureThatDoesNotLoadLeavesThePageColourAndATinyOneStillShows) {
    auto dialog = Start(WriteBook());
    UsePicture(*dialog, "missing.png");
    CMemoryDC missing;
    RenderUnder(dialog->GetCaptionBar(), missing);
    EXPECT_TRUE(AllOf(missing, RGB(232, 232, 232)));
    // Fewer picture rows than the screen has bar heights: still a row of it, not nothing.
    folder.Write("tiny.bmp", RampPicture(4, 4, 90));
    UsePicture(*dialog, "tiny.bmp");
    CMemoryDC tiny;
    RenderUnder(dialog->GetCaptionBar(), tiny);
    EXPECT_EQ(GetBValue(GetPixel(tiny.dc, 0, 0)), 90);
}

}  // namespace
}  // namespace qmtest
